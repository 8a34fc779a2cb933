/*
 * Loads maps through MapData from a scratch data folder and checks the stored fields, the lookups
 * and the fallback rules. Many tests load the small city map "tiny", some after rewriting one of
 * its files in the scratch copy. A city map that cannot be used gives way to the legacy map and
 * the load still succeeds; a broken legacy map or roster makes the load fail and leaves the
 * earlier contents in place. The expected numbers come from the fixture's small grids, so a change
 * to the fixture needs a change here too.
 */
#include "sim/map_data.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/base64.h"
#include "core/files.h"
#include "core/json_util.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

// The root of a whole data folder, with maps/, data/ and assets/ below it, so the word "maps"
// occurs twice in the full path of a city map.
const fs::path FIXTURE = fs::path(QUARN_TEST_FIXTURES) / "maps";

// A copy of the fixture data folder whose maps a test may rewrite.
class MapDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique per process: other build folders may run the same test at the same time.
    root_ = fs::temp_directory_path() /
            fmt::format("quarn_map_data_{}_{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(), getpid());
    // Clears what a killed run left behind, and also the folder of an earlier SetUp() in the same
    // test. The copy below has no overwrite option and would fail on files that already exist.
    fs::remove_all(root_);
    fs::copy(FIXTURE, root_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Rewrites one map file of the copy through `edit`.
  void edit_map(const fs::path& relative, const std::function<void(Json&)>& edit) {
    // The result is dereferenced without a check, so the file must exist in the copy and hold
    // valid JSON.
    Json file = *read_json_file(root_ / relative);
    edit(file);
    write(relative, file.dump());
  }
  void write(const fs::path& relative, const std::string& text) {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(write_file_atomic(root_ / relative, text).ok);
  }

  // Loads with warnings captured into `warnings_`.
  Result load(MapData& map, std::string_view id) {
    ::testing::internal::CaptureStderr();
    Result result = map.load_all_from(root_, id);
    // Ends the capture, which must happen before the next load starts one. The text is replaced on
    // each load, so checks on warnings_ concern the latest load alone.
    warnings_ = ::testing::internal::GetCapturedStderr();
    return result;
  }

  fs::path root_;
  std::string warnings_;
};

// Packs 16-bit patterns low byte first, the order in which the height grid is stored, and encodes
// them: 0x3C00 becomes the bytes 00 3C.
std::string halves_base64(std::initializer_list<std::uint16_t> bits) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint16_t b : bits) {
    bytes.push_back(static_cast<std::uint8_t>(b & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(b >> 8));
  }
  return base64_encode(bytes);
}

TEST_F(MapDataTest, CityMapLoadsEveryField) {
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  EXPECT_EQ(map.map_id, "tiny");
  EXPECT_FALSE(map.is_legacy);
  EXPECT_EQ(map.base_dir, root_ / "maps" / "tiny");
  EXPECT_EQ(map.HS, 3);
  EXPECT_EQ(map.size_m, 1000.0);
  EXPECT_EQ(map.base_y, 5.0);
  EXPECT_EQ(map.ve, 2.0);
  EXPECT_EQ(map.building_count(), 2);
  EXPECT_FLOAT_EQ(map.builds[4], 0.5f);
  EXPECT_EQ(map.colors[0], 200);
  EXPECT_EQ(map.ruin_count(), 1);
  EXPECT_EQ(map.rubble_count(), 0);
  EXPECT_EQ(map.water_res, 2);
  EXPECT_EQ(map.name_text, "测试城");
  EXPECT_EQ(map.subtitle, "TEST");
  EXPECT_EQ(map.center.x, 500.0);
  EXPECT_EQ(map.markers["m"], 1);
  EXPECT_TRUE(map.map_json.contains("hgrid"));
  EXPECT_EQ(map.ground_path, root_ / "maps/tiny/ground.jpg");
  EXPECT_EQ(map.minimap_path, root_ / "maps/tiny/minimap.jpg");
  EXPECT_EQ(map.mask_path, root_ / "maps/tiny/mask.png");
  // Without this check a field that was skipped with a warning, yet happened to match its default,
  // would go unnoticed.
  EXPECT_TRUE(warnings_.empty()) << warnings_;
}

// The ids fail in different ways: "nowhere" is well formed but has no map, while "../maps/tiny"
// would reach a real map if it were simply joined to the path, so it has to be refused by its
// spelling.
TEST_F(MapDataTest, MissingOrBadIdLoadsTheLegacyMap) {
  for (const std::string& id : {std::string("nowhere"), std::string("Tiny"), std::string("../maps/tiny"), std::string(),
                              std::string(33, 'a'), std::string("tiny/")}) {
    SCOPED_TRACE(id);
    MapData map;
    ASSERT_TRUE(load(map, id).ok);
    EXPECT_EQ(map.map_id, "legacy");
    EXPECT_TRUE(map.is_legacy);
    EXPECT_EQ(map.base_y, 1800.0);
    EXPECT_EQ(map.ve, 1.5);
    EXPECT_EQ(map.size_m, 20000.0);
    EXPECT_EQ(map.name_text, "岚铠 · 洛弥");
    EXPECT_EQ(map.ground_path, root_ / "assets/ground.jpg");
    EXPECT_EQ(map.minimap_path, map.ground_path);
    EXPECT_TRUE(map.mask_path.empty());
    // The legacy file has an all-water grid, which is never read.
    EXPECT_EQ(map.water_res, 0);
    EXPECT_FALSE(map.is_water(100, 100));
    EXPECT_DOUBLE_EQ(map.gy(0, 0), 0.0);
    // Relative to base_y the corners are 0, 2, 4 and 6. The far edge stops at fraction 0.999 of
    // the last cell on both axes, so the height is 5.994 * 1.5 = 8.991 and not 9.
    EXPECT_NEAR(map.gy(20000, 20000), ((0 * 0.001 + 2 * 0.999) * 0.001 + (4 * 0.001 + 6 * 0.999) * 0.999) * 1.5,
                1e-9);
  }
}

TEST(MapIdTest, AcceptsOnlyShortLowercaseWords) {
  // Lengths 32 and 33 sit on either side of the limit. The explicit length 3 keeps the null byte
  // inside the string; without it the constructor would stop at "a" and the case would test
  // something else.
  const std::pair<std::string, bool> cases[] = {
      {"manhattan", true}, {"san_francisco_2", true}, {std::string(32, 'z'), true}, {"", false},
      {std::string(33, 'z'), false}, {"Tokyo", false}, {"a-b", false}, {"..", false}, {"a/b", false},
      {"a b", false}, {std::string("a\0b", 3), false}, {"东京", false},
  };
  for (const auto& [id, valid] : cases) EXPECT_EQ(MapData::is_valid_map_id(id), valid) << id;
}

TEST_F(MapDataTest, GroundHeightInterpolatesAndClampsAtTheEdges) {
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  // Raw grid, row along z: 10 20 30 / 40 50 60 / 70 80 90 over 1000 m; gy = (raw - 5) * 2.
  struct Case {
    double x, z, raw;
  };
  // Three samples over 1000 m make cells of 500 m. At (250, 250) both fractions are 0.5, so the
  // raw height is the mean of 10, 20, 40 and 50, which is 30, and gy is (30 - 5) * 2 = 50. Points
  // outside are clamped on each axis by itself, and a not-a-number coordinate reads as the first
  // column.
  const Case cases[] = {
      {0, 0, 10},
      {500, 0, 20},
      {250, 0, 15},
      {0, 500, 40},
      {250, 250, 30},
      {1000, 0, 20 * 0.001 + 30 * 0.999},  // last column pair, fu = 0.999
      {1000, 1000, 50 * 0.001 * 0.001 + 60 * 0.999 * 0.001 + 80 * 0.001 * 0.999 + 90 * 0.999 * 0.999},
      {-500, 0, 10},
      {-500, -500, 10},
      {5000, 250, 0.5 * (20 * 0.001 + 30 * 0.999) + 0.5 * (50 * 0.001 + 60 * 0.999)},
      {std::nan(""), 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    EXPECT_NEAR(map.sample_h(c.x, c.z), c.raw, 1e-9);
    EXPECT_NEAR(map.gy(c.x, c.z), (c.raw - 5) * 2, 1e-9);
  }
  EXPECT_EQ(map.gy(-500, 300), map.gy(0, 300));
}

TEST_F(MapDataTest, HeightsAreHalfFloats) {
  edit_map("maps/tiny/map.json", [](Json& file) {
    // Four values make a 2 by 2 grid, so hs has to change along with hgrid; with the fixture's 3
    // the grid would count as short and the legacy map would load.
    file["hs"] = 2;
    // One, minus two, the smallest subnormal and the largest finite half: they cover the sign, the
    // case without an implied leading bit and the top of the range.
    file["hgrid"] = halves_base64({0x3C00, 0xC000, 0x0001, 0x7BFF});
  });
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  ASSERT_EQ(map.H.size(), 4u);
  EXPECT_EQ(map.H[0], 1.0f);
  EXPECT_EQ(map.H[1], -2.0f);
  EXPECT_EQ(map.H[2], std::ldexp(1.0f, -24));
  EXPECT_EQ(map.H[3], 65504.0f);
}

TEST_F(MapDataTest, WaterAboveByte127) {
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  // Water bytes, row along z: 127 128 / 0 255 over two 500 m cells.
  struct Case {
    double x, z;
    bool water;
  };
  // Cells are looked up whole, without interpolation: x = 499.9 still reads column 0, and x = 600
  // reads column 1. Points outside take the nearest edge cell, so (2000, 0) reads byte 128 and is
  // water.
  const Case cases[] = {
      {100, 100, false}, {600, 100, true},  {100, 600, false}, {600, 600, true},
      {1000, 1000, true}, {-50, -50, false}, {2000, 0, true},   {499.9, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(map.is_water(c.x, c.z), c.water) << c.x << ", " << c.z;

  // The cell at (600, 100) is byte 1, which is still there. The answer turns to false because a
  // grid of the wrong length is refused as a whole.
  map.water_data.pop_back();  // fewer than water_res² bytes
  EXPECT_FALSE(map.is_water(600, 100));
  map.water_res = 0;
  EXPECT_FALSE(map.is_water(600, 100));
}

TEST_F(MapDataTest, ShortWaterGridMeansNoWater) {
  // Nine cells are announced but four bytes are stored. The diagonal below visits cells 0, 4 and
  // 8, and the last two lie past the end of the data.
  edit_map("maps/tiny/map.json", [](Json& file) { file["water_res"] = 3; });
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  for (double x = 0; x <= 1000; x += 100) EXPECT_FALSE(map.is_water(x, x)) << x;
}

TEST_F(MapDataTest, TreeCount) {
  struct Case {
    std::optional<double> tree_n;
    int expected;
  };
  // The fixture has 17 floats of trees: three whole trees.
  const Case cases[] = {{std::nullopt, 3}, {2, 2}, {0, 0}, {9, 3}, {-1, 0}};
  for (const auto& c : cases) {
    edit_map("maps/tiny/map.json", [&](Json& file) {
      // The edits pile up in one copy, so the value of the previous case has to go before the next
      // is set.
      file.erase("tree_n");
      if (c.tree_n) file["tree_n"] = *c.tree_n;
    });
    MapData map;
    ASSERT_TRUE(load(map, "tiny").ok);
    // The float array keeps its full length whatever the count says, so code that walks the trees
    // must go by tree_n.
    EXPECT_EQ(map.trees.size(), 17u);
    EXPECT_EQ(map.tree_n, c.expected) << c.tree_n.value_or(-99);
  }
}

TEST_F(MapDataTest, BuildingStylesAndRoofs) {
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  EXPECT_EQ(map.building_style(0), 1);
  EXPECT_EQ(map.building_style(1), 4);  // 9 reads as 4
  EXPECT_TRUE(map.has_roofs());
  // With no style stored a building gets style 2, and five roof values are not accepted for the
  // two buildings.
  map.styles.clear();
  map.roofs.resize(5);
  EXPECT_EQ(map.building_style(0), 2);
  EXPECT_FALSE(map.has_roofs());
}

TEST_F(MapDataTest, BadMapFileFallsBackToTheLegacyMapWithAWarning) {
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
  };
  // Each edit breaks one rule of an otherwise good map. Eight heights are one short of the nine
  // that hs = 3 needs. The infinities and the not-a-number stand at the last, first and middle
  // places, so a check of only part of the grid would let one through.
  const Case cases[] = {
      {"hs below 2", [](Json& f) { f["hs"] = 1; }},
      {"hs not whole", [](Json& f) { f["hs"] = 2.5; }},
      {"hs as text", [](Json& f) { f["hs"] = "3"; }},
      {"hgrid missing", [](Json& f) { f.erase("hgrid"); }},
      {"hgrid short", [](Json& f) { f["hgrid"] = halves_base64({1, 2, 3, 4, 5, 6, 7, 8}); }},
      {"hgrid too short for the default hs", [](Json& f) { f.erase("hs"); }},
      {"hgrid not Base64", [](Json& f) { f["hgrid"] = "@@@@"; }},
      // Exponent 31 reads as not-a-number; such a grid once loaded and made every unit's height NaN.
      {"hgrid with an infinity", [](Json& f) { f["hgrid"] = halves_base64({1, 2, 3, 4, 5, 6, 7, 8, 0x7C00}); }},
      {"hgrid with a negative infinity", [](Json& f) { f["hgrid"] = halves_base64({0xFC00, 2, 3, 4, 5, 6, 7, 8, 9}); }},
      {"hgrid with a not-a-number", [](Json& f) { f["hgrid"] = halves_base64({1, 2, 3, 4, 0x7E01, 6, 7, 8, 9}); }},
      {"colours short", [](Json& f) { f["colors"] = base64_encode(std::vector<std::uint8_t>{1, 2, 3, 4, 5}); }},
      {"colours missing", [](Json& f) { f.erase("colors"); }},
      {"styles short", [](Json& f) { f["styles"] = base64_encode(std::vector<std::uint8_t>{1}); }},
      {"builds not text", [](Json& f) { f["builds"] = 7; }},
      {"size 0", [](Json& f) { f["size_m"] = 0; }},
      {"meta rally not a point", [](Json& f) { f["meta"]["rally"] = "north"; }},
      {"meta objective zone not an object", [](Json& f) { f["meta"]["objectives"][0]["zone"] = 3; }},
      {"meta not an object", [](Json& f) { f["meta"] = Json::array(); }},
      {"water_res not whole", [](Json& f) { f["water_res"] = 1e12; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("maps/bad/map.json", [&] {
      // Starts from the untouched fixture each time, so one case's damage does not carry over and
      // hide whether the next is caught.
      Json file = *read_json_file(FIXTURE / "maps/tiny/map.json");
      c.edit(file);
      return file.dump();
    }());
    MapData map;
    ASSERT_TRUE(load(map, "bad").ok);
    EXPECT_TRUE(map.is_legacy);
    EXPECT_EQ(map.map_id, "legacy");
    // The legacy grid has side 2 and tiny has 3, so this shows that the heights were replaced too.
    EXPECT_EQ(map.HS, 2);
    EXPECT_NE(warnings_.find("map bad:"), std::string::npos) << warnings_;
  }
  // Cut-off text, an empty file, and valid JSON whose top level is not an object.
  for (const char* text : {"{\"hs\": 3,", "", "[1, 2]"}) {
    write("maps/bad/map.json", text);
    MapData map;
    ASSERT_TRUE(load(map, "bad").ok);
    EXPECT_TRUE(map.is_legacy) << text;
    EXPECT_NE(warnings_.find("map bad:"), std::string::npos) << warnings_;
  }
}

TEST_F(MapDataTest, BadLegacyMapOrRosterFailsAndKeepsTheLoadedMap) {
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {"data/map.json", "{\"hs\": 1}"},
      {"data/map.json", "not json"},
      {"data/roster.json", "[{\"name\": \"no id\"}]"},
      {"data/roster.json", "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Restores the whole folder; otherwise the file broken by the previous case would make this
    // load fail for the wrong reason.
    SetUp();
    write(c.file, c.text);
    // The unknown id forces the legacy path. The map still holds tiny, so a load that wrote its
    // fields before all files had been checked would show up in the two checks at the end of the
    // loop.
    const Result result = load(map, "nowhere");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(warnings_.empty());
    EXPECT_EQ(map.map_id, "tiny");
    EXPECT_EQ(map.roster.size(), 4u);
  }
  fs::remove_all(root_ / "data");
  EXPECT_FALSE(load(map, "nowhere").ok);
}

TEST_F(MapDataTest, Roads) {
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  ASSERT_EQ(map.roads.size(), 3u);
  EXPECT_EQ(map.roads[0].t, 4);
  EXPECT_EQ(map.roads[0].w, 12.0);
  ASSERT_EQ(map.roads[0].pts.size(), 2u);
  EXPECT_EQ(map.roads[0].pts[1].x, 100.0);
  EXPECT_EQ(map.roads[1].t, 0);
  EXPECT_EQ(map.roads[1].w, 8.0);
  EXPECT_TRUE(map.roads[2].pts.empty());

  // The first road has a text coordinate and the second entry is a number, so both are dropped and
  // counted. The third stays, which shows that one bad road does not cost the others, and the size
  // of 1 that the reload replaces the old list.
  write("maps/tiny/roads.json", R"([{"t": 2, "pts": [[1, 2], [3, "x"]]}, 5, {"w": 6, "pts": [[0, 0], [1, 1]]}])");
  ASSERT_TRUE(load(map, "tiny").ok);
  ASSERT_EQ(map.roads.size(), 1u);
  EXPECT_EQ(map.roads[0].w, 6.0);
  EXPECT_NE(warnings_.find("2 malformed"), std::string::npos) << warnings_;

  // Roads are optional: without the file the city map still loads, with an empty list and a
  // warning.
  fs::remove(root_ / "maps/tiny/roads.json");
  ASSERT_TRUE(load(map, "tiny").ok);
  EXPECT_FALSE(map.is_legacy);
  EXPECT_TRUE(map.roads.empty());
  EXPECT_NE(warnings_.find("roads"), std::string::npos);
}

TEST_F(MapDataTest, MetaBlock) {
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  const MapMeta& meta = map.meta;
  EXPECT_TRUE(meta.present);
  EXPECT_EQ(meta.unit_scale, 3.0);
  ASSERT_TRUE(meta.objectives);
  ASSERT_EQ(meta.objectives->size(), 2u);
  const MapObjective& a = (*meta.objectives)[0];
  EXPECT_EQ(a.id, "a");
  EXPECT_EQ(a.name, "北站");
  EXPECT_EQ(a.r, 300.0);
  ASSERT_TRUE(a.zone);
  EXPECT_EQ(a.zone->rot, 30.0);
  EXPECT_EQ(a.zone->hd, 60.0);
  ASSERT_TRUE(a.buff);
  EXPECT_EQ(a.buff->name, "补给");
  EXPECT_EQ(a.buff->effects.at("income"), 0.2);
  const MapObjective& b = (*meta.objectives)[1];
  // An objective with just an id leaves its other fields unset rather than zero, so readers must
  // test them before use.
  EXPECT_FALSE(b.name || b.x || b.r || b.zone || b.buff);
  ASSERT_TRUE(meta.rally);
  EXPECT_EQ(meta.rally->z, 520.0);
  EXPECT_EQ(meta.spawn_edges.size(), 2u);
  EXPECT_EQ(meta.red_spawns.size(), 2u);
  ASSERT_TRUE(meta.tutorial);
  EXPECT_EQ(meta.tutorial->blue.size(), 1u);
  EXPECT_EQ(meta.tutorial->enemy->x, 13.0);
  EXPECT_EQ(meta.tutorial->cam->pitch, 0.5);
  EXPECT_FALSE(meta.tutorial->cam->dist);
  ASSERT_TRUE(meta.cam_start);
  EXPECT_EQ(meta.cam_start->dist, 900.0);
  EXPECT_FALSE(meta.cam_menu);
  EXPECT_EQ(meta.style["fog"], 0.5);
  EXPECT_EQ(meta.landmarks.size(), 1u);
  EXPECT_TRUE(meta.sign_zones.empty());

  MapData legacy;
  ASSERT_TRUE(load(legacy, "legacy").ok);
  EXPECT_FALSE(legacy.meta.present);
  EXPECT_FALSE(legacy.meta.objectives);
  EXPECT_FALSE(legacy.meta.tutorial);
  // A map without a meta block still gets a usable unit scale, the default 3.2.
  EXPECT_EQ(legacy.meta.unit_scale, 3.2);
}

TEST_F(MapDataTest, RosterKeepsDuplicatesAndIndexesTheLaterRow) {
  MapData map;
  ASSERT_TRUE(load(map, "tiny").ok);
  ASSERT_EQ(map.roster.size(), 4u);
  EXPECT_EQ(map.roster[0].id, "us_inf");
  EXPECT_EQ(map.roster[3].id, "us_inf");
  EXPECT_EQ(map.roster_by_id.size(), 3u);
  ASSERT_NE(map.unit_type("us_inf"), nullptr);
  // Comparing addresses shows that the lookup points into the roster itself, so a pointer kept
  // across a reload may dangle.
  EXPECT_EQ(map.unit_type("us_inf"), &map.roster[3]);
  EXPECT_EQ(map.unit_type("us_inf")->name, "精锐步兵");
  EXPECT_EQ(map.unit_type("ru_tank"), nullptr);
}

TEST(MapDataEmptyTest, LookupsOnAnUnloadedMapReadNothing) {
  // The map is const and was never loaded, so the lookups must cope with empty arrays and give
  // their neutral answers.
  const MapData map;
  EXPECT_EQ(map.gy(10, 10), 0.0);
  EXPECT_FALSE(map.is_water(10, 10));
  EXPECT_EQ(map.building_style(0), 2);
  EXPECT_EQ(map.unit_type("us_inf"), nullptr);
}

}  // namespace
}  // namespace quarn
