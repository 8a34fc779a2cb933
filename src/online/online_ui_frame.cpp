// The overlay's frame: background, top bar with the status line, the content area and the toast; the
// rebuild rule, opening and closing, lobby entry and the per-frame update.

#include <fmt/format.h>

#include "hud/hud_palette.h"
#include "online/net.h"
#include "online/online_ui.h"
#include "platform/os.h"
#include "platform/tree.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "platform/ui/margin.h"
#include "platform/ui/vbox.h"
#include "shell/root.h"
#include "shell/ui_motion.h"

namespace quarn {

// Builds the fixed frame once and refills only its content area. Handlers and buttons change the
// mode and the records, then call _queue_rebuild, which gathers requests into one deferred
// _rebuild, or _rebuild directly; that empties the area and calls the builder for the mode.
// set_context must supply the client before anyone can count as signed in. While the overlay is
// visible, process runs the toast timer, the status line, the friends refresh and the running
// clocks, none of which needs a rebuild.
const std::vector<std::string>& OnlineUi::map_order() {
  static const std::vector<std::string> order{"manhattan", "sanfrancisco", "tokyo"};
  return order;
}

// An unknown id comes back unchanged; the invitation card compares the result with the id to
// detect that case.
std::string OnlineUi::map_name(std::string_view id) {
  if (id == "manhattan") return "曼哈顿中城";
  if (id == "sanfrancisco") return "旧金山";
  if (id == "tokyo") return "东京新宿";
  return std::string(id);
}

OnlineUi::OnlineUi() {
  set_mouse_filter(MouseFilter::Stop);
  build_frame();
  hide();
}

void OnlineUi::build_frame() {
  auto* background = add_child(std::make_unique<ColorRect>(C_BG));
  background->set_anchors_preset(AnchorPreset::full_rect);
  auto* top_line = add_child(std::make_unique<ColorRect>(C_GOLD_DIM));
  top_line->set_anchors(0.0f, 0.0f, 1.0f, 0.0f);
  top_line->set_offsets(0.0f, 0.0f, 0.0f, 2.0f);

  auto* margin = add_child(std::make_unique<Margin>());
  margin->set_anchors_preset(AnchorPreset::full_rect);
  margin->set_margins(24.0f, 14.0f, 24.0f, 40.0f);
  margin->set_mouse_filter(MouseFilter::Ignore);
  auto* body = margin->add_child(_col(12.0f));
  body->set_mouse_filter(MouseFilter::Ignore);

  auto* bar = body->add_child(_row(14.0f));
  bar->set_mouse_filter(MouseFilter::Ignore);
  auto* header = bar->add_child(_lbl("O N L I N E   O P E R A T I O N S", 12, C_GOLD_DIM));
  header->size_flags_vertical.align = SizeAlign::center;
  auto* title = bar->add_child(_lbl("联 机 作 战", 24, C_GOLD));
  title->size_flags_vertical.align = SizeAlign::center;
  bar->add_child(_stretch());
  status_label_ = bar->add_child(_lbl("", 15, C_DIM, HAlign::right));
  status_label_->size_flags_vertical.align = SizeAlign::center;
  bar->add_child(_mk_button("返回主菜单", {130.0f, 36.0f}, 15, [this] { close(); }));

  auto content = _col(10.0f);
  content->size_flags_vertical.expand = true;
  content->set_mouse_filter(MouseFilter::Ignore);
  content_ = body->add_child(std::move(content));

  // A child of the overlay and not of content_, so the toast outlives a rebuild.
  toast_label_ = add_child(_lbl("", 16, C_GOLD, HAlign::center));
  toast_label_->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
  // A band 24 units high, from 34 to 10 above the lower edge, which fits in the 40 units the
  // margin leaves free there.
  toast_label_->set_offsets(0.0f, -34.0f, 0.0f, -10.0f);
}

void OnlineUi::set_context(Root& main_node, ShellNet& client) {
  // Holds main_node by reference, so it must outlive every use of this callback. The map data
  // below is likewise a plain pointer that main_node still owns.
  start_online_match = [&main_node](const Json& m) { main_node.start_online_match(m); };
  map_data = main_node.map_data.get();
  // A client that is not a full Net is not connected: net stays as it was, and if it was never
  // set, signed_in is false.
  if (auto* full = dynamic_cast<Net*>(&client)) set_net(*full);
}

void OnlineUi::set_net(Net& client) {
  net = &client;
  client.ws_message.connect(this, [this](const Json& message) { dispatch(message); });
  client.session_changed.connect(this, [this] { on_session_changed(); });
  client.ws_connected.connect(this, [this] { refresh_status(); });
  client.ws_disconnected.connect(this, [this](int) { refresh_status(); });
}

// True also proves that net is set, and refresh_status and process rely on this before using it.
bool OnlineUi::signed_in() const { return net && net->logged_in; }

void OnlineUi::start(Task task) {
  if (tree()) tree()->start(this, std::move(task));
}

void OnlineUi::refresh_status() {
  if (!status_label_) return;
  if (!signed_in()) {
    status_label_->set_text("未登录");
    status_label_->set_color(C_DIM);
    return;
  }
  const char* link = "离线";
  if (net->ws_state() == Net::WsState::Connected) {
    link = "在线";
  } else if (net->ws_state() == Net::WsState::Connecting) {
    link = "连接中…";
  }
  status_label_->set_text(fmt::format("{}  ·  {}", net->user.display_name(), link));
  status_label_->set_color(net->is_connected_ws() ? C_ALLY : C_GOLD);
}

void OnlineUi::_set_msg(std::string text, bool bad) {
  toast_text_ = std::move(text);
  toast_bad_ = bad;
  // A new message replaces the old one and restarts the full time. process counts only while
  // visible, so a toast set while hidden waits for the overlay to open.
  toast_left_ = kToastSeconds;
  toast_label_->set_text(toast_text_);
  toast_label_->set_color(bad ? C_ENEMY : C_GOLD);
}

void OnlineUi::on_session_changed() {
  // Nothing to do while hidden, since open chooses the mode itself. When signed in, the current
  // screen is redrawn with the new profile.
  if (!visible()) return;
  if (!signed_in()) {
    mode = OverlayMode::login;
    login_tab = "password";
  }
  _queue_rebuild();
}

void OnlineUi::clear_content() {
  // Freed at the end of the frame: the press that asked for this rebuild may be a child's.
  for (const auto& child : content_->children()) {
    child->hide();
    child->queue_free();
  }
  // These handles belong to the old screen; cleared, they keep label and chat updates from
  // reaching nodes that are about to be freed.
  chat_list_.reset();
  chat_scroll_.reset();
  chat_input_.reset();
  queue_label_.reset();
  draft_countdown_label_.reset();
}

void OnlineUi::_rebuild() {
  // Cleared first, so a direct call also settles a pending deferred one, and a request made while
  // building is not lost.
  rebuild_queued_ = false;
  if (!visible()) return;
  ++rebuild_count;
  refresh_status();
  clear_content();
  switch (mode) {
    case OverlayMode::login:
      _build_login(*content_);
      break;
    case OverlayMode::verify:
      _build_verify(*content_);
      break;
    case OverlayMode::room:
      _build_room(*content_);
      break;
    case OverlayMode::queue:
      _build_queue(*content_);
      break;
    case OverlayMode::draft:
      _build_draft(*content_);
      break;
    case OverlayMode::matchmake:
      _build_matchmake(*content_);
      break;
    case OverlayMode::leaderboard:
      _build_leaderboard(*content_);
      break;
    // Takes match_wait as well as lobby.
    default:
      _build_lobby(*content_);
      break;
  }
}

void OnlineUi::_queue_rebuild() {
  rebuild_queued_ = true;
  // Three requests in one frame lead to one rebuild: the first schedules the call, the others only
  // set the flag. Outside a tree nothing is scheduled.
  if (rebuild_scheduled_ || !tree()) return;
  rebuild_scheduled_ = true;
  tree()->call_deferred(Ref<Node>(this), [this] {
    rebuild_scheduled_ = false;
    if (rebuild_queued_) _rebuild();
  });
}

void OnlineUi::open(std::string_view action) {
  // Shown first because _rebuild does nothing while hidden. The action is stored before the
  // sign-in test, so it survives a login and is used when the lobby is entered.
  show();
  invites_inbox.clear();
  pending_action = std::string(action);
  if (signed_in()) {
    _enter_lobby_after_auth();
  } else {
    mode = OverlayMode::login;
    login_tab = "password";
  }
  _rebuild();
}

void OnlineUi::close() {
  hide();
  closed.emit();
}

// Needs a signed-in session. It picks the mode, uses up the pending action and starts the loads;
// the caller follows with _rebuild.
void OnlineUi::_enter_lobby_after_auth() {
  mode = pending_action == "match" ? OverlayMode::matchmake : OverlayMode::lobby;
  pending_action.clear();
  right_tab = SocialTab::friends;
  friends_dirty = true;
  _refresh_friends(true);
  if (!net) return;
  // The client takes the new profile itself and signals the change.
  net->fetch_me();
  _sync_decks();
  world_loaded = world_loading = false;
  _load_world_chat();
  recent_loaded = recent_loading = false;
  _load_recent();
  // With a live socket the room and state are asked for at once, and whatever comes back goes
  // through dispatch; otherwise only a reconnect is started.
  if (net->is_connected_ws()) {
    net->ws_send({{"t", "room:sync"}});
    net->ws_send({{"t", "state:query"}});
  } else {
    net->ws_reconnect();
  }
}

void OnlineUi::process(double delta) {
  if (!visible()) return;
  if (toast_left_ > 0.0) {
    toast_left_ -= delta;
    if (toast_left_ <= 0.0) {
      toast_left_ = 0.0;
      toast_text_.clear();
      toast_label_->set_text("");
    }
  }
  refresh_status();
  if (!signed_in()) return;
  if (friends_dirty) _refresh_friends(true);
  if (mode == OverlayMode::lobby) take_pending_invites();
  if (mode == OverlayMode::draft) write_draft_countdown();
  if (mode == OverlayMode::queue && !empty(queue_info)) {
    // Computed from the start tick instead of adding up delta, so uneven frames cause no drift.
    write_queue_label((static_cast<double>(ticks_msec()) - json_number_or(queue_info, "_t0", 0.0)) / 1000.0);
  }
}

}  // namespace quarn
