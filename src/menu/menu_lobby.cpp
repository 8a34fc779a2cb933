// The lobby, the frames of the sub and side panels, the tactical centre, the deployment briefing with
// its side choice, the mode choice, the map texts and the lobby background.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>

#include "shell/boot_palette.h"
#include "menu/menu.h"
#include "menu/menu_layout.h"
#include "menu/menu_root.h"
#include "platform/tree.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/custom_draw.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/vbox.h"
#include "shell/city_info.h"
#include "shell/ui_motion.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// Builds the lobby and its panels as node trees, then keeps them current through two refresh
// functions that push the chosen map and side into whichever widgets exist. The widget pointers
// are members shared by builders and refreshers, and the refreshers test them for null because the
// briefing's widgets are created on demand. The tactical centre and the briefing take turns in one
// side panel, emptying and refilling the same box, so _build_aux_panel has to run before either.
// The mode choice is a separate overlay that leads to the prematch step or to the online lobby.
constexpr float EDGE = 44.0f;
constexpr float AUX_W = 430.0f;
const Color BACKDROP_TOP{0.035f, 0.04f, 0.05f, 1.0f};
const Color BACKDROP_BOTTOM{0.012f, 0.014f, 0.018f, 1.0f};
const Color SHADE{0.006f, 0.008f, 0.012f, 1.0f};
const Color OVERLAY_DIM{0.031f, 0.035f, 0.043f, 0.8f};
const Color ONLINE_BG{0.1f, 0.085f, 0.04f, 0.96f};
const Color ONLINE_HOVER_BG{0.2f, 0.165f, 0.075f, 0.98f};
const Color MATCH_PRESSED_BG{0.09f, 0.075f, 0.035f, 0.98f};
constexpr std::string_view FIRST_OBJECTIVE = "主城区";
constexpr std::string_view SECOND_OBJECTIVE = "杭瑞高速";

}  // namespace

// The layers go in from back to front: the gradient, the picture as its child, then the shades as
// a later sibling that darkens both. bg_image has to be created before _update_menu_bg runs,
// because that function returns at once without it.
void Menu::_build_shades() {
  bg_rect = add_passing(*this, std::make_unique<CustomDraw>("Background"));
  bg_rect->set_anchors_preset(AnchorPreset::full_rect);
  // The size is read when drawing, not captured here, so the gradient still fills the control
  // after a resize.
  static_cast<CustomDraw*>(bg_rect)->on_draw = [this](Canvas& canvas) {
    canvas.draw_gradient_rect({{0.0f, 0.0f}, bg_rect->size()}, BACKDROP_TOP, BACKDROP_BOTTOM);
  };
  bg_image = add_passing(*bg_rect, std::make_unique<TextureRect>("BackgroundImage"));
  bg_image->set_anchors_preset(AnchorPreset::full_rect);
  bg_image->set_stretch(StretchMode::keep_aspect_covered);
  _update_menu_bg();
  auto* shades = add_passing(*this, std::make_unique<CustomDraw>("Shades"));
  shades->set_anchors_preset(AnchorPreset::full_rect);
  shades->on_draw = [shades](Canvas& canvas) {
    const glm::vec2 size = shades->size();
    canvas.draw_rect({{0.0f, 0.0f}, size}, SHADE.with_alpha(0.18f));
    canvas.draw_gradient_rect({{0.0f, 0.0f}, {size.x, 170.0f}}, SHADE.with_alpha(0.72f), SHADE.with_alpha(0.0f));
    // This band hangs from the lower edge, so its start depends on the height: at 1080 px it
    // begins at y 740 with alpha 0 and reaches 0.9 at the bottom.
    canvas.draw_gradient_rect({{0.0f, size.y - 340.0f}, {size.x, 340.0f}}, SHADE.with_alpha(0.0f),
                              SHADE.with_alpha(0.9f));
  };
}

// Tries the pictures in order and stops at the first that loads: the fixed lobby JPG, the PNG of
// the same name, then a picture for the current map and time of day. A fixed lobby picture
// therefore hides the per-map ones. If none loads, the null result is still passed on, replacing
// the previous texture.
void Menu::_update_menu_bg() {
  if (!bg_image) return;
  std::shared_ptr<const CanvasTexture> picture = _picture("assets/ui/lobby_bg.jpg");
  if (!picture) picture = _picture("assets/ui/lobby_bg.png");
  if (!picture) picture = _picture(fmt::format("assets/menu_bg/{}_{}.jpg", map_id, manhattan_time));
  bg_image->set_texture(picture);
}

// Lays out four groups, each pinned to its own corner by anchors, so offsets on the right and
// bottom sides are negative. The map button and the theatre chip start with incomplete or empty
// texts; the refresh calls at the end fill them and must stay after the widgets are created.
void Menu::_build_main() {
  main_panel = add_passing(*this, std::make_unique<Control>("MainPanel"));
  main_panel->set_anchors_preset(AnchorPreset::full_rect);

  auto* brand = add_passing(*main_panel, std::make_unique<VBox>("Brand"));
  brand->set_offsets(EDGE, 36.0f, EDGE + 520.0f, 36.0f);
  brand->set_separation(2.0f);
  brand->add_child(_mk_label("T A C T I C A L   C O M M A N D", 12, C_GOLD_DIM));
  brand->add_child(_mk_label("岚铠", 64, C_GOLD));
  brand->add_child(_mk_label("K E S T L I N", 16, C_TEXT));
  brand->add_child(_mk_label(std::string(VERSION_TEXT), 12, C_GOLD_DIM));

  auto* corner = add_passing(*main_panel, std::make_unique<HBox>("CornerButtons"));
  corner->set_anchors(1.0f, 0.0f, 1.0f, 0.0f);
  // The row is 320 px wide, from 364 to 44 px left of the right edge. Its three buttons and two
  // gaps take 3 * 92 + 2 * 8 = 292 px, and the end alignment leaves the spare 28 px on the left.
  corner->set_offsets(-EDGE - 320.0f, 36.0f, -EDGE, 36.0f);
  corner->set_alignment(BoxAlign::end);
  corner->set_separation(8.0f);
  corner->add_child(_mk_button("公告", {92.0f, 36.0f}, 15, [this] {
    if (main_node) main_node->open_announcements();
  }));
  corner->add_child(_mk_button("设置", {92.0f, 36.0f}, 15, [this] { _open_sub("settings"); }));
  corner->add_child(_mk_button("退出", {92.0f, 36.0f}, 15, [this] {
    if (tree()) tree()->quit(0);
  }));

  auto* actions = add_passing(*main_panel, std::make_unique<VBox>("Actions"));
  actions->set_anchors(0.0f, 1.0f, 0.0f, 1.0f);
  // The column is 330 - 44 = 286 px high. The buttons need 78 + 54 + 48 + 48 = 228 px plus three
  // gaps of 10, so 258 px; a further button would need a larger top offset.
  actions->set_offsets(EDGE, -330.0f, EDGE + 500.0f, -EDGE);
  actions->set_alignment(BoxAlign::end);
  actions->set_separation(10.0f);
  Button* start = actions->add_child(_mk_button("开  始  作  战", {500.0f, 78.0f}, 28, [this] { _open_mode_select(); }));
  _make_primary(*start);
  Button* online = actions->add_child(_mk_button("联 机 大 厅  ·  好 友 / 房 间 / 聊 天", {500.0f, 54.0f}, 18, [this] {
    if (main_node) main_node->open_online_lobby("");
  }));
  _make_primary(*online);
  // look() is read after _make_primary so that the copy starts from the primary style. Changes to
  // the copy have no effect until set_look hands it back.
  ButtonLook online_look = online->look();
  online_look.normal.bg_color = ONLINE_BG;
  online_look.hover.bg_color = ONLINE_HOVER_BG;
  online->set_look(online_look);
  map_btn = actions->add_child(_mk_button("选择战场   ▸   ", {500.0f, 48.0f}, 18, [this] {
    // The flag has to be set before the screen changes: _open_map_select words the back button by
    // it, and _on_map_back uses it to pick the screen to return to.
    _map_from_deploy = false;
    _show_screen("map");
  }));
  actions->add_child(_mk_button("战术中心   ▸", {500.0f, 48.0f}, 18, [this] { _show_screen("more"); }));

  auto* chip = add_passing(*main_panel, std::make_unique<HBox>("TheatreChip"));
  chip->set_anchors(1.0f, 1.0f, 1.0f, 1.0f);
  // The height of 118 px equals the thumbnail's minimum height, so the two numbers should change
  // together.
  chip->set_offsets(-EDGE - 560.0f, -EDGE - 118.0f, -EDGE, -EDGE);
  chip->set_alignment(BoxAlign::end);
  chip->set_separation(14.0f);
  chip_thumb = add_passing(*chip, std::make_unique<TextureRect>("Thumb"));
  chip_thumb->set_custom_minimum_size({118.0f, 118.0f});
  chip_thumb->set_stretch(StretchMode::keep_aspect_covered);
  auto* chip_text = add_passing(*chip, std::make_unique<VBox>("ChipText"));
  chip_text->set_separation(3.0f);
  chip_text->add_child(_mk_label("A C T I V E   T H E A T E R   /   当前战区", 11, C_GOLD_DIM));
  chip_name = chip_text->add_child(_mk_label("", 30, C_GOLD));
  chip_en = chip_text->add_child(_mk_label("", 13, C_DIM));
  chip_text->add_child(_mk_label("选择战场可切换城市战区", 12, C_DIM));

  _refresh_map_ui();
  _refresh_side_ui();
}

// Builds an empty frame: a title, a row for actions and a body, kept in members so that they can
// be filled later. It starts hidden.
void Menu::_build_sub_panel() {
  sub_panel = add_child(std::make_unique<Panel>("SubPanel"));
  sub_panel->set_anchors_preset(AnchorPreset::full_rect);
  sub_panel->set_offsets(EDGE, 32.0f, -EDGE, -32.0f);
  sub_panel->set_style(_panel_style(0.94f));
  auto* column = add_passing(*sub_panel, std::make_unique<VBox>("SubColumn"));
  column->set_separation(10.0f);
  auto* head = add_passing(*column, std::make_unique<HBox>("SubHead"));
  head->set_separation(12.0f);
  sub_title = head->add_child(_mk_label("", 26, C_GOLD));
  // The title takes the spare width of the head row, which pushes the action buttons to the right
  // edge.
  sub_title->size_flags_horizontal.expand = true;
  sub_actions = add_passing(*head, std::make_unique<HBox>("SubActions"));
  sub_actions->set_separation(8.0f);
  add_divider(*column);
  sub_body = add_passing(*column, std::make_unique<Control>("SubBody"));
  // The body takes the height left under the head and the divider, and clipping cuts off content
  // that is larger than that.
  sub_body->size_flags_vertical.expand = true;
  sub_body->set_clip_contents(true);
  sub_panel->hide();
}

// Builds the strip along the right edge, full height and AUX_W wide. It holds no content of its
// own; _open_more and _open_deploy each clear aux_box before filling it.
void Menu::_build_aux_panel() {
  aux_panel = add_child(std::make_unique<Panel>("AuxPanel"));
  aux_panel->set_anchors(1.0f, 0.0f, 1.0f, 1.0f);
  aux_panel->set_offsets(-AUX_W, 0.0f, 0.0f, 0.0f);
  StyleBox style = _panel_style(0.94f);
  // Side margins of 26 px leave 430 - 52 = 378 px for content. The two functions that fill the box
  // repeat that 52, so changing the margins means changing it there too.
  style.margin_left = style.margin_right = 26.0f;
  style.margin_top = style.margin_bottom = 30.0f;
  aux_panel->set_style(style);
  aux_box = add_passing(*aux_panel, std::make_unique<VBox>("AuxBox"));
  aux_box->set_separation(10.0f);
  aux_panel->hide();
}

// Gathers the texts and the thumbnail first, then writes them to the lobby and briefing widgets
// that exist. It can therefore be called after either part is built or when the map changes.
void Menu::_refresh_map_ui() {
  const CityInfo& city = city_info_or_default(map_id);
  std::string name(city.name);
  // The city table supplies the name until the loaded map data belongs to map_id; from then on the
  // map's own name is used without its brand prefix.
  if (map_data && map_data->map_id == map_id) name = without_brand(map_data->name_text);
  const std::array<std::string, 2> objective_names = _objective_names();
  std::vector<std::string> buffs;
  if (map_data && map_data->meta.objectives) {
    for (const auto& objective : *map_data->meta.objectives) {
      if (objective.buff && !objective.buff->name.empty()) buffs.push_back(objective.buff->name);
    }
  }
  const auto thumb = _picture(std::filesystem::path("maps") / map_id / "minimap.jpg");
  if (chip_name) chip_name->set_text(name);
  if (chip_en) chip_en->set_text(std::string(city.en));
  if (chip_thumb) chip_thumb->set_texture(thumb);
  if (map_btn) map_btn->set_text("选择战场   ▸   " + name);
  if (deploy_name) deploy_name->set_text(name);
  if (deploy_en) deploy_en->set_text(std::string(city.en));
  if (deploy_thumb) deploy_thumb->set_texture(thumb);
  if (deploy_objs) {
    std::string text = "据点：" + objective_names[0] + " / " + objective_names[1];
    // The line for buffs appears only when at least one objective has a named buff. Two buffs A
    // and B give "增益：A / B".
    if (!buffs.empty()) text += "\n增益：" + fmt::format("{}", fmt::join(buffs, " / "));
    deploy_objs->set_text(text);
  }
  if (deploy_map_btn) deploy_map_btn->set_text("更换战场   ▸   " + name);
}

// Returns exactly two names, starting from the defaults and replacing each one the map supplies. A
// map with one named objective yields that name followed by SECOND_OBJECTIVE; an objective without
// a name keeps the default in its slot, and objectives past the second are ignored.
std::array<std::string, 2> Menu::_objective_names() const {
  std::array<std::string, 2> names = {std::string(FIRST_OBJECTIVE), std::string(SECOND_OBJECTIVE)};
  if (!map_data || !map_data->meta.objectives) return names;
  const auto& objectives = *map_data->meta.objectives;
  for (std::size_t i = 0; i < names.size() && i < objectives.size(); ++i) {
    if (objectives[i].name) names[i] = *objectives[i].name;
  }
  return names;
}

void Menu::_choose_side(const std::string& side) {
  side_choice = side;
  _refresh_side_ui();
}

// Repaints the side buttons and texts from side_choice. The texts treat a value other than "ru" as
// the attacking side, whereas a button is highlighted only on an exact match.
void Menu::_refresh_side_ui() {
  if (side_us_btn) _style_choice(*side_us_btn, side_choice == "us");
  if (side_ru_btn) _style_choice(*side_ru_btn, side_choice == "ru");
  if (faction_label) {
    faction_label->set_text(std::string("当前阵营：") + (side_choice == "ru" ? "守方 · 俄军" : "攻方 · 美军"));
    UIMotion::text_refresh(faction_label, 0.18);
  }
  if (!goal_label) return;
  const auto [first, second] = _objective_names();
  // Only the attackers' goal contains the objective names, so that text depends on the map as well
  // as on the side.
  goal_label->set_text(side_choice == "ru"
                           ? std::string("目标：守住据点直到 30 分钟结束，或全歼攻方\n"
                                         "部署阶段在己方据点内布防，并可放置工事（沙袋/地雷/路障）")
                           : "目标：清剿守军或占领 " + first + " 与 " + second +
                                 "\n部署阶段在集结点增派部队，开战后向前推进");
}

void Menu::_open_more() {
  _clear_children(*aux_box);
  aux_box->add_child(_mk_label("T A C T I C A L   C E N T E R", 12, C_GOLD_DIM));
  aux_box->add_child(_mk_label("战术中心", 34, C_GOLD));
  add_divider(*aux_box);
  aux_box->add_child(_mk_label("二级功能入口", 14, C_DIM));
  const glm::vec2 big{AUX_W - 52.0f, 58.0f};
  aux_box->add_child(_mk_button("卡组编辑", big, 20, [this] { _open_sub("deck"); }));
  aux_box->add_child(_mk_button("图鉴", big, 20, [this] { _open_sub("codex"); }));
  aux_box->add_child(_mk_button("新手教程", big, 20, [this] {
    if (main_node) main_node->start_tutorial();
  }));
  aux_box->add_child(_mk_button("设置", big, 20, [this] { _open_sub("settings"); }));
  // The flexible gap absorbs the spare height and keeps the return button at the bottom of the
  // panel.
  add_gap(*aux_box, 0.0f, true);
  aux_box->add_child(_mk_button("返回大厅", {AUX_W - 52.0f, 46.0f}, 17, [this] { _show_screen("main"); }));
}

// Rebuilds the briefing from nothing on each call, so its widgets are new objects and the final
// refresh calls have to fill them in again.
void Menu::_open_deploy() {
  // These pointers refer to widgets inside aux_box, so they are dropped before the box is cleared.
  // A refresh that finds them null skips them.
  deploy_thumb = nullptr;
  deploy_name = deploy_en = deploy_objs = nullptr;
  deploy_map_btn = side_us_btn = side_ru_btn = nullptr;
  faction_label = goal_label = nullptr;
  _clear_children(*aux_box);
  const float width = AUX_W - 52.0f;
  aux_box->add_child(_mk_label("D E P L O Y M E N T   B R I E F I N G", 12, C_GOLD_DIM));
  aux_box->add_child(_mk_label("作战准备", 34, C_GOLD));
  add_divider(*aux_box);

  auto* map_row = add_passing(*aux_box, std::make_unique<HBox>("MapRow"));
  map_row->set_separation(12.0f);
  deploy_thumb = add_passing(*map_row, std::make_unique<TextureRect>("Thumb"));
  deploy_thumb->set_custom_minimum_size({96.0f, 96.0f});
  deploy_thumb->set_stretch(StretchMode::keep_aspect_covered);
  auto* map_text = add_passing(*map_row, std::make_unique<VBox>("MapText"));
  map_text->size_flags_horizontal.expand = true;
  map_text->set_separation(3.0f);
  deploy_name = map_text->add_child(_mk_label("", 24, C_GOLD));
  deploy_en = map_text->add_child(_mk_label("", 11, C_DIM));
  deploy_objs = map_text->add_child(_mk_label("", 12, C_TEXT));
  deploy_objs->set_autowrap(true);

  deploy_map_btn = aux_box->add_child(_mk_button("更换战场   ▸   ", {width, 44.0f}, 16, [this] {
    _map_from_deploy = true;
    _show_screen("map");
  }));
  aux_box->add_child(_mk_label("选择阵营", 14, C_DIM));
  auto* sides = add_passing(*aux_box, std::make_unique<HBox>("Sides"));
  sides->set_separation(10.0f);
  // Two buttons and the 10 px separation share the row: (378 - 10) / 2 = 184 px each.
  const glm::vec2 half{(width - 10.0f) / 2.0f, 48.0f};
  side_us_btn = sides->add_child(_mk_button("攻方 · 美军", half, 17, [this] { _choose_side("us"); }));
  side_ru_btn = sides->add_child(_mk_button("守方 · 俄军", half, 17, [this] { _choose_side("ru"); }));
  side_us_btn->size_flags_horizontal.expand = true;
  side_ru_btn->size_flags_horizontal.expand = true;
  faction_label = aux_box->add_child(_mk_label("当前阵营：攻方 · 美军", 16, C_TEXT));
  goal_label = aux_box->add_child(_mk_label("", 13, C_DIM));
  goal_label->set_autowrap(true);
  add_gap(*aux_box, 0.0f, true);
  Button* enter = aux_box->add_child(_mk_button("进  入  战  场", {width, 62.0f}, 24, [this] { _on_start(); }));
  _make_primary_idle(*enter);
  aux_box->add_child(_mk_button("返回大厅", {width, 44.0f}, 16, [this] { _show_screen("main"); }));
  _refresh_map_ui();
  _refresh_side_ui();
}

// Closing first means that a second call replaces the overlay instead of stacking another on top,
// and mode_overlay refers to the one on show.
void Menu::_open_mode_select() {
  _close_mode_select();
  auto* overlay = add_child(std::make_unique<ColorRect>(OVERLAY_DIM, "ModeOverlay"));
  overlay->set_anchors_preset(AnchorPreset::full_rect);
  mode_overlay = overlay;
  const auto [card, column] =
      add_centred_card(*overlay, "Mode", _panel_style(0.97f).set_margins(34.0f, 26.0f));
  const float width = 560.0f;
  Label* caption = column->add_child(_mk_label("S E L E C T   M O D E", 12, C_GOLD_DIM));
  caption->set_align(HAlign::center);
  Label* title = column->add_child(_mk_label("选 择 作 战 模 式", 30, C_GOLD));
  title->set_align(HAlign::center);
  Label* ai_line = column->add_child(_mk_label("A I 模 式 —— 单机对抗 AI：选择阵营、卡组与部署后开局", 13, C_DIM));
  ai_line->set_custom_minimum_size({width, 0.0f});
  column->add_child(_mk_button("A I  模  式   ·   单 机 作 战", {width, 58.0f}, 21, [this] { _on_mode_ai(); }));
  add_divider(*column);
  Label* match_line = column->add_child(_mk_label(
      "匹 配 模 式 —— 在线快速匹配：满 3 人立即开局，30 秒无人自动补 AI；匹配成功后随机顺序选阵营", 13, C_DIM));
  match_line->set_autowrap(true);
  // The minimum width gives the wrapping text a line length to break at, and matches the 560 px
  // buttons.
  match_line->set_custom_minimum_size({width, 0.0f});
  Button* match = column->add_child(_mk_button("匹  配  模  式   ·   在 线 对 战", {width, 58.0f}, 21,
                                               [this] { _on_mode_match(); }));
  _make_primary(*match);
  ButtonLook match_look = match->look();
  match_look.pressed = _btn_style(MATCH_PRESSED_BG, C_GOLD_BRIGHT, 2.0f);
  match->set_look(match_look);
  Label* login_line =
      column->add_child(_mk_label("联机匹配与房间需要登录账号（首次可快速注册；开发模式验证码直接显示在界面）", 12, C_DIM));
  login_line->set_autowrap(true);
  login_line->set_custom_minimum_size({width, 0.0f});
  Button* cancel = column->add_child(_mk_button("取消", {160.0f, 42.0f}, 16, [this] { _close_mode_select(); }));
  cancel->size_flags_horizontal.align = SizeAlign::center;
  UIMotion::fade_in(overlay, 0.2);
  UIMotion::pop_in(card, 0.26, 0.96f, 0.02);
}

// Does nothing when no overlay is open, so callers need not check. The member is cleared before
// the node is detached.
void Menu::_close_mode_select() {
  if (!mode_overlay) return;
  Control* overlay = std::exchange(mode_overlay, nullptr);
  overlay->hide();
  // This runs from click handlers of buttons inside the overlay. Destroying it at once would
  // destroy the button and the lambda still executing, so ownership goes to _free_later.
  _free_later(remove_child(overlay));
}

void Menu::_on_mode_ai() {
  _close_mode_select();
  _open_prematch();
}

// Opens the same online lobby as the main screen's button, but passes "match" where that one
// passes an empty string.
void Menu::_on_mode_match() {
  _close_mode_select();
  if (main_node) main_node->open_online_lobby("match");
}

}  // namespace quarn
