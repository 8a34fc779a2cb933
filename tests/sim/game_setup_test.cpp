/*
 * Builds battles with setup_match and checks what each kind of set-up produces: units, objectives,
 * computer teams, money, phase and outside services. Map data, the saved settings and the service
 * pointers have to be in place before the call, because set-up reads them. Most tests set up the
 * same Game object repeatedly, so they also depend on nothing leaking from one battle into the
 * next. The seed drives the random parts, and state_hash condenses the rule state so that two
 * battles can be compared in one step.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "recording_services.h"
#include "sim/battle_settings.h"

namespace quarn {
namespace {

using UnitRow = std::tuple<int, std::string, int, double, double, double>;

// Copies the values out, so a snapshot outlives the next set-up, which refills game.units. The
// built-in layout fixes type, team and position; among these fields a different seed therefore
// shows in cd.
std::vector<UnitRow> rows_of(const Game& game) {
  std::vector<UnitRow> rows;
  for (const Unit& unit : game.units) rows.emplace_back(unit.nid, unit.type_id, unit.team, unit.x, unit.z, unit.cd);
  return rows;
}

// No battle is set up here: each test first arranges the map, settings or services and then calls
// setup_match itself.
class GameSetupTest : public BattleFixture {};

TEST_F(GameSetupTest, SameSeedGivesSameBattleAndAnotherSeedDoesNot) {
  ASSERT_TRUE(game.setup_match(1234, "us"));
  const auto first = rows_of(game);
  const auto first_hash = game.state_hash();
  // Repeating the call on the same object shows that set-up restarts both the generator and the
  // nid counter.
  ASSERT_TRUE(game.setup_match(1234, "us"));
  EXPECT_EQ(rows_of(game), first);
  EXPECT_EQ(game.state_hash(), first_hash);
  ASSERT_TRUE(game.setup_match(4321, "us"));
  EXPECT_NE(rows_of(game), first);
  EXPECT_NE(game.state_hash(), first_hash);
}

TEST_F(GameSetupTest, BuiltInLayoutPlacesSeventeenUnitsFacingEachOther) {
  ASSERT_TRUE(game.setup_match(7, "us"));
  struct Expected {
    int team;
    const char* type;
    double x;
    double z;
  };
  // The order matters, because nids are handed out in spawn order and other tests index into this
  // list. Indices 0 to 3 are team 0, 4 to 7 are team 2, and 8 to 16 are team 1.
  const Expected expected[] = {
      {0, "us_tank", 9000, 12350},  {0, "us_inf", 8850, 12250},   {0, "us_ifv", 8780, 12400},
      {0, "us_atgm", 9050, 12150},  {2, "us_tank2", 9250, 12550}, {2, "us_inf", 9350, 12450},
      {2, "us_ifv", 9200, 12650},   {2, "us_atgm", 9450, 12350},  {1, "ru_inf", 10250, 11650},
      {1, "ru_inf", 10580, 11820},  {1, "ru_tank", 10430, 11600}, {1, "ru_atgm", 10600, 11680},
      {1, "ru_aa", 10300, 11900},   {1, "ru_mg", 10550, 11950},   {1, "ru_inf", 8260, 12200},
      {1, "ru_tank2", 8140, 12350}, {1, "ru_apc", 8320, 12360},
  };
  ASSERT_EQ(game.units.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Unit& unit = game.units[i];
    SCOPED_TRACE(unit.type_id);
    EXPECT_EQ(unit.nid, static_cast<int>(i) + 1);
    EXPECT_EQ(unit.type_id, expected[i].type);
    EXPECT_EQ(unit.team, expected[i].team);
    EXPECT_DOUBLE_EQ(unit.x, expected[i].x);
    EXPECT_DOUBLE_EQ(unit.z, expected[i].z);
    // Facing is measured from +z towards +x, so pi / 2 looks along +x. The three defenders near x
    // = 8200 stand behind the attackers and still face -x like the rest of their team.
    EXPECT_DOUBLE_EQ(unit.facing, expected[i].team == 1 ? -std::numbers::pi / 2 : std::numbers::pi / 2);
    // The starting cooldown is random within [0, 2), so a range is checked instead of a value.
    EXPECT_GE(unit.cd, 0.0);
    EXPECT_LT(unit.cd, 2.0);
  }
  EXPECT_EQ(game.phase, BattlePhase::deploy);
  EXPECT_EQ(game._next_nid, 18);
}

TEST_F(GameSetupTest, ObjectivesFromMetaWithDefaultsAndAnEmptyListReadsAsNone) {
  // Left unset, so that the defaults show: id, name, position, radius, owner and hold.
  MapObjective bare;
  MapObjective zoned;
  zoned.id = "port";
  zoned.name = "港口";
  zoned.x = 3000;
  zoned.z = 4000;
  zoned.r = 500;
  // The centre's x and the half-depth are missing. They fall back to the objective's own x (3000)
  // and radius (500), while the given z of 4100 replaces the objective's 4000.
  zoned.zone = MapObjectiveZone{std::nullopt, 4100.0, 300.0, std::nullopt, 90.0};
  zoned.buff = MapObjectiveBuff{"补给", {{"income_mul", 1.2}}};
  map.meta.objectives = std::vector<MapObjective>{bare, zoned};
  ASSERT_TRUE(game.setup_match(3, "us"));
  ASSERT_EQ(game.objectives.size(), 2u);
  const Objective& first = game.objectives[0];
  EXPECT_EQ(first.id, "obj");
  EXPECT_EQ(first.name, "据点");
  EXPECT_DOUBLE_EQ(first.x, 10000);
  EXPECT_DOUBLE_EQ(first.r, 800);
  EXPECT_EQ(first.owner, 1);
  EXPECT_DOUBLE_EQ(first.hold, -1);
  EXPECT_FALSE(first.zone);
  const Objective& port = game.objectives[1];
  ASSERT_TRUE(port.zone);
  EXPECT_DOUBLE_EQ(port.zone->cx, 3000);
  EXPECT_DOUBLE_EQ(port.zone->cz, 4100);
  EXPECT_DOUBLE_EQ(port.zone->hw, 300);
  EXPECT_DOUBLE_EQ(port.zone->hd, 500);
  EXPECT_DOUBLE_EQ(port.zone->rot, 90);
  // c and s hold the cosine and sine of rot, which is in degrees; for 90 the cosine comes out only
  // close to 0.
  EXPECT_NEAR(port.zone->c, 0.0, 1e-12);
  EXPECT_NEAR(port.zone->s, 1.0, 1e-12);
  ASSERT_TRUE(port.buff);
  EXPECT_EQ(port.buff->name, "补给");

  // A list that is present but empty gives the two built-in objectives, the same as no list at
  // all.
  map.meta.objectives = std::vector<MapObjective>{};
  ASSERT_TRUE(game.setup_match(3, "us"));
  ASSERT_EQ(game.objectives.size(), 2u);
  EXPECT_EQ(game.objectives[0].id, "city");
  EXPECT_EQ(game.objectives[0].name, "主城区");
  EXPECT_DOUBLE_EQ(game.objectives[0].r, 1400);
  EXPECT_EQ(game.objectives[1].id, "hwy");
  EXPECT_DOUBLE_EQ(game.objectives[1].z, 12250);
}

TEST_F(GameSetupTest, RallyAndSpawnEdgesFallBack) {
  ASSERT_TRUE(game.setup_match(3, "us"));
  EXPECT_DOUBLE_EQ(game.rally.x, 8900);
  // Without spawn edges in the map the rally point serves as the single edge, so the edge moves to
  // x = 5000 once the map names its own rally.
  ASSERT_EQ(game.spawn_edges.size(), 1u);
  EXPECT_DOUBLE_EQ(game.spawn_edges[0].z, 12200);
  map.meta.rally = GroundPoint{5000, 6000};
  ASSERT_TRUE(game.setup_match(3, "us"));
  EXPECT_DOUBLE_EQ(game.spawn_edges[0].x, 5000);
}

TEST_F(GameSetupTest, ComputerTeamsDependOnThePlayersSide) {
  struct Case {
    const char* side;
    bool tutorial;
    std::vector<int> computer_teams;
    int player_team;
  };
  // A player on the ru side takes team 1, which leaves teams 0 and 2 to the computer. The tutorial
  // has no computer team.
  const Case cases[] = {{"us", false, {1, 2}, 0}, {"ru", false, {0, 2}, 1}, {"us", true, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ASSERT_TRUE(game.setup_match(5, c.side, c.tutorial));
    std::vector<int> teams;
    for (const auto& [team, state] : game.ai_states) {
      teams.push_back(team);
      EXPECT_DOUBLE_EQ(state.money, 2000);
      EXPECT_GE(state.order_i, 0);
      EXPECT_LT(state.order_i, 4);
    }
    EXPECT_EQ(teams, c.computer_teams);
    EXPECT_EQ(game.player_team, c.player_team);
    EXPECT_EQ(game.local_team, c.player_team);
  }
}

TEST_F(GameSetupTest, TutorialForcesAndShrunkObjectives) {
  ASSERT_TRUE(game.setup_match(9, "us", true));
  EXPECT_EQ(game.phase, BattlePhase::fight);
  EXPECT_DOUBLE_EQ(game.cap_flip, 8);
  // The tutorial halves the radius: the main city's 1400 becomes 700.
  EXPECT_DOUBLE_EQ(game.objectives[0].r, 700);
  EXPECT_DOUBLE_EQ(game.objectives[1].r, 450);
  ASSERT_EQ(game.units.size(), 4u);
  const Unit& enemy = game.units[3];
  EXPECT_EQ(enemy.type_id, "ru_inf");
  EXPECT_EQ(enemy.team, 1);
  EXPECT_DOUBLE_EQ(enemy.hp, 110);
  // Maximum health is checked along with current health, so the tutorial enemy starts undamaged.
  EXPECT_DOUBLE_EQ(enemy.max_hp, 110);
  EXPECT_DOUBLE_EQ(enemy.x, 10430);
  EXPECT_DOUBLE_EQ(enemy.facing, -std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(game.units[0].x, 9700);

  // Small objectives grow to the lower bound.
  MapObjective small;
  // Half of 400 would be 200, which is raised to the minimum of 420.
  small.r = 400;
  map.meta.objectives = std::vector<MapObjective>{small};
  // With two blue points the third blue type is not spawned, and since no enemy point is given the
  // enemy goes to the first objective, so three units remain instead of four.
  map.meta.tutorial = MapTutorial{{{100, 200}, {300, 400}}, std::nullopt, std::nullopt};
  ASSERT_TRUE(game.setup_match(9, "us", true));
  EXPECT_DOUBLE_EQ(game.objectives[0].r, 420);
  ASSERT_EQ(game.units.size(), 3u);  // two of the three blue types have a point
  EXPECT_EQ(game.units[1].type_id, "us_inf");
  EXPECT_DOUBLE_EQ(game.units[1].x, 300);
  EXPECT_DOUBLE_EQ(game.units[2].x, 10000);  // the enemy stands on objective 0
  EXPECT_DOUBLE_EQ(game.units[2].facing, std::numbers::pi);
}

TEST_F(GameSetupTest, MetaSpawnListsKeepTypeIndexWhenATypeIsMissing) {
  drop_from_roster("us_inf");
  // Points are matched to types by index. Dropping us_inf leaves point 1 empty and keeps us_ifv on
  // point 2 at x = 1200; closing the gap would move it to 1100.
  map.meta.blue_spawns = {{1000, 1000}, {1100, 1000}, {1200, 1000}};
  map.meta.yellow_spawns = {{2000, 2000}};
  map.meta.red_spawns = {{5000, 5000}, {5100, 5000}};
  ASSERT_TRUE(game.setup_match(2, "us"));
  // Two blue units, one yellow and two red ones.
  ASSERT_EQ(game.units.size(), 5u);
  EXPECT_EQ(game.units[0].type_id, "us_tank");
  EXPECT_EQ(game.units[1].type_id, "us_ifv");
  EXPECT_DOUBLE_EQ(game.units[1].x, 1200);  // type 2 stays on point 2
  EXPECT_EQ(game.units[2].type_id, "us_tank2");
  EXPECT_EQ(game.units[3].type_id, "ru_inf");
  EXPECT_EQ(game.units[4].type_id, "ru_inf");
  // The bearing runs from the default rally point (8900, 12200) to (10430, 11758), with x as the
  // first argument: atan2(1530, -442) is about 1.85. Defenders face the opposite way, and their
  // sum of about 4.99 is compared without being wrapped.
  const double bearing = std::atan2(10430 - 8900.0, 11758 - 12200.0);
  EXPECT_DOUBLE_EQ(game.units[0].facing, bearing);
  EXPECT_DOUBLE_EQ(game.units[3].facing, bearing + std::numbers::pi);
}

TEST_F(GameSetupTest, OnlineSetUp) {
  OnlineMatchConfig cfg;
  cfg.match_id = "m1";
  cfg.you_seat = 7;  // no such seat: the local player is team 0
  // The seat flagged true is played by the computer: team 2 gets an AI state, while team 1 is
  // listed as human.
  cfg.seats = {OnlineSeat{1, 1, false, Json(), "b"}, OnlineSeat{2, 2, true, Json(), "ai"}};
  EXPECT_FALSE(game.setup_match(0, "us", false, {}, cfg));  // no seed anywhere
  cfg.seed = 99;
  ASSERT_TRUE(game.setup_match(0, "us", false, {}, cfg));
  EXPECT_TRUE(game.online);
  EXPECT_EQ(game.local_team, 0);
  EXPECT_EQ(game.player_side, "us");
  // An online battle starts in the fight phase, whereas an offline one outside the tutorial starts
  // in deploy.
  EXPECT_EQ(game.phase, BattlePhase::fight);
  EXPECT_TRUE(game.online_running);
  EXPECT_EQ(game.online_human_teams, std::vector<int>{1});
  EXPECT_EQ(game.ai_states.count(2), 1u);
  EXPECT_EQ(game.ai_states.count(1), 0u);
  // Money for a remote human team is kept apart in team_money. Once the local player sits in seat
  // 1 below, no remote human is left and the map stays empty.
  EXPECT_DOUBLE_EQ(game.team_money.at(1), Game::POINTS_START);
  EXPECT_EQ(game.team_deck.at(1), game.player_deck);  // no deck of its own: the local preset
  EXPECT_FALSE(game.can_command(1));

  cfg.you_seat = 1;
  ASSERT_TRUE(game.setup_match(0, "us", false, {}, cfg));
  EXPECT_EQ(game.local_team, 1);
  EXPECT_EQ(game.player_side, "ru");
  EXPECT_TRUE(game.team_money.empty());
}

TEST_F(GameSetupTest, ServicesSeeObjectivesModelsAndScale) {
  RecordingServices services;
  game.world_node = &services.world;
  game.vfx = &services.effects;
  game.unit_models = &services.models;
  ASSERT_TRUE(game.setup_match(4, "ru"));
  // This is a reference to the live log, so the indices below are valid because the first set-up
  // began with an empty log. The first four entries pin the order: old visuals are cleared and the
  // scale is set before objectives are built and given owners.
  const auto& calls = services.log.calls;
  EXPECT_EQ(calls[0], "clear_transients");
  EXPECT_EQ(calls[1], "scale 3.20");
  EXPECT_EQ(calls[2], "build_objectives 2");
  EXPECT_EQ(calls[3], "owner city 1 1");
  // The layout holds two us_inf units, one on team 0 and one on team 2, and they share a single
  // mesh build.
  EXPECT_EQ(services.log.count_prefix("mesh_for us_inf"), 1);  // built once, shared
  EXPECT_EQ(services.log.count_prefix("attach"), 17);
  // Without a world the models are still made, but attached nowhere.
  game.world_node = nullptr;
  const int attached = services.log.count_prefix("attach");
  ASSERT_TRUE(game.setup_match(4, "ru"));
  EXPECT_NE(game.units[0].mesh, nullptr);
  EXPECT_EQ(services.log.count_prefix("attach"), attached);
  game.world_node = &services.world;
  ASSERT_TRUE(game.setup_match(4, "ru"));
  // A defending player sees its own side's models only.
  for (const Unit& unit : game.units) {
    ASSERT_NE(unit.mesh, nullptr);
    // The cast holds because the models service in this test hands out RecordingModel objects. The
    // player is on the ru side, so team 1 is visible and teams 0 and 2 are hidden.
    EXPECT_EQ(static_cast<RecordingModel&>(*unit.mesh).visible, unit.team == 1) << unit.type_id;
  }
}

TEST_F(GameSetupTest, SetUpClearsThePreviousBattle) {
  ASSERT_TRUE(game.setup_match(6, "us"));
  game.start_fight();
  game.tick(3);
  // From here the test fills shells, orders, marks, counters and results by hand, so that a field
  // which set-up forgets to reset shows up below.
  game.shells.emplace_back();
  game.bombs.emplace_back();
  game.strikes.emplace_back();
  game.smoke_clouds.push_back({1, 2, 3, 4, 4});
  game.forts.push_back({"mine", 1, 1, 18, 1, nullptr});
  game.fort_left["mine"] = 2;
  game.pending_air = PendingAir{0, "us_jet", "bombs"};
  game.pending_fort = "mine";
  game._boom({1, 1, 1});
  game._toast("旧");
  game.move_marks.push_back({1, 1, 2, 2});
  game._last_tap_id = "us_tank";
  game.used_avail["us_tank"] = 1;
  game.war_points = 5;
  game.ended = true;
  game.result_text = "旧";
  ASSERT_TRUE(game.setup_match(6, "us"));
  EXPECT_TRUE(game.shells.empty() && game.bombs.empty() && game.strikes.empty() && game.smoke_clouds.empty());
  EXPECT_TRUE(game.forts.empty() && game.booms.empty() && game.move_marks.empty());
  // The whole map is compared, so the mine count must return from 2 to 10 and the other two stocks
  // must be there as well.
  EXPECT_EQ(game.fort_left, (std::map<std::string, int>{{"barrier", 6}, {"mine", 10}, {"sandbag", 6}}));
  EXPECT_FALSE(game.pending_air);
  EXPECT_TRUE(game.pending_fort.empty());
  EXPECT_TRUE(game.toast_text.empty());
  EXPECT_DOUBLE_EQ(game.music_heat, 0);
  EXPECT_TRUE(game._last_tap_id.empty());
  // A last tap at -10 lies far outside the 0.6 s window, so a first tap at time 0 cannot complete
  // a double tap.
  EXPECT_DOUBLE_EQ(game._last_tap_time, -10);
  EXPECT_TRUE(game.used_avail.empty());
  EXPECT_DOUBLE_EQ(game.war_points, 900);
  EXPECT_FALSE(game.ended);
  EXPECT_TRUE(game.result_text.empty());
  EXPECT_DOUBLE_EQ(game.clock, 0);
  EXPECT_DOUBLE_EQ(game.elapsed, 0);
  EXPECT_EQ(game.phase, BattlePhase::deploy);
  EXPECT_EQ(game.units.front().nid, 1);
}

TEST_F(GameSetupTest, OutsideServicesChangeNoRule) {
  const auto play = [this](Game& battle) {
    // These Game objects do not come from the fixture, so each needs the map and a clock. The
    // clock is held at 0 to keep real time out of the comparison.
    battle.map_data = &map;
    battle.real_time_s = [] { return 0.0; };
    EXPECT_TRUE(battle.setup_match(77, "us"));
    battle.player_deck = deck_of({{"us_tank", 2}});
    battle.deploy_unit("us_tank");
    battle.start_fight();
    battle.units[0].selected = true;
    battle.order_move_selected(9500, 12000);
    battle._boom({1, 2, 3});
    // Twenty steps of 0.05 make one second of battle.
    for (int i = 0; i < 20; ++i) battle.tick(0.05);
    return battle.state_hash();
  };
  // The supporting arms are rules, not presentation: both battles have them.
  Game headless;
  Game presented;
  RecordingServices arms_only;
  headless.arms_factory = &arms_only.arms;
  RecordingServices services;
  presented.world_node = &services.world;
  presented.vfx = &services.effects;
  presented.audio = &services.sound;
  presented.unit_models = &services.models;
  presented.arms_factory = &services.arms;
  EXPECT_EQ(play(headless), play(presented));
  // Equal hashes would prove little if the services had not been called, so the log must hold a
  // good number of entries.
  EXPECT_GT(services.log.calls.size(), 20u);
}

TEST_F(GameSetupTest, DifficultyAndSharedControlComeFromTheSettingsOffline) {
  struct Case {
    Json settings;
    double money0;
    double aim;
    bool share;
  };
  // Hard and easy differ from normal in purse and aim: 2800 and 1400 against 2000, and 1.0 and
  // 0.82 against 0.95. An unknown word, or a document that is not an object, gives the normal
  // values with shared control off.
  const Case cases[] = {
      {Json{{"ai_diff", "hard"}, {"share_ctrl", true}}, 2800, 1.0, true},
      {Json{{"ai_diff", "easy"}}, 1400, 0.82, false},
      {Json{{"ai_diff", "brutal"}}, 2000, 0.95, false},
      {Json::array({1, 2}), 2000, 0.95, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.dump());
    // Set-up reads the saved settings, so they have to be written before it runs.
    ASSERT_TRUE(BattleSettings::_write_settings(c.settings));
    ASSERT_TRUE(game.setup_match(5, "us"));
    EXPECT_DOUBLE_EQ(game.ai_states.at(1).money, c.money0);
    EXPECT_DOUBLE_EQ(game.ai_conf->aim, c.aim);
    EXPECT_DOUBLE_EQ(game.units[8].aim_mul, c.aim);  // a defender of the computer
    EXPECT_EQ(game.share_ctrl, c.share);
  }
  // The saved settings belong to one machine, so an online match ignores them: hard and shared
  // control are stored, yet the match runs on normal without sharing.
  OnlineMatchConfig cfg;
  cfg.seed = 1;
  ASSERT_TRUE(BattleSettings::_write_settings(Json{{"ai_diff", "hard"}, {"share_ctrl", true}}));
  ASSERT_TRUE(game.setup_match(0, "us", false, {}, cfg));
  EXPECT_EQ(game.ai_diff, "normal");
  EXPECT_FALSE(game.share_ctrl);
}

TEST_F(GameSetupTest, SupportingArmsAreMadeOnceAndSetUpEveryTime) {
  RecordingServices services;
  game.arms_factory = &services.arms;
  ASSERT_TRUE(game.setup_match(4, "us"));
  ASSERT_TRUE(game.setup_match(4, "us"));
  game.tick(0.05);
  // The log pins three orders. The first set-up makes each arm and sets it up before going on to
  // the next, the second reuses all four, and a tick runs ew before support and then air. No tick
  // of bld_damage is expected.
  const std::vector<std::string> expected{
      "make support", "setup support", "make ew",         "setup ew",   "make air",  "setup air",
      "make bld_damage", "setup bld_damage", "setup support", "setup ew", "setup air", "setup bld_damage",
      "tick ew",         "tick support",     "tick air"};
  EXPECT_EQ(services.log.calls, expected);
}

TEST_F(GameSetupTest, StateHashSeesRuleFieldsButNotTheSelection) {
  ASSERT_TRUE(game.setup_match(8, "us"));
  const auto base = game.state_hash();
  game.units[3].selected = true;
  EXPECT_EQ(game.state_hash(), base);
  struct Change {
    const char* name;
    std::function<void(Game&)> apply;
  };
  // Each entry alters one thing, down to a shift of 0.001 in a position or a single number drawn
  // from the generator, which changes no unit at all.
  const Change changes[] = {
      {"unit position", [](Game& g) { g.units[5].x += 0.001; }},
      {"unit health", [](Game& g) { g.units[0].hp -= 1; }},
      {"unit target", [](Game& g) { g.units[0].target = &g.units[9]; }},
      {"unit path", [](Game& g) { g.units[2].path = std::vector<GroundPoint>{{1, 2}}; }},
      {"unit ammunition", [](Game& g) { g.units[1].wpn->ammo = "AP"; }},
      {"points", [](Game& g) { g.war_points += 1; }},
      {"objective hold", [](Game& g) { g.objectives[1].hold = 0; }},
      {"generator", [](Game& g) { g.rng.randf(); }},
      {"phase", [](Game& g) { g.start_fight(); }},
      {"computer purse", [](Game& g) { g.ai_states[1].money += 1; }},
  };
  for (const Change& change : changes) {
    // Setting up again with the same seed returns the battle to the state behind base, so a
    // differing hash comes from this one change.
    ASSERT_TRUE(game.setup_match(8, "us"));
    change.apply(game);
    EXPECT_NE(game.state_hash(), base) << change.name;
  }
}

}  // namespace
}  // namespace quarn
