/*
 * Reads landmark entries and builds a mesh for each by kind. Landmark::read fills missing sizes
 * from the kinds() table, then LandmarkMesh::build looks the kind up in builders() and runs that
 * function on a Tower, which turns local sizes and heights into world geometry in the model's
 * mesh. The bridge takes its own path, along a road of the map. A kind's name must match in both
 * tables.
 */
#include "world/landmark_mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "sim/map_data.h"
#include "world/world_style.h"

namespace quarn {

namespace {

constexpr double PI = std::numbers::pi;

glm::vec4 rgb(double r, double g, double b) {
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f};
}
// The same colour marked as a plain part for the facade shader.
glm::vec4 _nw(glm::vec4 c) { return {c.r, c.g, c.b, 0.0f}; }

// Sizes for entries that leave them out, and the facade values that build() copies into the model.
struct KindDefaults {
  double w, d, h;
  LandmarkFacade facade;
};

const std::map<std::string, KindDefaults, std::less<>>& kinds() {
  // Landmark::read rejects a kind with no row here. The bridge needs its row for that reason
  // alone: its zeros aren't used, as its shape comes from the road.
  static const std::map<std::string, KindDefaults, std::less<>> table = {
      {"golden_gate", {0, 0, 0, {}}},
      {"empire_state", {60, 60, 380, {1.0f, 0.12f, 3.0f, 3.4f}}},
      {"chrysler", {60, 60, 380, {1.0f, 0.12f, 3.0f, 3.4f}}},
      {"one_vanderbilt", {70, 70, 427, {0.0f, 0.14f, 2.8f, 4.0f}}},
      {"bofa", {70, 70, 366, {0.0f, 0.14f, 2.8f, 4.0f}}},
      {"30rock", {100, 40, 260, {1.0f, 0.12f, 3.6f, 3.6f}}},
      {"432park", {30, 30, 426, {2.0f, 0.1f, 4.4f, 5.6f}}},
      {"transamerica", {40, 40, 260, {1.0f, 0.1f, 3.2f, 3.6f}}},
      {"salesforce", {50, 50, 326, {0.0f, 0.22f, 3.2f, 3.6f}}},
      {"tmg", {70, 50, 160, {0.0f, 0.55f, 3.0f, 4.0f}}},
      {"cocoon", {48, 48, 204, {0.0f, 0.55f, 2.4f, 4.0f}}},
      {"docomo", {45, 45, 155, {0.0f, 0.5f, 3.0f, 4.0f}}},
      {"coit", {26, 26, 74, {1.0f, 0.16f, 2.4f, 3.2f}}},
      {"ferry_building", {130, 34, 74, {1.0f, 0.2f, 3.2f, 3.8f}}},
  };
  return table;
}

// Boxes, layers and cylinders in a landmark's own frame, heights from its sunken base.
class Tower {
 public:
  // Keeps references to the mesh builder and the landmark, so both must outlive the Tower. Height
  // 0 is 2 m under the ground at the landmark's centre, which hides the foot on a slope; local
  // heights are therefore 2 m lower in the world.
  Tower(MeshBuilder& b, const Landmark& lm, const MapData& map)
      : b_(b), lm_(lm), base_(map.gy(lm.x, lm.z) - 2.0), turn_(MeshBuilder::yaw_rotation(static_cast<float>(lm.rot))) {}

  double w() const { return lm_.w; }
  double d() const { return lm_.d; }
  double h() const { return lm_.h; }
  double rot() const { return lm_.rot; }

  // A box of plan size sw x sd from y0 to y1, its centre offset (ox, oz) in the landmark's frame.
  void box(double sw, double sd, double y0, double y1, glm::vec4 side, glm::vec4 top = MeshBuilder::DERIVED_COLOR,
           double ox = 0.0, double oz = 0.0, bool turned = true, glm::vec4 bottom = MeshBuilder::DERIVED_COLOR) {
    // The same turn serves the box and its offset, so an offset part stays in place on the body as
    // the landmark rotates.
    const glm::mat3 turn = turned ? turn_ : glm::mat3(1.0f);
    const glm::vec3 offset = turn * glm::vec3(static_cast<float>(ox), 0.0f, static_cast<float>(oz));
    const glm::vec3 centre(static_cast<float>(lm_.x) + offset.x, static_cast<float>(base_ + (y0 + y1) / 2.0),
                           static_cast<float>(lm_.z) + offset.z);
    b_.add_box(centre, {static_cast<float>(sw), static_cast<float>(y1 - y0), static_cast<float>(sd)}, turn, side, top,
               bottom);
  }
  // k w by k d in plan.
  void scaled_box(double k, double y0, double y1, glm::vec4 side, glm::vec4 top = MeshBuilder::DERIVED_COLOR) {
    box(k * w(), k * d(), y0, y1, side, top);
  }
  // A vertical cylinder on the centre, unturned.
  void cylinder(double y0, double y1, double r0, double r1, int sides, glm::vec4 side,
                glm::vec4 top = MeshBuilder::DERIVED_COLOR) {
    b_.add_cylinder(at(y0), at(y1), static_cast<float>(r0), static_cast<float>(r1), sides, side, top);
  }
  // `n` boxes from y0 to y1 whose plan scale runs s0 to s1 along f^power, each `extra` taller than
  // its slice.
  void layers(int n, double y0, double y1, double s0, double s1, double power, double extra, glm::vec4 side,
              glm::vec4 top, double times = 1.0) {
    // Plan scale at fraction f of the height. A power above 1 keeps the lower part nearly straight
    // and draws the top in faster.
    const auto scale = [&](double f) { return (s0 + (s1 - s0) * std::pow(f, power)) * times; };
    const double slice = (y1 - y0) / n;
    for (int i = 0; i < n; ++i) {
      const double f0 = static_cast<double>(i) / n;
      const double f1 = static_cast<double>(i + 1) / n;
      // The mean of the scales at the slice's two ends. In salesforce the first slice runs from
      // 0.92 to about 0.906, so its box uses about 0.913.
      const double k = (scale(f0) + scale(f1)) / 2.0;
      const double bottom = y0 + slice * i;
      // `extra` pushes each box into the one above, and the last one ends that much above y1.
      scaled_box(k, bottom, bottom + slice + extra, side, top);
    }
  }
  // Turns an offset in the landmark's frame into a world point, for parts that hand their own
  // vertices to the builder.
  glm::vec3 at(double y, double ox = 0.0, double oz = 0.0) const {
    const glm::vec3 offset = turn_ * glm::vec3(static_cast<float>(ox), 0.0f, static_cast<float>(oz));
    return {static_cast<float>(lm_.x) + offset.x, static_cast<float>(base_ + y), static_cast<float>(lm_.z) + offset.z};
  }
  MeshBuilder& builder() { return b_; }

 private:
  MeshBuilder& b_;
  const Landmark& lm_;
  double base_;
  glm::mat3 turn_;
};

// `stack` carries y upward, so the order of the calls is the order of the tiers. Most steps are
// fixed in metres and only the shaft grows with h: at the default 380 the tiers end at 365.6 and
// the cone at 385.6.
void empire_state(Tower& t) {
  const glm::vec4 stone = rgb(0.78, 0.75, 0.68), top = rgb(0.86, 0.83, 0.76), steel = rgb(0.62, 0.64, 0.68);
  double y = 0.0;
  const auto stack = [&](double k, double height) {
    t.scaled_box(k, y, y + height, stone, top);
    y += height;
  };
  stack(1.15, 34.0);
  stack(0.72, 0.62 * t.h());
  stack(0.54, 44.0);
  stack(0.40, 32.0);
  stack(0.28, 20.0);
  t.cylinder(y, y + 20.0, 0.12 * t.w(), 0.06 * t.w(), 8, steel);
  y += 20.0;
  // Starts at 0.62 h + 150 and ends at h + 28, so it points upward only for h above about 321.
  t.cylinder(y, t.h() + 28.0, 1.6, 0.35, 6, _nw(steel));
  t.box(1.0, 1.0, t.h() + 30.0, t.h() + 42.0, _nw(steel), _nw(LandmarkMesh::steel_top_col()), 0.0, 0.0, false);
}

void chrysler(Tower& t) {
  const glm::vec4 stone = rgb(0.8, 0.79, 0.75), top = rgb(0.88, 0.87, 0.83), metal = rgb(0.78, 0.8, 0.84);
  t.scaled_box(1.05, 0.0, 44.0, stone, top);
  const double shaft_top = 44.0 + 0.72 * t.h();
  t.scaled_box(0.62, 44.0, shaft_top, stone, top);
  for (int i = 0; i < 5; ++i) {
    // Each ring starts wider than the one below ends, which gives the crown its steps: at w = 60
    // the first narrows from 15 to 12.6 and the second starts at 13.32.
    const double radius = t.w() * (0.5 - 0.28 * i / 5.0) / 2.0;
    t.cylinder(shaft_top + 9.0 * i, shaft_top + 9.0 * (i + 1), radius, radius * 0.84, 8, _nw(metal));
  }
  // Starts where the five 9 m rings end, 45 m above the shaft; its top stays above that only while
  // h is over about 211.
  t.cylinder(shaft_top + 45.0, t.h() + 30.0, 0.1 * t.w(), 0.25, 8, _nw(metal));
}

void one_vanderbilt(Tower& t) {
  const glm::vec4 glass = rgb(0.36, 0.46, 0.56), top = rgb(0.74, 0.82, 0.9);
  t.scaled_box(1.05, 0.0, 0.12 * t.h(), glass, top);
  // The 2 m overlap of the last layer reaches into the box that starts at 0.84 h, so no gap opens
  // between them.
  t.layers(9, 0.12 * t.h(), 0.84 * t.h(), 0.84, 0.56, 1.2, 2.0, glass, top);
  t.scaled_box(0.28, 0.84 * t.h(), 0.96 * t.h(), _nw(glass), _nw(top));
  t.cylinder(0.96 * t.h(), t.h(), 0.06 * t.w(), 0.3, 6, _nw(top));
}

void bofa(Tower& t) {
  const glm::vec4 glass = rgb(0.4, 0.5, 0.58), hi = rgb(0.78, 0.86, 0.92), steel = rgb(0.72, 0.76, 0.8);
  t.scaled_box(1.0, 0.0, 28.0, glass, hi);
  const double layers_top = 28.0 + 0.62 * t.h();
  t.layers(7, 28.0, layers_top, 1.02, 0.74, 1.3, 2.0, glass, hi);
  t.scaled_box(0.52, layers_top, layers_top + 28.0, _nw(glass), _nw(hi));
  // The parts below take 56 m plus 0.62 h, so this spire needs h above about 147 to rise; at 366
  // it runs from 282.92 up.
  t.cylinder(layers_top + 28.0, t.h(), 0.08 * t.w(), 0.3, 6, _nw(steel));
}

void thirty_rock(Tower& t) {
  const glm::vec4 stone = rgb(0.76, 0.73, 0.67), top = rgb(0.84, 0.81, 0.75);
  t.box(t.w(), t.d(), 0.0, 0.44 * t.h(), stone, top);
  t.box(0.86 * t.w(), 0.82 * t.d(), 0.44 * t.h(), 0.82 * t.h(), stone, top);
  t.box(0.7 * t.w(), 0.64 * t.d(), 0.82 * t.h(), t.h(), stone, top);
  t.scaled_box(0.42, 0.88 * t.h(), t.h(), _nw(stone), _nw(top));
  t.cylinder(t.h(), t.h() + 30.0, 1.2, 0.3, 6, _nw(top));
}

void park_432(Tower& t) {
  const glm::vec4 glass = rgb(0.16, 0.2, 0.25), concrete = rgb(0.8, 0.79, 0.76);
  t.box(t.w(), t.d(), 0.0, t.h(), glass, concrete);
  for (int i = 1; i <= 31; ++i) {
    // Bands are h / 34 apart, about 12.5 m at 426, and the last at 31/34 stops short of the top 6
    // percent.
    const double y = i / 34.0 * t.h();
    // The 2 percent extra width brings the band 0.3 m out of a 30 m wide shaft; at the same width
    // its faces would coincide with the glass.
    t.scaled_box(1.02, y - 0.5, y + 0.5, _nw(concrete), _nw(concrete));
  }
  for (const double sx : {-0.34, 0.34}) {
    for (const double sz : {-0.34, 0.34}) {
      t.box(0.22 * t.w(), 0.22 * t.d(), 0.94 * t.h(), t.h(), _nw(concrete), _nw(concrete), sx * t.w(), sz * t.d());
    }
  }
}

void transamerica(Tower& t) {
  const glm::vec4 body = rgb(0.84, 0.82, 0.76), top = rgb(0.92, 0.9, 0.84);
  t.scaled_box(1.15, 0.0, 20.0, body, top);
  // The smaller side sets the base, which keeps the pyramid square and within the 1.15 podium it
  // stands on.
  const double half = 0.48 * std::min(t.w(), t.d());
  const double apex_y = 20.0 + 0.86 * t.h();
  const glm::vec3 apex = t.at(apex_y);
  const glm::vec3 corners[4] = {t.at(20.0, half, half), t.at(20.0, half, -half), t.at(20.0, -half, -half),
                                t.at(20.0, -half, half)};
  for (int i = 0; i < 4; ++i) {
    // Counter-clockwise from outside.
    t.builder().add_tri(corners[(i + 3) % 4], corners[i], apex, body, body, top);
  }
  t.cylinder(apex_y, apex_y + 0.14 * t.h(), 2.4, 0.2, 6, _nw(top));
  // Reaches from 0.01 h to 0.63 h. At the default size its half width of 7.2 m is inside the
  // pyramid until close to its top, where the slope has drawn in to about 6.9 m.
  t.box(0.36 * t.w(), 0.36 * t.d(), 0.32 * t.h() - 0.31 * t.h(), 0.32 * t.h() + 0.31 * t.h(), body, top);
}

void salesforce(Tower& t) {
  const glm::vec4 body = rgb(0.42, 0.5, 0.58), top = rgb(0.7, 0.78, 0.86);
  t.layers(10, 0.0, t.h(), 1.0, 0.62, 1.4, 0.0, body, top, 0.92);
  t.cylinder(t.h(), t.h() + 8.0, 0.34 * t.w(), 0.28 * t.w(), 16, _nw(top));
}

void tmg(Tower& t) {
  const glm::vec4 stone = rgb(0.72, 0.71, 0.68), glass = rgb(0.3, 0.36, 0.44), top = rgb(0.62, 0.7, 0.78);
  t.box(1.5 * t.w(), 1.4 * t.d(), 0.0, 32.0, stone);
  const double tower_top = 32.0 + 0.84 * t.h();
  for (const double side : {-0.27, 0.27}) {
    // Each shaft covers 0.10 to 0.44 of the width on its side, which leaves a gap of 0.2 w: 14 m
    // at the default 70.
    t.box(0.34 * t.w(), 0.72 * t.d(), 32.0, tower_top, glass, top, side * t.w(), 0.0);
  }
  // Spans both shafts and starts 1 m under their tops, so it joins them without a seam.
  t.box(0.9 * t.w(), 0.66 * t.d(), tower_top - 1.0, tower_top + 7.0, glass, top);
}

// A twisted skin of quads between 11 rings of 8 points. The radius comes from a fixed 24 m, so w
// and d don't change it, while h stretches it.
void cocoon(Tower& t) {
  const glm::vec4 glass = rgb(0.36, 0.46, 0.56), hi = rgb(0.7, 0.8, 0.88);
  constexpr int RINGS = 11;
  constexpr int POINTS = 8;
  const auto point = [&](int ring, int k) {
    const double f = ring / 10.0;
    double radius = f < 0.92 ? 24.0 * (0.72 + 0.42 * std::sin(PI * (0.15 + 0.8 * f))) * (1.0 - 0.28 * f)
                             : 24.0 * 0.28 * (1.0 - (f - 0.92) / 0.08 * 0.65);
    // Only the top ring, f = 1, takes the second formula; it gives about 2.35 m, and this floor
    // raises it to 4.
    radius = std::max(radius, 4.0);
    // Turns the rings 0.85 radians from bottom to top. The yaw is added here because the offset
    // below is in world axes, and k = 8 lands on k = 0 again, which closes the ring.
    const double a = 0.85 * f + t.rot() + static_cast<double>(k) / POINTS * 2.0 * PI;
    const glm::vec3 centre = t.at(f * t.h());
    return centre + glm::vec3(static_cast<float>(radius * std::cos(a)), 0.0f, static_cast<float>(radius * std::sin(a)));
  };
  for (int ring = 0; ring + 1 < RINGS; ++ring) {
    for (int k = 0; k < POINTS; ++k) {
      t.builder().add_quad(point(ring, k + 1), point(ring, k), point(ring + 1, k), point(ring + 1, k + 1), hi, glass,
                           glass, hi);
    }
  }
}

void docomo(Tower& t) {
  const glm::vec4 body = rgb(0.32, 0.36, 0.42), top = rgb(0.72, 0.76, 0.82);
  t.box(t.w(), t.d(), 0.0, 0.9 * t.h(), body, top, 0.0, 0.0, true, darkened(body, 0.1f));
  t.cylinder(0.9 * t.h(), 0.9 * t.h() + 28.0, 0.28 * t.w(), 0.22 * t.w(), 10, body, top);
  t.cylinder(0.9 * t.h() + 28.0, t.h() + 10.0, 0.12 * t.w(), 1.2, 8, _nw(top));
}

// Fixed in metres and unturned: w, d, h and rot of the entry have no effect on this shape.
void coit(Tower& t) {
  const glm::vec4 c = rgb(0.84, 0.82, 0.76);
  t.box(26.0, 26.0, 0.0, 28.0, c, MeshBuilder::DERIVED_COLOR, 0.0, 0.0, false);
  t.cylinder(28.0, 66.0, 10.0, 8.5, 12, c);
  t.cylinder(66.0, 74.0, 10.2, 9.8, 12, _nw(c));
}

void ferry_building(Tower& t) {
  const glm::vec4 walls = rgb(0.82, 0.79, 0.71), roof = rgb(0.66, 0.64, 0.6);
  t.box(t.w(), t.d(), 0.0, 16.0, walls, roof);
  t.box(0.96 * t.w(), 0.9 * t.d(), 16.0, 17.4, roof);
  // The clock tower's heights are written as centre plus or minus half: 17 to 31, 31 to 47 and 47
  // to 51, where the cone starts. They don't follow h, so changing one means moving those above
  // it.
  t.box(12.0, 12.0, 24.0 - 7.0, 24.0 + 7.0, walls, roof);
  t.box(9.5, 9.5, 39.0 - 8.0, 39.0 + 8.0, walls, roof);
  t.box(11.0, 11.0, 49.0 - 2.0, 49.0 + 2.0, walls, roof);
  t.cylinder(51.0, 68.0, 6.2, 0.5, 4, roof);
  t.cylinder(68.0, 74.0, 0.5, 0.15, 4, _nw(roof));
}

const std::map<std::string, std::function<void(Tower&)>, std::less<>>& builders() {
  // The bridge has no row because build() handles it before looking here.
  static const std::map<std::string, std::function<void(Tower&)>, std::less<>> table = {
      {"empire_state", empire_state}, {"chrysler", chrysler},       {"one_vanderbilt", one_vanderbilt},
      {"bofa", bofa},                 {"30rock", thirty_rock},      {"432park", park_432},
      {"transamerica", transamerica}, {"salesforce", salesforce},   {"tmg", tmg},
      {"cocoon", cocoon},             {"docomo", docomo},           {"coit", coit},
      {"ferry_building", ferry_building}};
  return table;
}

}  // namespace

std::optional<Landmark> Landmark::read(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const std::string kind = json_string_or(entry, "kind", "");
  const auto found = kinds().find(kind);
  if (found == kinds().end()) return std::nullopt;
  Landmark lm;
  lm.kind = kind;
  lm.x = json_number_or(entry, "x", 0.0);
  lm.z = json_number_or(entry, "z", 0.0);
  lm.w = json_number_or(entry, "w", found->second.w);
  lm.d = json_number_or(entry, "d", found->second.d);
  lm.h = json_number_or(entry, "h", found->second.h);
  // An entry without a yaw gets 0, except the ferry building, which gets about minus a quarter
  // turn in radians.
  lm.rot = json_number_or(entry, "rot", kind == "ferry_building" ? -1.5708 : 0.0);
  return lm;
}

std::optional<LandmarkModel> LandmarkMesh::build(const Landmark& landmark, const MapData& map) {
  // Position and size of the landmark are ignored here; a map without a usable road gives no
  // model.
  if (landmark.kind == "golden_gate") return golden_gate(map.meta.special_roads, map);
  const auto builder = builders().find(landmark.kind);
  if (builder == builders().end()) return std::nullopt;
  LandmarkModel model;
  Tower tower(model.mesh, landmark, map);
  builder->second(tower);
  // at() throws when the kind is absent, so a kind added to builders() needs its row in kinds() as
  // well.
  model.facade = kinds().at(landmark.kind).facade;
  return model;
}

}  // namespace quarn
