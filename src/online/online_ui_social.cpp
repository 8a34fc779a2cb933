// The social panel's tab row, the friends and recent-players tabs, and the friend operations.

#include <fmt/format.h>

#include "core/utf8.h"
#include "hud/hud_palette.h"
#include "online/net.h"
#include "online/online_ui.h"
#include "platform/ui/box_container.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/scroll.h"
#include "shell/ui_motion.h"

namespace quarn {

namespace {

// Limit in characters, not bytes, as it is compared with utf8_length; a Chinese name takes several
// bytes per character.
constexpr std::size_t DM_TAB_NAME_CHARS = 7;

std::string uid_of(const Json& player) { return OnlineUi::text_of(player, "uid"); }

const Json& user_of(const Json& entry) { return OnlineUi::record_of(entry, "user"); }

// The record _open_dm takes.
Json partner_of(const Json& player) {
  // Keeps three fields of a larger player record, so the handlers that carry it hold no online
  // state or room that could grow old.
  return {{"id", OnlineUi::id_of(player, "id")}, {"uid", uid_of(player)}, {"display_name", OnlineUi::name_of(player)}};
}

std::string room_code_of(const Json& player) { return OnlineUi::text_of(OnlineUi::record_of(player, "room"), "code"); }

}  // namespace

bool OnlineUi::friend_online(const Json& player) const {
  // Either source is enough. The fetched record is looked at first, and the connection is asked
  // when that record does not say online, which catches friends who came online after the fetch.
  return json_bool_or(player, "online", false) || (net && net->is_friend_online(id_of(player, "id")));
}

bool OnlineUi::showing_tab(SocialTab tab) const {
  // For work that ends later: a finished load asks this before redrawing, so its result does not
  // disturb another tab or screen.
  return visible() && mode == OverlayMode::lobby && right_tab == tab;
}

void OnlineUi::_build_social_panel(BoxContainer& column) {
  auto* tabs = column.add_child(_row(6.0f));
  tabs->add_child(_lbl("S O C I A L", 12, C_GOLD_DIM))->size_flags_vertical.align = SizeAlign::center;
  // The outer lambda may capture by reference because it is used up within this function. The
  // click handler runs later and therefore holds its own copy of tab.
  const auto tab_button = [&](std::string text, SocialTab tab) {
    tabs->add_child(_mk_button(std::move(text), {0.0f, 34.0f}, 14, [this, tab] { _switch_right_tab(tab); },
                               right_tab == tab));
  };
  tab_button("好友", SocialTab::friends);
  tab_button("最近玩家", SocialTab::recent);
  tab_button(world_unread > 0 ? fmt::format("世界频道  ●{}", world_unread) : "世界频道", SocialTab::world);
  // The private chat tab has a button just while it is open with a partner chosen; switching to
  // another tab removes it.
  if (right_tab == SocialTab::dm && !empty(dm_target)) {
    std::string name = json_string_or(dm_target, "display_name", "");
    // A name of nine characters such as "abcdefghi" becomes "abcdefg…", while one of exactly seven
    // is left whole.
    if (utf8_length(name) > DM_TAB_NAME_CHARS) name = utf8_cut(name, DM_TAB_NAME_CHARS) + "…";
    tab_button("私聊 · " + name, SocialTab::dm);
  }
  tabs->add_child(_stretch());
  tabs->add_child(_mk_button("刷新", {70.0f, 34.0f}, 14, [this] { _refresh_social_tab(); }));

  switch (right_tab) {
    case SocialTab::recent:
      _build_recent_tab(column);
      break;
    case SocialTab::world:
      _build_world_tab(column);
      break;
    case SocialTab::dm:
      _build_dm_tab(column);
      break;
    // The friends list also serves as the fallback for a tab value not named above.
    default:
      _build_friends_tab(column);
      break;
  }
}

void OnlineUi::_switch_right_tab(SocialTab tab) {
  right_tab = tab;
  if (tab == SocialTab::world) {
    // Cleared before the rebuild below, so the unread badge is gone from the tab as soon as it
    // opens.
    world_unread = 0;
    if (!world_loaded) _load_world_chat();
  } else if (tab == SocialTab::recent) {
    // The recent and world tabs are fetched while not yet loaded and then reuse what they have. A
    // private chat is fetched again on each switch to it.
    if (!recent_loaded) _load_recent();
  } else if (tab == SocialTab::dm && !empty(dm_target)) {
    _load_dm();
  }
  // Runs without waiting for a load started above; the tab shows its loading text until the data
  // arrives.
  _rebuild();
}

void OnlineUi::_refresh_social_tab() {
  if (right_tab == SocialTab::recent) {
    // The loading flag is cleared as well because _load_recent returns at once while it is set,
    // which would make the refresh button do nothing during a fetch. Clearing the loaded flag
    // brings back the loading text.
    recent_loaded = recent_loading = false;
    _load_recent();
  } else if (right_tab == SocialTab::world) {
    world_loaded = world_loading = false;
    _load_world_chat();
  } else if (right_tab == SocialTab::dm) {
    if (!empty(dm_target)) _load_dm();
  } else {
    // The forced call below ignores this mark, but it returns early when nobody is signed in. The
    // mark then survives, and a later unforced refresh still fetches.
    friends_dirty = true;
    _refresh_friends(true);
  }
  _rebuild();
}

void OnlineUi::_build_friends_tab(BoxContainer& column) {
  const Json& friends = list_of(friends_data, "friends");
  int online = 0;
  // Uses the same test as the rows below, so the count in the heading agrees with their dots.
  for (const Json& entry : friends) online += friend_online(user_of(entry)) ? 1 : 0;
  column.add_child(_lbl(fmt::format("好友列表（{}/{} 在线）", online, friends.size()), 16, C_GOLD));

  auto* search = column.add_child(_row());
  search->add_child(_edit("search_q", "输入好友 UID 或用户名", {}, false, 300.0f));
  search->add_child(_mk_button("搜索 / 加好友", {150.0f, 40.0f}, 14, [this] { _do_search(); }, true));

  const Json& incoming = list_of(friends_data, "incoming");
  if (!incoming.empty()) {
    column.add_child(_lbl("收到的好友申请", 15, C_GOLD));
    for (const Json& entry : incoming) {
      if (!entry.is_object()) continue;
      const Json& user = user_of(entry);
      // This is the id of the request, not of the user; _do_friend_respond expects the request's.
      const std::int64_t id = id_of(entry, "id");
      auto* row = column.add_child(_row());
      row->add_child(_lbl(fmt::format("{}（UID {}）", name_of(user), uid_of(user)), 14, C_TEXT))
          ->size_flags_horizontal.expand = true;
      row->add_child(_mk_button("接受", {70.0f, 32.0f}, 13, [this, id] { _do_friend_respond(id, true); }, true));
      row->add_child(_mk_button("拒绝", {70.0f, 32.0f}, 13, [this, id] { _do_friend_respond(id, false); }));
    }
  }

  auto* scroll = column.add_child(std::make_unique<Scroll>());
  scroll->size_flags_vertical.expand = true;
  auto* list = scroll->add_child(_col(6.0f));
  // Three states are kept apart: not fetched yet, fetched but empty, and fetched with entries.
  // Without the loaded flag, an unfinished fetch would look like having no friends.
  if (!friends_loaded) {
    list->add_child(_lbl("正在加载好友列表…", 14, C_DIM));
  } else if (friends.empty()) {
    list->add_child(_lbl("还没有好友。搜索对方 UID 发送好友申请；对方接受后可私聊、邀请加入房间。", 14, C_DIM,
                         HAlign::left, true));
  }
  if (friends_loaded) {
    for (const Json& entry : friends) {
      if (!entry.is_object()) continue;
      const Json& user = user_of(entry);
      // Removal works on the id of the friendship entry, while invitations and unread counts go by
      // the user's uid.
      const std::int64_t friendship = id_of(entry, "id");
      const std::string uid = uid_of(user);
      const bool is_online = friend_online(user);
      // Looked up with find so that drawing the list does not add a zero entry for each friend
      // without messages.
      const auto unread = dm_unread.find(uid);
      const int unread_count = unread != dm_unread.end() ? unread->second : 0;
      auto* row = list->add_child(_row());
      row->add_child(_dot(is_online));
      auto* text = row->add_child(_col(2.0f));
      text->size_flags_horizontal.expand = true;
      text->add_child(_lbl(unread_count > 0 ? fmt::format("{}  ●{}", name_of(user), unread_count) : name_of(user), 15,
                           unread_count > 0 ? C_GOLD_BRIGHT : C_TEXT));
      std::string line = fmt::format("UID {}  ·  积分 {}  ·  {}", uid, json_number_or(user, "rating", 1000),
                                     is_online ? "在线" : "离线");
      if (const Json* friend_room = json_field(user, "room"); friend_room && friend_room->is_object()) {
        line += " · 在房间 " + json_string_or(*friend_room, "map", "");
      }
      text->add_child(_lbl(std::move(line), 12, C_DIM));
      const Json partner = partner_of(user);
      row->add_child(_mk_button("私聊", {64.0f, 32.0f}, 13, [this, partner] { _open_dm(partner); }));
      add_join_button(*row, user);
      // The counterpart of add_join_button, which adds nothing while the player is in a room. A
      // row therefore offers joining or inviting, not both.
      if (!empty(room)) {
        row->add_child(_mk_button("邀请", {64.0f, 32.0f}, 13, [this, uid] { _do_invite(uid); }, true));
      }
      row->add_child(_mk_button("删除", {64.0f, 32.0f}, 13, [this, friendship] { _do_friend_remove(friendship); }));
    }
  }
  column.add_child(_lbl("提示：好友申请需对方接受；好友所在房间会显示「加入房间」，在房间内可一键邀请。", 12, C_DIM,
                        HAlign::left, true));
}

void OnlineUi::add_join_button(BoxContainer& row, const Json& player) {
  const std::string code = room_code_of(player);
  // Needs a room code to join and a player who is not in a room already.
  if (code.empty() || !empty(room)) return;
  row.add_child(_mk_button("加入房间", {90.0f, 32.0f}, 13, [this, code] { _do_join_room(code); }, true));
}

void OnlineUi::_build_recent_tab(BoxContainer& column) {
  column.add_child(_lbl("最近同局的队友与对手", 16, C_GOLD));
  auto* scroll = column.add_child(std::make_unique<Scroll>());
  scroll->size_flags_vertical.expand = true;
  auto* list = scroll->add_child(_col(6.0f));
  // Leaves early with the loading text, so recent_players is not read before a fetch has
  // succeeded.
  if (!recent_loaded) {
    list->add_child(_lbl("正在加载…", 14, C_DIM));
    return;
  }
  if (!recent_players.is_array() || recent_players.empty()) {
    list->add_child(_lbl("还没有同局记录。完成一局联机对战后，这里会出现一起玩过的玩家，可一键加好友或私聊。", 14,
                         C_DIM, HAlign::left, true));
    return;
  }
  for (const Json& player : recent_players) {
    if (!player.is_object()) continue;
    const std::string relation = json_string_or(player, "relation", "none");
    const std::string uid = uid_of(player);
    // Takes the flag from the fetched record alone, so the dot shows the state at the time of the
    // fetch.
    const bool is_online = json_bool_or(player, "online", false);
    auto* row = list->add_child(_row());
    row->add_child(_dot(is_online));
    auto* text = row->add_child(_col(2.0f));
    text->size_flags_horizontal.expand = true;
    text->add_child(_lbl(name_of(player) + (relation == "friend" ? "  [好友]" : ""), 15, C_TEXT));
    text->add_child(_lbl(fmt::format("UID {}  ·  {}  ·  同局 {} 次  ·  {}{}", uid, is_online ? "在线" : "离线",
                                     json_number_or(player, "times", 1),
                                     json_bool_or(player, "same_team_last", false) ? "同队" : "对手",
                                     json_bool_or(player, "last_won", false) ? " · 上局胜" : ""),
                         12, C_DIM));
    // The relation picks the one action that fits: ask, accept, wait or chat. A value outside
    // these four adds none of them, though the join button below can still appear.
    if (relation == "none") {
      row->add_child(_mk_button("加好友", {76.0f, 32.0f}, 13, [this, uid] { _do_friend_request_uid(uid); }, true));
    } else if (relation == "incoming") {
      const std::int64_t friendship = id_of(player, "friendship_id");
      row->add_child(
          _mk_button("接受申请", {86.0f, 32.0f}, 13, [this, friendship] { _do_friend_respond(friendship, true); }, true));
    } else if (relation == "outgoing") {
      row->add_child(_lbl("已申请", 13, C_DIM))->size_flags_vertical.align = SizeAlign::center;
    } else if (relation == "friend") {
      const Json partner = partner_of(player);
      row->add_child(_mk_button("私聊", {64.0f, 32.0f}, 13, [this, partner] { _open_dm(partner); }));
    }
    add_join_button(*row, player);
  }
}

void OnlineUi::_refresh_friends(bool force) {
  // An unforced call does nothing until something has set friends_dirty, so it can be made often
  // without causing a fetch.
  if (!signed_in() || (!force && !friends_dirty)) return;
  // The fetch started here serves every mark set so far.
  friends_dirty = false;
  start(run_refresh_friends());
}

Task OnlineUi::run_refresh_friends() {
  const ApiResult result = co_await net->get_friends();
  // On failure the previous list and friends_loaded stay as they were, so a lost reply does not
  // empty the screen.
  if (!result.ok || !result.data || !result.data->is_object()) co_return;
  // Stored anew with exactly these three lists, which replaces the previous set in one step
  // instead of merging into it.
  friends_data = {{"friends", list_of(*result.data, "friends")},
                  {"incoming", list_of(*result.data, "incoming")},
                  {"outgoing", list_of(*result.data, "outgoing")}};
  friends_loaded = true;
  // The lobby and the room screen show friends. On other screens the new data is stored and
  // appears when one of these is next built.
  if (mode == OverlayMode::lobby || mode == OverlayMode::room) _queue_rebuild();
}

void OnlineUi::_do_search() {
  const std::string query = utf8_trim(field_text("search_q"));
  if (query.empty() || !net) return;
  start(run_search(query));
}

// The query is held by value because it is needed again after the first await, when _do_search has
// long returned.
Task OnlineUi::run_search(std::string query) {
  const ApiResult found = co_await net->search_users(query);
  if (!found.ok) {
    _set_msg(found.error.empty() ? "搜索失败" : found.error, true);
  } else if (const Json users = found.data ? list_of(*found.data, "users") : Json::array();
             users.empty() || !users[0].is_object()) {
    _set_msg("找不到该玩家（可输入 UID 或用户名）", true);
  } else {
    // The first hit alone is acted on. What happens depends on its relation: a stranger gets a
    // request, and someone who has already asked is accepted straight away.
    const Json hit = users[0];
    const std::string relation = json_string_or(hit, "relation", "none");
    const std::string name = json_string_or(hit, "display_name", "");
    if (relation == "none") {
      const std::string uid = uid_of(hit);
      // Prefers the uid found by the search; if the record has none, the text the player typed is
      // sent in its place.
      const ApiResult asked = co_await net->friend_request(uid.empty() ? query : uid);
      _set_msg(fmt::format("已向 {} 发送好友申请", name), !asked.ok);
      friends_dirty = true;
      _refresh_friends(true);
    } else if (relation == "incoming") {
      const ApiResult answered = co_await net->friend_respond(id_of(hit, "friendship_id"), true);
      _set_msg(fmt::format("已接受 {} 的好友申请", name), !answered.ok);
      friends_dirty = true;
      _refresh_friends(true);
    } else {
      _set_msg(fmt::format("{} 已经在你的好友/申请列表中", name));
    }
  }
  // Shared by all outcomes, so the screen is redrawn after a failed search as well.
  _rebuild();
}

void OnlineUi::_do_friend_request_uid(std::string uid) { start(run_friend_request_uid(std::move(uid))); }

Task OnlineUi::run_friend_request_uid(std::string uid) {
  const ApiResult result = co_await net->friend_request(uid);
  if (result.ok) {
    _set_msg("好友申请已发送");
    friends_dirty = true;
    _refresh_friends(true);
    // The recent tab chooses its button from the relation in the fetched list, so that list is
    // fetched again; otherwise it would go on offering to add the same player.
    recent_loaded = false;
    _load_recent();
  } else {
    _set_msg(result.error.empty() ? "发送失败" : result.error, true);
  }
  _rebuild();
}

void OnlineUi::_do_friend_respond(std::int64_t id, bool accept) { start(run_friend_respond(id, accept)); }

Task OnlineUi::run_friend_respond(std::int64_t id, bool accept) {
  const ApiResult result = co_await net->friend_respond(id, accept);
  if (result.ok) {
    _set_msg(accept ? "已接受好友申请" : "已拒绝好友申请");
  } else {
    _set_msg(result.error.empty() ? "操作失败" : result.error, true);
  }
  // Done after a failure as well: the request may be gone or already answered, and the fresh list
  // shows what the server holds.
  friends_dirty = true;
  _refresh_friends(true);
  _rebuild();
}

void OnlineUi::_do_friend_remove(std::int64_t id) { start(run_friend_remove(id)); }

Task OnlineUi::run_friend_remove(std::int64_t id) {
  const ApiResult result = co_await net->friend_remove(id);
  if (result.ok) _set_msg("已删除好友");
  // The list is fetched whether or not the removal worked. The entry is not erased locally, so it
  // disappears when the new list arrives.
  friends_dirty = true;
  _refresh_friends(true);
  _rebuild();
}

void OnlineUi::_do_invite(const std::string& uid) {
  // The invitation carries the room's code, so it cannot be sent without a room. The friends tab
  // hides the button in that case, and this covers other callers.
  if (empty(room)) {
    _set_msg("请先创建或加入房间，再邀请好友", true);
    return;
  }
  if (net) net->ws_send({{"t", "invite:send"}, {"to", uid}, {"code", json_string_or(room, "code", "")}});
}

void OnlineUi::_load_recent() {
  // Lets one fetch run at a time; recent_loading is set before the task starts, so a second call
  // in the meantime is dropped.
  if (!signed_in() || recent_loading) return;
  recent_loading = true;
  start(run_load_recent());
}

Task OnlineUi::run_load_recent() {
  const ApiResult result = co_await net->recent_players(kRecentLimit);
  // Cleared before the result is examined, since the early return below would otherwise leave it
  // set and block later loads after one failure.
  recent_loading = false;
  if (!result.ok || !result.data) co_return;
  recent_players = list_of(*result.data, "players");
  recent_loaded = true;
  // With another tab or screen open, the list is just stored and is drawn when the player next
  // opens the recent tab.
  if (showing_tab(SocialTab::recent)) _queue_rebuild();
}

}  // namespace quarn
