// The roads and props stages: the ribbons and dashes of the road mesh, the building footprint grid,
// where the street props go, the prop model files, and what the stages put under the world.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <set>
#include <tuple>

#include "core/files.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/packed_mesh.h"
#include "world/building_grid.h"
#include "world/road_mesh.h"
#include "world/roof_hash.h"
#include "world/street_props.h"
#include "world_fixture.h"

namespace quarn {
namespace {

using RoadsTest = WorldTest;

// Lays synthetic roads on the fixture city and checks what the road mesh builder, the building
// footprint grid and the street prop placement make of them, down to exact spans, counts and
// heights. Most tests replace the roads of a FixtureCity and call the static builders directly;
// the later ones run the "roads" and "props" stages of a World and compare its nodes with a fresh
// placement. Road starts are searched by hash, because the hash of a road's first point decides
// whether the road is dressed at a given density.
Road road(int type, double width, std::vector<GroundPoint> points) { return Road{type, width, std::move(points)}; }

// The along-line extent of each quad (four corners) of the road surface, for a line along +z.
std::vector<std::pair<double, double>> quad_spans(const CpuSurface& surface) {
  std::vector<std::pair<double, double>> spans;
  const auto& v = surface.positions;
  // Takes every four positions in order as one quad, so it depends on the builder appending
  // corners quad by quad. The spans come out in mesh order, which lets the tests compare them by
  // index.
  for (std::size_t q = 0; q + 4 <= v.size(); q += 4) {
    double lo = 1e9, hi = -1e9;
    for (std::size_t k = q; k < q + 4; ++k) {
      lo = std::min(lo, static_cast<double>(v[k].z));
      hi = std::max(hi, static_cast<double>(v[k].z));
    }
    spans.emplace_back(lo, hi);
  }
  return spans;
}

// The running distance through the dash pattern must survive a joint. From z = 100 a 3.6 m dash
// covers the 2 m segment and 1.6 m of the next, up to 103.6; the 5.6 m gap leads to 109.2, the
// next dash to 112.8, and another gap to 118.4. Were the pattern restarted at the joint, the
// second span would end at 105.6.
TEST_F(RoadsTest, DashesCarryTheirPhaseAcrossJoints) {
  FixtureCity city(dir_);
  // 2 m, then 20 m: the first dash ends 1.6 m into the second segment, then gap 5.6, dash 3.6 ...
  CpuSurface dashes;
  RoadMesh::_add_dashes(dashes, city.map, {{1000, 100}, {1000, 102}, {1000, 122}}, 2.62, {1, 1, 1, 1},
                        RoadMesh::DASH_LENGTH, 5.6);
  const auto spans = quad_spans(dashes);
  ASSERT_EQ(spans.size(), 4u);
  const std::pair<double, double> expected[] = {{100, 102}, {102, 103.6}, {109.2, 112.8}, {118.4, 122}};
  for (std::size_t i = 0; i < spans.size(); ++i) {
    EXPECT_NEAR(spans[i].first, expected[i].first, 1e-3) << i;
    EXPECT_NEAR(spans[i].second, expected[i].second, 1e-3) << i;
  }
  // A dash piece of 0.15 m or less at a joint is left out, but its length still counts.
  CpuSurface sliver;
  RoadMesh::_add_dashes(sliver, city.map, {{1000, 100}, {1000, 103.5}, {1000, 103.58}, {1000, 110}}, 2.62,
                        {1, 1, 1, 1}, RoadMesh::DASH_LENGTH, 5.6);
  const auto sliver_spans = quad_spans(sliver);
  // The dash from 100 to 103.6 is cut into pieces of 3.5, 0.08 and 0.02 m. Just the first is
  // drawn, yet the next dash still starts at 103.6 + 5.6 = 109.2.
  ASSERT_EQ(sliver_spans.size(), 2u);
  EXPECT_NEAR(sliver_spans[0].second, 103.5, 1e-3);
  EXPECT_NEAR(sliver_spans[1].first, 109.2, 1e-3);
}

TEST_F(RoadsTest, EachRoadTypeGetsItsLayers) {
  FixtureCity city(dir_);
  // Flat ground keeps the height of each layer constant along the road, so each layer yields a
  // single lift value.
  std::fill(city.map.H.begin(), city.map.H.end(), 20.0f);
  struct Case {
    int type;
    double width;
    std::set<float> lifts;  // above the ground
    double widest;
    bool dashes;
  };
  // Types 1, 2 and 4 are widest at the road width plus 4.6 m, as in 6 + 4.6 = 10.6, and type 0 at
  // its width plus 1 m.
  const Case cases[] = {
      {0, 2.0, {2.25f}, 3.0, false},
      {1, 6.0, {2.05f, 2.42f}, 10.6, false},
      {2, 8.0, {2.05f, 2.42f, 2.62f}, 12.6, true},
      {4, 14.0, {2.05f, 2.42f, 2.62f}, 18.6, true},
  };
  for (const Case& c : cases) {
    city.map.roads = {road(c.type, c.width, {{1000, 100}, {1000, 100.02}, {1000, 160}})};
    const CpuSurface surface = RoadMesh::build(city.map, {0.5f, 0.49f, 0.46f});
    std::set<float> lifts;
    double widest = 0.0;
    for (const glm::vec3& p : surface.positions) {
      // Rounded to whole centimetres, since the sets are compared with exact float equality and
      // the height subtraction leaves small errors.
      lifts.insert(std::round((p.y - static_cast<float>(city.map.gy(p.x, p.z))) * 100.0f) / 100.0f);
      // The road runs along x = 1000, so twice the largest sideways offset is the full width: a
      // corner at 1005.3 gives 10.6.
      widest = std::max(widest, 2.0 * std::abs(p.x - 1000.0));
    }
    EXPECT_EQ(lifts, c.lifts) << "type " << c.type;
    EXPECT_NEAR(widest, c.widest, 1e-3) << "type " << c.type;
    for (const glm::vec3& n : surface.normals) ASSERT_EQ(n, glm::vec3(0, 1, 0));
  }
  // The 2 cm segment is skipped: one quad per layer for a type-1 road.
  city.map.roads = {road(1, 6.0, {{1000, 100}, {1000, 100.02}, {1000, 160}})};
  // Two layers with one quad of six indices each make 12. A quad for the 2 cm segment as well
  // would double that.
  EXPECT_EQ(RoadMesh::build(city.map, {0.5f, 0.5f, 0.5f}).indices.size(), 2u * 6u);
}

TEST(BuildingGridTest, FootprintsAreFoundWithTheirMarginAcrossCells) {
  // A 40 x 20 m building turned 90 degrees at (78, 40): its own x runs along world -z.
  const std::vector<float> builds = {78, 40, 40, 20, static_cast<float>(std::numbers::pi / 2), 30,
                                     500, 500, 30, 30, 0, 0.4f};
  // Each record holds x, z, width, depth, yaw and height. After the quarter turn the first
  // building covers x from 68 to 88 and z from 20 to 60, so a margin of 6 moves its edges to x =
  // 94 and z = 66. The cases probe both sides of those limits.
  const BuildingGrid grid = BuildingGrid::_make_bld_grid(builds);
  struct Case {
    double x, z, margin;
    bool inside;
  };
  const Case cases[] = {
      {78, 40, 0, true},    {78, 59, 0, true},    {78, 61, 0, false},  {88.5, 40, 0, false},
      {88.5, 40, 1, true},  {93.9, 40, 6, true},  {94.1, 40, 6, false}, {78, 65.9, 6, true},
      {500, 500, 0, false},  // lower than half a metre: left out
      {5000, 5000, 6, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid._pt_in_building(c.x, c.z, c.margin), c.inside) << c.x << ", " << c.z << " +" << c.margin;
  }
  // A grid made without any buildings must answer false rather than fail.
  EXPECT_FALSE(BuildingGrid()._pt_in_building(78, 40, 0));
}

// A road with its first point chosen so that its hash h1 is on the wanted side of `bound`.
GroundPoint first_point(bool below, double bound, double x = 1000.0) {
  // Steps along z a metre at a time until the hash fits. The second condition keeps h1 under 0.82
  // * 0.92 = 0.7544, so the road is dressed at density 0.82 whichever side was asked for. Asking
  // for the upper side with a bound of 0.7544 or more would never return.
  for (double z = 100.0;; z += 1.0) {
    const double h1 = _roof_hash(x, z, 5);
    if ((h1 <= bound) == below && h1 < 0.82 * 0.92) return {x, z};
  }
}

int placements(const StreetProps& p) { return p.car_count + p.street_count + p.military_count; }

// A road is dressed when h1 is at most density * 0.92. At 0.45 the limit is 0.414, so the two
// starts fall on either side of it, while both pass at 0.82.
TEST_F(RoadsTest, DensityDecidesWhichRoadsAreDressed) {
  FixtureCity city(dir_);
  for (const bool below : {true, false}) {
    const GroundPoint a = first_point(below, 0.45 * 0.92);
    // With 900 m there is room for many spots, so a count of zero means the whole road was passed
    // over.
    city.map.roads = {road(3, 10.0, {a, {a.x, a.z + 900}})};
    EXPECT_EQ(placements(StreetProps::place(city.map, 0.45)) > 0, below) << "h1 " << _roof_hash(a.x, a.z, 5);
    EXPECT_GT(placements(StreetProps::place(city.map, 0.82)), 0);
  }
}

TEST_F(RoadsTest, CarsNeedAWideEnoughRoadAndTheirSpotsStayEmptyOtherwise) {
  FixtureCity city(dir_);
  const GroundPoint a = first_point(true, 0.82 * 0.92);
  // All three roads share this line and so the same first point, which keeps their hashes and
  // spots equal; differences in the counts then come from type and width alone.
  const std::vector<GroundPoint> line = {a, {a.x, a.z + 1500}};
  city.map.roads = {road(3, 10.0, line)};
  const StreetProps wide = StreetProps::place(city.map, 1.0);
  ASSERT_GT(wide.car_count, 0);
  ASSERT_GT(wide.street_count, 0);
  // Each pair breaks one condition for cars: type 1 at the full 10 m, then type 3 at 6.5 m.
  for (const auto& [type, width] : {std::pair{1, 10.0}, std::pair{3, 6.5}}) {
    city.map.roads = {road(type, width, line)};
    const StreetProps none = StreetProps::place(city.map, 1.0);
    EXPECT_EQ(none.car_count, 0) << type << " " << width;
    // The same spots: the car spots stay empty instead of turning into furniture.
    EXPECT_EQ(none.street_count, wide.street_count) << type << " " << width;
  }
}

glm::vec3 only_placement(const StreetProps& p) {
  std::vector<glm::vec3> at;
  // A spot may hold a car or a piece of furniture, so both kinds of list are searched. Column 3 of
  // the matrix is the position.
  for (const auto& list : p.cars) for (const glm::mat4& m : list) at.emplace_back(m[3]);
  for (const auto& list : p.street) for (const glm::mat4& m : list) at.emplace_back(m[3]);
  EXPECT_EQ(at.size(), 1u);
  return at.empty() ? glm::vec3(0.0f) : at[0];
}

TEST_F(RoadsTest, AShortSegmentDoesNotCountTowardTheSpotDistance) {
  FixtureCity city(dir_);
  const GroundPoint a = first_point(true, 0.82 * 0.92);
  // 41 m hold exactly one spot (the first at most 40 m in, the next at least 28 m later).
  city.map.roads = {road(3, 10.0, {a, {a.x, a.z + 41}})};
  const glm::vec3 straight = only_placement(StreetProps::place(city.map, 1.0));
  // The second segment is again 41 m long and starts 0.6 m later. If the short piece advanced the
  // spot distance, the prop would stay at its old z instead of moving by 0.6.
  city.map.roads = {road(3, 10.0, {a, {a.x, a.z + 0.6}, {a.x, a.z + 41.6}})};
  const glm::vec3 kinked = only_placement(StreetProps::place(city.map, 1.0));
  EXPECT_NEAR(kinked.z - straight.z, 0.6, 1e-3);
}

TEST_F(RoadsTest, CapsAndMilitaryClutterKeepTheirLimits) {
  FixtureCity city(dir_);
  // Forty roads of 1960 m each, at x = 400 to 1843, offer far more spots than the caps allow, so
  // the counts must land exactly on them.
  for (int i = 0; i < 40; ++i) {
    const double x = 400.0 + 37.0 * i;
    city.map.roads.push_back(road(3, 12.0, {{x, 20}, {x, 1980}}));
  }
  std::vector<MapObjective> objectives(12);
  for (std::size_t i = 0; i < objectives.size(); ++i) {
    objectives[i].x = 600.0 + 100.0 * static_cast<double>(i);
    objectives[i].z = 1000.0;
    objectives[i].r = 300.0;
  }
  city.map.meta.objectives = objectives;
  city.map.meta.rally = GroundPoint{1500, 1500};
  // A building over the first objective's middle.
  city.map.builds = {600, 1000, 60, 60, 0, 20};
  const StreetProps props = StreetProps::place(city.map, 1.0);
  EXPECT_EQ(props.car_count, StreetProps::MAX_CARS);
  EXPECT_EQ(props.street_count, StreetProps::MAX_STREET);
  // The count may pass the stop value by up to three, so the stop is a threshold and not a hard
  // cap.
  EXPECT_GE(props.military_count, StreetProps::MILITARY_STOP);
  EXPECT_LE(props.military_count, StreetProps::MILITARY_STOP + 3);
  // Built anew from the same records, so the check does not rely on the grid used during
  // placement. With the 1.2 m margin the building bars x from 568.8 to 631.2 and z from 968.8 to
  // 1031.2.
  const BuildingGrid grid = BuildingGrid::_make_bld_grid(city.map.builds);
  for (const auto& list : props.military) {
    for (const glm::mat4& m : list) {
      EXPECT_FALSE(grid._pt_in_building(m[3].x, m[3].z, 1.2));
      EXPECT_FALSE(city.map.is_water(m[3].x, m[3].z));
      EXPECT_NEAR(m[3].y, city.map.gy(m[3].x, m[3].z) + 2.1, 1e-3);
    }
  }
  // Cars take their own axis scales; every car stands on the asphalt.
  for (const auto& list : props.cars) {
    for (const glm::mat4& m : list) {
      // The length of a matrix column is the scale along that axis, whatever the yaw: 1.75 along
      // the car's own z and 1.2 along its x.
      EXPECT_NEAR(glm::length(glm::vec3(m[2])), 1.75f, 1e-4);
      EXPECT_NEAR(glm::length(glm::vec3(m[0])), 1.2f, 1e-4);
    }
  }
}

TEST_F(RoadsTest, EveryPropFileLoadsWithMaterialsOfItsOwn) {
  std::vector<std::string> paths;
  for (const auto name : StreetProps::STREET_CAR_MODELS) paths.push_back(fmt::format("assets/props/cars/{}.res", name));
  for (const auto& m : StreetProps::STREET_PROP_SCALES) paths.push_back(fmt::format("assets/props/street/{}.res", m.name));
  for (const auto name : StreetProps::MILITARY_MODELS) paths.push_back(fmt::format("assets/props/military/{}.res", name));
  ASSERT_EQ(paths.size(), 26u);
  std::set<std::tuple<int, int, int>> car_shapes;
  for (const std::string& path : paths) {
    std::string error;
    const std::shared_ptr<Mesh> mesh = PackedMesh::load(data_path(path), &error);
    ASSERT_TRUE(mesh) << path << ": " << error;
    EXPECT_LE(mesh->triangle_count(), 1500u) << path;
    EXPECT_GE(mesh->surface_count(), 2u) << path;
    EXPECT_GT(mesh->aabb().size.y, 0.0f) << path;
    // Placement sets just the height of a model's origin, so a base away from y = 0 would sink the
    // prop or leave it floating.
    EXPECT_NEAR(mesh->aabb().position.y, 0.0f, 1e-3) << path << " stands on its base";
    // Sizes are cut to whole centimetres, so two cars count as different shapes only if some
    // dimension differs at that precision.
    const glm::ivec3 cm(mesh->aabb().size * 100.0f);
    if (path.find("/cars/") != std::string::npos) car_shapes.insert({cm.x, cm.y, cm.z});
  }
  EXPECT_EQ(car_shapes.size(), 12u) << "each car its own shape";
}

TEST_F(RoadsTest, TheStagesPutOneRoadMeshAndOneNodePerPlacedModel) {
  FixtureCity city(dir_);
  const GroundPoint a = first_point(true, 0.82 * 0.92);
  // The second road has a single point and therefore no segment; the stages have to cope with it.
  city.map.roads = {road(3, 10.0, {a, {a.x, a.z + 1500}}), road(1, 1.0, {{900, 900}})};
  World& world = enter(&city.map, true);
  world.build_step("roads");
  ::testing::internal::CaptureStderr();
  // Only this stage runs while stderr is captured, because the text is later compared as a whole.
  world.build_step("props");
  const std::string line = ::testing::internal::GetCapturedStderr();
  const auto* roads = dynamic_cast<const MeshInstance3D*>(world.find_child("Roads"));
  // The cast gives null both for a missing child and for one of another node type, so this covers
  // both.
  ASSERT_TRUE(roads);
  EXPECT_FALSE(roads->cast_shadow);
  EXPECT_EQ(roads->mesh->surface(0).material, world.registries().road_mat.lock());
  EXPECT_EQ(roads->mesh->surface(0).material->textures().size(), 3u);
  // Repeats the placement to get the expected counts. This matches the stage only while placement
  // is repeatable and the world runs at the "balanced" density.
  const StreetProps props = StreetProps::place(city.map, StreetProps::density_of("balanced"));
  int nodes = 0;
  for (std::size_t i = 0; i < props.cars.size(); ++i) {
    const auto* node = dynamic_cast<const MultiMeshInstance3D*>(
        world.find_child(fmt::format("car_{}", StreetProps::STREET_CAR_MODELS[i])));
    // An empty list must leave no node at all, and a filled one exactly one.
    EXPECT_EQ(node != nullptr, !props.cars[i].empty()) << i;
    if (node) {
      EXPECT_EQ(node->multimesh->instance_count(), props.cars[i].size());
    }
    nodes += node ? 1 : 0;
  }
  for (std::size_t i = 0; i < props.street.size(); ++i) {
    const auto& model = StreetProps::STREET_PROP_SCALES[i];
    const auto* node = dynamic_cast<const MultiMeshInstance3D*>(world.find_child(fmt::format("prop_{}", model.name)));
    EXPECT_EQ(node != nullptr, !props.street[i].empty()) << model.name;
    if (node) {
      EXPECT_EQ(node->cast_shadow, model.casts_shadow);
    }
    nodes += node ? 1 : 0;
  }
  EXPECT_EQ(line, fmt::format("[street_props] cars={} props={} military=0 nodes={}\n", props.car_count,
                              props.street_count, nodes));
}

TEST_F(RoadsTest, TheLegacyMapGetsRoadsButNoProps) {
  FixtureCity city(dir_);
  city.map.is_legacy = true;
  city.map.roads = {road(3, 10.0, {{1000, 100}, {1000, 1500}})};
  World& world = enter(&city.map, true);
  world.build_step("roads");
  ::testing::internal::CaptureStderr();
  world.build_step("props");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(world.find_child("Roads"));
  // rfind with position 0 matches at the start of the name only, so this is a prefix test.
  for (const auto& child : world.children()) EXPECT_NE(child->name().rfind("car_", 0), 0u) << child->name();
}

TEST_F(RoadsTest, EachCityPrintsTheSamePropsLineOnEveryRun) {
  for (const char* id : {"manhattan", "tokyo", "sanfrancisco"}) {
    MapData map;
    ASSERT_TRUE(map.load_all(id).ok);
    // Makes sure the requested city was loaded, and not another map in its place.
    ASSERT_EQ(map.map_id, id);
    std::string lines[2];
    for (std::string& line : lines) {
      // Both runs share one MapData, so a stage that altered the map or drew on state kept between
      // worlds would show up as differing lines.
      World& world = enter(&map, true);
      ::testing::internal::CaptureStderr();
      world.build_step("props");
      line = ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(lines[0], lines[1]) << id;
    EXPECT_EQ(lines[0].rfind("[street_props] cars=", 0), 0u) << id << ": " << lines[0];
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\n'), 1) << id;
    std::cout << lines[0];
  }
}

}  // namespace
}  // namespace quarn
