#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_util.h"
#include "platform/pending.h"
#include "platform/ref.h"
#include "platform/task.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/label.h"
#include "platform/ui/style_box.h"
#include "shell/shell_lobby.h"
#include "shell/ui_motion.h"

namespace quarn {

class BoxContainer;
class LineEdit;
struct MapData;
class Net;
class Panel;
class Scroll;

enum class OverlayMode { login, verify, lobby, room, queue, draft, matchmake, leaderboard, match_wait };
enum class SocialTab { friends, recent, world, dm };

// The online lobby overlay: a fixed frame (top bar with the status line, toast line at the bottom)
// around one content area that is rebuilt whole for the current mode. Socket messages are handled
// whether it shows or not; message and reply handlers only queue a rebuild, so a burst of them costs
// one rebuild per frame, while a player's action rebuilds at once.
class OnlineUi : public ShellLobby {
 public:
  static constexpr Color C_BG{0.024f, 0.028f, 0.034f, 0.985f};
  static constexpr Color C_PANEL{0.045f, 0.052f, 0.062f, 0.96f};
  static constexpr double kToastSeconds = 4.0;
  static constexpr std::size_t kChatMaxChars = 300;
  static constexpr std::size_t kChatKept = 120;
  static constexpr int kHistoryLimit = 60;
  static constexpr int kRecentLimit = 20;
  static constexpr std::size_t kCodeChars = 6;
  static constexpr std::size_t kJoinCodeChars = 8;

  static const std::vector<std::string>& map_order();
  // The shown name of a map id; the id itself when it has none.
  static std::string map_name(std::string_view id);
  // Hour and minute of an ISO 8601 UTC time stamp at the given offset from UTC; empty when unreadable.
  static std::string _fmt_chat_time(std::string_view stamp, int utc_offset_minutes);
  // True when the value is not a record or is an empty one.
  static bool empty(const Json& value);
  // A code, id or uid as text, whether it came as a text or a whole number; empty otherwise.
  static std::string text_of(const Json& record, std::string_view key);
  // The member when it is a record, else an empty record.
  static const Json& record_of(const Json& record, std::string_view key);
  // The member when it is a list, else an empty list.
  static const Json& list_of(const Json& record, std::string_view key);
  // A whole-number member; 0 when it is missing or not one.
  static std::int64_t id_of(const Json& record, std::string_view key);
  // A player's display_name, else username, else empty.
  static std::string name_of(const Json& player);
  // The role of a seat index, shared by the draft and the room; an index outside 0 to 2 counts as
  // the nearest end.
  static std::string seat_role(std::int64_t seat);

  OnlineUi();

  // ShellLobby.
  void set_context(Root& main_node, ShellNet& net) override;
  void open(std::string_view action) override;

  // The service client; connects the overlay to its signals.
  void set_net(Net& client);
  void close();
  void on_match_start(const Json& m);
  void _rebuild();
  void _queue_rebuild();
  void _enter_lobby_after_auth();
  void _set_msg(std::string text, bool bad = false);

  void process(double delta) override;

  // Where a found match goes: the shell's start_online_match once set_context ran.
  std::function<void(const Json&)> start_online_match;
  Net* net = nullptr;
  // The scene's map data, whose roster checks the uploaded decks; none while no map is loaded.
  const MapData* map_data = nullptr;

  // The overlay's state.
  OverlayMode mode = OverlayMode::login;
  std::string login_tab = "password";
  std::string pending_action;
  std::map<std::string, std::string> fields;
  bool busy = false;
  Json verify_ctx = Json::object();
  std::string ec_email;
  std::string ec_dev_code;
  Json room = Json::object();
  Json draft = Json::object();
  double draft_offset_ms = 0.0;
  Json queue_info = Json::object();
  std::vector<Json> invites_inbox;
  std::string map_sel = "manhattan";

  // Social panel.
  Json friends_data = Json{{"friends", Json::array()}, {"incoming", Json::array()}, {"outgoing", Json::array()}};
  bool friends_dirty = false;
  bool friends_loaded = false;
  Json recent_players = Json::array();
  bool recent_loaded = false;
  bool recent_loading = false;
  std::vector<Json> world_msgs;
  bool world_loaded = false;
  bool world_loading = false;
  int world_unread = 0;
  Json dm_target = Json::object();
  std::vector<Json> dm_msgs;
  std::map<std::string, int> dm_unread;
  SocialTab right_tab = SocialTab::friends;

  // Leaderboard rows of the last fetch.
  Json board_rows = Json::array();

  // Uploads the active preset deck of both sides; true on success.
  Pending<bool> _sync_decks();
  void _do_queue_join();
  void _do_draft_pick(int seat);
  std::string _draft_current_name() const;
  void _do_join_room(std::string_view code);
  void _do_create_room();
  void _do_room_leave();
  void _do_room_ready(bool ready);
  void _do_room_start();
  void _do_room_map(const std::string& map_id);
  void _do_room_seat(int seat);
  void _do_room_kick(int seat);
  void _open_leaderboard();

  // Rebuilds done (those that built a screen), for tests and the benchmark.
  std::uint64_t rebuild_count = 0;
  const std::string& toast_text() const { return toast_text_; }
  bool toast_bad() const { return toast_bad_; }
  const Label* status_label() const { return status_label_; }
  const Label* queue_label() const { return queue_label_.get(); }
  const Label* draft_countdown_label() const { return draft_countdown_label_.get(); }

  // Widget helpers (online_ui_widgets.cpp).
  static std::unique_ptr<Label> _lbl(std::string text, int font_size, Color color, HAlign align = HAlign::left,
                                     bool wrap = false);
  static StyleBox _panel_style(float fill_alpha = 0.95f, Color border = kPanelBorder, float border_width = 1.0f,
                               float corner_radius = 6.0f);
  static std::unique_ptr<Panel> _panel(float fill_alpha = 0.95f, Color border = kPanelBorder);
  static StyleBox _btn_style(Color fill, Color border, float border_width = 1.0f);
  std::unique_ptr<Button> _mk_button(std::string text, glm::vec2 min_size, int font_size, std::function<void()> action,
                                     bool primary = false);
  static std::unique_ptr<BoxContainer> _row(float spacing = 8.0f);
  static std::unique_ptr<BoxContainer> _col(float spacing = 6.0f);
  std::unique_ptr<LineEdit> _edit(const std::string& key, std::string placeholder, std::string initial = {},
                                  bool secret = false, float width = 300.0f);
  // Limits a field made by _edit to `code_points`, its stored text with it.
  void _limit(LineEdit& edit, const std::string& key, std::size_t code_points);
  // A status dot: green online, grey otherwise.
  static std::unique_ptr<Control> _dot(bool online);
  // A control that takes the free width of a row.
  static std::unique_ptr<Control> _stretch();
  // One centred card of the given width in the content area; gives its column.
  BoxContainer& _centred_card(BoxContainer& content, float width);

 private:
  static constexpr Color kPanelBorder{C_GOLD_DIM.r, C_GOLD_DIM.g, C_GOLD_DIM.b, 0.5f};

  // online_ui_frame.cpp
  void build_frame();
  void refresh_status();
  void on_session_changed();
  void clear_content();
  void start(Task task);
  bool signed_in() const;

  // online_ui_dispatch.cpp
  void dispatch(const Json& message);
  bool take_draft(const Json& message);
  void on_ready(const Json& message);
  void on_state(const Json& message);
  void on_draft_state(const Json& message);
  void on_room_sync_none(const Json& message);
  void on_friends_changed(const Json& message);
  void on_invite(const Json& message);
  void on_invite_sent(const Json& message);
  void on_room_state(const Json& message);
  void on_room_gone(const Json& message);
  void on_queue_joined(const Json& message);
  void on_queue_update(const Json& message);
  void on_queue_left(const Json& message);
  void on_match_start_message(const Json& message);
  void on_error(const Json& message);
  void on_match_over(const Json& message);
  void take_pending_invites();

  // online_ui_login.cpp
  void _build_login(BoxContainer& content);
  void _build_verify(BoxContainer& content);
  void _do_enter();
  void _do_email_code_send();
  void _do_email_code_verify();
  void _do_verify();
  void _do_resend_code();
  Task run_enter(std::string account, std::string password);
  Task run_email_code_send(std::string address);
  Task run_email_code_verify(std::string address, std::string code);
  Task run_verify(std::string channel, std::string target, std::string code);
  Task run_resend_code(std::string channel, std::string target);
  void welcome(const std::optional<Json>& reply);
  std::string field_text(const std::string& key) const;
  std::unique_ptr<Label> dev_code_line(const std::string& code) const;

  // online_ui_lobby.cpp
  void _build_lobby(BoxContainer& content);
  void build_profile_card(BoxContainer& column);
  void build_matchmaking_card(BoxContainer& column);
  void build_invite_card(BoxContainer& column);
  void _do_bind_code(std::string channel, std::string target);
  Task run_bind_code(std::string channel, std::string target);
  void _do_logout();
  Task run_logout();
  void _do_accept_invite(const Json& invite);
  void _do_decline_invite(const Json& invite);
  // Removes every invitation with its code from the inbox and the client's list; gives the code.
  std::string withdraw_invite(const Json& invite);

  // online_ui_match.cpp
  Task run_sync_decks(std::shared_ptr<Pending<bool>::Slot> out);
  // Waits for the deck upload, whatever its outcome, then sends the message.
  Task run_send_after_decks(Json message, std::string sent_text);
  // Signed in and connected, else the error (with a reconnection attempt) and false.
  bool ready_to_join();
  void _build_matchmake(BoxContainer& content);
  void _build_queue(BoxContainer& content);
  void _build_draft(BoxContainer& content);
  void write_queue_label(double waited_s);
  void write_draft_countdown();
  bool my_turn() const;

  // online_ui_room.cpp
  void _build_room(BoxContainer& content);
  void build_room_card(BoxContainer& column);
  void build_seat_card(BoxContainer& column, const Json& seats, int index, std::int64_t me, std::int64_t owner);
  void build_invite_friends_card(BoxContainer& column);
  void _copy_room_code();

  // online_ui_board.cpp
  Task run_open_leaderboard();
  void _build_leaderboard(BoxContainer& content);

  // online_ui_social.cpp
  void _build_social_panel(BoxContainer& column);
  void _switch_right_tab(SocialTab tab);
  void _refresh_social_tab();
  void _build_friends_tab(BoxContainer& column);
  void _build_recent_tab(BoxContainer& column);
  void _refresh_friends(bool force);
  Task run_refresh_friends();
  void _do_search();
  Task run_search(std::string query);
  void _do_friend_request_uid(std::string uid);
  Task run_friend_request_uid(std::string uid);
  void _do_friend_respond(std::int64_t id, bool accept);
  Task run_friend_respond(std::int64_t id, bool accept);
  void _do_friend_remove(std::int64_t id);
  Task run_friend_remove(std::int64_t id);
  void _do_invite(const std::string& uid);
  void _load_recent();
  Task run_load_recent();
  void add_join_button(BoxContainer& row, const Json& player);
  bool friend_online(const Json& player) const;

  // online_ui_chat.cpp
  void _build_world_tab(BoxContainer& column);
  void _build_dm_tab(BoxContainer& column);
  void _build_chat_box(BoxContainer& column, bool dm);
  void _chat_add_line(BoxContainer& list, const Json& message);
  void _chat_scroll_bottom();
  void queue_chat_scroll();
  void add_live_line(const Json& message, std::size_t kept);
  void _do_send_chat(bool dm);
  void _handle_chat_new(const Json& message);
  void _handle_chat_sent(const Json& message);
  void _open_dm(const Json& player);
  void _load_dm();
  Task run_load_dm(std::string uid);
  void _load_world_chat();
  Task run_load_world_chat();
  bool showing_tab(SocialTab tab) const;
  std::int64_t own_id() const;

  BoxContainer* content_ = nullptr;
  Label* status_label_ = nullptr;
  Label* toast_label_ = nullptr;
  std::string toast_text_;
  bool toast_bad_ = false;
  double toast_left_ = 0.0;
  bool rebuild_queued_ = false;
  bool rebuild_scheduled_ = false;
  bool scroll_scheduled_ = false;
  Ref<BoxContainer> chat_list_;
  Ref<Scroll> chat_scroll_;
  Ref<LineEdit> chat_input_;
  Ref<Label> queue_label_;
  Ref<Label> draft_countdown_label_;
};

}  // namespace quarn
