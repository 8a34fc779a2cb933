// Private rooms: the room actions, the room screen with its seat cards and owner controls, and the
// list of friends to invite.

#include <fmt/format.h>

#include <cctype>

#include "core/utf8.h"
#include "hud/hud_palette.h"
#include "online/net.h"
#include "online/online_ui.h"
#include "platform/clipboard.h"
#include "platform/ui/box_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll.h"

namespace quarn {

namespace {

// seat_role clamps its argument, so raising this number alone would give the extra seats the name
// of the last role.
constexpr int SEAT_COUNT = 3;
constexpr float LEFT_WIDTH = 700.0f;

// The seat record at the index; null for a free seat or a list that is shorter.
const Json* seat_at(const Json& seats, int index) {
  // The index must not be negative; just the upper end is tested. The pointer refers into the list
  // passed in and is valid as long as that list is unchanged.
  if (!seats.is_array() || index >= static_cast<int>(seats.size())) return nullptr;
  const Json& seat = seats[static_cast<std::size_t>(index)];
  return seat.is_object() ? &seat : nullptr;
}

// The last seat the user holds; -1 for none.
int seat_of(const Json& seats, std::int64_t user) {
  int found = -1;
  for (int i = 0; i < SEAT_COUNT; ++i) {
    // seat_at covers short lists and free seats, so an index returned from here can be passed back
    // to seat_at without getting null, provided the list is the same.
    if (const Json* seat = seat_at(seats, i); seat && OnlineUi::id_of(*seat, "user_id") == user) found = i;
  }
  return found;
}

}  // namespace

void OnlineUi::_do_create_room() {
  // Unlike joining by code, creating a room stops here when the socket is down and asks the player
  // to wait.
  if (!ready_to_join()) return;
  // The empty text means no status line is set after sending. The chosen map is copied into the
  // message before the upload begins.
  start(run_send_after_decks({{"t", "room:create"}, {"map", map_sel}}, {}));
}

void OnlineUi::_do_join_room(std::string_view typed) {
  std::string code = utf8_trim(typed);
  // The cast to unsigned char is required: toupper has undefined behaviour for negative values,
  // which bytes of non-ASCII text can have where char is signed. Typing " ab12 " yields "AB12".
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Tested after trimming, so input made of spaces alone is refused as well.
  if (code.empty()) {
    _set_msg("请输入房间码", true);
    return;
  }
  // While the socket is down the client keeps the message and sends it on connection.
  start(run_send_after_decks({{"t", "room:join"}, {"code", code}}, {}));
}

void OnlineUi::_do_room_leave() {
  if (net) net->ws_send({{"t", "room:leave"}});
}

void OnlineUi::_do_room_ready(bool ready) {
  const Json message = {{"t", "room:ready"}, {"ready", ready}};
  // Getting ready uploads the decks first, so they reach the server ahead of the ready flag.
  // Taking it back needs no decks and is sent at once.
  if (ready) {
    start(run_send_after_decks(message, {}));
  } else if (net) {
    net->ws_send(message);
  }
}

// The owner has a start button in place of the ready button and so does not pass through
// _do_room_ready; the decks are uploaded here instead.
void OnlineUi::_do_room_start() { start(run_send_after_decks({{"t", "room:start"}}, {})); }

void OnlineUi::_do_room_map(const std::string& map_id) {
  // The room record is not touched here. The highlighted map is read from room, so it moves when
  // that record changes.
  if (net) net->ws_send({{"t", "room:map"}, {"map", map_id}});
}

void OnlineUi::_do_room_seat(int seat) {
  // Seat numbers in messages count from 0, while the seat cards show them from 1: the card
  // labelled 2 sends seat 1.
  if (net) net->ws_send({{"t", "room:seat"}, {"seat", seat}});
}

void OnlineUi::_do_room_kick(int seat) {
  if (net) net->ws_send({{"t", "room:kick"}, {"seat", seat}});
}

void OnlineUi::_copy_room_code() {
  set_clipboard_text(text_of(room, "code"));
  _set_msg("房间码已复制");
}

void OnlineUi::_build_room(BoxContainer& content) {
  auto* columns = content.add_child(_row(16.0f));
  columns->size_flags_vertical.expand = true;
  columns->set_mouse_filter(MouseFilter::Ignore);
  // The left column scrolls at a fixed minimum width, and the friends column takes the rest of the
  // row.
  auto* left_scroll = columns->add_child(std::make_unique<Scroll>());
  left_scroll->set_custom_minimum_size({LEFT_WIDTH, 0.0f});
  build_room_card(*left_scroll->add_child(_col(10.0f)));
  auto* right = columns->add_child(_col(10.0f));
  right->size_flags_horizontal.expand = true;
  build_invite_friends_card(*right);
}

void OnlineUi::build_room_card(BoxContainer& column) {
  const std::int64_t me = own_id();
  const std::int64_t owner = id_of(room, "owner");
  const bool owns = owner == me;
  const Json& seats = list_of(room, "seats");
  // The player's own map selection fills in while the room record carries no map.
  const std::string room_map = json_string_or(room, "map", map_sel);

  auto* card = column.add_child(_panel(0.95f, C_GOLD))->add_child(_col(10.0f));
  card->add_child(_lbl("C U S T O M   R O O M", 12, C_GOLD_DIM));
  auto* header = card->add_child(_row(12.0f));
  header->add_child(_lbl("房 间", 20, C_GOLD))->size_flags_vertical.align = SizeAlign::center;
  const std::string code = text_of(room, "code");
  // The dashes hold the place of the code while the record has none.
  header->add_child(_lbl(code.empty() ? "------" : code, 32, C_GOLD_BRIGHT))->size_flags_vertical.align =
      SizeAlign::center;
  header->add_child(_stretch());
  header->add_child(_mk_button("复制房间码", {120.0f, 36.0f}, 14, [this] { _copy_room_code(); }))
      ->size_flags_vertical.align = SizeAlign::center;
  card->add_child(_lbl(fmt::format("战区：{}  ·  3 席位（攻方 2 / 守方 1），空席由 AI 补位", map_name(room_map)), 15, C_TEXT,
                       HAlign::left, true));
  // The map row is built for the owner alone; other members read the current map in the line
  // above.
  if (owns) {
    auto* maps = card->add_child(_row());
    maps->add_child(_lbl("更换战区：", 14, C_DIM))->size_flags_vertical.align = SizeAlign::center;
    for (const std::string& id : map_order()) {
      maps->add_child(_mk_button(map_name(id), {130.0f, 34.0f}, 14, [this, id] { _do_room_map(id); }, id == room_map));
    }
  }
  for (int i = 0; i < SEAT_COUNT; ++i) build_seat_card(*card, seats, i, me, owner);

  const int mine = seat_of(seats, me);
  // The index test has to come first, because seat_at does not check for -1. Once it passes, the
  // pointer can be dereferenced: seat_of returns an index just where seat_at found a record.
  const bool ready = mine >= 0 && json_bool_or(*seat_at(seats, mine), "ready", false);
  auto* actions = card->add_child(_row(10.0f));
  if (owns) {
    actions->add_child(_mk_button("开 始 对 局", {160.0f, 42.0f}, 16, [this] { _do_room_start(); }, true));
    actions->add_child(_lbl("其余真人准备后即可开始（空席 AI 补位）", 13, C_DIM))->size_flags_vertical.align =
        SizeAlign::center;
  } else {
    actions->add_child(_mk_button(ready ? "取 消 准 备" : "准 备 完 毕", {160.0f, 42.0f}, 16,
                                  [this, ready] { _do_room_ready(!ready); }, !ready));
    actions->add_child(_lbl("等你和队友准备好，房主就能开始对局", 13, C_DIM))->size_flags_vertical.align =
        SizeAlign::center;
  }
  actions->add_child(_stretch());
  actions->add_child(_mk_button("离 开 房 间", {130.0f, 42.0f}, 15, [this] { _do_room_leave(); }));
}

void OnlineUi::build_seat_card(BoxContainer& column, const Json& seats, int index, std::int64_t me,
                               std::int64_t owner) {
  const Json* seat = seat_at(seats, index);
  auto* card = column.add_child(_panel(0.9f, seat ? C_GOLD : kPanelBorder))->add_child(_col(4.0f));
  auto* top = card->add_child(_row());
  auto* text = top->add_child(_col(4.0f));
  text->size_flags_horizontal.expand = true;
  text->add_child(_lbl(fmt::format("席位 {} · {}", index + 1, seat_role(index)), 15, C_GOLD));
  // A free seat offers the move to whoever is looking, owner or not, and returns early because the
  // rest needs a seat record.
  if (!seat) {
    text->add_child(_lbl("空位 · AI 补位", 15, C_DIM));
    top->add_child(_mk_button("坐到此处", {110.0f, 34.0f}, 14, [this, index] { _do_room_seat(index); }))
        ->size_flags_vertical.align = SizeAlign::center;
    return;
  }
  const std::int64_t user = id_of(*seat, "user_id");
  const bool own = user == me;
  const bool ready = json_bool_or(*seat, "ready", false);
  std::vector<std::string> tags;
  if (own) tags.emplace_back("你");
  if (user == owner) tags.emplace_back("房主");
  if (ready) tags.emplace_back("已准备");
  std::string line = "★ " + name_of(*seat);
  // For the owner's own seat when ready, the line ends in [你 · 房主 · 已准备]. With no tags the
  // brackets are left out.
  if (!tags.empty()) line += fmt::format("  [{}]", fmt::join(tags, " · "));
  text->add_child(_lbl(std::move(line), 16, own ? C_GOLD_BRIGHT : C_TEXT));
  if (own) {
    text->add_child(_lbl(fmt::format("UID {}  ·  {}", text_of(*seat, "uid"), ready ? "已准备" : "未准备"), 13, C_DIM));
  }
  // Only the owner sees this button, and not on the owner's own seat.
  if (owner == me && user != owner) {
    top->add_child(_mk_button("移出", {80.0f, 34.0f}, 14, [this, index] { _do_room_kick(index); }))
        ->size_flags_vertical.align = SizeAlign::center;
  }
}

void OnlineUi::build_invite_friends_card(BoxContainer& column) {
  auto* panel = column.add_child(_panel());
  panel->size_flags_vertical.expand = true;
  auto* card = panel->add_child(_col(8.0f));
  card->add_child(_lbl("I N V I T E   F R I E N D S", 12, C_GOLD_DIM));
  card->add_child(_lbl("邀请好友加入房间", 20, C_GOLD));
  card->add_child(_lbl("点击好友右侧「邀请」，对方会立刻收到房间邀请（离线好友上线后可见）。", 13, C_DIM, HAlign::left, true));
  auto* scroll = card->add_child(std::make_unique<Scroll>());
  scroll->size_flags_vertical.expand = true;
  auto* list = scroll->add_child(_col(8.0f));
  list->size_flags_horizontal.expand = true;
  const Json& friends = list_of(friends_data, "friends");
  if (friends.empty()) {
    list->add_child(_lbl("暂无好友。可以先在联机大厅搜索并添加好友。", 14, C_DIM, HAlign::left, true));
  }
  // The seats are read once here and compared with each friend below, so someone already seated
  // gets a note in place of an invite button.
  const Json& seats = list_of(room, "seats");
  for (const Json& entry : friends) {
    if (!entry.is_object()) continue;
    const Json& user = record_of(entry, "user");
    const bool online = friend_online(user);
    const std::string uid = text_of(user, "uid");
    auto* row = list->add_child(_row());
    row->add_child(_dot(online));
    auto* text = row->add_child(_col(2.0f));
    text->size_flags_horizontal.expand = true;
    text->add_child(_lbl(name_of(user), 15, C_TEXT));
    text->add_child(_lbl(fmt::format("UID {} · {}", uid, online ? "在线" : "离线"), 12, C_DIM));
    if (seat_of(seats, id_of(user, "id")) >= 0) {
      row->add_child(_lbl("已在房间", 14, C_ALLY))->size_flags_vertical.align = SizeAlign::center;
    } else {
      // The button is present for offline friends too; online status is merely passed on as its
      // last argument, the one that is true for the main action elsewhere on this screen.
      row->add_child(_mk_button("邀请", {70.0f, 32.0f}, 13, [this, uid] { _do_invite(uid); }, online))
          ->size_flags_vertical.align = SizeAlign::center;
    }
  }
  if (invites_inbox.empty()) return;
  // The handlers hold their own copy of the front invitation, so a change of the inbox before the
  // click does not alter which one is answered.
  const Json invite = invites_inbox.front();
  auto* inbox = column.add_child(_panel(0.95f, C_GOLD))->add_child(_col(8.0f));
  inbox->add_child(_lbl("收到房间邀请", 17, C_GOLD));
  inbox->add_child(_lbl(fmt::format("{} 邀请你加入房间 {}", name_of(record_of(invite, "from")), text_of(invite, "code")), 15,
                        C_TEXT, HAlign::left, true));
  auto* row = inbox->add_child(_row());
  row->add_child(_mk_button("接受（离开当前房间）", {200.0f, 38.0f}, 14,
                            [this, invite] {
                              // The leave request is issued before the acceptance begins. Swapped,
                              // it could take the player out of the room just accepted, since
                              // room:leave names no room.
                              _do_room_leave();
                              _do_accept_invite(invite);
                            },
                            true));
  row->add_child(_mk_button("拒绝", {90.0f, 38.0f}, 14, [this, invite] { _do_decline_invite(invite); }));
}

}  // namespace quarn
