// The widget tree, built in code when the HUD enters the scene, in the 1280 x 720 reference space:
// later widgets lie above earlier ones, and the two overlays above everything.

#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "platform/ui/center.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/custom_draw.h"
#include "platform/ui/flow_box.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/margin.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/vbox.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// Creates every fixed widget of the HUD once and stores plain pointers to them in the Hud's
// fields, while the tree owns the objects. _build_ui places the panels by anchors and offsets,
// calls _build_side_panel for the three lists and _build_overlays for the pause and end screens.
// Texts and rows set here are starting values that the other methods replace through those fields.
// _apply_references then fills in what depends on the map.
constexpr float EDGE = 12.0f;         // margin to the screen's edges
constexpr float INFO_W = 316.0f;      // information panel
// Measured from the top of the screen, so an information panel that grows taller than 250 units
// would reach into the side panels.
constexpr float COLUMN_TOP = 262.0f;  // side panels, below the information panel
constexpr float COLUMN_W = 380.0f;
constexpr float SEL_W = 420.0f;    // selection panel
// sel_top_target_ in hud.h starts at the same 160; change the two together.
constexpr float SEL_TOP = 160.0f;  // its top edge above the screen's bottom
constexpr float MINIMAP = 170.0f;
constexpr glm::vec2 CAM_PAD{146.0f, 196.0f};
constexpr glm::vec2 TOP_BUTTON{88.0f, 40.0f};
// The pause overlay uses this value and the end overlay one more, so the end screen covers the
// pause screen if both are shown.
constexpr int OVERLAY_Z = 100;
const Color PAUSE_SHADE{0.0f, 0.0f, 0.0f, 0.55f};
const Color END_SHADE{0.0f, 0.0f, 0.0f, 0.62f};

// A control that lays its children out but lets the pointer through.
template <typename T>
T* add_passing(Control& parent, std::unique_ptr<T> child) {
  // The parent takes ownership and the returned pointer is just a view of the child. Ignore is set
  // on this control alone, so buttons placed inside it still receive presses.
  T* added = parent.add_child(std::move(child));
  added->set_mouse_filter(MouseFilter::Ignore);
  return added;
}

Control* add_spacer(Control& row) {
  Control* spacer = add_passing(row, std::make_unique<Control>("Spacer"));
  // The spacer takes the row's free width and so pushes whatever is added after it to the right
  // end.
  spacer->size_flags_horizontal.expand = true;
  return spacer;
}

// A thin gold rule across a column.
void add_divider(Control& column) {
  auto* rule = add_passing(column, std::make_unique<ColorRect>(C_GOLD_DIM.with_alpha(0.4f), "Divider"));
  rule->set_custom_minimum_size({0.0f, 1.0f});
}

// The look of an overlay's leading button: gold label on a gold-bordered dark gold box.
void make_primary(Button& button) {
  // Works on a copy of the current look and changes just the resting box and text, so the other
  // button states keep what they had. Call it after the button has been styled.
  ButtonLook look = button.look();
  look.normal = Hud::_btn_style({0.2f, 0.16f, 0.05f, 0.95f}, C_GOLD, 1.5f);
  look.text_normal = C_GOLD;
  button.set_look(look);
}

}  // namespace

// The parent owns the button. A null handler gives a styled button with nothing connected, and the
// member pointer is captured by value because it must outlive this call.
Button* Hud::_add_button(Control& parent, std::string text, glm::vec2 min_size, int font_size,
                         void (Hud::*handler)()) {
  Button* button = parent.add_child(std::make_unique<Button>(std::move(text)));
  _style_button(*button, min_size, font_size);
  if (handler) button->pressed.connect(this, [this, handler] { (this->*handler)(); });
  return button;
}

// Run this once: a second call would add a second set of widgets and leave the fields pointing at
// the new ones. The order of the blocks is also the drawing order, so moving one changes what
// covers what.
void Hud::_build_ui() {
  // Information panel.
  info_panel = add_child(std::make_unique<Panel>("InfoPanel"));
  info_panel->set_style(_panel_style());
  // Spans x 12 to 328. The bottom offset equals the top one, so no height is fixed here and the
  // content decides it.
  info_panel->set_offsets(EDGE, EDGE, EDGE + INFO_W, EDGE);
  info_column = add_passing(*info_panel, std::make_unique<VBox>("InfoColumn"));
  info_column->set_separation(3.0f);
  title_label = info_column->add_child(_mk_label("岚铠 · 洛弥", 17, C_GOLD));
  title_label->set_clip_text(true);
  time_label = info_column->add_child(_mk_label("部署阶段 · 30:00", 15, C_TEXT));
  points_label = info_column->add_child(_mk_label("", 15, C_GOLD));
  // The loop variable is a reference to the pointer, so each new label is stored in obj_labels
  // itself.
  for (Label*& line : obj_labels) {
    line = info_column->add_child(_mk_label("", 13, C_DIM));
    line->set_clip_text(true);
  }
  buff_label = info_column->add_child(_mk_label("", 12, C_DIM));
  buff_label->set_clip_text(true);
  ew_label = info_column->add_child(_mk_label("", 12, C_DIM));
  ew_label->set_clip_text(true);
  menu_btn = _add_button(*info_column, "菜单 / 暂停", {124.0f, 32.0f}, 14, &Hud::_on_menu_button);
  menu_btn->size_flags_horizontal.align = SizeAlign::begin;

  // Top row, right-aligned; the pointer passes between its buttons.
  top_row = add_passing(*this, std::make_unique<HBox>("TopRow"));
  top_row->set_anchors(0.0f, 0.0f, 1.0f, 0.0f);
  // The row runs from x 340 to 1268 at the reference width. Six buttons of 88 with five gaps of 8
  // need 568, so they start near x 700.
  top_row->set_offsets(EDGE + INFO_W + EDGE, EDGE, -EDGE, EDGE);
  top_row->set_alignment(BoxAlign::end);
  top_row->set_separation(8.0f);
  box_btn = _add_button(*top_row, "框选", TOP_BUTTON, 15, &Hud::_on_box_toggle);
  share_btn = _add_button(*top_row, "友军 AI", TOP_BUTTON, 15, &Hud::_on_share_toggle);
  start_btn = _add_button(*top_row, "开始战斗", TOP_BUTTON, 15, &Hud::_on_start_fight);
  deploy_btn = _add_button(*top_row, "部署", TOP_BUTTON, 15, &Hud::_on_deploy_toggle);
  support_btn = _add_button(*top_row, "支援", TOP_BUTTON, 15, &Hud::_on_support_toggle);
  air_btn = _add_button(*top_row, "空军", TOP_BUTTON, 15, &Hud::_on_air_toggle);

  // Selection panel, bottom left.
  sel_panel = add_child(std::make_unique<Panel>("SelPanel"));
  sel_panel->set_style(_panel_style());
  sel_panel->set_anchors(0.0f, 1.0f, 0.0f, 1.0f);
  // Anchored to the bottom left: x 12 to 432 and y 560 to 708 at the reference size. Negative
  // offsets count up from the bottom edge.
  sel_panel->set_offsets(EDGE, -SEL_TOP, EDGE + SEL_W, -EDGE);
  auto* sel_column = add_passing(*sel_panel, std::make_unique<VBox>("SelColumn"));
  sel_column->set_separation(6.0f);
  sel_label = sel_column->add_child(_mk_label("未选中单位\n点单位选中 · 点地面移动", 13, C_TEXT));
  sel_label->set_autowrap(true);
  sel_label->set_vertical_align(VAlign::bottom);
  // The label takes the height the two button rows leave over, and its bottom alignment keeps
  // short text next to them.
  sel_label->size_flags_vertical.expand = true;
  action_row = add_passing(*sel_column, std::make_unique<FlowBox>("ActionRow"));
  skill_row = add_passing(*sel_column, std::make_unique<FlowBox>("SkillRow"));

  // Hint line between the selection panel and the minimap, on a faint bar that keeps it legible over a
  // bright city; the pointer passes through both.
  hint_bar = add_passing(*this, std::make_unique<Panel>("HintBar"));
  StyleBox bar;
  bar.bg_color = {0.0f, 0.0f, 0.0f, 0.42f};
  bar.corner_radius = 6.0f;
  bar.set_margins(10.0f, 0.0f);
  hint_bar->set_style(bar);
  hint_bar->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
  // Leaves room for both neighbours: x 444 is one margin right of the selection panel and x 1086
  // one margin left of the minimap, with y from 676 to 708.
  hint_bar->set_offsets(2.0f * EDGE + SEL_W, -44.0f, -(2.0f * EDGE + MINIMAP), -EDGE);
  hint_label =
      hint_bar->add_child(_mk_label("点单位选中 · 点地面移动 · 单指拖动平移 · 双指捏合缩放", 14, C_DIM));
  hint_label->set_align(HAlign::center);
  hint_label->set_vertical_align(VAlign::center);
  hint_label->set_clip_text(true);
  hint_label->set_shadow({0.0f, 0.0f, 0.0f, 0.85f}, {1.0f, 1.0f});

  // Minimap, camera pad and the reset button on the right edge; they take the pointer over their area.
  minimap = add_child(std::make_unique<CustomDraw>("Minimap"));
  minimap->set_anchors(1.0f, 1.0f, 1.0f, 1.0f);
  minimap->set_offsets(-(EDGE + MINIMAP), -(EDGE + MINIMAP), -EDGE, -EDGE);
  minimap->on_draw = [this](Canvas& canvas) { _draw_minimap(canvas); };
  minimap->on_input = [this](InputEvent& event) { _on_minimap_input(event); };
  // The controls on the right edge are stacked upwards from here. The minimap's top is at -182,
  // this is one margin higher at -194, the pad's top lies at -390, and the reset button ends 8
  // above that at -398.
  const float pad_bottom = -(2.0f * EDGE + MINIMAP);
  cam_pad = add_child(std::make_unique<CustomDraw>("CamPad"));
  cam_pad->set_anchors(1.0f, 1.0f, 1.0f, 1.0f);
  cam_pad->set_offsets(-(EDGE + CAM_PAD.x), pad_bottom - CAM_PAD.y, -EDGE, pad_bottom);
  cam_pad->on_draw = [this](Canvas& canvas) { _draw_campad(canvas); };
  cam_pad->on_input = [this](InputEvent& event) { _on_campad_input(event); };
  cam_reset_btn = _add_button(*this, "视角归位", {CAM_PAD.x, 34.0f}, 14, &Hud::_on_cam_reset_pressed);
  cam_reset_btn->set_anchors(1.0f, 1.0f, 1.0f, 1.0f);
  const float reset_bottom = pad_bottom - CAM_PAD.y - 8.0f;
  cam_reset_btn->set_offsets(-(EDGE + CAM_PAD.x), reset_bottom - 34.0f, -EDGE, reset_bottom);

  // The three side panels share the left column.
  deploy_panel = _build_side_panel("部署", deploy_points_label, deploy_close_btn, deploy_scroll, deploy_list,
                                   &Hud::_on_deploy_close);
  support_panel = _build_side_panel("远程支援", support_status_label, support_close_btn, support_scroll,
                                    support_list, &Hud::_on_support_close);
  air_panel = _build_side_panel("空军支援", air_status_label, air_close_btn, air_scroll, air_list,
                                &Hud::_on_air_close);

  // Fire-plot panel, bottom, right of the left column.
  support_plot_panel = add_child(std::make_unique<Panel>("SupportPlotPanel"));
  support_plot_panel->set_style(_panel_style());
  support_plot_panel->set_anchors(0.0f, 1.0f, 0.0f, 1.0f);
  // Starts at x 404, one margin right of the side panels, and ends at y 666, which leaves the hint
  // bar below it uncovered.
  support_plot_panel->set_offsets(2.0f * EDGE + COLUMN_W, -206.0f, 2.0f * EDGE + COLUMN_W + 540.0f, -54.0f);
  auto* plot_column = add_passing(*support_plot_panel, std::make_unique<VBox>());
  support_plot_label = plot_column->add_child(_mk_label("", 13, C_TEXT));
  support_plot_label->set_autowrap(true);
  support_plot_label->size_flags_vertical.expand = true;
  auto* plot_row = add_passing(*plot_column, std::make_unique<HBox>());
  plot_row->set_alignment(BoxAlign::end);
  plot_row->set_separation(8.0f);
  support_plot_confirm_btn =
      _add_button(*plot_row, "确认射击", {104.0f, 36.0f}, 14, &Hud::_on_support_plot_confirm);
  // The field says cancel, but this button chooses the point again. Giving up the call is the next
  // button's job, through the same handler that the back chain uses.
  support_plot_cancel_btn = _add_button(*plot_row, "重新选点", {104.0f, 36.0f}, 14, &Hud::_on_support_plot_replot);
  support_plot_abort_btn = _add_button(*plot_row, "取消呼叫", {104.0f, 36.0f}, 14, &Hud::_on_support_abort);
  support_plot_panel->hide();

  // Tutorial panel, top centre.
  tut_panel = add_child(std::make_unique<Panel>("TutPanel"));
  tut_panel->set_style(_panel_style());
  tut_panel->set_anchors(0.5f, 0.0f, 0.5f, 0.0f);
  // Both side anchors sit at half the width, so the offsets of 280 keep the panel centred: x 360
  // to 920 at the reference width.
  tut_panel->set_offsets(-280.0f, EDGE, 280.0f, EDGE);
  auto* tut_column = add_passing(*tut_panel, std::make_unique<VBox>());
  tut_column->set_separation(8.0f);
  auto* tut_head = add_passing(*tut_column, std::make_unique<HBox>());
  tut_title = tut_head->add_child(_mk_label("教程", 16, C_GOLD));
  tut_title->size_flags_vertical.align = SizeAlign::center;
  add_spacer(*tut_head);
  tut_skip = _add_button(*tut_head, "跳过教程", {88.0f, 30.0f}, 13, &Hud::_on_tut_skip);
  tut_text = tut_column->add_child(_mk_label("", 14, C_TEXT));
  tut_text->set_autowrap(true);
  auto* tut_row = add_passing(*tut_column, std::make_unique<HBox>());
  tut_row->set_alignment(BoxAlign::end);
  tut_row->set_separation(8.0f);
  tut_next = _add_button(*tut_row, "知道了", {96.0f, 34.0f}, 14, &Hud::_on_tut_next);
  tut_back = _add_button(*tut_row, "返回大厅", {96.0f, 34.0f}, 14, &Hud::_on_back_lobby);
  tut_panel->hide();

  _build_overlays();

  tooltip = add_child(std::make_unique<Tooltip>(font, 12));
  StyleBox bubble = _panel_style();
  bubble.bg_color = C_BG.with_alpha(0.96f);
  bubble.set_margins(8.0f, 5.0f);
  tooltip->set_style(bubble);
  tooltip->label().set_color(C_TEXT);
}

// Builds one hidden panel with a heading, a status label, a close button and a scrolling list, and
// returns the inner widgets through the reference parameters. All three panels get the same place,
// so no two of them should be shown together.
Panel* Hud::_build_side_panel(std::string title, Label*& status, Button*& close, Scroll*& scroll, VBox*& list,
                              void (Hud::*on_close)()) {
  auto* panel = add_child(std::make_unique<Panel>());
  panel->set_style(_panel_style());
  panel->set_anchors(0.0f, 0.0f, 0.0f, 1.0f);
  // The vertical anchors are the top and bottom edges, so the panel stretches with the screen: y
  // 262 to 708 at the reference height.
  panel->set_offsets(EDGE, COLUMN_TOP, EDGE + COLUMN_W, -EDGE);
  auto* column = add_passing(*panel, std::make_unique<VBox>());
  column->set_separation(8.0f);
  auto* head = add_passing(*column, std::make_unique<HBox>());
  head->set_separation(10.0f);
  Label* heading = head->add_child(_mk_label(std::move(title), 17, C_GOLD));
  heading->size_flags_vertical.align = SizeAlign::center;
  status = head->add_child(_mk_label("", 13, C_GOLD_DIM));
  status->size_flags_vertical.align = SizeAlign::center;
  add_spacer(*head);
  close = _add_button(*head, "关闭", {58.0f, 30.0f}, 13, on_close);
  add_divider(*column);
  scroll = column->add_child(std::make_unique<Scroll>());
  // Just the scroll area expands; the head and the divider keep their own height, and a long list
  // scrolls beneath them.
  scroll->size_flags_vertical.expand = true;
  // Room on the right for the scroll bar.
  auto* inset = add_passing(*scroll, std::make_unique<Margin>());
  inset->set_margins(0.0f, 0.0f, 8.0f, 0.0f);
  list = add_passing(*inset, std::make_unique<VBox>());
  list->set_separation(4.0f);
  panel->hide();
  return panel;
}

void Hud::_build_overlays() {
  // The shade is the root of its overlay: showing or hiding it does the same for everything
  // inside, and its visible() is what tells others whether the overlay is up. The panel and column
  // come back through the reference parameters for the caller to fill.
  const auto overlay = [this](Color shade, int z, Panel*& panel, VBox*& column) {
    auto* shade_rect = add_child(std::make_unique<ColorRect>(shade));
    shade_rect->set_anchors_preset(AnchorPreset::full_rect);
    shade_rect->set_z_index(z);  // takes every press while shown
    auto* center = add_passing(*shade_rect, std::make_unique<Center>());
    center->set_anchors_preset(AnchorPreset::full_rect);
    panel = center->add_child(std::make_unique<Panel>());
    StyleBox style = _panel_style();
    style.bg_color = C_BG.with_alpha(0.94f);
    style.corner_radius = 10.0f;
    style.shadow_color = {0.0f, 0.0f, 0.0f, 0.6f};
    style.shadow_size = 18.0f;
    style.shadow_offset = {0.0f, 6.0f};
    style.set_margins(34.0f, 26.0f);
    panel->set_style(style);
    column = add_passing(*panel, std::make_unique<VBox>());
    column->set_separation(12.0f);
    shade_rect->hide();
    return shade_rect;
  };

  pause_overlay = overlay(PAUSE_SHADE, OVERLAY_Z, pause_panel, pause_column);
  // The buttons below ask for no width of their own, so this minimum keeps the panel from
  // shrinking to its text.
  pause_column->set_custom_minimum_size({340.0f, 0.0f});
  Label* pause_title = pause_column->add_child(_mk_label("暂  停", 30, C_GOLD));
  pause_title->set_align(HAlign::center);
  Label* pause_sub = pause_column->add_child(_mk_label("PAUSED · 作战指挥暂时中断", 13, C_DIM));
  pause_sub->set_align(HAlign::center);
  add_divider(*pause_column);
  make_primary(*_add_button(*pause_column, "继续战斗", {0.0f, 44.0f}, 16, &Hud::_on_pause_resume));
  _add_button(*pause_column, "返回大厅", {0.0f, 44.0f}, 16, &Hud::_on_back_lobby);

  end_overlay = overlay(END_SHADE, OVERLAY_Z + 1, end_panel, end_column);
  end_title = end_column->add_child(_mk_label("胜利", 36, C_ALLY));
  end_title->set_align(HAlign::center);
  add_divider(*end_column);
  end_detail = end_column->add_child(_mk_label("", 15, C_TEXT));
  end_detail->set_align(HAlign::center);
  end_detail->set_autowrap(true);
  end_detail->set_line_spacing(4.0f);
  // A wrapping label needs a width to break its lines against; without this minimum the centred
  // panel would have none to offer.
  end_detail->set_custom_minimum_size({560.0f, 0.0f});
  auto* end_row = add_passing(*end_column, std::make_unique<HBox>());
  end_row->set_alignment(BoxAlign::center);
  end_row->set_separation(14.0f);
  replay_btn = _add_button(*end_row, "再来一局", {150.0f, 44.0f}, 16, &Hud::_on_replay);
  make_primary(*replay_btn);
  _add_button(*end_row, "返回大厅", {150.0f, 44.0f}, 16, &Hud::_on_back_lobby);
}

void Hud::_apply_references() {
  // No title label means the widgets are not built yet, and there is nothing to fill in.
  if (!title_label) return;
  _load_minimap_texture();
  // A map without a name of its own has the game's name as its display name: shown once, not twice.
  const std::string brand = "岚铠 · ";
  const std::string name = map_data ? map_data->name_text : "洛弥";
  // "洛弥" becomes "岚铠 · 洛弥", while a name that already begins with the prefix is shown unchanged.
  // Without map data the result equals the title set in _build_ui.
  title_label->set_text(name.starts_with(brand) ? name : brand + name);
}

}  // namespace quarn
