// The lobby: the commander profile with contact binding and logout, the matchmaking card with the map
// choice and the join row, the first room invitation, and the social panel on the right.

#include <fmt/format.h>

#include "core/utf8.h"
#include "hud/hud_palette.h"
#include "online/net.h"
#include "online/online_ui.h"
#include "platform/ui/box_container.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll.h"
#include "shell/ui_motion.h"

namespace quarn {

namespace {

// Draws the lobby as two columns: a scrolling left one of fixed width for the profile, matchmaking
// and invitation cards, and a social panel that takes the remaining width. The cards are built
// anew from the current records on each rebuild, so a button that changes a record must also ask
// for a rebuild. Input is read from fields by key at the moment of the press. Work that waits for
// the server runs as a Task handed to start, and its coroutine sets the next mode and redraws when
// the reply arrives.
constexpr float LEFT_WIDTH = 560.0f;

// Verified wins over the address: a verified contact reads as such even when the address is empty.
// Otherwise an empty address means unbound and any other means unverified.
std::string contact_state(bool verified, const std::string& address) {
  if (verified) return "已认证";
  return address.empty() ? "未绑定" : "未验证";
}

}  // namespace

void OnlineUi::_build_lobby(BoxContainer& content) {
  auto* columns = content.add_child(_row(16.0f));
  columns->size_flags_vertical.expand = true;
  columns->set_mouse_filter(MouseFilter::Ignore);

  auto* left_scroll = columns->add_child(std::make_unique<Scroll>());
  left_scroll->set_custom_minimum_size({LEFT_WIDTH, 0.0f});
  auto* left = left_scroll->add_child(_col(10.0f));
  build_profile_card(*left);
  build_matchmaking_card(*left);
  // The card reads the front of the inbox, so it may be built only when there is one.
  if (!invites_inbox.empty()) build_invite_card(*left);

  auto* right = columns->add_child(_panel());
  right->size_flags_horizontal.expand = true;
  auto* social = right->add_child(_col(8.0f));
  _build_social_panel(*social);
}

void OnlineUi::build_profile_card(BoxContainer& column) {
  // Needs net to be set. The labels receive formatted text, not a link to the profile, so a
  // changed profile shows only after a rebuild; on_session_changed asks for that.
  const UserProfile& user = net->user;
  auto* card = column.add_child(_panel(0.95f, C_GOLD))->add_child(_col(8.0f));
  card->add_child(_lbl("C O M M A N D E R   P R O F I L E", 12, C_GOLD_DIM));
  auto* header = card->add_child(_row(12.0f));
  header->add_child(_lbl(user.display_name(), 24, C_GOLD));
  header->add_child(_lbl("UID " + user.uid(), 14, C_DIM))->size_flags_vertical.align = SizeAlign::center;
  card->add_child(_lbl(fmt::format("积分 {}  ·  场次 {}  ·  胜 {} / 负 {}  ·  等级 {}", user.rating(), user.games(),
                                   user.wins(), user.losses(), user.level()),
                       15, C_TEXT));
  // Both contacts share one line and one colour, so a single verified contact is enough for the
  // positive colour.
  const bool any_verified = user.email_verified() || user.phone_verified();
  card->add_child(_lbl(fmt::format("邮箱：{}    手机：{}", contact_state(user.email_verified(), user.email()),
                                   contact_state(user.phone_verified(), user.phone())),
                       14, any_verified ? C_ALLY : C_DIM));
  const std::pair<const char*, const char*> binds[] = {{"email", "绑定邮箱（可选）"}, {"phone", "绑定手机号（可选）"}};
  for (const auto& [channel, hint] : binds) {
    // Gives "bind_email" and "bind_phone". The button copies channel and key because the loop's
    // variables are gone by the time it is pressed, and it reads the text only then.
    const std::string key = std::string("bind_") + channel;
    auto* row = card->add_child(_row());
    row->add_child(_edit(key, hint, {}, false, 340.0f));
    row->add_child(_mk_button("发验证码", {110.0f, 40.0f}, 14,
                              [this, channel = std::string(channel), key] { _do_bind_code(channel, field_text(key)); }));
  }
  auto* actions = card->add_child(_row());
  actions->add_child(_mk_button("刷新资料", {120.0f, 36.0f}, 14, [this] {
    // Not awaited, so the toast below confirms the request and not its outcome; the new profile
    // arrives by the session signal.
    net->fetch_me();
    friends_dirty = true;
    _refresh_friends(true);
    _set_msg("已刷新");
  }));
  actions->add_child(_mk_button("排行榜", {100.0f, 36.0f}, 14, [this] { _open_leaderboard(); }));
  actions->add_child(_mk_button("退出登录", {110.0f, 36.0f}, 14, [this] { _do_logout(); }));
}

void OnlineUi::build_matchmaking_card(BoxContainer& column) {
  auto* card = column.add_child(_panel())->add_child(_col(8.0f));
  card->add_child(_lbl("M A T C H M A K I N G", 12, C_GOLD_DIM));
  card->add_child(_lbl("选择战区与阵营", 20, C_GOLD));
  auto* maps = card->add_child(_row());
  for (const std::string& id : map_order()) {
    maps->add_child(_mk_button(map_name(id), {150.0f, 36.0f}, 15,
                               [this, id] {
                                 // The rebuild after this moves the highlight, since each button
                                 // compares its own id with map_sel. The same value stands in for
                                 // the map when a queue_joined message names none.
                                 map_sel = id;
                                 _rebuild();
                               },
                               id == map_sel));
  }
  auto* starts = card->add_child(_row());
  starts->add_child(_mk_button("快 速 匹 配  ·  匹 配 模 式", {300.0f, 42.0f}, 16,
                               [this] {
                                 // Only the screen changes; nothing is sent to the server here.
                                 mode = OverlayMode::matchmake;
                                 _rebuild();
                               },
                               true));
  starts->add_child(_mk_button("创 建 房 间", {160.0f, 42.0f}, 16, [this] { _do_create_room(); }, true));
  auto* join = card->add_child(_row());
  auto* code = join->add_child(_edit("join_code", "输入 6 位房间码", {}, false, 220.0f));
  _limit(*code, "join_code", kJoinCodeChars);
  join->add_child(_mk_button("加入房间", {120.0f, 40.0f}, 15, [this] { _do_join_room(field_text("join_code")); }));
  card->add_child(_lbl("规则：3 席位（攻方 A / 攻方 B / 守方）· 匹配成功后按随机顺序依次选择阵营 · 空席 AI 补位 · "
                       "匹配 30 秒无人自动补 AI 开局",
                       13, C_DIM, HAlign::left, true));
}

void OnlineUi::build_invite_card(BoxContainer& column) {
  // A copy, and the buttons below keep copies too: the inbox may change or lose this entry while
  // the card is still on screen. New invitations join at the back, so the oldest is offered first.
  const Json invite = invites_inbox.front();
  auto* card = column.add_child(_panel(0.95f, C_GOLD))->add_child(_col(8.0f));
  card->add_child(_lbl("房间邀请", 18, C_GOLD));
  const std::string map = json_string_or(invite, "map", "manhattan");
  // map_name returns an unknown id unchanged, so equality means there is no display name. "tokyo"
  // gives its Chinese name, while "paris" gives an empty string and empty brackets in the line
  // below.
  const std::string shown_map = map_name(map) == map ? std::string() : map_name(map);
  card->add_child(_lbl(fmt::format("{} 邀请你加入房间 {}（{}）", name_of(record_of(invite, "from")), text_of(invite, "code"),
                                   shown_map),
                       15, C_TEXT, HAlign::left, true));
  auto* row = card->add_child(_row());
  row->add_child(_mk_button("接 受 邀 请", {150.0f, 38.0f}, 15, [this, invite] { _do_accept_invite(invite); }, true));
  row->add_child(_mk_button("拒 绝", {100.0f, 38.0f}, 15, [this, invite] { _do_decline_invite(invite); }));
}

void OnlineUi::_do_bind_code(std::string channel, std::string target) {
  // Trimmed before the test, so a field of spaces counts as empty and no request is made.
  target = utf8_trim(target);
  if (target.empty()) {
    _set_msg(fmt::format("请输入要绑定的{}", channel == "email" ? "邮箱" : "手机号"), true);
    return;
  }
  start(run_bind_code(std::move(channel), std::move(target)));
}

// The strings are taken by value because the coroutine outlives the call that started it;
// references could dangle after the co_await.
Task OnlineUi::run_bind_code(std::string channel, std::string target) {
  const ApiResult result = co_await net->send_code(channel, target);
  // A failed send keeps the lobby and the typed address, and the server's own text is preferred
  // over the general one.
  if (!result.ok) {
    _set_msg(result.error.empty() ? "发送失败" : result.error, true);
    co_return;
  }
  const Json* verification = result.data ? json_field(*result.data, "verification") : nullptr;
  // The record that the verification card, its confirm button and its resend button all work from;
  // the input field in the lobby no longer matters after this.
  verify_ctx = {{"channel", channel},
                {"target", target},
                {"dev_code", verification ? json_string_or(*verification, "dev_code", "") : ""}};
  mode = OverlayMode::verify;
  // Drops a code typed for an earlier contact, so the new form starts empty.
  fields.erase("verify_code");
  _set_msg("验证码已发送");
  _rebuild();
}

void OnlineUi::_do_logout() { start(run_logout()); }

Task OnlineUi::run_logout() {
  // The local state is dropped only after this returns, whatever its result.
  co_await net->logout();
  room = Json::object();
  invites_inbox.clear();
  // The lists and their loaded flags go together: a flag left true would make the next account's
  // empty list look already fetched.
  friends_loaded = false;
  world_msgs.clear();
  world_loaded = world_loading = false;
  world_unread = 0;
  recent_players = Json::array();
  recent_loaded = recent_loading = false;
  dm_target = Json::object();
  dm_msgs.clear();
  dm_unread.clear();
  right_tab = SocialTab::friends;
  mode = OverlayMode::login;
  login_tab = "password";
  ec_email.clear();
  ec_dev_code.clear();
  _set_msg("已退出登录");
  _rebuild();
}

// withdraw_invite runs first and yields the code, so the invitation is gone from both lists before
// the join is attempted.
void OnlineUi::_do_accept_invite(const Json& invite) { _do_join_room(withdraw_invite(invite)); }

void OnlineUi::_do_decline_invite(const Json& invite) {
  // Local only: no message goes to the server or the inviter. The queued rebuild then shows the
  // next invitation, or no card if none is left.
  withdraw_invite(invite);
  _set_msg("已忽略邀请");
  _queue_rebuild();
}

}  // namespace quarn
