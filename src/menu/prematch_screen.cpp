// The pre-match screen's three steps, its flags' television clock and its back key.

#include "menu/prematch_screen.h"

#include <fmt/format.h>

#include <cmath>

#include "menu/flag_shader.h"
#include "menu/menu.h"
#include "menu/menu_layout.h"
#include "menu/menu_sound.h"
#include "platform/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/center.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/tween.h"
#include "platform/ui/vbox.h"
#include "shell/boot_palette.h"
#include "shell/city_info.h"
#include "shell/ui_motion.h"
#include "sim/deck_presets.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

const Color BACKDROP{0.012f, 0.014f, 0.018f, 0.985f};
const Color BAR_BG{0.02f, 0.022f, 0.028f, 0.92f};
const Color SHADE_UPPER{0.0f, 0.0f, 0.0f, 0.28f};
const Color SHADE_LOWER{0.0f, 0.0f, 0.0f, 0.62f};
const Color TEXT_SHADOW{0.0f, 0.0f, 0.0f, 0.85f};
const Color NEWS_BAND{0.02f, 0.025f, 0.03f, 0.82f};
const Color NEWS_LIVE = Color::hex("#b3262e");
const Color NEWS_INK = Color::hex("#f4f1e8");
const Color CARD_IDLE_BG{0.04f, 0.045f, 0.055f, 0.94f};
const Color FAILURE_RED{0xff / 255.0f, 0x5a / 255.0f, 0x5a / 255.0f, 1.0f};
constexpr float TOP_BAR_H = 96.0f;
constexpr float BOTTOM_BAR_H = 86.0f;
constexpr float FRAME_W = 5.0f;
constexpr float UNSELECTED_DIM = 0.3f;
constexpr std::string_view FIRST_HINT = "点击旗帜选择阵营；选定后旗帜恢复彩色并出现老式电视波动条纹";
constexpr std::string_view CONFIRM_IDLE = "确 认 选 择  ▸";
constexpr std::string_view STATE_IDLE = "点击旗帜选择";
constexpr std::string_view PREP_NOTE =
    "进入战场后将直接开始部署阶段；可在左上「部署」面板增派/部署单位，或先查看战场与卡组。";
constexpr std::string_view PREP_FAILURE = "无法保存所选卡组预设（卡组文件写入失败），请重试或检查存储空间。";

// A preset card's box: the primary box once chosen.
StyleBox card_box(bool chosen) {
  return chosen ? Menu::_primary_style() : Menu::_btn_style(CARD_IDLE_BG, C_GOLD_DIM.with_alpha(0.5f), 1.0f);
}

Control* full_layer(Control& parent, const char* name) {
  auto* layer = add_passing(parent, std::make_unique<Control>(name));
  layer->set_anchors_preset(AnchorPreset::full_rect);
  return layer;
}

ColorRect* add_rect(Control& parent, Color color, std::array<float, 4> anchors,
                    std::array<float, 4> offsets) {
  auto* rect = add_passing(parent, std::make_unique<ColorRect>(color));
  rect->set_anchors(anchors[0], anchors[1], anchors[2], anchors[3]);
  rect->set_offsets(offsets);
  return rect;
}

}  // namespace

PrematchScreen::PrematchScreen() : Control("Prematch") {
  set_anchors_preset(AnchorPreset::full_rect);
  set_mouse_filter(MouseFilter::Stop);
  set_process(false);
}

PrematchScreen::~PrematchScreen() = default;

// ---- Opening, closing, the back key and the clock.

void PrematchScreen::open() {
  show();
  FACTIONS = get_map_factions(map_data ? map_data->map_id : "");
  _tv_time = 0.0;
  set_process(true);
  if (!built_) {
    built_ = true;
    _build_backdrop();
    _build_faction_step();
  }
  phase = "faction";
  selected_side.clear();
  confirmed_side.clear();
  _show_faction_step();
  UIMotion::ripple_at({640.0f, 360.0f}, 80.0f, 0.8f);
  _snd("ui_click", 0.45);
}

bool PrematchScreen::handle_back() {
  if (!visible()) return false;
  if (phase == "news" || phase == "prep") {
    _back_to_faction();
  } else {
    close();
  }
  return true;
}

void PrematchScreen::close() {
  hide();
  set_process(false);
}

void PrematchScreen::process(double delta) {
  if (!visible() || phase != "faction") return;
  _tv_time += delta;
  for (Half* each : {&us_half_, &ru_half_})
    each->flag->set_shader_param("tv_time", static_cast<float>(_tv_time));
}

// ---- Widgets in the menu's looks; the screen's buttons play no sound of their own.

std::unique_ptr<Label> PrematchScreen::_mk_label(std::string text, int font_size, Color color,
                                                 HAlign align) const {
  auto label = menu_node->_mk_label(std::move(text), font_size, color);
  label->set_align(align);
  return label;
}

std::unique_ptr<Button> PrematchScreen::_mk_button(std::string text, glm::vec2 size, int font_size,
                                                   std::function<void()> action) {
  auto button = std::make_unique<Button>(std::move(text));
  menu_node->_style_button(*button, size, font_size);
  button->pressed.connect(this, std::move(action));
  return button;
}

std::unique_ptr<Button> PrematchScreen::_primary_btn(std::string text, glm::vec2 size, int font_size,
                                                     std::function<void()> action) {
  auto button = _mk_button(std::move(text), size, font_size, std::move(action));
  Menu::_make_primary(*button);
  return button;
}

void PrematchScreen::_clear(Control& layer) {
  while (layer.child_count() > 0)
    detached_.push_back(layer.remove_child(layer.child(layer.child_count() - 1)));
  if (tree()) tree()->call_deferred(Ref<Node>(this), [this] { detached_.clear(); });
}

void PrematchScreen::_snd(std::string_view name, double volume) {
  if (audio) audio->play(name, volume);
}

std::string PrematchScreen::_map_name() const {
  return without_brand(map_data ? map_data->name_text : "");
}

// The broadcast caption over the city view: the LIVE tag, the faction's headline and the dateline.
void PrematchScreen::_add_news_band(Control& picture, const Faction& faction) {
  ColorRect* band = add_rect(picture, NEWS_BAND, {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, -75.0f, 0.0f, 0.0f});
  add_rect(*band, C_GOLD, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 2.5f});
  ColorRect* live = add_rect(*band, NEWS_LIVE, {0.0f, 0.0f, 0.0f, 0.0f}, {20.0f, 16.0f, 95.0f, 38.0f});
  Label* tag = live->add_child(_mk_label("LIVE", 15, NEWS_INK, HAlign::center));
  tag->set_anchors_preset(AnchorPreset::full_rect);
  tag->set_vertical_align(VAlign::center);
  Label* title = band->add_child(_mk_label(faction.news_title, 20, C_GOLD_BRIGHT));
  title->set_position({107.0f, 10.0f});
  const CityInfo& city = city_info_or_default(map_data ? map_data->map_id : "");
  Label* dateline = band->add_child(
      _mk_label(fmt::format("{}  ·  {}  ·  2036.12.10  ·  三城断链战争", city.name, city.en), 12, NEWS_INK));
  dateline->set_position({107.0f, 46.0f});
  Label* channel = picture.add_child(_mk_label("TFR · 04", 14, NEWS_INK, HAlign::right));
  channel->set_anchors(1.0f, 0.0f, 1.0f, 0.0f);
  channel->set_offsets(-160.0f, 16.0f, -20.0f, 36.0f);
}

void PrematchScreen::_show_layer(Control* layer) {
  for (Control* each : {faction_layer_, news_layer_, prep_layer_}) each->set_visible(each == layer);
}

void PrematchScreen::_enter_next_frame(std::function<void()> entrance) {
  ++entries_;
  if (tree()) tree()->start(this, _entrance_task(phase, entries_, std::move(entrance)));
}

Task PrematchScreen::_entrance_task(std::string step, int entry, std::function<void()> entrance) {
  co_await tree()->next_frame();
  if (entry != entries_ || phase != step || !visible()) co_return;
  entrance();
}

// ---- Backdrop and faction step, built once.

void PrematchScreen::_build_backdrop() {
  add_rect(*this, BACKDROP, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
  if (map_data) {
    if (auto minimap =
            menu_node->_picture(std::filesystem::path("maps") / map_data->map_id / "minimap.jpg")) {
      auto* image = add_passing(*this, std::make_unique<TextureRect>("Minimap"));
      image->set_anchors_preset(AnchorPreset::full_rect);
      image->set_stretch(StretchMode::keep_aspect_covered);
      image->set_texture(std::move(minimap));
      image->set_tint(Color{1.0f, 1.0f, 1.0f, 0.08f});
    }
  }
  add_rect(*this, C_GOLD_DIM.with_alpha(0.5f), {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 6.0f, 0.0f, 7.0f});
  add_rect(*this, C_GOLD_DIM.with_alpha(0.5f), {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, -7.0f, 0.0f, -6.0f});
  faction_layer_ = full_layer(*this, "FactionStep");
  news_layer_ = full_layer(*this, "BriefingStep");
  prep_layer_ = full_layer(*this, "PreparationStep");
}

void PrematchScreen::_build_faction_step() {
  _build_half(us_half_, FACTIONS.us, true);
  _build_half(ru_half_, FACTIONS.ru, false);
  add_rect(*faction_layer_, C_GOLD.with_alpha(0.8f), {0.5f, 0.0f, 0.5f, 1.0f}, {-1.0f, 0.0f, 1.0f, 0.0f});
  _build_top_bar();
  _build_bottom_bar();
}

void PrematchScreen::_build_half(Half& half, const Faction& faction, bool left) {
  const std::string slot = left ? "us" : "ru";
  auto* area = faction_layer_->add_child(std::make_unique<FlagHalf>(left ? "HalfUs" : "HalfRu"));
  area->set_anchors(left ? 0.0f : 0.5f, 0.0f, left ? 0.5f : 1.0f, 1.0f);
  area->set_clip_contents(true);
  area->pressed.connect(this, [this, area, slot] {
    if (phase != "faction") return;
    UIMotion::ripple_at(area->global_rect().center(), 110.0f, 0.85f);
    _select_side(slot);
  });
  half.area = area;
  half.flag = add_passing(*area, std::make_unique<TextureRect>("Flag"));
  half.flag->set_anchors_preset(AnchorPreset::full_rect);
  half.flag->set_stretch(StretchMode::keep_aspect_covered);
  half.flag->set_texture(menu_node->_picture(faction.flag));
  half.material = std::make_shared<CanvasShaderMaterial>(std::string(FLAG_SHADER));
  half.flag->set_material(half.material);
  add_rect(*area, SHADE_UPPER, {0.0f, 0.0f, 1.0f, 0.55f}, {0.0f, 0.0f, 0.0f, 0.0f});
  add_rect(*area, SHADE_LOWER, {0.0f, 0.55f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
  half.frame = {add_rect(*area, C_GOLD_BRIGHT, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, FRAME_W}),
                add_rect(*area, C_GOLD_BRIGHT, {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, -FRAME_W, 0.0f, 0.0f}),
                add_rect(*area, C_GOLD_BRIGHT, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, FRAME_W, 0.0f}),
                add_rect(*area, C_GOLD_BRIGHT, {1.0f, 0.0f, 1.0f, 1.0f}, {-FRAME_W, 0.0f, 0.0f, 0.0f})};
  half.text_block = add_passing(*area, std::make_unique<VBox>("TextBlock"));
  half.text_block->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
  half.text_block->set_offsets(48.0f, -440.0f, -48.0f, -BOTTOM_BAR_H - 42.0f);
  half.text_block->set_alignment(BoxAlign::end);
  half.text_block->set_separation(8.0f);
  const auto add_text = [&](std::string text, int size, Color color, bool wrap) {
    Label* label = half.text_block->add_child(_mk_label(std::move(text), size, color));
    label->set_shadow(TEXT_SHADOW, {2.0f, 2.0f});
    label->set_autowrap(wrap);
    return label;
  };
  add_text(faction.role, 16, C_GOLD_BRIGHT, false);
  add_text(faction.name, 30, C_GOLD, true);
  add_text(faction.desc, 15, C_TEXT, true)->set_line_spacing(4.0f);
  half.state = add_text(std::string(STATE_IDLE), 14, C_DIM, false);
}

void PrematchScreen::_build_top_bar() {
  top_bar_ = add_rect(*faction_layer_, BAR_BG, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, TOP_BAR_H});
  add_rect(*top_bar_, C_GOLD.with_alpha(0.7f), {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, -1.0f, 0.0f, 0.0f});
  Button* back = top_bar_->add_child(_mk_button("←  返回大厅", {150.0f, 42.0f}, 16, [this] { close(); }));
  back->set_anchors(0.0f, 0.5f, 0.0f, 0.5f);
  back->set_offsets(28.0f, -21.0f, 178.0f, 21.0f);
  auto* titles = add_passing(*top_bar_, std::make_unique<VBox>("Titles"));
  titles->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
  titles->set_offsets(0.0f, 12.0f, 0.0f, -8.0f);
  titles->set_separation(4.0f);
  titles->add_child(_mk_label("选  择  阵  营", 30, C_GOLD, HAlign::center));
  titles->add_child(_mk_label("CHOOSE YOUR FACTION  ·  点击左/右旗帜选择阵营并确认  ·  UNSC / PRE-MATCH 2036",
                              12, C_DIM, HAlign::center));
  Label* map_tag =
      top_bar_->add_child(_mk_label("战区：" + _map_name() + "  ·  三城断链战争", 13, C_GOLD_DIM));
  map_tag->set_anchors(1.0f, 0.5f, 1.0f, 0.5f);
  map_tag->set_offsets(-330.0f, -10.0f, -28.0f, 10.0f);
  map_tag->set_align(HAlign::right);
  top_texts_ = {back, titles, map_tag};
}

void PrematchScreen::_build_bottom_bar() {
  Control* bar =
      add_rect(*faction_layer_, BAR_BG, {0.0f, 1.0f, 1.0f, 1.0f}, {0.0f, -BOTTOM_BAR_H, 0.0f, 0.0f});
  add_rect(*bar, C_GOLD.with_alpha(0.7f), {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
  confirm_btn = bar->add_child(
      _primary_btn(std::string(CONFIRM_IDLE), {380.0f, 54.0f}, 21, [this] { _confirm_side(); }));
  confirm_btn->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
  confirm_btn->set_offsets(-190.0f, -27.0f, 190.0f, 27.0f);
  hint_label = faction_layer_->add_child(_mk_label(std::string(FIRST_HINT), 14, C_DIM, HAlign::center));
  hint_label->set_anchors(0.0f, 1.0f, 1.0f, 1.0f);
  hint_label->set_offsets(0.0f, -BOTTOM_BAR_H - 30.0f, 0.0f, -BOTTOM_BAR_H - 8.0f);
  hint_label->set_shadow(TEXT_SHADOW, {1.0f, 1.0f});
}

// ---- Faction step.

void PrematchScreen::_show_faction_step() {
  _show_layer(faction_layer_);
  for (Half* each : {&us_half_, &ru_half_}) {
    if (Tween* running = each->animation.get()) running->kill();
    each->flag->set_shader_param("saturation", 0.0f);
    each->flag->set_shader_param("dim", UNSELECTED_DIM);
    each->flag->set_shader_param("tv", 0.0f);
    each->flag->set_shader_param("tv_time", 0.0f);
    for (ColorRect* line : each->frame) line->set_modulate(Color{1.0f, 1.0f, 1.0f, 0.0f});
    each->state->set_text(std::string(STATE_IDLE));
    each->state->set_color(C_DIM);
    each->text_block->set_modulate(Color{1.0f, 1.0f, 1.0f, 1.0f});
  }
  confirm_btn->set_disabled(true);
  confirm_btn->set_text(std::string(CONFIRM_IDLE));
  hint_label->set_text(std::string(FIRST_HINT));
  _enter_next_frame([this] {
    UIMotion::slide_in(us_half_.area, {-52.0f, 0.0f}, 0.44);
    UIMotion::slide_in(ru_half_.area, {52.0f, 0.0f}, 0.44, 0.06);
    for (Control* each : top_texts_) UIMotion::fade_in(each, 0.3, 0.05);
    UIMotion::pop_in(confirm_btn, 0.3, 0.95f, 0.16);
    UIMotion::fade_in(hint_label, 0.28, 0.16);
    UIMotion::page_wipe(-1.0f, 0.36);
  });
}

void PrematchScreen::_select_side(const std::string& slot) {
  _snd("ui_click", 0.5);
  selected_side = slot;
  for (const char* each : {"us", "ru"}) {
    Half& target = half(each);
    const bool chosen = slot == each;
    _animate_flag(target, chosen);
    target.state->set_text(chosen ? "已选择 · 点击下方按钮确认" : "点击切换选择");
    target.state->set_color(chosen ? C_GOLD_BRIGHT : C_DIM);
  }
  UIMotion::pulse(half(slot).text_block, 1.018f, 0.26);
  const Faction& faction = FACTIONS.at(slot);
  hint_label->set_text("已选择：" + faction.short_name + "  ·  点击另一面旗帜可切换，点击下方按钮确认");
  UIMotion::text_refresh(hint_label, 0.2);
  confirm_btn->set_disabled(false);
  confirm_btn->set_text("确 认 选 择  ·  " + faction.short_name);
  UIMotion::pop_in(confirm_btn, 0.24, 0.94f);
}

void PrematchScreen::_animate_flag(Half& half, bool selected) {
  if (Tween* running = half.animation.get()) running->kill();
  TextureRect* flag = half.flag;
  Tween* tween = Tween::create(*flag);
  tween->set_parallel(true);
  const auto uniform = [&](const char* name, float to, double seconds, Easing easing) {
    const std::string key = name;
    tween
        ->tween_float([flag, key] { return flag->shader_param(key); },
                      [flag, key](float value) { flag->set_shader_param(key, value); }, to, seconds)
        .set_ease(easing);
  };
  uniform("saturation", selected ? 1.0f : 0.0f, 0.5, Easing::cubic_out);
  uniform("dim", selected ? 0.0f : UNSELECTED_DIM, 0.5, Easing::cubic_out);
  uniform("tv", selected ? 1.0f : 0.0f, 0.55, Easing::sine_out);
  for (ColorRect* line : half.frame)
    tween->tween_opacity(*line, selected ? 1.0f : 0.0f, 0.28).set_ease(Easing::sine_out);
  half.animation = tween;
}

void PrematchScreen::_confirm_side() {
  if (phase != "faction" || selected_side.empty()) return;
  confirmed_side = selected_side;
  _snd("ui_ok", 0.75);
  UIMotion::page_wipe(1.0f, 0.42);
  UIMotion::page_wipe(1.0f, 0.4);
  phase = "news";
  _show_news();
}

void PrematchScreen::_back_to_faction() {
  selected_side.clear();
  confirmed_side.clear();
  for (Half* each : {&us_half_, &ru_half_}) {
    if (Tween* running = each->animation.get()) running->kill();
  }
  UIMotion::page_wipe(-1.0f, 0.34);
  phase = "faction";
  _show_faction_step();
}

// ---- Briefing step, built anew on every entry.

void PrematchScreen::_show_news() {
  _clear(*news_layer_);
  _show_layer(news_layer_);
  const Faction& faction = _confirmed();
  auto* column = add_passing(*news_layer_, std::make_unique<VBox>("BriefingColumn"));
  column->set_anchors_preset(AnchorPreset::full_rect);
  column->set_offsets(48.0f, 34.0f, -48.0f, -34.0f);
  column->set_separation(16.0f);
  auto* header = add_passing(*column, std::make_unique<HBox>("BriefingHeader"));
  header->set_separation(18.0f);
  header->add_child(_mk_label("背 景 交 代", 30, C_GOLD));
  Label* en = header->add_child(_mk_label("SITUATION BRIEFING  ·  " + faction.en, 12, C_GOLD_DIM));
  en->set_custom_minimum_size({0.0f, 38.0f});
  en->set_vertical_align(VAlign::center);
  en->size_flags_horizontal.expand = true;
  Label* date = header->add_child(_mk_label(_map_name() + "  ·  2036.12.10", 14, C_DIM, HAlign::right));
  date->set_custom_minimum_size({0.0f, 38.0f});
  date->set_vertical_align(VAlign::center);

  auto* body = add_passing(*column, std::make_unique<HBox>("BriefingBody"));
  body->set_separation(24.0f);
  body->size_flags_vertical.expand = true;
  auto* picture_column = add_passing(*body, std::make_unique<VBox>("PictureColumn"));
  picture_column->set_separation(8.0f);
  auto* frame = picture_column->add_child(std::make_unique<Panel>("NewsFrame"));
  frame->set_mouse_filter(MouseFilter::Ignore);
  StyleBox frame_style = Menu::_btn_style(Color{0.0f, 0.0f, 0.0f, 1.0f}, C_GOLD, 2.0f);
  frame_style.set_margins(2.0f, 2.0f);
  frame->set_style(frame_style);
  auto* picture = add_passing(*frame, std::make_unique<TextureRect>("News"));
  picture->set_custom_minimum_size({760.0f, 424.0f});
  picture->set_stretch(StretchMode::keep_aspect_covered);
  picture->set_texture(menu_node->_picture(faction.news));
  _add_news_band(*picture, faction);
  picture_column->add_child(_mk_label("ARCHIVE FOOTAGE  ·  TFR SIGNAL PROCESSED", 11, C_GOLD_DIM));

  auto* text_panel = body->add_child(std::make_unique<Panel>("BriefingText"));
  text_panel->set_mouse_filter(MouseFilter::Ignore);
  text_panel->set_style(Menu::_panel_style(0.9f));
  text_panel->size_flags_horizontal.expand = true;
  auto* text = add_passing(*text_panel, std::make_unique<VBox>("BriefingLines"));
  text->set_separation(10.0f);
  text->add_child(_mk_label(faction.news_title, 21, C_GOLD));
  text->add_child(_mk_label(faction.news_sub, 12, C_GOLD_DIM));
  Label* story = text->add_child(_mk_label(faction.news_body, 14, C_TEXT));
  story->set_autowrap(true);
  story->set_line_spacing(4.0f);
  story->size_flags_vertical.expand = true;
  Label* points = text->add_child(_mk_label(faction.news_points, 13, C_GOLD_BRIGHT));
  points->set_autowrap(true);
  points->set_line_spacing(3.0f);
  text->add_child(_primary_btn("继 续  ·  作 战 准 备  ▸", {0.0f, 50.0f}, 18, [this] {
    if (phase != "news") return;
    _snd("ui_click", 0.45);
    UIMotion::page_wipe(1.0f, 0.38);
    phase = "prep";
    _show_prep();
  }));
  text->add_child(_mk_button("←  重新选择阵营", {0.0f, 42.0f}, 16, [this] {
    if (phase == "news") _back_to_faction();
  }));

  _enter_next_frame([this, picture_column, text_panel] {
    UIMotion::fade_in(news_layer_, 0.28);
    UIMotion::slide_in(picture_column, {-24.0f, 0.0f}, 0.38, 0.04);
    UIMotion::slide_in(text_panel, {24.0f, 0.0f}, 0.38, 0.04);
  });
}

// ---- Preparation step, built anew on every entry.

void PrematchScreen::_show_prep() {
  _clear(*prep_layer_);
  _show_layer(prep_layer_);
  const Faction& faction = _confirmed();
  preset_idx = get_active_preset(faction.deck_side);
  preset_cards = {};

  auto* column = add_passing(*prep_layer_, std::make_unique<VBox>("PrepColumn"));
  column->set_anchors_preset(AnchorPreset::full_rect);
  column->set_offsets(40.0f, 26.0f, -40.0f, -22.0f);
  column->set_separation(10.0f);
  auto* header = add_passing(*column, std::make_unique<HBox>("PrepHeader"));
  header->add_child(_mk_button("←  更换阵营", {150.0f, 40.0f}, 16, [this] {
    if (phase == "prep") _back_to_faction();
  }));
  Label* where =
      header->add_child(_mk_label(_map_name() + "  ·  " + faction.role, 14, C_GOLD_DIM, HAlign::right));
  where->size_flags_horizontal.expand = true;
  where->set_custom_minimum_size({0.0f, 40.0f});
  where->set_vertical_align(VAlign::center);
  column->add_child(_mk_label("作  战  准  备", 32, C_GOLD, HAlign::center));
  column->add_child(_mk_label("PREPARATION  ·  选择卡组预设后进入战场", 12, C_DIM, HAlign::center));

  auto* body = add_passing(*column, std::make_unique<HBox>("PrepBody"));
  body->set_separation(22.0f);
  body->size_flags_vertical.expand = true;
  auto* side = body->add_child(std::make_unique<Panel>("SidePanel"));
  side->set_mouse_filter(MouseFilter::Ignore);
  side->set_style(Menu::_panel_style(0.9f));
  side->set_custom_minimum_size({300.0f, 0.0f});
  auto* side_column = add_passing(*side, std::make_unique<VBox>("SideColumn"));
  side_column->set_separation(10.0f);
  auto* flag = add_passing(*side_column, std::make_unique<TextureRect>("SideFlag"));
  flag->set_texture(menu_node->_picture(faction.flag));
  const auto& image = flag->texture();
  const float flag_w = image && image->height() > 0
                           ? 100.0f * static_cast<float>(image->width()) / static_cast<float>(image->height())
                           : 150.0f;
  flag->set_custom_minimum_size({flag_w, 100.0f});
  flag->size_flags_horizontal.align = SizeAlign::begin;
  Label* name = side_column->add_child(_mk_label(faction.name, 20, C_GOLD));
  name->set_autowrap(true);
  Label* role = side_column->add_child(_mk_label(faction.role + "  ·  " + faction.tag, 13, C_TEXT));
  role->set_autowrap(true);
  Label* zone =
      side_column->add_child(_mk_label("战区：" + _map_name() + "  ·  第一轮战争  ·  2036.12.10", 12, C_DIM));
  zone->set_autowrap(true);

  auto* choice = add_passing(*body, std::make_unique<VBox>("PresetChoice"));
  choice->size_flags_horizontal.expand = true;
  choice->set_separation(14.0f);
  choice->add_child(
      _mk_label("选择卡组预设（每人 3 套；可在卡组编辑中修改内容与名称）", 14, C_GOLD_DIM, HAlign::center));
  auto* cards = add_passing(*choice, std::make_unique<HBox>("PresetCards"));
  cards->set_separation(16.0f);
  cards->set_alignment(BoxAlign::center);
  for (int idx = 0; idx < PRESET_COUNT; ++idx) _add_preset_card(*cards, idx);
  auto* actions = add_passing(*choice, std::make_unique<HBox>("PrepActions"));
  actions->set_separation(16.0f);
  actions->set_alignment(BoxAlign::center);
  actions->add_child(_mk_button("重命名预设", {170.0f, 52.0f}, 17, [this] { _open_rename(); }));
  actions->add_child(_primary_btn("进  入  战  场  ▸", {300.0f, 52.0f}, 21, [this] { _enter_battle(); }));
  prep_note = choice->add_child(_mk_label(std::string(PREP_NOTE), 12, C_DIM, HAlign::center));
  prep_note->set_autowrap(true);

  _enter_next_frame([this] {
    UIMotion::fade_in(prep_layer_, 0.24);
    for (std::size_t idx = 0; idx < preset_cards.size(); ++idx) {
      UIMotion::pop_in(preset_cards[idx], 0.32, 0.94f, 0.08 + 0.07 * static_cast<double>(idx));
    }
  });
}

void PrematchScreen::_add_preset_card(Control& row, int idx) {
  const PresetSummary summary =
      get_all_presets(_confirmed().deck_side, menu_node->_roster())[static_cast<std::size_t>(idx)];
  // 280 wide rather than 350, so that three cards beside the side panel fit the 1280 px wide screen.
  Button* card = row.add_child(_mk_button("", {280.0f, 272.0f}, 16, [this, idx] { _press_card(idx); }));
  ButtonLook look = card->look();
  look.normal = card_box(false);
  card->set_look(look);
  auto* lines = add_passing(*card, std::make_unique<VBox>("CardLines"));
  lines->set_anchors_preset(AnchorPreset::full_rect);
  lines->set_offsets(24.0f, 22.0f, -24.0f, -20.0f);
  lines->set_separation(10.0f);
  lines->add_child(_mk_label(fmt::format("PRESET 0{}", idx + 1), 12, C_GOLD_DIM));
  Label* name = lines->add_child(_mk_label(summary.name, 26, C_GOLD));
  name->set_autowrap(true);
  lines->add_child(_mk_label(fmt::format("总点数  {}", std::lround(summary.points)), 16, C_TEXT));
  lines->add_child(_mk_label(fmt::format("编成单位  {} 个", summary.units), 16, C_TEXT));
  add_gap(*lines, 0.0f, true);
  lines->add_child(_mk_label("", 14, C_GOLD_BRIGHT));
  lines->add_child(_mk_label("点击选择此预设", 13, C_DIM));
  preset_cards[static_cast<std::size_t>(idx)] = card;
}

void PrematchScreen::_mark_cards() {
  const auto summaries = get_all_presets(_confirmed().deck_side, menu_node->_roster());
  for (std::size_t idx = 0; idx < preset_cards.size(); ++idx) {
    Button* card = preset_cards[idx];
    if (!card) continue;
    const PresetSummary& summary = summaries[idx];
    const bool chosen = static_cast<int>(idx) == preset_idx;
    ButtonLook look = card->look();
    look.normal = card_box(chosen);
    if (chosen) {
      look.normal.shadow_color = C_GOLD.with_alpha(0.25f);
      look.normal.shadow_size = 12.0f;
    }
    card->set_look(look);
    Node* lines = card->child(0);
    const auto line = [lines](int at) { return static_cast<Label*>(lines->child(at)); };
    line(1)->set_text(summary.name);
    line(2)->set_text(fmt::format("总点数  {}", std::lround(summary.points)));
    line(3)->set_text(fmt::format("编成单位  {} 个", summary.units));
    line(5)->set_text(chosen ? "● 已选择" : summary.active ? "当前默认" : "");
    line(6)->set_text(chosen ? "已选择 · 进入战场将使用此预设" : "点击选择此预设");
    line(6)->set_color(chosen ? C_GOLD_BRIGHT : C_DIM);
  }
}

void PrematchScreen::_press_card(int idx) {
  if (phase != "prep") return;
  _snd("ui_click", 0.45);
  preset_idx = idx;
  _mark_cards();
  UIMotion::pulse(preset_cards[static_cast<std::size_t>(idx)], 1.03f, 0.25);
}

void PrematchScreen::_open_rename() {
  if (phase != "prep") return;
  menu_node->show_rename_preset_dialog(_confirmed().deck_side, preset_idx, [this] {
    if (phase != "prep" || !visible()) return;
    _mark_cards();
    UIMotion::pulse(preset_cards[static_cast<std::size_t>(preset_idx)], 1.03f, 0.25);
  });
}

void PrematchScreen::_enter_battle() {
  if (phase != "prep") return;
  const std::string slot = confirmed_side;
  if (!set_active_preset(_confirmed().deck_side, preset_idx)) {
    // The battle would deploy from another preset than the one shown: stay, and say why.
    prep_note->set_text(std::string(PREP_FAILURE));
    prep_note->set_color(FAILURE_RED);
    return;
  }
  prep_note->set_text(std::string(PREP_NOTE));
  prep_note->set_color(C_DIM);
  _snd("ui_ok", 0.8);
  menu_node->_prematch_start(slot, preset_idx);
}

}  // namespace quarn
