/*
 * Builds and runs the theatre select and the loading view, two sibling controls of which
 * show_select and show_loading bring one forward. ready() creates both trees and fills the raw
 * pointers the other methods use, so it must run before either is shown. A city click sets
 * sel_id_, the card is rewritten from it, and confirming emits map_chosen. During loading,
 * set_progress only moves a target; process() eases the displayed value towards it each frame and
 * steps the artwork cycle, which alternates between holding one image and fading in the next.
 */
#include "shell/boot_loading_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/files.h"
#include "platform/tree.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/custom_draw.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/tween.h"
#include "platform/ui/vbox.h"
#include "shell/boot_palette.h"
#include "shell/city_info.h"
#include "shell/world_map_view.h"

namespace quarn {

namespace {

constexpr Color NEAR_BLACK{0.03f, 0.03f, 0.03f, 1.0f};
constexpr Color SHADE{0.006f, 0.008f, 0.012f, 1.0f};
// Must not exceed the size of dots_, since _update_dots indexes that array up to this count;
// load_paths names the same number of images.
constexpr int DOTS = 10;

// The parent takes ownership and the returned pointer is only borrowed. Labels ignore the mouse,
// so a click on the text reaches the control beneath it.
Label* _mk_label(Control& into, std::string text, int size, Color color) {
  auto* label = into.add_child(std::make_unique<Label>(std::move(text)));
  label->set_font_size(size);
  label->set_color(color);
  label->set_mouse_filter(MouseFilter::Ignore);
  return label;
}

StyleBox _btn_style(Color fill, Color border, float border_width = 1.0f) {
  return boot_box(fill, border, border_width, 3.0f, 12.0f, 6.0f);
}

// Pressing inverts the button: the fill turns gold and the text near black. Only the normal and
// disabled text derive from `text`; hover uses the bright gold whatever is passed.
ButtonLook _style_button(Color text, float border_width = 1.0f) {
  ButtonLook look = ButtonLook::plain();
  look.normal = _btn_style({0.045f, 0.047f, 0.052f, 0.92f}, C_GOLD_DIM, border_width);
  look.hover = _btn_style({0.11f, 0.095f, 0.05f, 0.95f}, C_GOLD, border_width);
  look.pressed = _btn_style(C_GOLD, C_GOLD, border_width);
  look.disabled = _btn_style({0.04f, 0.04f, 0.045f, 0.55f}, C_GOLD_DIM.with_alpha(0.35f), border_width);
  look.text_normal = text;
  look.text_hover = C_GOLD_BRIGHT;
  look.text_pressed = NEAR_BLACK;
  look.text_disabled = text.with_alpha(0.4f);
  return look;
}

Button* _mk_button(Control& into, std::string text, int size, glm::vec2 min_size, const ButtonLook& look) {
  auto* button = into.add_child(std::make_unique<Button>(std::move(text)));
  button->set_font_size(size);
  button->set_custom_minimum_size(min_size);
  button->set_look(look);
  return button;
}

StyleBox _panel_style(float opacity) {
  return boot_box({0.02f, 0.022f, 0.027f, opacity}, C_GOLD_DIM.with_alpha(0.6f), 1.0f, 4.0f, 20.0f, 16.0f);
}

// A full-width band whose opacity runs from `top_alpha` at its top to `bottom_alpha` at its bottom.
CustomDraw* _gradient_band(Control& into, float top_alpha, float bottom_alpha) {
  auto* band = into.add_child(std::make_unique<CustomDraw>());
  band->set_mouse_filter(MouseFilter::Ignore);
  // The size is read at each draw, so the band follows a resize. The captured pointer is the
  // control that holds this callback.
  band->on_draw = [band, top_alpha, bottom_alpha](Canvas& canvas) {
    canvas.draw_gradient_rect({{0.0f, 0.0f}, band->size()}, SHADE.with_alpha(top_alpha),
                              SHADE.with_alpha(bottom_alpha));
  };
  return band;
}

void full_rect(Control& control) {
  control.set_anchors_and_offsets_preset(AnchorPreset::full_rect);
}

}  // namespace

std::vector<std::filesystem::path> BootLoadingScreen::load_paths() {
  std::vector<std::filesystem::path> paths;
  // File numbers start at 1 while indices into paths_ start at 0, so index 0 is load_01.jpg and
  // index 9 is load_10.jpg.
  for (int i = 1; i <= DOTS; ++i)
    paths.push_back(data_path(fmt::format("assets/ui/loading/load_{:02d}.jpg", i)));
  return paths;
}

BootLoadingScreen::BootLoadingScreen(std::vector<std::filesystem::path> paths) : paths_(std::move(paths)) {
  set_name("LoadingScreen");
}

// The loading view is built second so that it lies above the select view. The whole screen stays
// hidden until show_select or show_loading is called.
void BootLoadingScreen::ready() {
  full_rect(*this);
  set_mouse_filter(MouseFilter::Stop);
  hide();
  _build_select();
  _build_loading();
}

void BootLoadingScreen::_build_select() {
  select_view_ = add_child(std::make_unique<Control>("Select"));
  full_rect(*select_view_);
  select_view_->set_mouse_filter(MouseFilter::Ignore);
  select_view_->hide();
  // The map is added first, so the titles, buttons and card added later lie above it.
  picker_ = select_view_->add_child(std::make_unique<WorldMapView>());
  full_rect(*picker_);
  picker_->city_clicked.connect(this, [this](const std::string& id) { _on_city_clicked(id); });

  Label* title = _mk_label(*select_view_, "选 择 初 始 战 区", 26, C_GOLD);
  title->set_anchors(0.0f, 0.0f, 1.0f, 0.0f);
  title->set_offsets(0.0f, 12.0f, 0.0f, 46.0f);
  title->set_align(HAlign::center);
  Label* subtitle = _mk_label(
      *select_view_, "G L O B A L   O P E R A T I O N   T H E A T E R   ·   F I R S T   D E P L O Y M E N T",
      10, C_GOLD_DIM);
  subtitle->set_anchors(0.0f, 0.0f, 1.0f, 0.0f);
  subtitle->set_offsets(0.0f, 48.0f, 0.0f, 62.0f);
  subtitle->set_align(HAlign::center);

  const ButtonLook plain = _style_button(C_TEXT);
  reset_btn_ = _mk_button(*select_view_, "重置视角", 15, {118.0f, 38.0f}, plain);
  reset_btn_->set_anchors(1.0f, 0.0f, 1.0f, 0.0f);
  reset_btn_->set_offsets(-24.0f - 118.0f, 18.0f, -24.0f, 56.0f);
  reset_btn_->pressed.connect(this, [this] {
    picker_->reset_view(false);
    // Clearing the choice along with the view returns the card to its prompt and takes the
    // previous city away from the confirm button.
    sel_id_.clear();
    _update_select_info(true);
  });
  Button* quit = _mk_button(*select_view_, "退出游戏", 15, {118.0f, 38.0f}, plain);
  quit->set_anchors(1.0f, 0.0f, 1.0f, 0.0f);
  // Offsets run from the right edge: this button spans -270 to -152 and the reset button -142 to
  // -24, leaving a 10 px gap.
  quit->set_offsets(-24.0f - 2.0f * 118.0f - 10.0f, 18.0f, -24.0f - 118.0f - 10.0f, 56.0f);
  quit->pressed.connect(this, [this] {
    if (tree()) tree()->quit(0);
  });

  Label* hint =
      _mk_label(*select_view_,
                "点击地图上的城市标签  ·  镜头推近并过渡至真实卫星影像  ·  确认后开始渲染该战区", 13, C_DIM);
  hint->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
  hint->set_offsets(28.0f, -38.0f, -28.0f, -18.0f);

  card_ = select_view_->add_child(std::make_unique<Panel>("Card"));
  card_->set_style(_panel_style(0.92f));
  card_->set_anchors(1.0f, 1.0f, 1.0f, 1.0f);
  // The card is 400 wide and 318 high. Its bottom edge sits 70 px above the screen's, clear of the
  // hint line, which starts 38 px above it.
  card_->set_offsets(-24.0f - 400.0f, -70.0f - 318.0f, -24.0f, -70.0f);
  auto* column = card_->add_child(std::make_unique<VBox>("Column"));
  column->set_separation(7.0f);
  column->set_mouse_filter(MouseFilter::Ignore);
  _mk_label(*column, "S E L E C T E D   T H E A T E R", 10, C_GOLD_DIM);
  card_title_ = _mk_label(*column, "", 28, C_GOLD);
  card_en_ = _mk_label(*column, "", 11, C_DIM);
  auto* divider = column->add_child(std::make_unique<ColorRect>(C_GOLD_DIM.with_alpha(0.5f), "Divider"));
  divider->set_custom_minimum_size({0.0f, 1.0f});
  divider->set_mouse_filter(MouseFilter::Ignore);
  card_desc_ = _mk_label(*column, "", 13, C_TEXT);
  card_desc_->set_autowrap(true);
  card_desc_->set_custom_minimum_size({0.0f, 78.0f});
  card_hint_ = _mk_label(*column, "", 12, C_DIM);
  card_hint_->set_autowrap(true);
  card_hint_->set_custom_minimum_size({0.0f, 34.0f});
  ButtonLook primary = _style_button(C_GOLD_BRIGHT, 2.0f);
  primary.normal.border_color = C_GOLD;
  confirm_btn_ = _mk_button(*column, "确认进入该战区", 18, {360.0f, 44.0f}, primary);
  confirm_btn_->pressed.connect(this, [this] { _on_confirm_select(); });
  // This comes last because it writes to the card labels and the confirm button created above.
  _update_select_info(false);
}

void BootLoadingScreen::_build_loading() {
  loading_view_ = add_child(std::make_unique<Control>("Loading"));
  full_rect(*loading_view_);
  // Above the select view, it takes the pointer from it while that fades out.
  loading_view_->set_mouse_filter(MouseFilter::Stop);
  loading_view_->hide();
  // Looping over the addresses of the two members fills both. "Next" is added after "Current" and
  // so covers it, which lets a crossfade work by raising the opacity of the upper layer alone.
  for (TextureRect** layer : {&img_cur_, &img_next_}) {
    *layer = loading_view_->add_child(std::make_unique<TextureRect>(layer == &img_cur_ ? "Current" : "Next"));
    full_rect(**layer);
    (*layer)->set_stretch(StretchMode::keep_aspect_covered);
    (*layer)->set_mouse_filter(MouseFilter::Ignore);
  }
  img_next_->hide();
  auto* veil =
      loading_view_->add_child(std::make_unique<ColorRect>(Color{0.01f, 0.012f, 0.016f, 0.26f}, "Veil"));
  full_rect(*veil);
  veil->set_mouse_filter(MouseFilter::Ignore);
  CustomDraw* bottom_band = _gradient_band(*loading_view_, 0.0f, 0.92f);
  bottom_band->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
  bottom_band->set_offsets(0.0f, -330.0f, 0.0f, 0.0f);
  CustomDraw* top_band = _gradient_band(*loading_view_, 0.72f, 0.0f);
  top_band->set_anchors(0.0f, 0.0f, 1.0f, 0.0f);
  top_band->set_offsets(0.0f, 0.0f, 0.0f, 150.0f);

  auto* brand = loading_view_->add_child(std::make_unique<VBox>("Brand"));
  brand->set_offsets(38.0f, 30.0f, 400.0f, 140.0f);
  brand->set_mouse_filter(MouseFilter::Ignore);
  brand->set_separation(2.0f);
  _mk_label(*brand, "T A C T I C A L   C O M M A N D", 10, C_GOLD_DIM);
  _mk_label(*brand, "岚铠", 44, C_GOLD);
  _mk_label(*brand, "K E S T L I N", 12, C_TEXT);
  Label* tag = _mk_label(*loading_view_, "T H E A T E R   L O A D I N G", 11, C_GOLD_DIM);
  tag->set_anchors(0.5f, 0.0f, 1.0f, 0.0f);
  tag->set_offsets(0.0f, 34.0f, -38.0f, 50.0f);
  tag->set_align(HAlign::right);

  bottom_block_ = loading_view_->add_child(std::make_unique<VBox>("Bottom"));
  bottom_block_->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
  bottom_block_->set_offsets(38.0f, -150.0f, -38.0f, -30.0f);
  bottom_block_->set_mouse_filter(MouseFilter::Ignore);
  // The member is kept as a plain Control; the cast holds because the object was created as a VBox
  // just above.
  static_cast<VBox*>(bottom_block_)->set_separation(10.0f);
  _mk_label(*bottom_block_, "N O W   L O A D I N G   ·   正 在 载 入 战 区", 12, C_GOLD_DIM);
  auto* row = bottom_block_->add_child(std::make_unique<HBox>("Row"));
  row->set_separation(22.0f);
  row->set_mouse_filter(MouseFilter::Ignore);
  city_label_ = _mk_label(*row, "", 36, C_GOLD);
  status_label_ = _mk_label(*row, "", 15, C_TEXT);
  status_label_->size_flags_vertical = {SizeAlign::end, false};
  status_label_->size_flags_horizontal = {SizeAlign::fill, true};
  pct_label_ = _mk_label(*row, "0%", 20, C_GOLD_BRIGHT);
  pct_label_->set_align(HAlign::right);
  pct_label_->size_flags_vertical = {SizeAlign::end, false};
  bar_ = bottom_block_->add_child(std::make_unique<ProgressBar>("Bar"));
  // The bar counts in percent while progress runs from 0 to 1, hence the factor of 100 in
  // process().
  bar_->set_range(0.0, 100.0);
  bar_->set_show_percentage(false);
  bar_->set_custom_minimum_size({0.0f, 16.0f});
  bar_->set_mouse_filter(MouseFilter::Ignore);
  bar_->set_styles(
      boot_box({0.02f, 0.022f, 0.027f, 0.9f}, C_GOLD_DIM.with_alpha(0.55f), 1.0f, 2.0f, 0.0f, 0.0f),
      boot_box(C_GOLD, C_GOLD, 0.0f, 2.0f, 0.0f, 0.0f));
  auto* dots = bottom_block_->add_child(std::make_unique<HBox>("Dots"));
  dots->set_separation(6.0f);
  dots->set_mouse_filter(MouseFilter::Ignore);
  for (ColorRect*& dot : dots_) {
    dot = dots->add_child(std::make_unique<ColorRect>(C_GOLD_DIM));
    dot->set_custom_minimum_size({26.0f, 3.0f});
    dot->set_mouse_filter(MouseFilter::Ignore);
  }
  // Needs the loop above to have filled the whole array, because it dereferences each dot.
  _update_dots();
}

// Rewrites the whole card from sel_id_ alone. An id without a city record gives the prompt and a
// disabled button; a known one enables the button again, including after a confirm was sent.
void BootLoadingScreen::_update_select_info(bool animate) {
  const CityInfo* row = find_city_info(sel_id_);
  if (!row) {
    card_title_->set_text("选择初始战区");
    card_en_->set_text("SELECT A THEATER");
    card_desc_->set_text("点击地图上的城市标签，镜头将推近该地区并过渡到真实卫星影像。");
    card_hint_->set_text("选择战区后将开始渲染城市与战场模型");
    confirm_btn_->set_disabled(true);
    confirm_btn_->set_text("确认进入该战区");
  } else {
    card_title_->set_text(std::string(row->name));
    card_en_->set_text(std::string(row->en));
    card_desc_->set_text(std::string(row->desc));
    card_hint_->set_text("确认后将载入该城市并渲染战场（首次载入耗时较长，请稍候）");
    confirm_btn_->set_disabled(false);
    confirm_btn_->set_text("确认进入  ·  " + std::string(row->name));
  }
  if (animate) _animate_select_info(row != nullptr);
}

void BootLoadingScreen::_animate_select_info(bool enabled) {
  // Motion is skipped while the card is hidden; the texts have already been set by then.
  if (!card_->is_visible_in_tree()) return;
  UIMotion::pulse(card_, 1.012f, 0.24);
  // The pulse replaces the card's entrance; a pick during the slide-in must not leave it faded.
  Color shown = card_->modulate();
  shown.a = 1.0f;
  card_->set_modulate(shown);
  UIMotion::content_swap(card_title_, 0.2);
  UIMotion::content_swap(card_desc_, 0.22);
  if (enabled) UIMotion::pop_in(confirm_btn_, 0.24, 0.95f, 0.02, 0.6f);
}

void BootLoadingScreen::_on_city_clicked(const std::string& id) {
  // An unknown id leaves the current selection and card as they are.
  if (!find_city_info(id)) return;
  sel_id_ = id;
  _update_select_info(true);
}

void BootLoadingScreen::_on_confirm_select() {
  // A confirm already sent keeps the button disabled until the next pick.
  if (sel_id_.empty() || confirm_btn_->disabled()) return;
  // Disabled before the signal goes out, so a second confirm arriving while handlers run stops at
  // the check above.
  confirm_btn_->set_disabled(true);
  map_chosen.emit(sel_id_);
}

void BootLoadingScreen::_reset_select_view() {
  if (picker_) picker_->reset_view(true);
}

void BootLoadingScreen::show_select() {
  show();
  loading_view_->hide();
  select_view_->show();
  select_view_->set_mouse_filter(MouseFilter::Ignore);
  // Undoes the Ignore that show_loading puts on the map; without this the cities could not be
  // clicked on a second visit.
  picker_->set_mouse_filter(MouseFilter::Stop);
  UIMotion::cancel(select_view_);
  UIMotion::fade_in(select_view_, 0.32);
  UIMotion::slide_in(card_, {22.0f, 0.0f}, 0.34, 0.06, true);
  sel_id_.clear();
  // No animation here, since the card's pulse would replace the slide-in started just above.
  _update_select_info(false);
  _reset_select_view();
  // The map view is reset once now and once more from the tree's deferred calls; outside a tree
  // only the first reset happens.
  if (tree()) tree()->call_deferred(Ref<Node>(this), [this] { _reset_select_view(); });
}

// Starts a load from a clean state: progress, artwork cycle and dots all return to their
// beginning, so nothing carries over from an earlier load. Call it before set_progress, because it
// zeroes the target and replaces the status text.
void BootLoadingScreen::show_loading(const std::string& city_name) {
  show();
  loading_view_->show();
  UIMotion::cancel(loading_view_);
  UIMotion::fade_in(loading_view_, 0.32);
  UIMotion::slide_in(bottom_block_, {0.0f, 20.0f}, 0.34, 0.04, true);
  if (select_view_->is_visible_in_tree()) {
    // The map stops taking clicks at once, so no city can be picked during the 0.22 s fade.
    picker_->set_mouse_filter(MouseFilter::Ignore);
    Tween* fade = Tween::create(*select_view_);
    fade->set_ease(Easing::sine_in);
    fade->tween_opacity(*select_view_, 0.0f, 0.22);
    // The callback runs later, so it holds a Ref and checks it in case the view is gone. Opacity
    // returns to 1 only after hiding; otherwise the view would flash, or stay transparent the next
    // time it is shown.
    fade->tween_callback([view = Ref<Control>(select_view_)] {
      if (!view) return;
      view->hide();
      Color restored = view->modulate();
      restored.a = 1.0f;
      view->set_modulate(restored);
    });
  } else {
    select_view_->hide();
  }
  UIMotion::page_wipe(1.0f, 0.36);
  kb_t_ = 0.0;
  city_label_->set_text(city_name);
  UIMotion::pop_in(city_label_, 0.28, 0.92f, 0.08, 0.0f);
  target_p_ = shown_p_ = 0.0;
  bar_->set_value(0.0);
  pct_label_->set_text("0%");
  status_label_->set_text("正在建立战区数据…");
  cycle_t_ = fade_t_ = 0.0;
  fading_ = false;
  cur_idx_ = 0;
  // Drops a crossfade that was still under way, in step with fading_ being cleared.
  img_next_->hide();
  img_next_->set_texture(nullptr);
  img_next_->set_modulate(Color{1.0f, 1.0f, 1.0f, 0.0f});
  img_cur_->set_texture(_load_image(0));
  img_cur_->set_modulate(Color{});
  _update_dots();
}

// Values outside 0 to 1 are clamped. The display does not jump but follows in process(), and an
// empty text keeps the current status line.
void BootLoadingScreen::set_progress(double value, std::string_view text) {
  target_p_ = std::clamp(value, 0.0, 1.0);
  if (!text.empty()) status_label_->set_text(std::string(text));
}

std::shared_ptr<const CanvasTexture> BootLoadingScreen::_load_image(int index) const {
  // An index outside the list gives no texture, which lets show_loading ask for image 0 even when
  // the list is empty.
  if (index < 0 || index >= static_cast<int>(paths_.size())) return nullptr;
  std::error_code ignored;
  const std::filesystem::path& path = paths_[static_cast<std::size_t>(index)];
  if (!std::filesystem::exists(path, ignored)) return nullptr;
  return CanvasTexture::load_file(path);
}

void BootLoadingScreen::process(double delta) {
  // Nothing advances while the loading view is hidden, neither the progress easing nor the artwork
  // timers.
  if (!is_visible_in_tree() || !loading_view_->is_visible_in_tree()) return;
  const double gap = target_p_ - shown_p_;
  // Closes a share of the gap each frame: at 60 frames a second that is a tenth, so a target of
  // 0.5 shows 0.05, then 0.095. The cap at 1 makes a long frame land on the target instead of
  // overshooting.
  shown_p_ += gap * std::min(1.0, 6.0 * delta);
  // Easing alone would only creep towards the target, so the last twentieth of a percent is
  // snapped.
  if (std::abs(target_p_ - shown_p_) < 0.0005) shown_p_ = target_p_;
  bar_->set_value(shown_p_ * 100.0);
  pct_label_->set_text(fmt::format("{}%", std::lround(shown_p_ * 100.0)));

  kb_t_ += delta;
  // The zoom swings between 1.041 and 1.069 over about 18 s. It stays above 1, so scaling about
  // the centre never uncovers the edges, and both layers share it so they stay aligned during a
  // crossfade.
  const auto zoom = static_cast<float>(1.055 + 0.014 * std::sin(0.35 * kb_t_));
  for (TextureRect* layer : {img_cur_, img_next_}) {
    if (!is_scalable(*layer)) continue;
    layer->set_pivot(layer->size() * 0.5f);
    layer->set_scale(glm::vec2(zoom));
  }
  // With fewer than two images there is nothing to fade to; the check also keeps the modulo in
  // _step_cycle away from zero.
  if (paths_.size() >= 2) _step_cycle(delta);
}

void BootLoadingScreen::_step_cycle(double delta) {
  const int count = static_cast<int>(paths_.size());
  if (!fading_) {
    cycle_t_ += delta;
    if (cycle_t_ < HOLD_S) return;
    const int next = (cur_idx_ + 1) % count;
    auto image = _load_image(next);
    // A missing image keeps the current one up for another full hold, after which the same index
    // is tried again.
    if (!image) {
      cycle_t_ = 0.0;
      return;
    }
    img_next_->set_texture(std::move(image));
    img_next_->set_modulate(Color{1.0f, 1.0f, 1.0f, 0.0f});
    img_next_->show();
    fading_ = true;
    fade_t_ = 0.0;
    // Remembered apart from cur_idx_, so the dots move on only when the fade has finished.
    next_idx_ = next;
    return;
  }
  fade_t_ += delta;
  const double k = std::min(1.0, fade_t_ / FADE_S);
  // Smoothstep eases both ends of the fade: a quarter of the way through, opacity is 0.156, and
  // half way it is 0.5.
  img_next_->set_modulate(Color{1.0f, 1.0f, 1.0f, static_cast<float>(k * k * (3.0 - 2.0 * k))});
  if (k < 1.0) return;
  // The lower layer takes the texture before the upper one is hidden and cleared. Both show the
  // same opaque image at that moment, so the handover is not visible.
  img_cur_->set_texture(img_next_->texture());
  img_cur_->set_modulate(Color{});
  img_next_->hide();
  img_next_->set_texture(nullptr);
  img_next_->set_modulate(Color{1.0f, 1.0f, 1.0f, 0.0f});
  cur_idx_ = next_idx_;
  fading_ = false;
  cycle_t_ = 0.0;
  _update_dots();
}

// The row has a fixed number of dots whatever the length of paths_; with fewer images the dots
// past the end simply stay dim.
void BootLoadingScreen::_update_dots() {
  for (int i = 0; i < DOTS; ++i) {
    dots_[static_cast<std::size_t>(i)]->set_color(i == cur_idx_ ? C_GOLD_BRIGHT
                                                                : C_GOLD_DIM.with_alpha(0.35f));
  }
}

}  // namespace quarn
