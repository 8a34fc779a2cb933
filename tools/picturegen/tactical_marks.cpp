/*
 * Draws the map-like overlay of a loading artwork: points on the ground are lifted onto the
 * terrain, projected through the shot's camera and joined into lines on the canvas.
 * draw_tactical_marks() settles the objective looked at and calls the parts from back to front, so
 * later marks cover earlier ones. Ground lines may run to the picture's edges, while labels and
 * contacts are kept to the area that the loading screen leaves clear. The same view and seed give
 * the same marks.
 */
#include "tactical_marks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/rng.h"
#include "map_points.h"
#include "platform/render/camera3d.h"
#include "platform/text/font.h"
#include "platform/ui/canvas.h"
#include "shell/city_info.h"
#include "sim/map_data.h"

namespace quarn::pictures {

namespace {

const Color GOLD = Color::hex("#c9a227");
const Color GOLD_DIM = Color::hex("#b08d2a");
const Color GOLD_BRIGHT = Color::hex("#f2d27a");
const Color TEXT = Color::hex("#e8e6df");
const Color DIM = Color::hex("#8b8778");
const Color ENEMY = Color::hex("#ff5a5a");
const Color SHADOW{0.0f, 0.0f, 0.0f, 0.7f};

// The loading screen shades its top 150 and bottom 330 pixels at 1080; the marks stay between.
constexpr float TOP_BAND = 168.0f;
constexpr float BOTTOM_BAND = 350.0f;
constexpr float SIDE = 56.0f;
// Spacing of the grid lines, and how far they reach to each side of the centre.
constexpr double GRID_STEP_M = 500.0;
constexpr double GRID_REACH_M = 3000.0;
// Any time other than "night" and "terminal" gets the golden hour's caption.
std::string_view time_caption(std::string_view time) {
  if (time == "night") return "NIGHT · 夜间";
  if (time == "terminal") return "BLACKOUT · 灯火管制";
  return "GOLDEN HOUR · 黄昏";
}

// Holds the canvas and the view by reference, so both must outlive it; the view in turn refers to
// the map and the camera.
class Marks {
 public:
  Marks(Canvas& canvas, const MarkedView& view) : canvas_(canvas), view_(view), font_(Font::default_font()) {}

  // Ground points are (x, z) pairs, so their `y` is the world's z. `lift` raises the point off the
  // terrain. The result is empty when there is nothing sensible to draw.
  std::optional<glm::vec2> project(glm::dvec2 ground, double lift = 1.0) const {
    const glm::vec3 at(ground.x, view_.map.gy(ground.x, ground.y) + lift, ground.y);
    // A point behind the camera has no meaningful place on the screen, so it must be rejected
    // before it is projected.
    if (view_.camera.is_position_behind(at)) return std::nullopt;
    const glm::vec2 screen = view_.camera.unproject_position(at, view_.size);
    // Points just in front of the camera plane can project enormously far out. Those beyond four
    // picture sizes, 7680 across at 1920, are dropped, which breaks the line there.
    if (std::abs(screen.x) > 4.0f * view_.size.x || std::abs(screen.y) > 4.0f * view_.size.y)
      return std::nullopt;
    return screen;
  }

  // At 1920 x 1080 this is x from 56 to 1864 and y from 168 to 730, the same frame that
  // corner_brackets() draws.
  bool in_safe_area(glm::vec2 p) const {
    return p.x > SIDE && p.x < view_.size.x - SIDE && p.y > TOP_BAND && p.y < view_.size.y - BOTTOM_BAND;
  }

  // A path over the ground, drawn in dashes when `dash` is above 0 (every other piece of that many).
  void ground_path(const std::vector<glm::dvec2>& points, Color color, float width, int dash = 0) {
    // Collects consecutive visible points and draws them as one line. A point that can't be
    // projected ends the run, so no line is drawn across the gap; a run of a single point draws
    // nothing.
    std::vector<glm::vec2> run;
    const auto flush = [&] {
      if (run.size() >= 2) canvas_.draw_polyline(run, color, width, true);
      run.clear();
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto p = project(points[i]);
      if (!p || (dash > 0 && (i / static_cast<std::size_t>(dash)) % 2 == 1)) {
        // The first point of a gap still closes the dash before it. With a dash of 3, points 0 to
        // 3 are joined, 4 and 5 are left out, and the next dash starts at 6.
        if (p && !run.empty()) run.push_back(*p);
        flush();
        continue;
      }
      run.push_back(*p);
    }
    flush();
  }

  void text(glm::vec2 at, std::string_view line, int size, Color color, HAlign align = HAlign::left) {
    // The shadow goes first and lies under the text, which keeps it legible over bright ground.
    canvas_.draw_string(font_, at + glm::vec2(1.5f, 1.5f), line, size, SHADOW, align);
    canvas_.draw_string(font_, at, line, size, color, align);
  }

  void grid(glm::dvec2 centre) {
    // Rounded down to a multiple of the step, so the lines lie on round map coordinates and not at
    // offsets from the centre: a centre at 3250 starts its lines at 0.
    const double first_x = std::floor((centre.x - GRID_REACH_M) / GRID_STEP_M) * GRID_STEP_M;
    const double first_z = std::floor((centre.y - GRID_REACH_M) / GRID_STEP_M) * GRID_STEP_M;
    for (int axis = 0; axis < 2; ++axis) {
      for (double line = axis == 0 ? first_x : first_z;
           line <= (axis == 0 ? centre.x : centre.y) + GRID_REACH_M; line += GRID_STEP_M) {
        std::vector<glm::dvec2> points;
        const double from = (axis == 0 ? centre.y : centre.x) - GRID_REACH_M;
        // A point every 100 metres lets the line follow the terrain, and limits what is lost where
        // a point can't be projected.
        for (double along = from; along <= from + 2.0 * GRID_REACH_M; along += 100.0) {
          points.push_back(axis == 0 ? glm::dvec2(line, along) : glm::dvec2(along, line));
        }
        ground_path(points, GOLD.with_alpha(0.13f), 1.0f);
      }
    }
  }

  void objective(const MapPoint& objective, char letter, bool looked_at) {
    const auto ring = [&](double radius, Color color, float width, int dash) {
      std::vector<glm::dvec2> points;
      // The 97th point repeats the first and closes the ring.
      for (int i = 0; i <= 96; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 96.0;
        points.push_back(objective.at + radius * glm::dvec2(std::cos(angle), std::sin(angle)));
      }
      ground_path(points, color, width, dash);
    };
    ring(objective.radius, GOLD.with_alpha(0.9f), 2.0f, 0);
    ring(objective.radius * 1.6, GOLD_DIM.with_alpha(0.5f), 1.5f, 3);
    const auto centre = project(objective.at);
    // The rings are drawn in any case; only the pole, the diamond and the label need the centre
    // inside the clear area.
    if (!centre || !in_safe_area(*centre)) return;
    const float rise = looked_at ? 96.0f : 64.0f;
    const glm::vec2 top = *centre - glm::vec2(0.0f, rise);
    canvas_.draw_line(*centre, top, GOLD.with_alpha(0.85f), 1.5f, true);
    constexpr float D = 8.0f;
    canvas_.draw_polyline({top + glm::vec2(0, -D), top + glm::vec2(D, 0), top + glm::vec2(0, D),
                           top + glm::vec2(-D, 0), top + glm::vec2(0, -D)},
                          GOLD_BRIGHT, 2.0f, true);
    const glm::vec3 eye = view_.camera.global_position();
    // Distance over the ground, without the camera's height.
    const double km = std::hypot(objective.at.x - eye.x, objective.at.y - eye.z) / 1000.0;
    text(top + glm::vec2(16.0f, 7.0f), fmt::format("目标 {} · {}", letter, objective.name),
         looked_at ? 22 : 17, GOLD_BRIGHT);
    text(top + glm::vec2(16.0f, looked_at ? 30.0f : 26.0f),
         fmt::format("OBJ {}   距 {:.1f} km   半径 {:.0f} m", letter, km, objective.radius), 13, TEXT);
  }

  // An advance line from the camera's side onto the objective, and the enemy contacts about it.
  void approach(const MapPoint& objective) {
    const glm::vec3 eye = view_.camera.global_position();
    glm::dvec2 toward_eye = glm::dvec2(eye.x, eye.z) - objective.at;
    // At least 1, so the division below can't be by zero when the camera stands right above the
    // objective.
    const double reach = std::max(1.0, glm::length(toward_eye));
    toward_eye /= reach;
    const glm::dvec2 across(-toward_eye.y, toward_eye.x);
    // The line starts 60 percent of the way to the camera but at most 1600 metres out: 1200 for a
    // camera 2000 metres away.
    const double start = std::min(1600.0, reach * 0.6);
    std::vector<glm::dvec2> path;
    for (int i = 0; i <= 60; ++i) {
      const double k = i / 60.0;
      const double along = start + (objective.radius * 1.15 - start) * k;
      // The sine is zero at both ends, so the sideways bend leaves start and tip in place; with a
      // start of 1200 it reaches 264 metres halfway.
      const double bend = std::sin(k * std::numbers::pi) * start * 0.22;
      path.push_back(objective.at + toward_eye * along + across * bend);
    }
    // With dashes of 4, the last of the 61 points is the first of a gap and so closes the final
    // dash, and the line reaches the arrowhead.
    ground_path(path, GOLD_BRIGHT.with_alpha(0.9f), 3.0f, 4);
    const auto tip = project(path.back());
    const auto before = project(path[path.size() - 4]);
    // The arrow's direction is taken on the screen, from three points before the tip. Below half a
    // pixel it would be unreliable, and at zero it could not be normalised.
    if (tip && before && glm::length(*tip - *before) > 0.5f) {
      const glm::vec2 d = glm::normalize(*tip - *before);
      const glm::vec2 n(-d.y, d.x);
      canvas_.draw_polygon({*tip + d * 6.0f, *tip - d * 16.0f + n * 10.0f, *tip - d * 16.0f - n * 10.0f},
                           {GOLD_BRIGHT});
    }
    Rng rng(view_.seed * 7919u + 17u);
    for (int i = 0; i < 4; ++i) {
      const double angle = rng.randf_range(0.0f, 6.2831853f);
      const double distance = objective.radius * rng.randf_range(0.3f, 1.4f);
      const auto at = project(objective.at + distance * glm::dvec2(std::cos(angle), std::sin(angle)), 4.0);
      // Skipped only after its random draws, so a hidden contact doesn't move the others; its
      // number stays unused, and the labels may jump from 01 to 03.
      if (!at || !in_safe_area(*at)) continue;
      constexpr float S = 7.0f;
      canvas_.draw_polyline({*at + glm::vec2(0, -S), *at + glm::vec2(S, 0), *at + glm::vec2(0, S),
                             *at + glm::vec2(-S, 0), *at + glm::vec2(0, -S)},
                            ENEMY, 2.0f, true);
      text(*at + glm::vec2(11.0f, 4.0f), fmt::format("ENY-{:02d}", i + 1), 11, ENEMY);
    }
  }

  void heading_tape() {
    const glm::mat4 frame = view_.camera.global_transform();
    // The camera looks along its negative z axis, and the third column of its transform is
    // positive z.
    const glm::vec3 forward = -glm::vec3(frame[2]);
    // Negative z is north and positive x is east, so looking toward negative x gives -90, which
    // the added 360 turns into 270.
    const double heading =
        std::fmod(std::atan2(forward.x, -forward.z) * 180.0 / std::numbers::pi + 360.0, 360.0);
    const float cx = view_.size.x * 0.5f;
    const float y = TOP_BAND + 10.0f;
    constexpr float PX_PER_DEG = 9.0f;
    constexpr int HALF_SPAN = 32;
    canvas_.draw_line({cx - HALF_SPAN * PX_PER_DEG, y}, {cx + HALF_SPAN * PX_PER_DEG, y},
                      GOLD_DIM.with_alpha(0.6f));
    // The first multiple of 5 inside the tape: heading 100 puts the left end at 68 and the first
    // tick at 70.
    const int first = static_cast<int>(std::ceil((heading - HALF_SPAN) / 5.0)) * 5;
    for (int deg = first; deg <= heading + HALF_SPAN; deg += 5) {
      const float x = cx + static_cast<float>((deg - heading) * PX_PER_DEG);
      const bool major = deg % 15 == 0;
      canvas_.draw_line({x, y}, {x, y + (major ? 12.0f : 6.0f)}, GOLD_DIM.with_alpha(major ? 0.9f : 0.6f),
                        1.5f);
      if (!major) continue;
      // Ticks may lie below 0 or above 359 near north: -30 becomes 330 and 370 becomes 10. The
      // second remainder is needed because C++ keeps the sign of a negative one.
      const int wrapped = ((deg % 360) + 360) % 360;
      static constexpr const char* CARDINALS[] = {"N", "E", "S", "W"};
      const std::string label = wrapped % 90 == 0 ? CARDINALS[wrapped / 90] : fmt::format("{:03d}", wrapped);
      text({x, y + 28.0f}, label, 12, GOLD_DIM, HAlign::center);
    }
    canvas_.draw_polygon({{cx, y - 2.0f}, {cx - 6.0f, y - 11.0f}, {cx + 6.0f, y - 11.0f}}, {GOLD_BRIGHT});
    text({cx, y - 16.0f}, fmt::format("HDG {:03.0f}°", heading), 13, GOLD_BRIGHT, HAlign::center);
  }

  void readout(glm::dvec2 centre) {
    const CityInfo& city = city_info_or_default(view_.map.map_id);
    const float right = view_.size.x - SIDE - 8.0f;
    float y = TOP_BAND + 86.0f;
    // Each line moves `y` down by its font size plus 9, so the order of the calls is the order on
    // screen: the first stands at 254, the second at 274.
    const auto line = [&](std::string_view words, int size, Color color) {
      text({right, y}, words, size, color, HAlign::right);
      y += static_cast<float>(size) + 9.0f;
    };
    line("S E C T O R   R E C O N", 11, GOLD_DIM);
    line(city.en, 14, TEXT);
    line(fmt::format("GRID {:05.1f} / {:05.1f} km", centre.x / 1000.0, centre.y / 1000.0), 13, GOLD);
    const glm::vec3 eye = view_.camera.global_position();
    // The altitude is measured from the terrain below the camera, the range horizontally to the
    // centre.
    line(fmt::format("ALT {:.0f} m   RNG {:.1f} km", eye.y - view_.map.gy(eye.x, eye.z),
                     std::hypot(centre.x - eye.x, centre.y - eye.z) / 1000.0),
         13, GOLD);
    line(time_caption(view_.time), 13, DIM);
  }

  void corner_brackets() {
    constexpr float ARM = 40.0f;
    const float l = SIDE;
    const float r = view_.size.x - SIDE;
    const float t = TOP_BAND;
    const float b = view_.size.y - BOTTOM_BAND;
    const Color color = GOLD_DIM.with_alpha(0.7f);
    canvas_.draw_polyline({{l, t + ARM}, {l, t}, {l + ARM, t}}, color, 2.0f);
    canvas_.draw_polyline({{r - ARM, t}, {r, t}, {r, t + ARM}}, color, 2.0f);
    canvas_.draw_polyline({{l, b - ARM}, {l, b}, {l + ARM, b}}, color, 2.0f);
    canvas_.draw_polyline({{r - ARM, b}, {r, b}, {r, b - ARM}}, color, 2.0f);
  }

 private:
  Canvas& canvas_;
  const MarkedView& view_;
  std::shared_ptr<Font> font_;
};

}  // namespace

void draw_tactical_marks(Canvas& canvas, const MarkedView& view) {
  const std::vector<MapPoint> objectives = objectives_of(view.map);
  // Applies the same fallback as objective_centre(), so the highlighted objective is the one the
  // camera orbits. Without objectives it is 0 and must not be used as an index, hence the test
  // before approach().
  const std::size_t looked =
      view.objective >= 0 && static_cast<std::size_t>(view.objective) < objectives.size() ? view.objective
                                                                                          : 0;
  const glm::dvec2 centre = objective_centre(view.map, view.objective);
  Marks marks(canvas, view);
  marks.grid(centre);
  if (!objectives.empty()) marks.approach(objectives[looked]);
  for (std::size_t i = 0; i < objectives.size(); ++i) {
    // The letters start again at A after 26 objectives.
    marks.objective(objectives[i], static_cast<char>('A' + i % 26), i == looked);
  }
  marks.heading_tape();
  marks.readout(centre);
  marks.corner_brackets();
}

}  // namespace quarn::pictures
