// The battlefield choice: the world map picker with the titles, buttons and the info card around it.
// Confirming another city asks the root to change the map, which reloads the scene.

#include "shell/boot_palette.h"
#include "menu/menu.h"
#include "menu/menu_root.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox.h"
#include "shell/city_info.h"
#include "shell/ui_motion.h"
#include "sim/settings_file.h"

namespace quarn {

namespace {

// Runs the battlefield choice as a small state machine around map_sel_id, the city picked but not
// yet confirmed. Opening the screen or resetting the view clears it, a click on a known city sets
// it, and both paths redraw the info card from it. Confirming either returns to the previous
// screen or hands the new city to the root. _map_from_deploy remembers which screen led here and
// must be set before the map screen opens.
constexpr float EDGE = 28.0f;
constexpr float CARD_W = 400.0f;
const Color MAP_BACKDROP{0.02f, 0.024f, 0.03f, 1.0f};

}  // namespace

// Creates the screen once and leaves it hidden. The backdrop and picker are added first so that
// the buttons, titles and card lie over the map.
void Menu::_build_map_screen() {
  map_screen = add_child(std::make_unique<Control>("MapScreen"));
  map_screen->set_anchors_preset(AnchorPreset::full_rect);
  auto* backdrop = map_screen->add_child(std::make_unique<ColorRect>(MAP_BACKDROP, "MapBackdrop"));
  backdrop->set_anchors_preset(AnchorPreset::full_rect);
  backdrop->set_mouse_filter(MouseFilter::Ignore);
  // The picker is optional: the factory may be unset or may return null. map_view is then not
  // assigned here, which is why the other functions test it before use.
  if (make_picker_) {
    if (std::unique_ptr<MapPicker> picker = make_picker_()) {
      map_view = map_screen->add_child(std::move(picker));
      map_view->set_anchors_preset(AnchorPreset::full_rect);
      map_view->city_clicked.connect(this, [this](const std::string& id) { _on_map_city_clicked(id); });
    }
  }

  map_back_btn = map_screen->add_child(_mk_button("←  返回大厅", {200.0f, 42.0f}, 16, [this] { _on_map_back(); }));
  map_back_btn->set_offsets(EDGE, EDGE, EDGE + 200.0f, EDGE + 42.0f);

  auto* titles = map_screen->add_child(std::make_unique<VBox>("MapTitles"));
  titles->set_mouse_filter(MouseFilter::Ignore);
  titles->set_anchors(0.5f, 0.0f, 0.5f, 0.0f);
  titles->set_offsets(-320.0f, EDGE, 320.0f, EDGE);
  titles->set_separation(4.0f);
  titles->add_child(_mk_label("战  场  选  择", 30, C_GOLD))->set_align(HAlign::center);
  titles->add_child(_mk_label("G L O B A L   O P E R A T I O N   T H E A T E R", 11, C_GOLD_DIM))
      ->set_align(HAlign::center);

  map_reset_btn = map_screen->add_child(_mk_button("重置视角", {128.0f, 42.0f}, 16, [this] {
    // The selection is cleared along with the view, so the card does not go on offering a city
    // after the map has been reset.
    if (map_view) map_view->reset_view(false);
    _clear_map_selection();
  }));
  map_reset_btn->set_anchors(1.0f, 0.0f, 1.0f, 0.0f);
  map_reset_btn->set_offsets(-EDGE - 128.0f, EDGE, -EDGE, EDGE + 42.0f);

  Label* hint = map_screen->add_child(
      _mk_label("点击地图上的城市标签  ·  镜头推近并过渡至真实卫星影像  ·  确认后进入该战场", 13, C_DIM));
  hint->set_anchors(0.0f, 1.0f, 0.0f, 1.0f);
  hint->set_offsets(EDGE, -EDGE - 20.0f, EDGE + 700.0f, -EDGE);

  map_info_card = map_screen->add_child(std::make_unique<Panel>("MapInfoCard"));
  map_info_card->set_style(_panel_style(0.92f));
  map_info_card->set_anchors(1.0f, 1.0f, 1.0f, 1.0f);
  // The card is 400 by 240 px, with its right and bottom edges 28 px from those of the screen.
  map_info_card->set_offsets(-EDGE - CARD_W, -EDGE - 240.0f, -EDGE, -EDGE);
  auto* column = map_info_card->add_child(std::make_unique<VBox>("MapInfoColumn"));
  column->set_mouse_filter(MouseFilter::Ignore);
  column->set_separation(6.0f);
  column->set_alignment(BoxAlign::end);
  column->add_child(_mk_label("S E L E C T E D   T H E A T E R", 10, C_GOLD_DIM));
  map_info_title = column->add_child(_mk_label("选择战场", 28, C_GOLD));
  map_info_en = column->add_child(_mk_label("", 11, C_DIM));
  auto* rule = column->add_child(std::make_unique<ColorRect>(C_GOLD_DIM.with_alpha(0.45f), "Divider"));
  rule->set_mouse_filter(MouseFilter::Ignore);
  rule->set_custom_minimum_size({0.0f, 1.0f});
  map_info_desc = column->add_child(_mk_label("", 13, C_TEXT));
  map_info_desc->set_autowrap(true);
  map_info_desc->set_custom_minimum_size({0.0f, 40.0f});
  map_info_hint = column->add_child(_mk_label("请在地图上选择一个城市战区", 12, C_DIM));
  map_info_hint->set_autowrap(true);
  map_confirm_btn = column->add_child(
      _mk_button("确认进入该战场", {CARD_W - 32.0f, 46.0f}, 18, [this] { _confirm_map_selection(); }));
  _make_primary_idle(*map_confirm_btn);
  // Stays disabled until _update_map_info_panel finds a picked city.
  map_confirm_btn->set_disabled(true);
  map_screen->hide();
}

// Starts each visit without a selection, so a city picked earlier but not confirmed is forgotten.
void Menu::_open_map_select() {
  map_sel_id.clear();
  map_back_btn->set_text(_map_from_deploy ? "←  返回作战准备" : "←  返回大厅");
  if (map_view) map_view->reset_view(true);
  _update_map_info_panel();
}

// An id missing from the city table is ignored and leaves the earlier selection in place, so a
// click stores only ids that have card texts.
void Menu::_on_map_city_clicked(const std::string& id) {
  if (!find_city_info(id)) return;
  map_sel_id = id;
  _snd("ui_click", 0.45);
  _update_map_info_panel();
}

void Menu::_on_map_back() {
  // The target is worked out before the flag is reset; in the opposite order the player would land
  // in the lobby even after coming from the briefing.
  const std::string target = _map_from_deploy ? "deploy" : "main";
  _map_from_deploy = false;
  _show_screen(target);
}

void Menu::_clear_map_selection() {
  map_sel_id.clear();
  _update_map_info_panel();
}

// Sets every text and the button state in both branches, so nothing from a previous selection
// remains on the card.
void Menu::_update_map_info_panel() {
  const CityInfo* picked = find_city_info(map_sel_id);
  if (!picked) {
    map_info_title->set_text("选择战场");
    map_info_en->set_text("SELECT A THEATER");
    map_info_desc->set_text("点击地图上的城市标签，镜头将推近该地区并过渡到真实卫星影像。");
    map_info_hint->set_text("当前战场：" + std::string(city_info_or_default(map_id).name));
    map_confirm_btn->set_text("确认进入该战场");
    map_confirm_btn->set_disabled(true);
  } else {
    map_info_title->set_text(std::string(picked->name));
    map_info_en->set_text(std::string(picked->en));
    map_info_desc->set_text(std::string(picked->desc));
    // Picking the current map is allowed; the hint then says that confirming merely goes back.
    map_info_hint->set_text(map_sel_id == map_id ? "这就是当前战场，确认后返回大厅"
                                                 : "已选定战场，确认后将载入该城市大厅与作战地图");
    map_confirm_btn->set_text("确认进入  ·  " + std::string(picked->name));
    map_confirm_btn->set_disabled(false);
  }
  // The whole ancestor chain has to be visible, so an update made while the screen is hidden
  // changes the texts without animating them.
  if (map_info_card->is_visible_in_tree()) _animate_map_info_card(picked != nullptr);
}

void Menu::_animate_map_info_card(bool enabled) {
  UIMotion::pulse(map_info_card, 1.012f, 0.24);
  UIMotion::content_swap(map_info_title, 0.2);
  UIMotion::content_swap(map_info_desc, 0.22);
  // The confirm button pops in only when a city is picked, which is also when it is enabled.
  if (enabled) UIMotion::pop_in(map_confirm_btn, 0.24, 0.95f, 0.02, 0.6f);
}

// Has three outcomes: no selection does nothing, the current map goes back without a reload, and
// another city is passed to _choose_map.
void Menu::_confirm_map_selection() {
  if (map_sel_id.empty()) return;
  if (map_sel_id == map_id) {
    // Confirming the current map while none was ever chosen records it, so the AI mode stops asking.
    if (main_node && !main_node->is_map_selected()) {
      merge_settings({{std::string(SETTING_MAP_ID.key), map_id}, {std::string(SETTING_MAP_SELECTED.key), true}});
    }
    _on_map_back();
    return;
  }
  // The reload discards this menu together with its flag, so the wish to return to the briefing is
  // saved in the settings first. This must come before the flag is reset on the next line.
  if (_map_from_deploy) merge_settings({{std::string(SETTING_OPEN_DEPLOY_AFTER_MAP.key), true}});
  _map_from_deploy = false;
  _choose_map(map_sel_id);
}

// Does nothing for the current map or without a root, so a needless reload is avoided.
void Menu::_choose_map(const std::string& id) {
  if (id == map_id || !main_node) return;
  main_node->change_map(id);
}

}  // namespace quarn
