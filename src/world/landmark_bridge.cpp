// The suspension bridge landmark, laid along the map's longest special road: deck, railings, two
// towers on piers, main cables with hangers, and anchor blocks. Colours are linear (the bridge is lit
// with the plain material).

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "sim/map_data.h"
#include "world/landmark_mesh.h"
#include "world/world_style.h"

namespace quarn {

namespace {

constexpr double PI = std::numbers::pi;
constexpr int DECK_PIECES = 48;
constexpr int CABLE_PIECES = 40;
// Tower places as shares of the road's length. cable_at changes from side span to main span at
// these same values, so the cable follows if they move.
constexpr double TOWER_T[2] = {0.27, 0.73};
constexpr double TOWER_TOP = 112.0;
constexpr double MIN_LENGTH = 50.0;

glm::vec4 lin(double r, double g, double b) {
  return {srgb_to_linear(glm::vec3(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b))), 1.0f};
}

const glm::vec4 ORANGE = lin(0.8, 0.24, 0.1);
const glm::vec4 ASPHALT = lin(0.19, 0.19, 0.2);
const glm::vec4 DARK_ORANGE = lin(0.58, 0.15, 0.07);
const glm::vec4 CONCRETE = lin(0.66, 0.64, 0.6);
const glm::vec4 CABLE = lin(0.62, 0.26, 0.16);
const glm::vec4 HANGER = lin(0.55, 0.2, 0.12);

// The road as a polyline with its lengths and the deck's arch.
class DeckPath {
 public:
  // Needs at least two points, since point() reads the pair around a segment; golden_gate checks
  // this first. The running lengths in cumulative_ match pts_ index by index.
  DeckPath(std::vector<glm::dvec2> pts, const MapData& map) : pts_(std::move(pts)) {
    cumulative_.push_back(0.0);
    for (std::size_t i = 1; i < pts_.size(); ++i) cumulative_.push_back(cumulative_.back() + glm::length(pts_[i] - pts_[i - 1]));
    const auto raised = [&](glm::dvec2 p) { return std::max(8.0, map.gy(p.x, p.y) + 4.0); };
    // The higher end sets the level for the whole deck: ground at 2 and 10 gives 8 and 14, so the
    // deck starts from 14.
    deck0_ = std::max(raised(pts_.front()), raised(pts_.back()));
  }

  double length() const { return cumulative_.back(); }

  // The plan point at t of the length, and its fractional point index.
  glm::dvec2 point(double t, double* index = nullptr) const {
    const double at = std::clamp(t, 0.0, 1.0) * length();
    std::size_t i = 1;
    while (i + 1 < pts_.size() && cumulative_[i] < at) ++i;
    const double span = cumulative_[i] - cumulative_[i - 1];
    // Two equal points in a row make a segment of no length; 0 then avoids a division by zero.
    const double f = span > 0.0 ? (at - cumulative_[i - 1]) / span : 0.0;
    if (index) *index = static_cast<double>(i - 1) + f;
    return pts_[i - 1] + (pts_[i] - pts_[i - 1]) * f;
  }
  double deck_y(double t) const {
    double u = 0.0;
    point(t, &u);
    const double n = static_cast<double>(pts_.size());
    u = std::clamp(u, 1.0, n - 1.0);
    // The arch follows the point index, not the distance, so unevenly spaced points shift its
    // crown. With five points, index 2 gives the full rise of 10.8 m, plus the fixed 2 m.
    return deck0_ + 18.0 * 0.6 * std::sin(PI * u / (n - 1.0)) + 2.0;
  }
  glm::dvec3 deck(double t) const {
    const glm::dvec2 p = point(t);
    return {p.x, deck_y(t), p.y};
  }
  // The heading's yaw between t0 and t1 (own +z along the road).
  double yaw(double t0, double t1) const {
    const glm::dvec2 d = point(t1) - point(t0);
    // Plan y holds world z, so a road along +z has yaw 0 and one along +x a quarter turn.
    return std::atan2(d.x, d.y);
  }

 private:
  std::vector<glm::dvec2> pts_;
  std::vector<double> cumulative_;
  double deck0_ = 8.0;
};

glm::vec3 f3(glm::dvec3 v) { return glm::vec3(v); }

void box(MeshBuilder& b, glm::dvec3 centre, glm::dvec3 size, double yaw, glm::vec4 side, glm::vec4 top,
         glm::vec4 bottom) {
  b.add_box(f3(centre), f3(size), MeshBuilder::yaw_rotation(static_cast<float>(yaw)), side, top, bottom);
}

}  // namespace

// Picks the road, cleans its points and then builds from the deck up. The towers must come before
// the cables, because they fill `tops`, which cable_at reads.
std::optional<LandmarkModel> LandmarkMesh::golden_gate(const Json& special_roads, const MapData& map) {
  if (!special_roads.is_array()) return std::nullopt;
  const Json* longest = nullptr;
  std::size_t most = 0;
  for (const Json& road : special_roads) {
    const Json* pts = road.is_object() ? json_field(road, "pts") : nullptr;
    // Length here means the number of points, not metres, and on a tie the earlier road stays.
    if (pts && pts->is_array() && pts->size() > most) {
      longest = pts;
      most = pts->size();
    }
  }
  if (!longest || most < 2) return std::nullopt;
  std::vector<glm::dvec2> pts;
  for (const Json& p : *longest) {
    if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number()) {
      pts.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
  }
  // Counted again because malformed points were dropped above, and DeckPath can't work with fewer
  // than two.
  if (pts.size() < 2) return std::nullopt;
  // Makes the road run toward larger z, so that t = 0 is the same end whichever way the points
  // were listed.
  if (pts.back().y < pts.front().y) std::reverse(pts.begin(), pts.end());
  const DeckPath path(std::move(pts), map);
  if (path.length() < MIN_LENGTH) return std::nullopt;

  LandmarkModel model;
  MeshBuilder& b = model.mesh;
  const double piece = path.length() / DECK_PIECES;
  for (int i = 0; i < DECK_PIECES; ++i) {
    const double t0 = static_cast<double>(i) / DECK_PIECES;
    const double t1 = static_cast<double>(i + 1) / DECK_PIECES;
    const glm::dvec3 centre = (path.deck(t0) + path.deck(t1)) / 2.0;
    const double yaw = path.yaw(t0, t1);
    // Each box is 0.6 m longer than its share, so neighbours overlap and bends show no open seams:
    // a 960 m road gives 20 m steps and 20.6 m boxes.
    box(b, centre, {25.0, 4.2, piece + 0.6}, yaw, ORANGE, ASPHALT, DARK_ORANGE);
    // At right angles to the heading (sin yaw, cos yaw) in plan, so the offsets below land on the
    // deck's two edges.
    const glm::dvec3 across(std::cos(yaw), 0.0, -std::sin(yaw));
    for (const double side : {-12.0, 12.0}) {
      box(b, centre + across * side + glm::dvec3(0.0, 2.4, 0.0), {0.7, 2.6, piece + 0.6}, yaw, ORANGE, ORANGE,
          DARK_ORANGE);
    }
  }

  glm::dvec3 tops[2];
  for (int k = 0; k < 2; ++k) {
    const double t = TOWER_T[k];
    const glm::dvec3 at = path.deck(t);
    const double yaw = path.yaw(t - 0.02, t + 0.02);
    const glm::dvec3 across(std::cos(yaw), 0.0, -std::sin(yaw));
    // Tower heights count from 4 m under the deck, so the legs pass through it and end 108 m above
    // it.
    const double foot = at.y - 4.0;
    struct Section {
      double y0, y1, width;
    };
    for (const double side : {-10.5, 10.5}) {
      for (const Section s : {Section{0, 62, 6.2}, Section{62, 96, 5.4}, Section{96, 112, 4.6}}) {
        box(b, at + across * side + glm::dvec3(0.0, foot - at.y + (s.y0 + s.y1) / 2.0, 0.0),
            {s.width, s.y1 - s.y0, 1.25 * s.width}, yaw, ORANGE, DARK_ORANGE, DARK_ORANGE);
      }
      // The cap sits on the leg's top.
      box(b, at + across * side + glm::dvec3(0.0, foot + TOWER_TOP - at.y + 3.0, 0.0), {5.6, 6.0, 7.0}, yaw, ORANGE,
          DARK_ORANGE, DARK_ORANGE);
    }
    for (const double y : {34.0, 68.0, 98.0}) {
      box(b, {at.x, foot + y, at.z}, {22.5, 5.0, 4.0}, yaw, ORANGE, DARK_ORANGE, DARK_ORANGE);
    }
    // The pier stands at a fixed world height, from -0.5 to 8.5, whatever the deck's height.
    box(b, {at.x, 4.0, at.z}, {30.0, 9.0, 22.0}, yaw, CONCRETE, darkened(CONCRETE, 0.2f), darkened(CONCRETE, 0.35f));
    // Measured from the deck, not the foot, so the cable point is 116 m above the foot, inside the
    // cap that spans 112 to 118.
    tops[k] = at + glm::dvec3(0.0, TOWER_TOP, 0.0);
  }

  const glm::dvec3 anchors[2] = {path.deck(0.0) + glm::dvec3(0.0, 3.0, 0.0), path.deck(1.0) + glm::dvec3(0.0, 3.0, 0.0)};
  // Three curves that meet at the tower tops, since each sag term is zero at both ends of its
  // span. The side spans hang up to 14 m under the straight line; the main span is a parabola
  // whose sag at f = 0.5 is 92 * 4 * 0.25 = 92 m.
  const auto cable_at = [&](double t) {
    if (t <= TOWER_T[0]) {
      const double f = t / TOWER_T[0];
      return glm::mix(anchors[0], tops[0], f) - glm::dvec3(0.0, 14.0 * std::sin(PI * f), 0.0);
    }
    if (t >= TOWER_T[1]) {
      const double f = (t - TOWER_T[1]) / (1.0 - TOWER_T[1]);
      return glm::mix(tops[1], anchors[1], f) - glm::dvec3(0.0, 14.0 * std::sin(PI * f), 0.0);
    }
    const double f = (t - TOWER_T[0]) / (TOWER_T[1] - TOWER_T[0]);
    return glm::mix(tops[0], tops[1], f) - glm::dvec3(0.0, 92.0 * 4.0 * f * (1.0 - f), 0.0);
  };
  // Sideways from the cable point: across the gap to the deck point under it, else along world +x.
  const auto sideways = [&](double t) {
    const glm::dvec3 gap = cable_at(t) - path.deck(t);
    const glm::dvec2 flat(gap.x, gap.z);
    // At the road's ends the cable point is straight above the deck, and normalising that zero
    // offset would divide by zero.
    if (glm::length(flat) < 0.01) return glm::dvec3(1.0, 0.0, 0.0);
    const glm::dvec2 n = glm::normalize(glm::dvec2(flat.y, -flat.x));
    return glm::dvec3(n.x, 0.0, n.y);
  };
  for (const double side : {-11.5, 11.5}) {
    for (int i = 0; i < CABLE_PIECES; ++i) {
      const double t0 = static_cast<double>(i) / CABLE_PIECES;
      const double t1 = static_cast<double>(i + 1) / CABLE_PIECES;
      const glm::dvec3 a = cable_at(t0) + sideways(t0) * side;
      // The end of one piece and the start of the next come from the same t, so the cable has no
      // breaks.
      const glm::dvec3 c = cable_at(t1) + sideways(t1) * side;
      b.add_cylinder(f3(a), f3(c), 0.85f, 0.85f, 5, CABLE, CABLE, false);
      if (i % 2 != 0) continue;
      const glm::dvec3 deck = path.deck(t0) + glm::dvec3(0.0, 2.0, 0.0) + sideways(t0) * side;
      // Leaves out hangers too short to matter. At t = 0 the cable is 3 m above the deck point and
      // the hanger's foot 2 m above it, so only 1 m remains and none is drawn.
      if (a.y - deck.y <= 3.0) continue;
      box(b, {deck.x, (deck.y + a.y) / 2.0, deck.z}, {0.35, a.y - deck.y, 0.35}, 0.0, HANGER, HANGER, HANGER);
    }
  }
  for (const glm::dvec3& anchor : anchors) {
    // Centred 1 m above the deck's end, so the block covers 3 m below to 5 m above and encloses
    // the cable's end.
    box(b, anchor - glm::dvec3(0.0, 2.0, 0.0), {16.0, 8.0, 16.0}, path.yaw(0.0, 1.0), CONCRETE,
        darkened(CONCRETE, 0.2f), darkened(CONCRETE, 0.35f));
  }
  return model;
}

}  // namespace quarn
