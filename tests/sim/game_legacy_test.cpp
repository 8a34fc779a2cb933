/*
 * Checks on the packaged map that a battle is fully determined by its seed. Two games with the
 * same seed get the same orders and are compared by state hash after each tick; a third game with
 * another seed must differ. The test is skipped when the packaged data is absent.
 */
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/files.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "temp_user_dir.h"

namespace quarn {
namespace {

// The packaged older map with its roster and grids, as the game loads them.
class GameLegacyMapTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    if (!std::filesystem::exists(data_path("data/roster.json"))) GTEST_SKIP() << "packaged data not assembled";
    const Result loaded = map.load_all("legacy");
    ASSERT_TRUE(loaded) << loaded.error;
    grid.build_for_map(map);
  }

  // The games hold plain pointers to the fixture's one map and grid, so both must outlive them.
  void attach(Game& game) {
    game.map_data = &map;
    game.cover = &grid;
  }

  using UnitRow = std::tuple<int, std::string, int, double, double, double>;
  static std::vector<UnitRow> rows_of(const Game& game) {
    std::vector<UnitRow> rows;
    // Includes cd, so units that match in place but not in cooldown still count as different.
    for (const Unit& u : game.units) rows.emplace_back(u.nid, u.type_id, u.team, u.x, u.z, u.cd);
    return rows;
  }

  MapData map;
  CoverGrid grid;
};

TEST_F(GameLegacyMapTest, SameSeedSameBattleTickByTick) {
  Game first;
  Game second;
  attach(first);
  attach(second);
  ASSERT_TRUE(first.setup_match(20240601, "us"));
  ASSERT_TRUE(second.setup_match(20240601, "us"));
  ASSERT_EQ(first.units.size(), 17u);
  EXPECT_EQ(rows_of(first), rows_of(second));
  EXPECT_EQ(first.state_hash(), second.state_hash());
  for (Game* game : {&first, &second}) {
    game->start_fight();
    game->units[0].selected = true;
    game->order_move_selected(10000, 11900);
    game->deploy_unit("us_inf");
  }
  for (int step = 0; step < 40; ++step) {
    first.tick(0.05);
    second.tick(0.05);
    // Stops at the first step that differs, which is where to look for the cause.
    ASSERT_EQ(first.state_hash(), second.state_hash()) << step;
  }

  Game other;
  attach(other);
  ASSERT_TRUE(other.setup_match(20240602, "us"));
  EXPECT_NE(rows_of(other), rows_of(first));
  // Puts the first game back to its start, so the hashes compare two fresh battles that differ in
  // seed and not in time.
  ASSERT_TRUE(first.setup_match(20240601, "us"));
  EXPECT_NE(other.state_hash(), first.state_hash());
}

}  // namespace
}  // namespace quarn
