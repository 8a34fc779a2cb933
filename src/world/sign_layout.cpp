/*
 * Decides where the lit signs of a city hang, and with what size and colour. SignZone::read turns
 * the map's JSON into zones; wall_signs and hero_billboards then pick buildings in those zones and
 * return SignInstances, whose transform gives the matrix for a unit box. Sizes, heights and
 * brightness come from a building's dimensions and the hash of its centre, so they repeat from run
 * to run. The generator is used only for the building at which wall_signs starts in a zone. A sign
 * keeps the index of the building that carries it.
 */
#include "world/sign_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>

#include "core/rng.h"
#include "geom/mesh_builder.h"
#include "sim/map_data.h"
#include "world/roof_hash.h"

namespace quarn {

namespace {

constexpr double PI = std::numbers::pi;
// Thickness of a wall sign and also the distance of its centre from the wall, which leaves 0.275 m
// of air behind it.
constexpr double WALL_DEPTH = 0.55;

using Palette = std::vector<glm::vec3>;

const Palette DEFAULT_SIGNS = {{1.0f, 0.25f, 0.2f}, {0.2f, 0.7f, 1.0f}, {1.0f, 0.85f, 0.3f}, {0.9f, 0.4f, 1.0f},
                               {0.4f, 1.0f, 0.6f}};
const Palette MANHATTAN_SIGNS = {{1.0f, 0.96f, 0.9f}, {0.86f, 0.92f, 1.0f}, {0.6f, 0.78f, 1.0f},
                                 {0.32f, 0.52f, 0.96f}, {1.0f, 0.82f, 0.56f}, {0.96f, 0.2f, 0.14f},
                                 {1.0f, 0.58f, 0.26f}};
const Palette TOKYO_SIGNS = {{1.0f, 0.96f, 0.92f}, {0.7f, 0.9f, 1.0f}, {0.25f, 0.68f, 1.0f}, {1.0f, 0.3f, 0.52f},
                             {1.0f, 0.8f, 0.3f},   {1.0f, 0.24f, 0.18f}, {0.62f, 0.48f, 1.0f}};
const Palette SANFRANCISCO_SIGNS = {{1.0f, 0.95f, 0.86f}, {1.0f, 0.78f, 0.48f}, {0.62f, 0.8f, 1.0f},
                                    {0.96f, 0.25f, 0.18f}, {0.9f, 0.9f, 0.92f}};
const Palette BILLBOARDS = {{1.0f, 0.96f, 0.9f}, {0.72f, 0.85f, 1.0f}, {0.35f, 0.58f, 1.0f}, {0.96f, 0.2f, 0.15f},
                            {1.0f, 0.82f, 0.56f}, {0.86f, 0.92f, 1.0f}, {1.0f, 0.6f, 0.28f}};
const Palette TOKYO_BILLBOARDS = {{1.0f, 0.96f, 0.92f}, {0.7f, 0.9f, 1.0f}, {0.28f, 0.68f, 1.0f},
                                  {1.0f, 0.3f, 0.52f},  {1.0f, 0.82f, 0.34f}, {1.0f, 0.24f, 0.18f},
                                  {0.62f, 0.48f, 1.0f}};

// The three named maps ignore the zone's own colours. The result is never empty, which entry needs
// for its modulo.
const Palette& wall_palette(std::string_view map_id, const SignZone& zone) {
  if (map_id == "manhattan") return MANHATTAN_SIGNS;
  if (map_id == "tokyo") return TOKYO_SIGNS;
  if (map_id == "sanfrancisco") return SANFRANCISCO_SIGNS;
  return zone.colors.empty() ? DEFAULT_SIGNS : zone.colors;
}

// A building of the map with its own axes and the hash of its centre.
struct Building {
  int index;
  double x, z, w, d, rot, h;

  // A different `k` gives a different value for the same building, so the callers use a separate
  // channel for each property.
  double H(double k) const { return _roof_hash(x, z, k); }
  double distance_to(double px, double pz) const { return std::hypot(x - px, z - pz); }

  struct Face {
    glm::dvec3 normal;
    double half_depth;
    double width;
  };
  // +ax, -ax, +az, -az.
  std::array<Face, 4> faces() const {
    // A face across the x axis lies w / 2 from the centre and is d wide, and the reverse for z.
    const glm::dvec3 ax(std::cos(rot), 0.0, -std::sin(rot));
    const glm::dvec3 az(std::sin(rot), 0.0, std::cos(rot));
    return {{{ax, w / 2.0, d}, {-ax, w / 2.0, d}, {az, d / 2.0, w}, {-az, d / 2.0, w}}};
  }
};

// `index` must be below the building count; it is not checked here.
Building building_of(const MapData& map, int index) {
  const float* b = &map.builds[static_cast<std::size_t>(index) * MapData::BUILD_STRIDE];
  return {index, b[0], b[1], b[2], b[3], b[4], b[5]};
}

SignInstance on_face(const Building& b, const Building::Face& face, glm::dvec3 size, double centre_y, double out,
                     glm::vec3 color) {
  // `out` is measured from the wall to the middle of the sign, so it must exceed half the sign's
  // thickness to keep the back clear of the wall.
  const glm::dvec3 centre = glm::dvec3(b.x, centre_y, b.z) + face.normal * (face.half_depth + out);
  // The yaw turns the sign's +z toward the normal: a wall facing +z gives 0, one facing +x gives
  // pi / 2.
  return {glm::vec3(centre), glm::vec3(size), static_cast<float>(std::atan2(face.normal.x, face.normal.z)), color,
          b.index};
}

glm::vec3 entry(const Palette& palette, std::size_t index) { return palette[index % palette.size()]; }

}  // namespace

// Anything but an array gives no zones, and entries that are not objects are skipped. A zone
// without `r` gets 200 and keeps `has_r` false, so a reader can tell the default from a given
// radius.
std::vector<SignZone> SignZone::read(const Json& zones) {
  std::vector<SignZone> out;
  if (!zones.is_array()) return out;
  for (const Json& z : zones) {
    if (!z.is_object()) continue;
    SignZone zone;
    zone.x = json_number_or(z, "x", 0.0);
    zone.z = json_number_or(z, "z", 0.0);
    const std::optional<double> r = json_number(z, "r");
    zone.has_r = r.has_value();
    zone.r = r.value_or(200.0);
    zone.count = json_number_or(z, "count", 30);
    if (const auto colors = z.find("colors"); colors != z.end() && colors->is_array()) {
      for (const Json& c : *colors) {
        // A malformed colour is left out while the rest of the zone is kept; numbers after the
        // third are ignored.
        if (c.is_array() && c.size() >= 3 && c[0].is_number() && c[1].is_number() && c[2].is_number()) {
          zone.colors.emplace_back(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
        }
      }
    }
    out.push_back(std::move(zone));
  }
  return out;
}

glm::mat4 SignInstance::transform() const {
  // Scaling the rotation's columns equals scaling first and then turning, so `size` applies along
  // the sign's own axes.
  glm::mat4 m(MeshBuilder::yaw_rotation(yaw));
  m[0] *= size.x;
  m[1] *= size.y;
  m[2] *= size.z;
  m[3] = glm::vec4(centre, 1.0f);
  return m;
}

std::vector<SignInstance> SignLayout::wall_signs(const MapData& map, const std::vector<SignZone>& zones, Rng& rng) {
  std::vector<SignInstance> out;
  const int n = map.building_count();
  for (std::size_t zi = 0; zi < zones.size(); ++zi) {
    const SignZone& zone = zones[zi];
    const Palette& palette = wall_palette(map.map_id, zone);
    // One draw per zone, taken even without buildings, so the generator moves on by the same
    // amount whatever the map holds. Starting at a random building keeps a small `count` from
    // always favouring the head of the list.
    const int start = static_cast<int>(std::floor(static_cast<double>(rng.randf()) * std::max(1, n)));
    int placed = 0;
    for (int visit = 0; visit < n && placed < zone.count; ++visit) {
      const Building b = building_of(map, (start + visit) % n);
      if (b.distance_to(zone.x, zone.z) > zone.r || b.h < 9 || b.w < 6 || b.d < 6 || b.w * b.d < 80) continue;
      // Of the buildings between 9 and 12 m high, only those with a hash of at most 0.35 carry
      // signs.
      if (b.h < 12 && b.H(240) > 0.35) continue;
      // One to three panels: a hash of 0.3 gives floor(0.78) = 0 extra, 0.5 gives 1 and 0.8 gives
      // 2.
      const int panels = 1 + static_cast<int>(std::floor(b.H(200.0 + static_cast<double>(zi)) * 2.6));
      const auto faces = b.faces();
      for (int p = 0; p < panels && placed < zone.count; ++p) {
        const auto& face = faces[static_cast<std::size_t>(static_cast<int>(std::floor(b.H(210 + p) * 4)) % 4)];
        // Between 46 and 88 percent of the face: 20 m wide with a hash of 0.5 gives 13.4 m.
        const double width = std::clamp(face.width * (0.46 + 0.42 * b.H(220 + p)), 5.0, 26.0);
        // At most 44 percent of the building's height, which limits the sign on low buildings: at
        // 20 m and a hash of 0.5 it is min(8.8, 10) = 8.8 m.
        const double height = std::clamp(std::min(0.44 * b.h, 4.0 + 12.0 * b.H(230 + p)), 2.5, 15.0);
        // Height of the sign's middle above the ground. For the same building the cap is 20 - 5.28
        // - 1 = 13.72 m, which keeps the top edge below the roof. The inner max keeps the upper
        // bound above 4.5, as std::clamp requires.
        const double lift = std::clamp(b.h * (0.32 + 0.45 * b.H(250 + p)), 4.5, std::max(5.0, b.h - 0.6 * height - 1.0));
        const glm::vec3 color =
            entry(palette, static_cast<std::size_t>(std::floor(b.H(260 + p) * static_cast<double>(palette.size())))) *
            static_cast<float>(0.75 + 0.3 * b.H(270 + p));
        out.push_back(on_face(b, face, {width, height, WALL_DEPTH}, map.gy(b.x, b.z) + lift, WALL_DEPTH, color));
        ++placed;
      }
    }
  }
  return out;
}

std::vector<SignInstance> SignLayout::hero_billboards(const MapData& map, const std::vector<SignZone>& zones) {
  std::vector<SignInstance> out;
  const int n = map.building_count();
  if (map.map_id == "sanfrancisco" || n == 0) return out;
  const bool tokyo = map.map_id == "tokyo";
  const Palette& palette = tokyo ? TOKYO_BILLBOARDS : BILLBOARDS;
  const int slots = tokyo ? 5 : 8;
  const std::size_t roof_count = tokyo ? 2 : 4;
  // Shared by the zones, so a building gets at most one slot board even where zones overlap.
  std::set<int> used;
  for (std::size_t zi = 0; zi < zones.size(); ++zi) {
    const SignZone& zone = zones[zi];
    for (int si = 0; si < slots; ++si) {
      // The slots aim at points evenly spaced on a circle of 0.62 r around the zone's centre: 45
      // degrees apart for 8 slots, 72 for 5.
      const double angle = si / static_cast<double>(slots) * 2.0 * PI + 0.35;
      const double aim_x = zone.x + std::cos(angle) * 0.62 * zone.r;
      const double aim_z = zone.z + std::sin(angle) * 0.62 * zone.r;
      int best = -1;
      double best_score = 0.0;
      for (int i = 0; i < n; ++i) {
        if (used.count(i) != 0) continue;
        const Building b = building_of(map, i);
        const double from_centre = b.distance_to(zone.x, zone.z);
        if (b.h < 26 || b.w < 12 || b.d < 12 || b.w * b.d < 260 || from_centre < 35 || from_centre > 1.05 * zone.r) {
          continue;
        }
        // Lowest wins: the distance to the aim point plus 2 for each metre the building falls
        // short of 40. One of 30 m standing 50 m away scores 70 and loses to one of 45 m standing
        // 65 m away.
        const double score = b.distance_to(aim_x, aim_z) + 2.0 * std::max(0.0, 40.0 - b.h);
        if (best < 0 || score < best_score) {
          best = i;
          best_score = score;
        }
      }
      // With no suitable building left, the slot stays empty.
      if (best < 0) continue;
      used.insert(best);
      const Building b = building_of(map, best);
      // The vector cannot be zero, because candidates stand at least 35 m from the zone's centre.
      const glm::dvec3 to_centre = glm::normalize(glm::dvec3(zone.x - b.x, 0.0, zone.z - b.z));
      const auto faces = b.faces();
      std::size_t away = 0;
      for (std::size_t f = 1; f < faces.size(); ++f) {
        // The smallest dot product marks the face that looks most directly away from the centre,
        // so the board is seen from outside the zone.
        if (glm::dot(faces[f].normal, to_centre) < glm::dot(faces[away].normal, to_centre)) away = f;
      }
      const auto& face = faces[away];
      const double width = std::clamp(0.76 * face.width, 12.0, 42.0);
      const double height = std::clamp(0.24 * b.h, 12.0, 30.0);
      // At 26 m high the board is 12 m tall and its middle is at 12 m, so it spans 6 to 18 m. The
      // max keeps the bounds in order for std::clamp.
      const double lift = std::clamp(0.46 * b.h, 12.0, std::max(14.0, b.h - 0.5 * height - 2.0));
      // Adding the zone's index shifts the colours, so the same slot in the next zone starts one
      // palette entry further.
      const auto slot = static_cast<std::size_t>(si) + zi;
      const SignInstance board = on_face(b, face, {width, height, 0.9}, map.gy(b.x, b.z) + lift, 1.1,
                                         entry(palette, slot) * static_cast<float>(0.8 + 0.2 * b.H(300 + si)));
      out.push_back(board);
      // Even slots also get a narrow upright sign at right angles to the board, near one end and
      // higher up. Its middle is 3.3 m from the wall and it is 4.8 m wide, so it starts 0.9 m out
      // and clears the facade.
      if (si % 2 == 0) {
        const glm::dvec3 tangent(-face.normal.z, 0.0, face.normal.x);
        const glm::dvec3 centre = glm::dvec3(board.centre) + face.normal * 2.2 + tangent * (0.36 * width) +
                                  glm::dvec3(0.0, 0.55 * height, 0.0);
        out.push_back({glm::vec3(centre), glm::vec3(4.8f, static_cast<float>(std::clamp(0.8 * height, 10.0, 24.0)), 0.7f),
                       board.yaw + static_cast<float>(PI / 2.0), entry(palette, slot + 3), b.index});
      }
    }
    // Roof boards are chosen separately and do not consult `used`, so a tower with a wall board
    // can have one too.
    std::vector<Building> roofs;
    for (int i = 0; i < n; ++i) {
      const Building b = building_of(map, i);
      const double from_centre = b.distance_to(zone.x, zone.z);
      if (b.h >= 34 && b.w >= 16 && b.d >= 16 && from_centre >= 25 && from_centre <= 0.9 * zone.r) roofs.push_back(b);
    }
    // Tallest first; the stable sort leaves equal heights in map order, so the choice is
    // repeatable.
    std::stable_sort(roofs.begin(), roofs.end(), [](const Building& a, const Building& b) { return a.h > b.h; });
    for (std::size_t ri = 0; ri < std::min(roof_count, roofs.size()); ++ri) {
      const Building& b = roofs[ri];
      // Sized from the shorter side: a 30 by 40 m roof gives a board 30.6 m wide and about 16.8 m
      // high.
      const double width = std::clamp(1.02 * std::min(b.w, b.d), 18.0, 48.0);
      const double height = std::clamp(0.55 * width, 12.0, 26.0);
      // Half the board's height plus 2.5 puts its lower edge 2.5 m above the roof.
      out.push_back({glm::vec3(static_cast<float>(b.x), static_cast<float>(map.gy(b.x, b.z) + b.h + height / 2.0 + 2.5),
                               static_cast<float>(b.z)),
                     glm::vec3(static_cast<float>(width), static_cast<float>(height), 1.2f),
                     static_cast<float>(static_cast<double>(ri) * PI / 2.0 + 0.5), entry(palette, 2 * ri + 1), b.index});
    }
  }
  return out;
}

}  // namespace quarn
