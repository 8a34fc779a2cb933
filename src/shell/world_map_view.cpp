/*
 * Shows a world map with city pins and label buttons, and zooms to a chosen city while a satellite
 * picture fades in over the map. The view is a centre in map pixels plus a zoom, and
 * _world_to_screen applies it to the map, pins and labels alike, which keeps them aligned.
 * select_city and reset_view set targets through _start_anim; process moves the view towards them,
 * places the labels and asks for a redraw. ready must have run before anything animates, which
 * built_ guards.
 */
#include "shell/world_map_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>
#include <glm/common.hpp>

#include "core/files.h"
#include "platform/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_texture.h"
#include "shell/boot_palette.h"

namespace quarn {

namespace {

// Longitude comes before latitude, in degrees with west negative. The ids also name the folders
// under maps/ that ready takes the pictures from.
constexpr std::array<WorldMapView::City, 3> CITIES = {{
    {"manhattan", "曼哈顿中城", -73.985, 40.748},
    {"tokyo", "东京新宿", 139.69, 35.69},
    {"sanfrancisco", "旧金山", -122.42, 37.77},
}};

// A multiple of the covering zoom, not an absolute zoom.
constexpr float SELECT_ZOOM = 6.8f;
constexpr double SELECT_DUR = 1.25;
// A share of the eased progress, not seconds: the satellite picture starts to appear when the zoom
// is 52% done, about 0.64 s into the 1.25 s move.
constexpr float SAT_DELAY = 0.52f;
constexpr double RESET_DUR = 0.85;
constexpr float ZOOMED_AT = 1.7f;
constexpr glm::vec2 LABEL_SIZE{136.0f, 32.0f};
constexpr float LABEL_LIFT = 16.0f;
// Larger than the 44 px reach of the widest pin marks, so a pin still partly on screen is not
// skipped.
constexpr float PIN_SKIP_OUTSIDE = 80.0f;
constexpr Color BACKDROP{0.012f, 0.016f, 0.022f, 1.0f};
constexpr Color BAND{0.01f, 0.012f, 0.016f, 0.72f};

StyleBox pill(Color fill, Color border) {
  return boot_box(fill, border, 1.0f, 4.0f, 10.0f, 4.0f);
}

ButtonLook label_look(bool picked) {
  ButtonLook look = ButtonLook::plain();
  const StyleBox highlighted = pill({0.16f, 0.13f, 0.05f, 0.95f}, C_GOLD);
  look.normal = picked ? highlighted : pill({0.02f, 0.024f, 0.03f, 0.9f}, C_GOLD_DIM);
  look.hover = highlighted;
  look.pressed = pill(C_GOLD, C_GOLD);
  look.disabled = look.normal;
  // _update_ui reads this colour back to tell whether a label has the picked look, so the two
  // cases must keep different colours.
  look.text_normal = picked ? C_GOLD_BRIGHT : C_TEXT;
  look.text_hover = C_GOLD_BRIGHT;
  look.text_pressed = {0.03f, 0.03f, 0.03f, 1.0f};
  return look;
}

// Lines from radius r0 to r1 along the four axes.
void draw_ticks(Canvas& canvas, glm::vec2 at, float r0, float r1, Color color, float width) {
  for (const glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(0, -1)}) {
    canvas.draw_line(at + dir * r0, at + dir * r1, color, width, true);
  }
}

void draw_ring(Canvas& canvas, glm::vec2 at, float radius, int segments, Color color, float width) {
  canvas.draw_arc(at, radius, 0.0f, 6.2831853f, segments + 1, color, width, true);
}

}  // namespace

std::span<const WorldMapView::City> WorldMapView::cities() {
  return CITIES;
}

WorldMapView::WorldMapView() {
  set_anchors_preset(AnchorPreset::full_rect);
}

void WorldMapView::ready() {
  set_mouse_filter(MouseFilter::Stop);
  const std::filesystem::path map_file = data_path("assets/ui/world_map.jpg");
  map_tex_ = CanvasTexture::load_file(map_file);
  std::vector<SatellitePrefetch::Source> sources;
  for (const City& city : CITIES) {
    const std::string id(city.id);
    sources.push_back({id, {data_path("maps/" + id + "/ground.jpg"), data_path("maps/" + id + "/minimap.jpg")}});
  }
  satellites_.start(std::move(sources));
  for (const City& city : CITIES) {
    // The view owns the button as its child; labels_ only keeps a pointer for lookup.
    auto* button = add_child(std::make_unique<Button>("◆  " + std::string(city.name), std::string(city.id)));
    button->set_font_size(14);
    button->set_custom_minimum_size(LABEL_SIZE);
    button->set_look(label_look(false));
    const std::string id(city.id);
    // The handler captures its own copy of the id, because the loop's string is gone by the time
    // of a click.
    button->pressed.connect(this, [this, id] { _on_city_button(id); });
    labels_.emplace(id, button);
  }
  // Set before reset_view, which places the labels only once the view is built.
  built_ = true;
  reset_view(true);
}

glm::vec2 WorldMapView::_city_world(std::string_view id) {
  for (const City& city : CITIES) {
    if (city.id == id) {
      // Longitude maps linearly onto the width: -73.985 lies at 106.015 / 360, about 0.294 of
      // MAP_W. Latitude runs downwards, from LAT_TOP at y = 0 to LAT_BOT at MAP_H.
      return {static_cast<float>((city.lon + 180.0) / 360.0 * MAP_W),
              static_cast<float>((LAT_TOP - city.lat) / (LAT_TOP - LAT_BOT) * MAP_H)};
    }
  }
  // An unknown id gives the overview centre, so select_city checks the id itself first.
  return _overview_center();
}

glm::vec2 WorldMapView::_world_to_screen(glm::vec2 world) const {
  // A point 10 map px right of the view centre appears 20 px right of the middle at zoom 2.
  return size() * 0.5f + (world - view_center_) * view_zoom_;
}

float WorldMapView::_cover_zoom() const {
  const glm::vec2 s = glm::max(size(), glm::vec2(1.0f));
  // The larger ratio fills both axes and crops the map on the other one. Sizes below 1 px are
  // raised above, so the zoom stays positive before layout.
  return std::max(s.x / MAP_W, s.y / MAP_H);
}

// Covers the screen unless that would push the outermost city past the side margin; then the zoom
// drops until that city just fits. With a reach of 800 map px, a room of 400 px and a cover of
// 0.6, the city would lie 480 px out, so the result is 0.5. A screen too narrow for the margin
// keeps the covering zoom, as room would give zero or less.
float WorldMapView::_base_zoom() const {
  const float cover = _cover_zoom();
  float reach = 0.0f;
  for (const City& city : CITIES) reach = std::max(reach, std::abs(_city_world(city.id).x - MAP_W * 0.5f));
  const float room = std::max(1.0f, size().x) * 0.5f - PIN_MARGIN;
  if (room <= 0.0f || reach * cover <= room) return cover;
  return room / reach;
}

float WorldMapView::_ease(float p) {
  p = std::clamp(p, 0.0f, 1.0f);
  // Smoothstep: slow at both ends, with 0.25 giving about 0.156 and 0.5 giving 0.5.
  return p * p * (3.0f - 2.0f * p);
}

Button* WorldMapView::label(std::string_view id) const {
  const auto it = labels_.find(id);
  return it == labels_.end() ? nullptr : it->second;
}

double WorldMapView::_now() const {
  return tree() ? tree()->time() : 0.0;
}

void WorldMapView::_start_anim(glm::vec2 to_c, float to_z, double dur, float sat_to, float sat_delay) {
  animating_ = true;
  anim_t_ = 0.0;
  anim_dur_ = dur;
  // The start is whatever is on screen now, so a new choice in mid-flight carries on without a
  // jump.
  from_c_ = view_center_;
  from_z_ = view_zoom_;
  to_c_ = to_c;
  to_z_ = to_z;
  sat_from_ = sat_alpha_;
  sat_to_ = sat_to;
  sat_delay_ = sat_delay;
}

void WorldMapView::reset_view(bool instant) {
  sel_id_.clear();
  sat_tex_.reset();
  sat_alpha_ = sat_from_ = sat_to_ = 0.0f;
  // The satellite picture is already dropped above, so even an animated reset zooms out over the
  // bare map. A view not yet built or outside the tree jumps straight to the overview.
  if (instant || !built_ || !is_inside_tree()) {
    animating_ = false;
    view_center_ = _overview_center();
    view_zoom_ = _base_zoom();
    if (built_) _update_ui();
    queue_redraw();
    return;
  }
  _start_anim(_overview_center(), _base_zoom(), RESET_DUR, 0.0f, 0.0f);
}

void WorldMapView::select_city(const std::string& id) {
  if (std::none_of(CITIES.begin(), CITIES.end(), [&](const City& c) { return c.id == id; })) return;
  const glm::vec2 c = _city_world(id);
  // Must be taken before the view moves: it is where the pin stands on screen at the moment of the
  // choice.
  anchor_ = _world_to_screen(c);
  sel_id_ = id;
  sat_tex_ = satellites_.get(id);
  // Zoomed from the covering view, whatever the overview gave up to show every pin.
  const float to_z = SELECT_ZOOM * _cover_zoom();
  // Solves _world_to_screen for the centre that leaves the city at its anchor at the end of the
  // zoom. With the anchor 200 px right of the middle and a zoom of 4, the centre ends 50 map px
  // left of the city.
  _start_anim(c - (anchor_ - size() * 0.5f) / to_z, to_z, SELECT_DUR, 1.0f, SAT_DELAY);
  // anchor_ is local to this view, while the overlay expects screen positions.
  UIMotion::ripple_at(global_transform().apply(anchor_), 62.0f, 1.05f);
  city_clicked.emit(id);
}

void WorldMapView::_on_city_button(const std::string& id) {
  // A repeated click does nothing once the city is fully shown; during the move it starts the
  // animation again from the current view.
  if (id == sel_id_ && !animating_ && sat_alpha_ > 0.9f) return;
  select_city(id);
}

void WorldMapView::process(double delta) {
  if (!built_) return;
  if (animating_) {
    anim_t_ += delta;
    const float p = static_cast<float>(std::min(1.0, anim_t_ / std::max(0.01, anim_dur_)));
    const float e = _ease(p);
    view_center_ = from_c_ + (to_c_ - from_c_) * e;
    view_zoom_ = from_z_ + (to_z_ - from_z_) * e;
    // Rescales the progress after the delay to 0..1: with a delay of 0.52, an eased progress of
    // 0.76 gives 0.5.
    const float s = std::clamp((e - sat_delay_) / std::max(0.001f, 1.0f - sat_delay_), 0.0f, 1.0f);
    sat_alpha_ = sat_from_ + (sat_to_ - sat_from_) * _ease(s);
    if (p >= 1.0f) {
      animating_ = false;
      // Writes the exact targets, so no rounding error from the interpolation remains.
      view_center_ = to_c_;
      view_zoom_ = to_z_;
      sat_alpha_ = sat_to_;
    }
  } else if (sel_id_.empty()) {
    // Recomputed on each idle frame, so the overview follows a change of size.
    view_center_ = _overview_center();
    view_zoom_ = _base_zoom();
  }
  _update_ui();
  queue_redraw();
}

bool WorldMapView::_zoomed() const {
  // During a reset the selection is already empty, so the zoom test keeps the labels hidden until
  // the view has come down to 1.7 times the base zoom.
  return !sel_id_.empty() || (animating_ && view_zoom_ > ZOOMED_AT * _base_zoom());
}

void WorldMapView::_update_ui() {
  const bool zoomed = _zoomed();
  for (const auto& [id, button] : labels_) {
    const bool picked = id == sel_id_;
    const glm::vec2 at = _world_to_screen(_city_world(id));
    // Centres the label above its pin on whole pixels: a pin at (500, 300) puts its corner at
    // (432, 252), leaving 16 px between them.
    button->set_position(
        {std::round(at.x - LABEL_SIZE.x * 0.5f), std::round(at.y - LABEL_LIFT - LABEL_SIZE.y)});
    button->set_size(LABEL_SIZE);
    if (zoomed && !picked) {
      button->hide();
    } else {
      button->show();
    }
    Color opaque = button->modulate();
    // Alpha is forced to 1 on every update while the tint is kept, so a fade started on a label
    // does not last.
    opaque.a = 1.0f;
    button->set_modulate(opaque);
    // The look is rebuilt only when the picked state changes, not on each frame.
    if ((button->look().text_normal == C_GOLD_BRIGHT) != picked) button->set_look(label_look(picked));
  }
}

void WorldMapView::draw(Canvas& canvas) {
  const glm::vec2 s = size();
  canvas.draw_rect({{0.0f, 0.0f}, s}, BACKDROP);
  if (map_tex_) {
    const glm::vec2 origin = _world_to_screen({0.0f, 0.0f});
    canvas.draw_texture_rect(map_tex_,
                             {origin, glm::vec2(map_tex_->width(), map_tex_->height()) * view_zoom_});
  }
  if (sat_tex_ && sat_alpha_ > 0.002f) {
    const float a = sat_alpha_;
    const float cover =
        std::max(s.x / static_cast<float>(sat_tex_->width()), s.y / static_cast<float>(sat_tex_->height()));
    // The picture settles from 1.28 to 1.06 times the covering size as it appears, so it still
    // reaches past the edges at the end.
    const glm::vec2 drawn =
        glm::vec2(sat_tex_->width(), sat_tex_->height()) * cover * (1.28f - 0.22f * _ease(a));
    canvas.draw_texture_rect(sat_tex_, {(s - drawn) * 0.5f, drawn}, {1.0f, 1.0f, 1.0f, a});
    canvas.draw_rect({{0.0f, 0.0f}, s}, {0.02f, 0.03f, 0.04f, 0.18f * a});
  }
  const auto tau = static_cast<float>(_now());
  for (const City& city : CITIES) {
    const bool picked = city.id == sel_id_;
    // While a city is chosen, only its own pin is drawn over the satellite picture.
    if (!sel_id_.empty() && !picked) continue;
    const glm::vec2 at = _world_to_screen(_city_world(city.id));
    if (at.x < -PIN_SKIP_OUTSIDE || at.y < -PIN_SKIP_OUTSIDE || at.x > s.x + PIN_SKIP_OUTSIDE ||
        at.y > s.y + PIN_SKIP_OUTSIDE) {
      continue;
    }
    const Color color = picked ? C_GOLD_BRIGHT : C_GOLD;
    canvas.draw_circle(at, 4.0f, color);
    draw_ring(canvas, at, 10.0f, 24, color.with_alpha(0.85f), 1.6f);
    if (!picked) continue;
    // Swings between 0 and 1 about every 2 s, taking the ring from 18 to 24 px while its alpha
    // falls from 0.55 to 0.30.
    const float q = 0.5f + 0.5f * std::sin(3.2f * tau);
    draw_ring(canvas, at, 18.0f + 6.0f * q, 32, {1.0f, 0.85f, 0.48f, 0.55f - 0.25f * q}, 1.5f);
    draw_ring(canvas, at, 28.0f, 40, C_GOLD.with_alpha(0.35f), 1.0f);
    draw_ticks(canvas, at, 34.0f, 44.0f, C_GOLD.with_alpha(0.8f), 1.4f);
  }
  const Color edge = C_GOLD_DIM.with_alpha(0.45f);
  // The bands and the frame come after the map and pins, so a pin passing beneath them is dimmed.
  canvas.draw_rect({{0.0f, 0.0f}, {s.x, 74.0f}}, BAND);
  canvas.draw_rect({{0.0f, 73.0f}, {s.x, 1.0f}}, edge);
  canvas.draw_rect({{0.0f, s.y - 54.0f}, {s.x, 54.0f}}, BAND);
  canvas.draw_rect({{0.0f, s.y - 54.0f}, {s.x, 1.0f}}, edge);
  canvas.draw_rect({{10.0f, 10.0f}, s - glm::vec2(20.0f)}, C_GOLD_DIM.with_alpha(0.2f), false, 1.0f);
}

}  // namespace quarn
