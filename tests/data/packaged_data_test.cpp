// Checks over the packaged data folder as the build assembles it: the roster, the older built-in map and
// the three city maps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/json_util.h"
#include "sim/cover.h"
#include "sim/deck.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

// The folder is looked up once, on the first call, so all tests in the process read the same data
// even if the environment changes later.
const std::filesystem::path& data_root() {
  static const std::filesystem::path root = data_dir();
  return root;
}

// Uses EXPECT because ASSERT needs a function returning void. After a failed load the map is still
// returned, so tests assert the parts they dereference.
MapData load_map(std::string_view id) {
  MapData map;
  const Result r = map.load_all_from(data_root(), id);
  EXPECT_TRUE(r.ok) << id << ": " << r.error;
  return map;
}

// The cover grid as the game builds it for a map.
CoverGrid grid_for(const MapData& map) {
  CoverGrid grid;
  grid.build_for_map(map);
  return grid;
}

// Why a point is no place to put a unit, or empty when it is dry, open and on the map's main region.
std::string bad_ground(const MapData& map, const CoverGrid& grid, GroundPoint p) {
  // Written as the negation of the wanted range so that a not-a-number coordinate also counts as
  // outside; points exactly on the border do too.
  if (!(p.x > 0 && p.z > 0 && p.x < map.size_m && p.z < map.size_m)) return "outside the map";
  if (map.is_water(p.x, p.z)) return "on water";
  // A reach of 0 asks only for a building that holds the point itself; the garrison check below
  // passes 40 to find one nearby.
  if (grid.find(p.x, p.z, 0.0)) return "inside a building";
  if (!grid.in_main_component(p.x, p.z)) return "not reachable";
  return "";
}

// ---- roster -------------------------------------------------------------------------------------

struct RosterRow {
  const char* id;
  const char* cat;
  const char* kind;
  // The model family can differ from the kind: us_arty has kind "arty" but model "spg", and ru_atv
  // uses the "ifv" model.
  const char* arch;
};

// Every row with the category, kind and model family the rules and the models rely on. The vehicle
// us_recon takes the kind "ifv" (armoured target, no garrison); the scout team ru_recon takes "recon".
const RosterRow ROSTER_ROWS[] = {
    {"us_recon", "recon", "ifv", "ifv"},
    {"us_sniper", "recon", "sniper", "inf"},
    {"us_drone", "recon", "drone", "drone"},
    {"us_inf", "inf", "inf", "inf"},
    {"us_mg", "inf", "mg", "inf"},
    {"us_atgm", "inf", "atgm", "inf"},
    {"us_tank", "veh", "tank", "tank"},
    {"us_tank2", "veh", "tank", "tank"},
    {"us_ifv", "veh", "ifv", "ifv"},
    {"us_atv", "veh", "atv", "atv"},
    {"us_apc", "veh", "apc", "apc"},
    {"us_apc2", "veh", "apc", "apc"},
    {"us_sam", "sup", "sam", "sam"},
    {"us_mlrs", "sup", "mlrs", "mlrs"},
    {"us_arty", "sup", "arty", "spg"},
    {"us_aa", "sup", "aa", "aa"},
    {"us_ew", "sup", "ew", "ew"},
    {"us_cbr", "sup", "radar", "radar"},
    {"us_heli", "air", "heli", "heli"},
    {"us_heli2", "air", "heli", "heli"},
    {"us_f35", "plane", "jet", "jet"},
    {"us_a10", "plane", "jet", "jet"},
    {"ru_recon", "recon", "recon", "inf"},
    {"ru_drone", "recon", "drone", "drone"},
    {"ru_inf", "inf", "inf", "inf"},
    {"ru_mg", "inf", "mg", "inf"},
    {"ru_atgm", "inf", "atgm", "inf"},
    {"ru_tank", "veh", "tank", "tank"},
    {"ru_tank2", "veh", "tank", "tank"},
    {"ru_ifv", "veh", "ifv", "ifv"},
    {"ru_atv", "veh", "atv", "ifv"},
    {"ru_apc", "veh", "apc", "apc"},
    {"ru_apc2", "veh", "apc", "apc"},
    {"ru_spaa", "sup", "aa", "aa"},
    {"ru_mlrs", "sup", "mlrs", "mlrs"},
    {"ru_spg", "sup", "spg", "spg"},
    {"ru_ew", "sup", "ew", "ew"},
    {"ru_aa", "sup", "aa", "aa"},
    {"ru_cbr", "sup", "radar", "radar"},
    {"ru_heli2", "air", "heli", "heli"},
    {"ru_heli", "air", "heli", "heli"},
    {"ru_su34", "plane", "jet", "jet"},
    {"ru_su25", "plane", "jet", "jet"},
};

// Loads the roster afresh for each test in three forms: the raw JSON for questions about keys, the
// typed rows, and an index from id to position in those rows.
class RosterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto doc = read_json_file(data_root() / "data/roster.json", &error);
    // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on a
    // parsed roster.
    ASSERT_TRUE(doc) << error;
    json = *doc;
    auto rows = parse_roster(json, &error);
    ASSERT_TRUE(rows) << error;
    roster = *rows;
    index = index_roster(roster);
  }
  // The id must be in the index, since the iterator is dereferenced without a check; tests that
  // take ids from a table assert this first or name known rows.
  const UnitType& row(std::string_view id) const { return roster.at(index.find(id)->second); }

  Json json;
  std::vector<UnitType> roster;
  // Holds positions in roster, so it is valid only for that vector in its current order.
  RosterIndex index;
};

TEST_F(RosterTest, HoldsEveryRowOnceWithItsClassAndModel) {
  // Equal sizes, together with every expected id being found below, also rule out extra rows. The
  // index keeps an id once, so a duplicate would make it smaller than the roster.
  ASSERT_EQ(roster.size(), std::size(ROSTER_ROWS));
  EXPECT_EQ(index.size(), roster.size()) << "ids are not unique";
  for (const RosterRow& want : ROSTER_ROWS) {
    SCOPED_TRACE(want.id);
    ASSERT_TRUE(index.count(want.id));
    const UnitType& t = row(want.id);
    EXPECT_EQ(t.category(), want.cat);
    EXPECT_EQ(t.kind_key(), want.kind);
    EXPECT_EQ(t.arch.value_or(""), want.arch);
    // The side is the first two letters of the id: us_tank gives "us".
    EXPECT_EQ(t.side_key(), std::string(want.id).substr(0, 2));
  }
}

TEST_F(RosterTest, EveryRowSpellsOutItsFields) {
  // Keys are looked up in the raw JSON because accessors such as flies() return a plain value,
  // which would not show that a key is absent.
  for (const Json& r : json) {
    const std::string id = r.value("id", "");
    SCOPED_TRACE(id);
    for (const char* key : {"name", "side", "cat", "kind", "arch", "cost", "avail", "hp", "armor", "speed",
                            "vision", "fly", "w", "d", "h", "color"}) {
      EXPECT_TRUE(r.contains(key)) << key;
    }
    const UnitType& t = row(id);
    EXPECT_GT(t.full_hp(), 0.0);
    EXPECT_GE(t.deck_copies(), 1);
    // A flying unit may have a move speed of zero; a ground unit may not.
    EXPECT_TRUE(t.flies() || t.move_speed() > 0.0);
    // Chinese display names: at least one character outside ASCII.
    const std::string name = t.display_name();
    // Bytes of non-ASCII characters in UTF-8 are 0x80 or above. Where plain char is signed they
    // are negative, so without the cast the comparison would never hold.
    EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](char c) {
      return static_cast<unsigned char>(c) > 0x7f;
    })) << name;
    // A scout team of armour 0 is an armoured target in direct fire: every gun must get through.
    for (const auto* w : {&t.wpn, &t.wpn2}) {
      // Either weapon may be absent; only those present are checked.
      if (*w) {
        EXPECT_GE(w->value().penetration(), 1.15);
      }
    }
  }
}

TEST_F(RosterTest, MeetsWhatTheRulesAskOfParticularRows) {
  for (const char* id : {"us_inf", "ru_inf", "us_mg", "ru_mg"}) {
    ASSERT_TRUE(row(id).wpn2) << id;
    EXPECT_EQ(row(id).wpn2->weapon_kind(), "atgm") << id;
  }
  for (const char* id : {"us_aa", "us_sam", "ru_aa", "ru_spaa"}) {
    ASSERT_TRUE(row(id).wpn) << id;
    EXPECT_EQ(row(id).wpn->weapon_kind(), "aa") << id;
  }
  EXPECT_GE(row("us_sam").wpn->air_defence_range(), 1500.0);
  // The infantry's rifle must not be an air-defence weapon: it cannot hurt aircraft.
  EXPECT_NE(row("us_inf").wpn->weapon_kind(), "aa");

  for (const char* id : {"us_a10", "us_f35", "ru_su25", "ru_su34"}) {
    SCOPED_TRACE(id);
    // The result of find_if is dereferenced at once, so the ids in this list must exist in the
    // file.
    const auto& raw =
        *std::find_if(json.begin(), json.end(), [&](const Json& r) { return r.value("id", "") == id; });
    EXPECT_TRUE(raw.contains("strike"));
  }
  EXPECT_EQ(row("us_a10").deck_copies(), 4);
  EXPECT_EQ(row("us_a10").deploy_cost(), 210.0);
  EXPECT_EQ(row("us_f35").deck_copies(), 2);

  EXPECT_NE(row("us_drone").display_name().find("MQ-9"), std::string::npos);
  EXPECT_TRUE(row("us_drone").flies());
  EXPECT_GE(row("us_drone").sight_range(), 522.0);
  for (const char* id : {"us_cbr", "ru_cbr"}) {
    EXPECT_GE(row(id).radar_range(), 1200.0) << id;
    EXPECT_LE(row(id).radar_range(), 4200.0) << id;
  }
  // Two anti-radiation hits of 190 destroy the defenders' radar and jammer.
  EXPECT_LE(row("ru_cbr").full_hp(), 380.0);
  EXPECT_LE(row("ru_ew").full_hp(), 380.0);
  EXPECT_GT(row("us_heli").full_hp(), 130.0);
  EXPECT_TRUE(row("us_heli").flies());
}

TEST_F(RosterTest, DefaultDecksFillEveryCategoryWithinItsCap) {
  const RosterView view{roster, index};
  for (const char* side : {"us", "ru"}) {
    SCOPED_TRACE(side);
    const Deck deck = default_deck(side, view);
    EXPECT_TRUE(valid_deck(deck, view));
    for (const DeckCategory& cat : CATS) {
      // An empty category would pass the cap check on its own, so it is ruled out separately.
      EXPECT_FALSE(deck.cards(cat.id).empty()) << cat.id;
      // The 0.01 leaves room for rounding in the sum of card costs.
      EXPECT_LE(cat_points(deck, cat.id, view), cat.cap + 0.01) << cat.id;
    }
    const std::string ew = std::string(side) + "_ew";
    const auto& sup = deck.cards("sup");
    EXPECT_TRUE(std::any_of(sup.begin(), sup.end(), [&](const DeckCard& c) { return c.id == ew; }));
  }
  const Deck us = default_deck("us", view);
  const auto& planes = us.cards("plane");
  for (const char* id : {"us_a10", "us_f35"}) {
    EXPECT_TRUE(std::any_of(planes.begin(), planes.end(), [&](const DeckCard& c) { return c.id == id; }))
        << id;
  }
}

// ---- the older built-in map ----------------------------------------------------------------------

TEST(LegacyMapTest, HoldsTheCountsAndGroundTheBuiltInBattleExpects) {
  const MapData map = load_map("legacy");
  ASSERT_TRUE(map.is_legacy);
  // These counts are exact, so any change to the packaged legacy map must be matched here.
  EXPECT_EQ(map.building_count(), 3382);
  EXPECT_EQ(map.roads.size(), 697u);
  EXPECT_EQ(map.roster.size(), 43u);
  EXPECT_FALSE(map.meta.present);
  EXPECT_TRUE(std::filesystem::is_regular_file(map.ground_path));

  const CoverGrid grid = grid_for(map);
  const auto blocked =
      std::count_if(grid.blocked.begin(), grid.blocked.end(), [](std::uint8_t b) { return b != 0; });
  // The limits catch a grid that buildings hardly reached as well as one where they swallowed the
  // open ground: of 1000 cells, more than 5 and fewer than 80 may be blocked.
  const double fraction = static_cast<double>(blocked) / static_cast<double>(grid.blocked.size());
  EXPECT_GT(fraction, 0.005);
  EXPECT_LT(fraction, 0.08);

  // The first tall, wide building takes a garrison from the ground beside it.
  int b0 = -1;
  for (int i = 0; i < map.building_count() && b0 < 0; ++i) {
    // builds is one flat array, and building i starts at i * BUILD_STRIDE. Its values run x, z,
    // width, depth, rotation, height, so b[5] is the height and b[2] the width.
    const float* b = &map.builds[static_cast<std::size_t>(i) * MapData::BUILD_STRIDE];
    if (b[5] > 12.0f && b[2] > 16.0f) b0 = i;
  }
  // Without a match b0 stays -1, which would turn into a huge offset below, so the test must stop
  // here.
  ASSERT_GE(b0, 0);
  const float* b = &map.builds[static_cast<std::size_t>(b0) * MapData::BUILD_STRIDE];
  // The point lies 10 m beyond the half width along +x: for a building at x = 100 that is 20 m
  // wide, 100 + 10 + 10 = 120. The rotation is left out, so the next check confirms that the point
  // really is on open ground.
  const GroundPoint beside{b[0] + b[2] * 0.5 + 10.0, b[1]};
  EXPECT_EQ(bad_ground(map, grid, beside), "");
  const CoverBuilding* garrison = grid.find(beside.x, beside.z, 40.0);
  ASSERT_NE(garrison, nullptr);
  // A building's bid is its position in builds, which is how the grid's answer is tied back to b0.
  EXPECT_EQ(garrison->bid, b0);

  // Objectives, rally point, the attackers' opening places and the tutorial's start lie on open ground.
  const GroundPoint points[] = {{10430, 11758}, {8200, 12250}, {8900, 12200}, {9000, 12350}, {8850, 12250},
                                {8780, 12400},  {9050, 12150}, {9250, 12550}, {9350, 12450}, {9200, 12650},
                                {9450, 12350},  {9700, 11400}, {9780, 11500}, {9660, 11390}};
  for (const GroundPoint& p : points) EXPECT_EQ(bad_ground(map, grid, p), "") << p.x << ", " << p.z;
  // Raw heights sit above the 1800 m base and make hills of a few hundred metres.
  for (const GroundPoint& p : points) {
    // Taken together, the two limits show that gy does not return the raw height: sample_h is at
    // least the base, while gy stays under 200.
    EXPECT_GE(map.sample_h(p.x, p.z), MapData::LEGACY_BASE_Y) << p.x << ", " << p.z;
    EXPECT_LT(map.gy(p.x, p.z), 200.0);
  }
}

// ---- city maps -----------------------------------------------------------------------------------

std::vector<GroundPoint> meta_points(const MapMeta& meta) {
  // Gathers every point where a battle places something, for one common ground check. Objectives,
  // rally, tutorial and its enemy are dereferenced, so the caller must have asserted that they are
  // present.
  std::vector<GroundPoint> out;
  // An absent coordinate becomes -1, which bad_ground then reports as outside the map.
  for (const MapObjective& o : *meta.objectives) out.push_back({o.x.value_or(-1), o.z.value_or(-1)});
  out.push_back(*meta.rally);
  for (const auto* list :
       {&meta.spawn_edges, &meta.blue_spawns, &meta.yellow_spawns, &meta.red_spawns, &meta.tutorial->blue}) {
    out.insert(out.end(), list->begin(), list->end());
  }
  out.push_back(*meta.tutorial->enemy);
  return out;
}

// Width and height of a PNG file from its header.
std::pair<int, int> png_size(const std::filesystem::path& path) {
  // A PNG has an 8-byte signature, then the length and type of its first chunk, then width at byte
  // 16 and height at byte 20, hence the minimum of 24 bytes. A file that cannot be read, is too
  // short or has another signature gives {0, 0}.
  const auto bytes = read_file(path);
  if (!bytes || bytes->size() < 24 || bytes->compare(1, 3, "PNG") != 0) return {0, 0};
  // Reads four bytes, highest first: 00 00 04 00 gives 4 << 8 = 1024. The casts stop a byte of
  // 0x80 or more from being sign-extended over the higher ones.
  auto be32 = [&](std::size_t at) {
    return static_cast<int>(
        static_cast<unsigned char>((*bytes)[at]) << 24 | static_cast<unsigned char>((*bytes)[at + 1]) << 16 |
        static_cast<unsigned char>((*bytes)[at + 2]) << 8 | static_cast<unsigned char>((*bytes)[at + 3]));
  };
  return {be32(16), be32(20)};
}

// The parameter is a map id, and each TEST_P below runs once for every id in the
// INSTANTIATE_TEST_SUITE_P list.
class CityMapTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CityMapTest, LoadsWithItsCountsMetaAndImages) {
  const MapData map = load_map(GetParam());
  ASSERT_FALSE(map.is_legacy);
  EXPECT_EQ(map.map_id, GetParam());
  EXPECT_GT(map.building_count(), 5000);
  // Building damage keeps one texel per building in a 512 × 256 texture.
  EXPECT_LE(map.building_count(), 512 * 256);
  EXPECT_GT(map.roads.size(), 500u);
  EXPECT_GT(map.tree_n, 0);
  EXPECT_GT(map.water_res, 0);
  std::set<int> classes;
  for (const Road& r : map.roads) classes.insert(r.t);
  // Comparing whole sets demands that all five road classes occur and that no other does.
  EXPECT_EQ(classes, (std::set<int>{0, 1, 2, 3, 4}));

  const MapMeta& meta = map.meta;
  // The checks that guard a later dereference are ASSERTs; the rest are EXPECTs, so one run
  // reports as many problems as it can.
  ASSERT_TRUE(meta.present);
  ASSERT_TRUE(meta.objectives);
  ASSERT_GE(meta.objectives->size(), 2u);
  for (const MapObjective& o : *meta.objectives) {
    EXPECT_TRUE(o.id && o.name && o.r && o.zone && o.buff);
    // The EXPECT above does not end the loop body when buff is absent, so it is tested again
    // before use.
    if (o.buff) {
      EXPECT_FALSE(o.buff->effects.empty());
    }
  }
  ASSERT_TRUE(meta.rally);
  EXPECT_GE(meta.spawn_edges.size(), 1u);
  EXPECT_GE(meta.blue_spawns.size(), 4u);
  EXPECT_GE(meta.yellow_spawns.size(), 4u);
  EXPECT_GE(meta.red_spawns.size(), 9u);
  ASSERT_TRUE(meta.tutorial);
  EXPECT_GE(meta.tutorial->blue.size(), 3u);
  ASSERT_TRUE(meta.tutorial->enemy);
  EXPECT_TRUE(meta.cam_start && meta.cam_menu && meta.tutorial->cam);
  EXPECT_FALSE(meta.landmarks.empty());
  EXPECT_FALSE(meta.sign_zones.empty());
  // A landmark of a kind outside this set fails, so a new kind has to be added here as well as to
  // the map.
  const std::set<std::string> kinds{"golden_gate", "empire_state", "chrysler",     "one_vanderbilt", "bofa",
                                    "30rock",      "432park",      "transamerica", "salesforce",     "tmg",
                                    "cocoon",      "docomo",       "coit",         "ferry_building"};
  for (const Json& l : meta.landmarks) EXPECT_TRUE(kinds.count(l.value("kind", ""))) << l.dump();

  for (const char* image : {"ground.jpg", "minimap.jpg"}) {
    const auto bytes = read_file(map.base_dir / image);
    // Must be an ASSERT, since the next line reads through the optional.
    ASSERT_TRUE(bytes) << image;
    EXPECT_EQ(bytes->substr(0, 2), "\xff\xd8") << image;
  }
  // png_size gives {0, 0} for a file it cannot read, so this also fails when the mask is absent.
  EXPECT_EQ(png_size(map.mask_path), std::make_pair(1024, 1024));
}

TEST_P(CityMapTest, PutsEveryBattlePointOnDryOpenReachableGround) {
  const MapData map = load_map(GetParam());
  // meta_points and the route check dereference all four.
  ASSERT_TRUE(map.meta.objectives && map.meta.rally && map.meta.tutorial && map.meta.tutorial->enemy);
  CoverGrid grid = grid_for(map);
  for (const GroundPoint& p : meta_points(map.meta))
    EXPECT_EQ(bad_ground(map, grid, p), "") << p.x << ", " << p.z;
  // The attackers find their way from the rally point to the first two objectives.
  const GroundPoint rally = *map.meta.rally;
  for (std::size_t k = 0; k < 2; ++k) {
    const MapObjective& o = (*map.meta.objectives)[k];
    const auto path = grid.find_path(rally.x, rally.z, *o.x, *o.z);
    ASSERT_FALSE(path.empty()) << "objective " << k;
    // The route need not end exactly on the objective; stopping within 90 m of it is enough.
    EXPECT_LT(std::hypot(path.back().x - *o.x, path.back().z - *o.z), 90.0) << "objective " << k;
  }
  // The opening places are distinct, so the units do not start on top of each other.
  for (const auto* list : {&map.meta.blue_spawns, &map.meta.yellow_spawns, &map.meta.red_spawns}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      // Starting at i + 1 compares each pair once and never a point with itself: four places give
      // six pairs. Only places in the same list are compared.
      for (std::size_t j = i + 1; j < list->size(); ++j) {
        EXPECT_GT(std::hypot((*list)[i].x - (*list)[j].x, (*list)[i].z - (*list)[j].z), 10.0);
      }
    }
  }
}

// These names serve as load_map ids, as folder names under data/cities and as the map column of
// PLACED, so all of them must agree.
INSTANTIATE_TEST_SUITE_P(Maps, CityMapTest, ::testing::Values("manhattan", "tokyo", "sanfrancisco"));

// ---- the real places of the city maps -----------------------------------------------------------

// An objective (by id) or a landmark (by kind) of a city map and the named place of its survey it stands
// for; the suspension bridge stands for both its towers.
struct PlacedOn {
  const char* map;
  const char* what;
  // Used as a key into the "places" object of the city's places.json, so the spelling must match
  // exactly.
  const char* place;
};
const PlacedOn PLACED[] = {
    {"manhattan", "times_square", "Times Square"},
    {"manhattan", "central_park", "Central Park"},
    {"manhattan", "empire_state", "Empire State Building"},
    {"manhattan", "chrysler", "Chrysler Building"},
    {"manhattan", "one_vanderbilt", "One Vanderbilt"},
    {"manhattan", "bofa", "Bank of America Tower"},
    {"manhattan", "30rock", "30 Rockefeller Plaza"},
    {"manhattan", "432park", "432 Park Avenue"},
    {"tokyo", "shinjuku_station", "Shinjuku Station"},
    {"tokyo", "nishi_shinjuku", "West Shinjuku"},
    {"tokyo", "tmg", "Tokyo Metropolitan Government Building"},
    {"tokyo", "cocoon", "Mode Gakuen Cocoon Tower"},
    {"tokyo", "docomo", "NTT Docomo Yoyogi Building"},
    {"sanfrancisco", "financial_district", "Financial District centre"},
    {"sanfrancisco", "fishermans_wharf", "Fisherman's Wharf"},
    {"sanfrancisco", "transamerica", "Transamerica Pyramid"},
    {"sanfrancisco", "salesforce", "Salesforce Tower"},
    {"sanfrancisco", "coit", "Coit Tower"},
    {"sanfrancisco", "ferry_building", "Ferry Building"},
    {"sanfrancisco", "golden_gate", "Golden Gate Bridge south tower"},
    {"sanfrancisco", "golden_gate", "Golden Gate Bridge north tower"},
};
// In metres; a distance of exactly this much still passes.
constexpr double PLACE_TOLERANCE = 150.0;

// Metres from a point to a named place: to its point, or to its outline for an area (0 inside).
double distance_to_place(GroundPoint p, const Json& place) {
  // Only areas carry an outline; a place without one is measured to its single point.
  const Json* outline = json_field(place, "outline_inside_box_xz");
  if (!outline) return std::hypot(p.x - place.value("x", 0.0), p.z - place.value("z", 0.0));
  std::vector<GroundPoint> ring;
  for (const Json& q : *outline) ring.push_back({q[0].get<double>(), q[1].get<double>()});
  bool inside = false;
  // Larger than any distance on a map, so the first edge replaces it. An outline without points
  // leaves it as it is, and the place then counts as far away.
  double nearest = 1e18;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const GroundPoint a = ring[k];
    // The modulo joins the last point to the first, closing the ring.
    const GroundPoint b = ring[(k + 1) % ring.size()];
    // Counts the edges crossed on the way from p towards +x; an odd number means inside. In a
    // square from 0 to 10 with p at (4, 5), only the edge at x = 10 lies ahead, so inside flips
    // once. An edge with equal z at both ends fails the first test, which keeps the division from
    // having a zero divisor, and a corner level with p is not counted twice.
    if ((a.z > p.z) != (b.z > p.z) && p.x < a.x + (b.x - a.x) * (p.z - a.z) / (b.z - a.z)) inside = !inside;
    nearest = std::min(nearest, distance_to_segment(p, a, b));
  }
  return inside ? 0.0 : nearest;
}

// The towers of the suspension bridge as the world puts them: at 0.27 and 0.73 of the length of the
// special road with the most points.
std::vector<GroundPoint> bridge_towers(const MapMeta& meta) {
  std::vector<GroundPoint> road;
  for (const Json& r : meta.special_roads) {
    std::vector<GroundPoint> pts;
    for (const Json& q : r.value("pts", Json::array())) pts.push_back({q[0].get<double>(), q[1].get<double>()});
    // The strict comparison lets the first road win when two have equally many points.
    if (pts.size() > road.size()) road = pts;
  }
  double length = 0;
  // Written as k + 1 < size because size() - 1 would wrap round to a huge number for an empty
  // road.
  for (std::size_t k = 0; k + 1 < road.size(); ++k)
    length += std::hypot(road[k + 1].x - road[k].x, road[k + 1].z - road[k].z);
  std::vector<GroundPoint> towers;
  for (const double t : {0.27, 0.73}) {
    // Walks along the road, using up the distance piece by piece. With pieces of 100 and 300 m,
    // 0.27 of 400 is 108: the first piece takes 100, and the tower stands 8 m into the second, at
    // f = 8 / 300.
    double left = t * length;
    for (std::size_t k = 0; k + 1 < road.size(); ++k) {
      const double piece = std::hypot(road[k + 1].x - road[k].x, road[k + 1].z - road[k].z);
      // The last piece is accepted whatever distance is left, so rounding in the subtractions
      // cannot lose a tower; the min below then keeps it from passing the end.
      if (left <= piece || k + 2 == road.size()) {
        // A piece of zero length, from a repeated point, takes its start instead of dividing by
        // zero.
        const double f = piece > 0 ? std::min(1.0, left / piece) : 0.0;
        towers.push_back({road[k].x + (road[k + 1].x - road[k].x) * f, road[k].z + (road[k + 1].z - road[k].z) * f});
        break;
      }
      left -= piece;
    }
  }
  // A road of fewer than two points yields no towers, which the caller then reports as not on the
  // map.
  return towers;
}

TEST_P(CityMapTest, PutsObjectivesAndLandmarksAtTheirRealPlaces) {
  const MapData map = load_map(GetParam());
  std::string error;
  const auto places = read_json_file(data_root() / "data/cities" / GetParam() / "places.json", &error);
  ASSERT_TRUE(places) << error;
  ASSERT_TRUE(map.meta.objectives);
  // Where each objective and landmark stands; a bridge stands at each of its towers.
  std::multimap<std::string, GroundPoint> standing;
  // An objective without an id is filed under an empty name, which no row of PLACED has, so the
  // last loop of this test reports it.
  for (const MapObjective& o : *map.meta.objectives) standing.insert({o.id.value_or(""), {*o.x, *o.z}});
  for (const Json& l : map.meta.landmarks) {
    const std::string kind = l.value("kind", "");
    if (kind == "golden_gate") {
      for (const GroundPoint& tower : bridge_towers(map.meta)) standing.insert({kind, tower});
    } else {
      standing.insert({kind, {l.value("x", 0.0), l.value("z", 0.0)}});
    }
  }
  std::set<std::string> checked;
  for (const PlacedOn& row : PLACED) {
    if (std::string(row.map) != GetParam()) continue;
    SCOPED_TRACE(std::string(row.what) + " at " + row.place);
    const Json* place = json_field((*places)["places"], row.place);
    // A null pointer means the survey has no place of that name, for instance after a spelling
    // change on one side only.
    ASSERT_NE(place, nullptr);
    const auto [from, to] = standing.equal_range(row.what);
    // An empty range has equal ends: the table names something this map does not hold.
    ASSERT_NE(from, to) << "not on the map";
    double nearest = 1e18;
    // Takes the closest of everything filed under the name. The bridge has two entries and two
    // rows, so each surveyed tower is matched with the nearer of the two computed ones.
    for (auto it = from; it != to; ++it) nearest = std::min(nearest, distance_to_place(it->second, *place));
    EXPECT_LE(nearest, PLACE_TOLERANCE);
    checked.insert(row.what);
  }
  // Checks the other direction: everything standing on the map must have a row in PLACED, so an
  // objective or landmark cannot be added without naming its real place.
  for (const auto& [what, at] : standing) EXPECT_TRUE(checked.count(what)) << what << " has no named place to check";
}

}  // namespace
}  // namespace quarn
