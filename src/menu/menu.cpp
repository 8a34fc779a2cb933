// The menu's seam to the shell, its start-up, screen switching and the screens' entry motion.

#include "menu/menu.h"

#include "menu/prematch_screen.h"

#include "core/files.h"
#include "menu/shell_menu_root.h"
#include "menu/shell_menu_sound.h"
#include "platform/text/font.h"
#include "platform/tree.h"
#include "platform/ui/box_container.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/tween.h"
#include "platform/ui/vbox.h"
#include "shell/ui_motion.h"
#include "sim/settings_file.h"

namespace quarn {

// Builds no screens yet: those wait for `_start`, which needs the tree and the references.
Menu::Menu(PickerMaker make_picker)
    : data_root(data_dir()), font(Font::default_font()), make_picker_(std::move(make_picker)) {
  set_anchors_preset(AnchorPreset::full_rect);
  // The menu covers the screen and takes every press while it shows.
  set_mouse_filter(MouseFilter::Stop);
}

// Defined here because the header only declares MenuRoot and MenuSound, and destroying the two
// owning pointers needs their full types.
Menu::~Menu() = default;

// The menu owns these two adapters, while `main_node` and `audio` merely point at them. A missing
// shell part gives a null pointer, not an adapter around nothing.
void Menu::set_context(const MenuContext& context) {
  own_root_ = context.main_node ? std::make_unique<ShellMenuRoot>(*context.main_node) : nullptr;
  own_sound_ = context.audio ? std::make_unique<ShellMenuSound>(*context.audio) : nullptr;
  set_references(context.map_data, own_root_.get(), own_sound_.get());
}

// The call itself counts as having references, even when all three are null. A later call swaps
// the pointers but does not start the menu again.
void Menu::set_references(const MapData* map, MenuRoot* root, MenuSound* sound) {
  map_data = map;
  main_node = root;
  audio = sound;
  has_references_ = true;
  _start();
}

void Menu::ready() { _start(); }

// Once the menu is in the tree and has its references, whichever comes last.
void Menu::_start() {
  // Both `ready` and `set_references` end up here, in either order; the first call that finds both
  // conditions met does the work, and `started_` stops any repeat.
  if (started_ || !has_references_ || !is_inside_tree()) return;
  started_ = true;
  if (main_node && !main_node->map_choice().empty()) map_id = main_node->map_choice();
  _load_settings();
  _apply_settings();
  _build_shades();
  _build_main();
  _build_sub_panel();
  _build_aux_panel();
  _build_map_screen();
  _show_screen("main");
  // A one-time request: it is cleared before the briefing opens, so the next start stays in the
  // lobby. Showing "main" first makes it the previous screen for the briefing's motion.
  if (read_setting(read_settings(), SETTING_OPEN_DEPLOY_AFTER_MAP)) {
    merge_settings({{SETTING_OPEN_DEPLOY_AFTER_MAP.key, false}});
    _show_screen("deploy");
  }
}

bool Menu::handle_back() {
  if (prematch && prematch->visible()) {
    prematch->handle_back();
    return true;
  }
  // The open mode choice steps back to the lobby instead of letting the back request end the program.
  if (mode_overlay) {
    _close_mode_select();
    return true;
  }
  return false;
}

// Hides and shows the panels, then has the chosen screen fill itself. A name outside the known
// ones hides every panel. `previous` must be read before `screen_` is overwritten, because the
// entry motion depends on it.
void Menu::_show_screen(const std::string& name) {
  _close_mode_select();
  // A volume drag the back key cut short is stored as the screen is left.
  _save_volumes();
  const std::string previous = screen_;
  screen_ = name;
  ++visits_;
  const bool sub = name == "deck" || name == "codex" || name == "settings";
  const bool aux = name == "more" || name == "deploy";
  if (main_panel) main_panel->set_visible(name == "main");
  if (sub_panel) sub_panel->set_visible(sub);
  if (aux_panel) aux_panel->set_visible(aux);
  if (map_screen) map_screen->set_visible(name == "map");
  if (name == "map") {
    _open_map_select();
  } else if (name == "more") {
    _open_more();
  } else if (name == "deploy") {
    _open_deploy();
  } else if (name == "deck") {
    // Set before the editor opens, as the editor reads its preset from `deck_side`. Switching
    // sides inside the editor leaves `side_choice` alone.
    deck_side = side_choice;
    _open_deck_editor();
  } else if (name == "codex") {
    _open_codex();
  } else if (name == "settings") {
    _open_settings();
  } else if (name == "main") {
    _sub_back_to = "main";
    _map_from_deploy = false;
    if (audio) audio->set_enabled_flag(sound_on);
  }
  _play_screen_motion(name, previous);
}

// The origin has to be noted while `screen_` still names it. From "more" the back button returns
// there; from any other screen, the briefing included, it leads to the lobby.
void Menu::_open_sub(const std::string& target) {
  _sub_back_to = screen_ == "more" ? "more" : "main";
  _show_screen(target);
}

void Menu::_open_sub_frame(std::string_view title, bool with_back) {
  sub_title->set_text(std::string(title));
  _clear_children(*sub_actions);
  _clear_children(*sub_body);
  if (with_back) {
    // The target is read when the button is pressed, not when it is made.
    sub_actions->add_child(_mk_button("返回", {120.0f, 38.0f}, 16, [this] { _show_screen(_sub_back_to); }));
  }
}

void Menu::_play_screen_motion(const std::string& name, const std::string& previous) {
  if (!tree()) return;
  tree()->start(this, _screen_motion_next_frame(name, previous, visits_));
}

// A rebuilt screen moves in one frame later, once its rows are laid out, and only if it still shows.
Task Menu::_screen_motion_next_frame(std::string name, std::string previous, int visit) {
  co_await tree()->next_frame();
  // Opening the briefing straight after the lobby at start-up raises `visits_` from 1 to 2; the
  // lobby's motion then wakes with visit 1 and ends here.
  if (visit != visits_) co_return;
  const bool back = previous != "main";
  if (name == "main") {
    UIMotion::slide_in(main_panel, back ? glm::vec2{0.0f, 14.0f} : glm::vec2{-24.0f, 0.0f}, 0.32);
    UIMotion::stagger_in(main_panel, 7, 0.035, 0.25, 0.985f, 0.04);
    UIMotion::page_wipe(back ? -1.0f : 1.0f, 0.36);
  } else if (name == "map") {
    UIMotion::fade_in(map_screen, 0.3);
    if (is_scalable(*map_screen)) {
      // The pivot needs the laid-out size: a 1280 x 720 screen shrinks from 1.025 to 1 around
      // (640, 360).
      map_screen->set_pivot(map_screen->size() * 0.5f);
      map_screen->set_scale({1.025f, 1.025f});
      Tween::create(*map_screen)->tween_scale(*map_screen, {1.0f, 1.0f}, 0.36).set_ease(Easing::quint_out);
    }
    if (map_info_card) UIMotion::slide_in(map_info_card, {26.0f, 0.0f}, 0.34, 0.07);
    UIMotion::page_wipe(1.0f, 0.36);
  } else if (name == "deck" || name == "codex" || name == "settings") {
    UIMotion::slide_in(sub_panel, {30.0f, 0.0f}, 0.3);
    UIMotion::stagger_in(sub_actions, 4, 0.03, 0.2, 0.95f, 0.05);
    UIMotion::stagger_in(sub_body, 5, 0.03, 0.22, 0.98f, 0.04);
    UIMotion::page_wipe(1.0f, 0.34);
  } else if (name == "more" || name == "deploy") {
    UIMotion::slide_in(aux_panel, {34.0f, 0.0f}, 0.3);
    UIMotion::stagger_in(aux_box, 10, 0.03, 0.22, 0.97f, 0.05);
    UIMotion::page_wipe(1.0f, 0.34);
  }
}

void Menu::_snd(std::string_view name, double volume) {
  if (audio) audio->play(name, volume);
}

}  // namespace quarn
