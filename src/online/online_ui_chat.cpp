// The world and direct-message tabs: the chat box with its live lines, sending, receiving with the
// unread marks, the histories and the local time of a message.

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/utf8.h"
#include "hud/hud_palette.h"
#include "online/net.h"
#include "online/online_ui.h"
#include "platform/os.h"
#include "platform/tree.h"
#include "platform/ui/box_container.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/scroll.h"
#include "shell/ui_motion.h"

namespace quarn {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at its end. For 2024-03-01 the era is 5, yoe 24, doy 0 and doe 8766, which gives
  // 730485 + 8766 - 719468 = 19783.
  y -= m <= 2 ? 1 : 0;
  // Subtracting 399 makes the division round down below zero. January of year 0 has y = -1 here
  // and needs era -1.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // The 153 / 5 term gives the days before a month counted from March: April is month 1, and (153
  // + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The number written by the digits at [at, at + count), or -1.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    // There is no bounds check, so the caller must make sure the text reaches at + count.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

void keep_last(std::vector<Json>& list, std::size_t count) {
  // The oldest entries are at the front and go first.
  if (list.size() > count) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(count));
}

const Json& sender_of(const Json& message) { return OnlineUi::record_of(message, "from"); }

// A history that came in while the echo was under way may already hold the message.
bool holds(const std::vector<Json>& list, const Json& message) {
  const std::string id = OnlineUi::text_of(message, "id");
  // A message without an id cannot be compared, so it counts as new.
  if (id.empty()) return false;
  return std::any_of(list.begin(), list.end(), [&](const Json& held) { return OnlineUi::text_of(held, "id") == id; });
}

std::vector<Json> messages_of(const std::optional<Json>& reply) {
  std::vector<Json> found;
  const Json* list = reply ? json_field(*reply, "messages") : nullptr;
  if (!list || !list->is_array()) return found;
  for (const Json& message : *list) {
    if (message.is_object()) found.push_back(message);
  }
  return found;
}

// The history of a reply, followed by the live messages it does not hold yet: a reply may have been
// written before a message that arrived live ahead of it.
std::vector<Json> history_with_live(const std::optional<Json>& reply, const std::vector<Json>& live) {
  std::vector<Json> merged = messages_of(reply);
  for (const Json& message : live) {
    // The search covers live messages already added, so one that occurs twice in live is kept once
    // too.
    if (!holds(merged, message)) merged.push_back(message);
  }
  // Trimmed after merging, so history gives way before the newer live lines.
  keep_last(merged, OnlineUi::kChatKept);
  return merged;
}

}  // namespace

std::string OnlineUi::_fmt_chat_time(std::string_view stamp, int utc_offset_minutes) {
  if (stamp.ends_with('Z')) stamp.remove_suffix(1);
  // Nineteen characters reach the end of the seconds, which is what makes the fixed positions
  // below valid. Anything after them, such as fractions, is ignored.
  if (stamp.size() < 19) return {};
  const int year = digits(stamp, 0, 4);
  const int month = digits(stamp, 5, 2);
  const int day = digits(stamp, 8, 2);
  const int hour = digits(stamp, 11, 2);
  const int minute = digits(stamp, 14, 2);
  const int second = digits(stamp, 17, 2);
  const bool separators = stamp[4] == '-' && stamp[7] == '-' && (stamp[10] == 'T' || stamp[10] == ' ') &&
                          stamp[13] == ':' && stamp[16] == ':';
  // digits() gives -1 for a non-digit, which the lower bounds reject. Second 60 is allowed for
  // leap seconds.
  if (!separators || year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 60) {
    return {};
  }
  const std::int64_t seconds = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second +
                               static_cast<std::int64_t>(utc_offset_minutes) * 60;
  // The remainder is negative before 1970, so a day is added. 1970-01-01T00:30:00 at offset -60
  // gives -1800, then 84600, shown as 23:30.
  const std::int64_t of_day = ((seconds % 86400) + 86400) % 86400;
  return fmt::format("{:02d}:{:02d}", of_day / 3600, of_day / 60 % 60);
}

std::int64_t OnlineUi::own_id() const { return net ? net->user.id() : 0; }

void OnlineUi::_build_world_tab(BoxContainer& column) {
  column.add_child(_lbl("世界频道 · 所有在线玩家可见", 14, C_DIM));
  _build_chat_box(column, false);
}

void OnlineUi::_build_dm_tab(BoxContainer& column) {
  if (empty(dm_target)) {
    column.add_child(_lbl("请在「好友」或「最近玩家」中选择一位好友，点击「私聊」。", 14, C_DIM, HAlign::left, true));
    return;
  }
  column.add_child(_lbl(fmt::format("与 {}（UID {}）的私聊 · 仅好友可见", json_string_or(dm_target, "display_name", ""),
                                    text_of(dm_target, "uid")),
                        14, C_DIM));
  _build_chat_box(column, true);
}

void OnlineUi::_build_chat_box(BoxContainer& column, bool dm) {
  // Separate keys keep the unsent text of the world box apart from that of the direct-message box.
  const std::string key = dm ? "chat_dm_input" : "chat_world_input";
  auto* input_row = column.add_child(_row());
  auto* input = input_row->add_child(
      _edit(key, dm ? "输入私聊内容…（Enter 发送）" : "说点什么…（Enter 发送）", {}, false, 420.0f));
  input->size_flags_horizontal.expand = true;
  _limit(*input, key, kChatMaxChars);
  input->text_submitted.connect(this, [this, dm](const std::string&) { _do_send_chat(dm); });
  input_row->add_child(_mk_button("发 送", {90.0f, 40.0f}, 15, [this, dm] { _do_send_chat(dm); }, true));

  auto* scroll = column.add_child(std::make_unique<Scroll>());
  scroll->size_flags_vertical.expand = true;
  auto* list = scroll->add_child(_col(4.0f));
  const std::vector<Json>& messages = dm ? dm_msgs : world_msgs;
  if (messages.empty()) {
    list->add_child(_lbl(dm ? "还没有私聊记录，打个招呼吧。" : "还没有消息，来说第一句吧。", 14, C_DIM));
  }
  for (const Json& message : messages) _chat_add_line(*list, message);
  // Live lines, scrolling and sending all work through these three references, so they must point
  // to the box built last.
  chat_list_ = list;
  chat_scroll_ = scroll;
  chat_input_ = input;
  queue_chat_scroll();
}

void OnlineUi::_chat_add_line(BoxContainer& list, const Json& message) {
  const Json& from = sender_of(message);
  const Json* sender = json_field(from, "user_id");
  // json_integer gives no value for an id that is not a whole number, and that never equals
  // own_id().
  const bool own = sender && json_integer(*sender) == own_id();
  auto* row = list.add_child(_row(4.0f));
  row->add_child(_lbl(fmt::format("{} {}：", _fmt_chat_time(json_string_or(message, "created_at", ""),
                                                             local_utc_offset_minutes()),
                                  json_string_or(from, "name", "")),
                      14, own ? C_GOLD_BRIGHT : C_GOLD));
  row->add_child(_lbl(json_string_or(message, "body", ""), 14, C_TEXT, HAlign::left, true));
}

void OnlineUi::queue_chat_scroll() {
  // Many lines may arrive before the deferred call runs; the flag makes them share one scroll.
  if (scroll_scheduled_ || !tree()) return;
  scroll_scheduled_ = true;
  tree()->call_deferred(Ref<Node>(this), [this] {
    scroll_scheduled_ = false;
    _chat_scroll_bottom();
  });
}

void OnlineUi::_chat_scroll_bottom() {
  // The layout limits the offset to the end of the lines laid out by then.
  if (chat_scroll_) chat_scroll_->set_scroll(std::numeric_limits<float>::max());
}

// A live line on the list shown, which keeps the same number of lines as its messages.
void OnlineUi::add_live_line(const Json& message, std::size_t kept) {
  BoxContainer& list = *chat_list_;
  // A count of 1 means the message just stored is the first, so the only child must be the
  // placeholder.
  if (kept == 1 && list.child_count() == 1) {
    // The list's "no messages" line.
    list.child(0)->hide();
    list.child(0)->queue_free();
  }
  _chat_add_line(list, message);
  // Widgets queued for deletion are still among the children, so they are left out of the count.
  std::size_t shown = 0;
  for (const auto& child : list.children()) shown += child->is_queued_for_deletion() ? 0 : 1;
  for (const auto& child : list.children()) {
    // Removal runs from the oldest line. With 120 messages kept and 121 lines shown, only the
    // first one goes.
    if (shown <= kept) break;
    if (child->is_queued_for_deletion()) continue;
    child->hide();
    child->queue_free();
    --shown;
  }
  queue_chat_scroll();
}

void OnlineUi::_do_send_chat(bool dm) {
  if (!chat_input_ || !net) return;
  std::string body = utf8_trim(chat_input_->text());
  // Text made only of white space trims to nothing and is not sent; the field stays as it was.
  if (body.empty()) return;
  body = utf8_cut(body, kChatMaxChars);
  if (dm) {
    if (empty(dm_target)) return;
    // No line is added here; one's own message appears when the server sends it back. The result
    // of ws_send() is not needed, since an unsent message may wait in the queue.
    net->ws_send({{"t", "chat:send"}, {"to", text_of(dm_target, "uid")}, {"body", body}});
    // The stored text goes along with the visible text, or the next rebuild could fill the field
    // with the message again.
    fields.erase("chat_dm_input");
  } else {
    net->ws_send({{"t", "chat:send"}, {"body", body}});
    fields.erase("chat_world_input");
  }
  chat_input_->set_text("");
}

void OnlineUi::_handle_chat_new(const Json& message) {
  const Json* msg = json_field(message, "msg");
  if (!msg || !msg->is_object()) return;
  const std::string channel = json_string_or(message, "channel", "world");
  if (channel == "world") {
    world_msgs.push_back(*msg);
    keep_last(world_msgs, kChatKept);
    world_loaded = true;
    // With the list on screen, the line is added in place without a rebuild. In the lobby under
    // another tab it counts as unread; elsewhere it is only stored.
    if (showing_tab(SocialTab::world) && chat_list_) {
      add_live_line(*msg, world_msgs.size());
    } else if (visible() && mode == OverlayMode::lobby) {
      ++world_unread;
      _queue_rebuild();
    }
    return;
  }
  const Json& from = sender_of(*msg);
  const Json* sender = json_field(from, "user_id");
  // One's own direct messages are left to _handle_chat_sent(), which knows the recipient.
  if (sender && json_integer(*sender) == own_id()) return;
  const std::string uid = text_of(from, "uid");
  if (showing_tab(SocialTab::dm) && chat_list_ && text_of(dm_target, "uid") == uid) {
    if (holds(dm_msgs, *msg)) return;
    dm_msgs.push_back(*msg);
    keep_last(dm_msgs, kChatKept);
    add_live_line(*msg, dm_msgs.size());
    return;
  }
  // Messages of a conversation that is not open are only counted, not stored; _open_dm() clears
  // the count and fetches the history.
  ++dm_unread[uid];
  _set_msg(fmt::format("收到 {} 的私聊消息", json_string_or(from, "name", "")));
  if (showing_tab(SocialTab::friends) || showing_tab(SocialTab::recent)) _queue_rebuild();
}

void OnlineUi::_handle_chat_sent(const Json& message) {
  const Json* msg = json_field(message, "msg");
  if (!msg || !msg->is_object()) return;
  // The player may have switched conversation or tab since sending. The line is then skipped, as
  // the history brings it on the next opening.
  if (!showing_tab(SocialTab::dm) || !chat_list_ || text_of(dm_target, "uid") != text_of(message, "to")) return;
  if (holds(dm_msgs, *msg)) return;
  dm_msgs.push_back(*msg);
  keep_last(dm_msgs, kChatKept);
  add_live_line(*msg, dm_msgs.size());
}

void OnlineUi::_open_dm(const Json& player) {
  std::string name = json_string_or(player, "display_name", "");
  // The records passed in name the player under different members, so they are tried in turn.
  if (name.empty()) name = json_string_or(player, "name", "");
  if (name.empty()) name = json_string_or(player, "username", "");
  const std::string uid = text_of(player, "uid");
  dm_target = {{"id", json_field(player, "id") ? *json_field(player, "id") : Json(0)}, {"uid", uid}, {"display_name", name}};
  dm_unread.erase(uid);
  // Emptied before loading, so lines of the previous conversation cannot be merged into this one's
  // history.
  dm_msgs.clear();
  right_tab = SocialTab::dm;
  mode = OverlayMode::lobby;
  // Rebuilt before the request, so the box is already there to take live lines while the history
  // is on its way.
  _rebuild();
  _load_dm();
}

void OnlineUi::_load_dm() {
  if (!signed_in() || empty(dm_target)) return;
  start(run_load_dm(text_of(dm_target, "uid")));
}

// uid is taken by value because the coroutine goes on after its caller has returned.
Task OnlineUi::run_load_dm(std::string uid) {
  const ApiResult result = co_await net->chat_dm(uid, kHistoryLimit);
  // Opening B while A's history is under way leaves dm_target at B, so A's late reply is dropped
  // here.
  if (!result.ok || right_tab != SocialTab::dm || text_of(dm_target, "uid") != uid) co_return;
  // The conversation was emptied when it opened: what it holds now came live.
  dm_msgs = history_with_live(result.data, dm_msgs);
  if (visible() && mode == OverlayMode::lobby) _queue_rebuild();
}

void OnlineUi::_load_world_chat() {
  // Only one world history request runs at a time; further calls return until it has finished.
  if (!signed_in() || world_loading) return;
  world_loading = true;
  start(run_load_world_chat());
}

Task OnlineUi::run_load_world_chat() {
  const ApiResult result = co_await net->chat_world(kHistoryLimit);
  // Cleared before the result is tested, so a failed request can be repeated.
  world_loading = false;
  if (!result.ok) co_return;
  world_msgs = messages_of(result.data);
  world_loaded = true;
  if (showing_tab(SocialTab::world)) _queue_rebuild();
}

}  // namespace quarn
