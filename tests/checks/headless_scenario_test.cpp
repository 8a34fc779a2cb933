/*
 * Tests the frame that headless scenarios share: how a battle is begun, how ticks are run and
 * counted, and which map corner is farthest from a point. A small subclass makes the protected
 * helpers callable and counts ticks through the after_tick() hook. The fixture loads the map into
 * a CheckSession before any test calls begin(), and the tests then inspect the session's game
 * directly.
 */
#include "checks/headless_scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "checks/check_session.h"
#include "core/files.h"
#include "sim/temp_user_dir.h"

namespace quarn {
namespace {

// The scenario frame opened up for the test; it counts the ticks it is told about.
class OpenScenario : public HeadlessScenario {
 public:
  using HeadlessScenario::begin;
  using HeadlessScenario::farthest_corner;
  using HeadlessScenario::ticks;
  using HeadlessScenario::ticks_while;
  explicit OpenScenario(CheckSession& session) : HeadlessScenario(session) {}
  int ticks_seen = 0;

 private:
  // Nothing to play here: the tests call the helpers themselves.
  void scenarios() override {}
  void after_tick() override { ++ticks_seen; }
};

class HeadlessScenarioTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    if (!std::filesystem::exists(data_path("data/map.json"))) GTEST_SKIP() << "packaged data not assembled";
    ASSERT_TRUE(session_.load_map("legacy"));
  }
  // The pointers lead into the game's own units, so a list is taken afresh after each begin() or
  // run of ticks.
  std::vector<const Unit*> live() const {
    std::vector<const Unit*> list;
    for (const Unit& unit : session_.game.units) {
      if (!unit.dead) list.push_back(&unit);
    }
    return list;
  }
  CheckSession session_{"TEST"};
};

TEST_F(HeadlessScenarioTest, OnlySilentSentinelsStayAndTheBattleGoesOn) {
  OpenScenario scenario(session_);
  scenario.begin(7, 1234, true);
  Game& game = session_.game;
  EXPECT_EQ(game.phase, BattlePhase::fight);
  EXPECT_TRUE(game.ai_states.empty());
  EXPECT_DOUBLE_EQ(game.war_points, 1234);
  const auto sentinels = live();
  ASSERT_EQ(sentinels.size(), 2u);
  EXPECT_EQ(sentinels[0]->type_id, "us_inf");
  EXPECT_EQ(sentinels[0]->team, 0);
  EXPECT_EQ(sentinels[1]->type_id, "ru_inf");
  EXPECT_EQ(sentinels[1]->team, 1);
  for (const Unit* sentinel : sentinels) {
    EXPECT_EQ(sentinel->rounds, 0);
    EXPECT_EQ(sentinel->rounds2, 0);
  }
  // Without a live unit on each side the end check would close the battle.
  scenario.ticks(50);
  EXPECT_EQ(scenario.ticks_seen, 50);
  EXPECT_FALSE(game.ended);
  EXPECT_EQ(live().size(), 2u);

  // The counterpart: with both flags off the AI states remain and the live units carry rounds, so
  // the empty magazines above are the work of begin().
  scenario.begin(7, 900, false, false);
  EXPECT_FALSE(game.ai_states.empty());
  for (const Unit* sentinel : live()) EXPECT_GT(sentinel->rounds, 0);
}

TEST_F(HeadlessScenarioTest, FarthestCornerIsOppositeAndTheLowCornerWinsTies) {
  OpenScenario scenario(session_);
  scenario.begin(7, 900, true);
  const double s = session_.game.map_size;
  struct Case {
    GroundPoint from;
    GroundPoint expected;
  };
  // The margin of 300 is kept from both edges. From (s - 10, 10), the opposite corner has low x
  // and high z, giving (300, s - 300). From the centre all four are equally far, and (300, 300) is
  // taken.
  const Case cases[] = {
      {{10, 10}, {s - 300, s - 300}},
      {{s - 10, 10}, {300, s - 300}},
      {{10, s - 10}, {s - 300, 300}},
      {{s - 10, s - 10}, {300, 300}},
      {{s * 0.5, s * 0.5}, {300, 300}},
  };
  for (const Case& c : cases) {
    const GroundPoint far = scenario.farthest_corner(c.from, 300);
    EXPECT_DOUBLE_EQ(far.x, c.expected.x) << c.from.x << "," << c.from.z;
    EXPECT_DOUBLE_EQ(far.z, c.expected.z) << c.from.x << "," << c.from.z;
  }
}

TEST_F(HeadlessScenarioTest, WhileIsTestedBeforeEachTickAndDoneAfter) {
  struct Case {
    const char* what;
    int keep_below;  // ticks made while the loop may go on; -1: no test
    int done_at;     // ticks made when it is done; -1: no test
    int cap;
    int expected;
  };
  // In "done is only asked after a tick" the condition holds from the start, yet one tick is made.
  // In "the earlier of both" the loop could go on to 5, but done turns true after tick 2 and ends
  // it there.
  const Case cases[] = {
      {"stops at the cap", -1, -1, 7, 7},
      {"false at once makes no tick", 0, -1, 7, 0},
      {"stops when the test fails", 3, -1, 7, 3},
      {"done after the tick that makes it so", -1, 4, 7, 4},
      {"done is only asked after a tick", -1, 0, 7, 1},
      {"the earlier of both", 5, 2, 7, 2},
  };
  OpenScenario scenario(session_);
  scenario.begin(7, 900, true);
  for (const Case& c : cases) {
    // One scenario serves all cases and its counter is never reset, so each case counts from where
    // the last one ended.
    const int start = scenario.ticks_seen;
    const auto made = [&] { return scenario.ticks_seen - start; };
    // An empty function stands for "no test", which leaves the cap or the other condition to end
    // the loop.
    const std::function<bool()> keep_going =
        c.keep_below < 0 ? std::function<bool()>() : [&] { return made() < c.keep_below; };
    const std::function<bool()> done =
        c.done_at < 0 ? std::function<bool()>() : [&] { return made() >= c.done_at; };
    // The returned count is compared first, then the hook's own count, so a wrong return value
    // cannot hide behind the right number of ticks.
    EXPECT_EQ(scenario.ticks_while(keep_going, c.cap, done), c.expected) << c.what;
    EXPECT_EQ(made(), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace quarn
