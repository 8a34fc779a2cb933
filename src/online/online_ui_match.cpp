// Quick match: the deck upload that precedes every joining action, the quick-match card, the queue
// screen with its status line and the seat draft with its countdown.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hud/hud_palette.h"
#include "online/net.h"
#include "online/online_ui.h"
#include "platform/os.h"
#include "platform/ui/box_container.h"
#include "platform/ui/label.h"
#include "sim/deck_presets.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr float CARD_WIDTH = 760.0f;
// Sizes the role table, bounds its clamp and sets how many pick buttons the draft shows, so a
// change here reaches all three.
constexpr int SEAT_COUNT = 3;

// Rounds up so a countdown still reads 1 during its last second, and turns negative input into 0.
// The tiny subtraction absorbs floating-point noise: 17.6 gives 18, while 17.0000000001 gives 17
// instead of 18.
int whole_seconds_up(double seconds) { return static_cast<int>(std::ceil(std::max(0.0, seconds) - 1e-9)); }

}  // namespace

std::string OnlineUi::seat_role(std::int64_t seat) {
  static const char* const roles[SEAT_COUNT] = {"攻方 A（主攻）", "攻方 B（协同）", "守方"};
  // Clamping first keeps a seat number taken from a message inside the table: -1 reads as seat 0
  // and 7 as seat 2.
  return roles[std::clamp<std::int64_t>(seat, 0, SEAT_COUNT - 1)];
}

Pending<bool> OnlineUi::_sync_decks() {
  // When an upload cannot start, the result is handed back already complete as false, so a caller
  // may co_await it in either case.
  if (!net || !signed_in() || !map_data || !tree()) return Pending<bool>::ready(false);
  Pending<bool> result(*tree());
  // The task shares ownership of the slot with the Pending returned below and fills it once the
  // reply is in.
  start(run_sync_decks(result.slot()));
  return result;
}

Task OnlineUi::run_sync_decks(std::shared_ptr<Pending<bool>::Slot> out) {
  // Both decks are loaded against the roster of the current map data, which is why _sync_decks
  // does not start the task without map_data.
  const RosterView roster{map_data->roster, map_data->roster_by_id};
  const ApiResult reply = co_await net->put_decks(load_deck("us", roster), load_deck("ru", roster));
  // The server's text only: the reply carries nothing else worth a line.
  if (!reply.ok) std::fprintf(stdout, "[online_ui] deck sync failed: %s\n", reply.error.c_str());
  std::fflush(stdout);
  // Reached after a failed upload too, because whoever awaits _sync_decks is waiting for this
  // value.
  out->value = reply.ok;
}

// Both parameters are taken by value: the coroutine suspends during the upload and goes on after
// its caller has returned.
Task OnlineUi::run_send_after_decks(Json message, std::string sent_text) {
  // The outcome is not looked at, so the message follows a failed upload as well. The await is
  // there for the order: decks first, then the action that uses them.
  co_await _sync_decks();
  // Tested here because the upload may have suspended the task, and _sync_decks also completes,
  // with false, when net is null.
  if (net) net->ws_send(message);
  if (!sent_text.empty()) _set_msg(std::move(sent_text));
}

bool OnlineUi::ready_to_join() {
  if (!signed_in()) {
    _set_msg("请先登录", true);
    return false;
  }
  // A closed socket gets a reconnect, but the click itself is not stored. The caller stops on
  // false and the player has to press again once connected.
  if (!net->is_connected_ws()) {
    net->ws_reconnect();
    _set_msg("正在连接联机服务器，请稍候…", true);
    return false;
  }
  return true;
}

void OnlineUi::_build_matchmake(BoxContainer& content) {
  BoxContainer& card = _centred_card(content, CARD_WIDTH);
  card.add_child(_lbl("Q U I C K   M A T C H", 12, C_GOLD_DIM, HAlign::center));
  card.add_child(_lbl("快 速 匹 配", 28, C_GOLD, HAlign::center));
  card.add_child(_lbl("选择战区 → 点击「开始匹配」。满 3 人立即开局；30 秒未匹到真人自动补 AI 开局；匹配成功后按随机顺序依次"
                      "选择阵营（每人 15 秒）。",
                      14, C_TEXT, HAlign::center, true));
  for (const std::string& id : map_order()) {
    auto* button = card.add_child(_mk_button(map_name(id), {0.0f, 50.0f}, 18,
                                             [this, id] {
                                               // The rebuild redraws the map buttons and the line
                                               // below that names the chosen map, both of which
                                               // read map_sel.
                                               map_sel = id;
                                               _rebuild();
                                             },
                                             id == map_sel));
    button->size_flags_horizontal.expand = true;
  }
  card.add_child(_mk_button("开  始  匹  配", {0.0f, 54.0f}, 20, [this] { _do_queue_join(); }, true));
  card.add_child(_lbl(fmt::format("当前战区：{}  ·  3 席位（攻方 A / 攻方 B / 守方）+ 空席 AI 补位", map_name(map_sel)), 14,
                      C_DIM, HAlign::center, true));
  card.add_child(_mk_button("返回大厅（房间 / 好友 / 聊天）", {0.0f, 40.0f}, 15, [this] {
    mode = OverlayMode::lobby;
    _rebuild();
  }));
}

void OnlineUi::_do_queue_join() {
  if (!ready_to_join()) return;
  _set_msg("正在同步卡组并进入匹配队列…");
  // The message copies map_sel now, so picking another map during the upload does not change the
  // queue being joined. The text passed along replaces the one set above once the message has been
  // handed over.
  start(run_send_after_decks({{"t", "queue:join"}, {"map", map_sel}}, "正在进入匹配队列…"));
}

void OnlineUi::_build_queue(BoxContainer& content) {
  BoxContainer& card = _centred_card(content, CARD_WIDTH);
  card.add_child(_lbl("M A T C H M A K I N G   Q U E U E", 12, C_GOLD_DIM, HAlign::center));
  card.add_child(_lbl("快 速 匹 配 中", 28, C_GOLD, HAlign::center));
  card.add_child(_lbl(fmt::format("战区：{}  ·  3 席位（攻方 2 / 守方 1）\n匹配成功后按随机顺序依次选择阵营", map_name(map_sel)),
                      15, C_TEXT, HAlign::center, true));
  // The label is kept so that write_queue_label can replace its text without a rebuild. The text
  // given here stands until queue_info has content.
  queue_label_ = Ref<Label>(card.add_child(_lbl("正在匹配 · 等待 1/3 人", 17, C_GOLD_BRIGHT, HAlign::center, true)));
  card.add_child(_mk_button("取 消 匹 配", {0.0f, 44.0f}, 16, [this] {
    if (net) net->ws_send({{"t", "queue:leave"}});
  }));
  if (invites_inbox.empty()) return;
  // Copied, and copied again into the handlers, because the inbox can change before a button is
  // pressed. Just the front invitation is offered; later ones wait behind it.
  const Json invite = invites_inbox.front();
  card.add_child(_lbl(fmt::format("收到 {} 的房间邀请（{}）", name_of(record_of(invite, "from")), text_of(invite, "code")),
                      15, C_GOLD, HAlign::center, true));
  auto* row = card.add_child(_row());
  row->size_flags_horizontal.align = SizeAlign::center;
  row->add_child(_mk_button("接受并退出匹配", {180.0f, 40.0f}, 15,
                            [this, invite] {
                              // The queue is left before the invitation is accepted, so the player
                              // is not still waiting for a match while entering a room.
                              if (net) net->ws_send({{"t", "queue:leave"}});
                              _do_accept_invite(invite);
                            },
                            true));
  row->add_child(_mk_button("拒绝", {100.0f, 40.0f}, 15, [this, invite] { _do_decline_invite(invite); }));
}

void OnlineUi::write_queue_label(double waited_s) {
  if (!queue_label_ || empty(queue_info)) return;
  // With 30 seconds to fill and 12.4 waited, the label shows 12 seconds waited and 18 left, since
  // the remaining 17.6 is rounded up. Past the limit the remainder stays at 0.
  const double fill = json_number_or(queue_info, "fill_seconds", 30.0);
  queue_label_->set_text(fmt::format("正在匹配 · 等待 {}/{} 人 · 已等待 {:.0f} 秒\n{} 秒后将自动补入 AI 开始对局",
                                     json_number_or(queue_info, "waiting", 1), json_number_or(queue_info, "need", 3),
                                     waited_s, whole_seconds_up(fill - waited_s)));
}

bool OnlineUi::my_turn() const {
  const Json* picker = json_field(draft, "pick_user_id");
  // A missing or non-integer picker id counts as not being the player's turn, which leaves the
  // seat buttons disabled.
  return picker && json_integer(*picker) && *json_integer(*picker) == own_id();
}

std::string OnlineUi::_draft_current_name() const {
  const Json* picker = json_field(draft, "pick_user_id");
  const auto picker_id = picker ? json_integer(*picker) : std::nullopt;
  for (const Json& entry : list_of(draft, "order")) {
    // Without a valid picker id no entry may match. Dropping this test would let an entry with a
    // non-integer user_id compare equal, as two empty optionals do.
    if (!entry.is_object() || !picker_id) continue;
    const Json* id = json_field(entry, "user_id");
    if (id && json_integer(*id) == picker_id) return json_string_or(entry, "name", "");
  }
  // Stands in for the name when the picker is unknown or absent from the order list.
  return "对方";
}

void OnlineUi::_build_draft(BoxContainer& content) {
  BoxContainer& card = _centred_card(content, CARD_WIDTH);
  card.add_child(_lbl("M A T C H   F O U N D   ·   P I C K   S I D E", 12, C_GOLD_DIM, HAlign::center));
  card.add_child(_lbl("匹配成功 · 依次选择阵营", 28, C_GOLD, HAlign::center));
  card.add_child(_lbl(fmt::format("战区：{}  ·  3 席位（攻方 A / 攻方 B / 守方）· 空席由 AI 补位",
                                  map_name(json_string_or(draft, "map", "manhattan"))),
                      14, C_TEXT, HAlign::center, true));
  const bool turn = my_turn();
  const std::int64_t me = own_id();

  card.add_child(_lbl("选择顺序（随机）：", 15, C_GOLD));
  int position = 0;
  for (const Json& entry : list_of(draft, "order")) {
    // Counted before malformed entries are skipped, so the number shown stays the place in the
    // order: if the second of three is not an object, the lines read 1 and 3.
    ++position;
    if (!entry.is_object()) continue;
    const bool mine = id_of(entry, "user_id") == me;
    const std::string state = json_string_or(entry, "state", "");
    std::string line = fmt::format("{}. {}{}", position, json_string_or(entry, "name", ""), mine ? "（你）" : "");
    Color color = C_DIM;
    if (state == "picked") {
      line += "  →  已选：" + seat_role(id_of(entry, "seat"));
    } else if (state == "picking") {
      line += "  →  正在选择…";
      color = C_GOLD_BRIGHT;
    } else {
      line += "  →  等待";
    }
    card.add_child(_lbl(std::move(line), 15, color));
  }

  // Created empty and filled by the next call, which needs the label to exist. Later calls change
  // the text in place, without a rebuild.
  draft_countdown_label_ = Ref<Label>(card.add_child(_lbl("", 17, C_GOLD_BRIGHT, HAlign::center)));
  write_draft_countdown();

  card.add_child(_lbl("选择你的阵营席位：", 15, C_GOLD));
  const Json& seats = list_of(draft, "seats");
  auto* row = card.add_child(_row(10.0f));
  for (int seat = 0; seat < SEAT_COUNT; ++seat) {
    // The list may be shorter than SEAT_COUNT or hold a non-object for a free seat; both cases
    // show the seat as open.
    const Json* taken = seat < static_cast<int>(seats.size()) ? &seats[static_cast<std::size_t>(seat)] : nullptr;
    const bool occupied = taken && taken->is_object();
    const std::string text = occupied ? fmt::format("{} · ★ {}", seat_role(seat), json_string_or(*taken, "name", ""))
                                      : fmt::format("{} · 空位", seat_role(seat));
    auto* button = row->add_child(_mk_button(text, {0.0f, 56.0f}, 15, [this, seat] { _do_draft_pick(seat); },
                                             turn && !occupied));
    button->size_flags_horizontal.expand = true;
    // A seat can be pressed just when it is free and the player is the one picking.
    button->set_disabled(occupied || !turn);
  }
  card.add_child(turn ? _lbl("轮到你了！点击空位选择本局阵营", 16, C_GOLD_BRIGHT, HAlign::center)
                      : _lbl(fmt::format("等待 {} 选择…", _draft_current_name()), 16, C_DIM, HAlign::center));
}

void OnlineUi::write_draft_countdown() {
  if (!draft_countdown_label_ || empty(draft)) return;
  // Adding the offset turns the local clock into the server's, in which pick_deadline is given.
  // With a local time of 1000000 ms, an offset of 500 and a deadline of 1012000, 11.5 seconds
  // remain and the label shows 12.
  const double server_now = static_cast<double>(unix_time_msec()) + draft_offset_ms;
  const double left_s = (json_number_or(draft, "pick_deadline", 0.0) - server_now) / 1000.0;
  draft_countdown_label_->set_text(fmt::format("{}选择中… {} 秒后自动分配", my_turn() ? "你" : _draft_current_name(),
                                               whole_seconds_up(left_s)));
}

void OnlineUi::_do_draft_pick(int seat) {
  // Nothing is marked as taken locally: the screen draws the seats from draft, so the pick appears
  // once that record changes.
  if (net) net->ws_send({{"t", "draft:pick"}, {"seat", seat}});
}

}  // namespace quarn
