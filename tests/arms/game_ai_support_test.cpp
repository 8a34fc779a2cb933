/*
 * Checks how a computer-run team spends its supporting arms: off-map batteries, its own guns and
 * its jamming vehicles. Some tests call a single choice directly, such as the target, the
 * munition, the fire mode or the jammer's place, with hand-made input. Others run the whole
 * support step, where a target leads to a munition, a mode and a mission, and read back the
 * missions, the team's money and its cooldown. The last test plays two battles from the same seed
 * and compares their state hashes.
 */
#include <cmath>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "ai_arms_fixture.h"
#include "arms/ew.h"
#include "arms/fire_support.h"
#include "support/legacy_battle.h"
#include "sim/temp_user_dir.h"

namespace quarn {
namespace {

class GameAiSupportTest : public AiArmsFixture {
 protected:
  // A gun that is set up and may fire at once.
  Unit& put_ready_gun(double x, double z) {
    // The set-up state is written directly so that a test needs no ticks before the gun can fire;
    // the "gun not set up" row takes it away again.
    Unit& gun = put("ru_arty", 1, x, z);
    gun.deployed = true;
    gun.deploy_t = 10;
    return gun;
  }

  // The asset list hands out const pointers, so each battery is looked up again by id to get one
  // that can be written. With all of them cooling down, the team's own guns are the only source of
  // fire left.
  void cool_down_offmap(int team) {
    for (const OffmapAsset* asset : game.support->get_offmap_assets(team)) {
      game.support->get_asset_by_id(team, asset->id)->cooldown = 100;
    }
  }

  // Both casts are unchecked and dereference the pointer, so call these helpers only after
  // start(), while the battle holds the real supporting arms.
  FireSupport& fire_support() { return static_cast<FireSupport&>(*game.support); }
  ElectronicWarfare& electronic_warfare() { return static_cast<ElectronicWarfare&>(*game.ew); }
};

// The total n is derived from the two counts, so target_of(1, 2) describes three units. The
// position keeps its default.
AiFireTarget target_of(int soft, int armor, bool high_value = false) {
  AiFireTarget target;
  target.n = soft + armor;
  target.soft = soft;
  target.armor = armor;
  target.high_value = high_value;
  return target;
}

TEST(GameAiMunitionTest, ChoosesByAssetTargetAndObserver) {
  const std::vector<std::string> tube{"HE", "FRAG", "SMOKE", "GUIDED", "ILLUM"};
  const std::vector<std::string> rocket{"AREA", "GMLRS"};
  const std::vector<std::string> missile{"MISSILE"};
  struct Case {
    const char* name;
    const std::vector<std::string>* allowed;
    const char* kind;
    AiFireTarget target;
    double quality;
    const char* expected;
  };
  // The rows sit on either side of each limit. A missile needs a high-value target, four units, or
  // armour seen with quality 0.3 or more, so 0.29 gives no munition. A guided shell needs quality
  // 0.25; at 0.24 the same list falls back to "HE". For rockets an even split of 1 and 1 counts as
  // armour, while 2 soft against 1 armoured gets the area salvo.
  const Case cases[] = {
      {"missile on a high-value target", &missile, "missile", target_of(2, 0, true), 0.0, "MISSILE"},
      {"missile on four units", &missile, "missile", target_of(4, 0), 0.0, "MISSILE"},
      {"missile on observed armour", &missile, "missile", target_of(0, 2), 0.3, "MISSILE"},
      {"no missile on poorly observed armour", &missile, "missile", target_of(0, 2), 0.29, ""},
      {"no missile on a small soft group", &missile, "missile", target_of(3, 0), 1.0, ""},
      {"a missile-only list follows the missile rule", &missile, "tube", target_of(1, 0), 1.0, ""},
      {"missile kind without the missile allowed", &tube, "missile", target_of(0, 0, true), 1.0, ""},
      {"guided shell on observed armour", &tube, "tube", target_of(0, 1), 0.25, "GUIDED"},
      {"guided shell on an observed high-value group", &tube, "tube", target_of(3, 0, true), 0.5, "GUIDED"},
      {"unobserved armour gets high explosive", &tube, "tube", target_of(1, 2), 0.24, "HE"},
      {"soft group gets fragmentation", &tube, "tube", target_of(3, 1), 1.0, "FRAG"},
      {"guided rockets on armour or an even split", &rocket, "rocket", target_of(1, 1), 0.0, "GMLRS"},
      {"area salvo on a soft group", &rocket, "rocket", target_of(2, 1), 0.0, "AREA"},
      {"area salvo on nothing known", &rocket, "rocket", target_of(0, 0), 0.0, "AREA"},
      {"high explosive as the last shell", &tube, "tube", target_of(0, 3), 0.0, "HE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Game::_ai_pick_munition(*c.allowed, c.target, c.quality, c.kind), c.expected);
  }
  // Smoke and illumination are never chosen as fire on a target, so a list of only these gives no
  // munition.
  EXPECT_EQ(Game::_ai_pick_munition({"SMOKE", "ILLUM"}, target_of(2, 0), 1.0, "tube"), "");
  // A soft group would get "AREA", but the one munition on the list is taken instead of none.
  EXPECT_EQ(Game::_ai_pick_munition({"GMLRS"}, target_of(3, 0), 1.0, "rocket"), "GMLRS");
}

TEST_F(GameAiSupportTest, ModeFollowsMunitionAndObserver) {
  start();
  struct Case {
    const char* mun;
    double quality;
    const char* expected;
  };
  // "GUIDED" and "MISSILE" are fired for precision whatever the quality. "HE" is adjusted from
  // quality 0.25 upwards, the same limit as for guided shells, and the rest fire for effect, an
  // unknown name included.
  const Case cases[] = {
      {"GUIDED", 0.0, "precision"}, {"MISSILE", 0.9, "precision"}, {"HE", 0.25, "adjust"},
      {"HE", 0.24, "ffe"},          {"SMOKE", 0.9, "ffe"},         {"UNKNOWN", 0.9, "ffe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mun) + " " + std::to_string(c.quality));
    EXPECT_EQ(game._ai_pick_mode(c.mun, c.quality), c.expected);
  }
  // Without a support object even "GUIDED" gets "ffe", although the first row gave it "precision".
  game.support = nullptr;
  EXPECT_EQ(game._ai_pick_mode("GUIDED", 1.0), "ffe");
}

TEST_F(GameAiSupportTest, ContactsComeBeforeVisibleEnemies) {
  start();
  Unit& enemy = put("us_inf", 0, 6000, 6000);
  enemy.spotted = true;
  // The first three values are the owning team and the position, which the target below takes over
  // as 3000 and 3100. A contact has no unit behind it, so the target's unit stays null.
  electronic_warfare().intel_contacts.push_back({1, 3000, 3100, 10, 18, "测向", "radar", "", "x", 40, 0, 0});
  std::optional<AiFireTarget> target = game._ai_pick_support_target(1);
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->elint);
  EXPECT_FALSE(target->cb);
  EXPECT_TRUE(target->high_value);
  EXPECT_EQ(target->unit, nullptr);
  EXPECT_DOUBLE_EQ(target->x, 3000);
  EXPECT_DOUBLE_EQ(target->z, 3100);
  EXPECT_EQ(target->soft, 2);

  CbContact fix;
  fix.team = 1;
  fix.x = 4000;
  fix.z = 4100;
  // The intelligence contact is still in its list, so this shows that a counter-battery fix
  // outranks it.
  fire_support().cb_contacts.push_back(fix);
  target = game._ai_pick_support_target(1);
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->cb);
  EXPECT_DOUBLE_EQ(target->x, 4000);
  EXPECT_EQ(target->armor, 1);

  // Contacts of another team and spent ones are not this team's.
  fire_support().cb_contacts.back().team = 0;
  // One contact is ruled out by its team and the other by its spent ttl, which leaves the spotted
  // infantry as the target.
  electronic_warfare().intel_contacts.back().ttl = 0;
  target = game._ai_pick_support_target(1);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->unit, &enemy);
}

TEST_F(GameAiSupportTest, BestClusterOfVisibleEnemies) {
  start();
  Unit& first_pair = put("us_inf", 0, 1000, 1000);
  put("us_inf", 0, 1300, 1000).spotted = true;
  first_pair.spotted = true;
  // Never spotted, so it must not count, although it stands between the two infantry units.
  Unit& hidden = put("us_tank", 0, 1100, 1100);
  Unit& gun = put("us_arty", 0, 5000, 5000);
  // Revealed but not spotted; either one makes a unit visible to the choice. The gun also counts
  // as armour, hence armor 2 and soft 0 below.
  gun.revealed = 3;
  put("us_tank", 0, 5000, 5340).spotted = true;
  put("ru_inf", 1, 5000, 5100);  // own units never count
  const std::optional<AiFireTarget> target = game._ai_pick_support_target(1);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->unit, &gun);
  EXPECT_EQ(target->n, 2);
  EXPECT_EQ(target->armor, 2);
  EXPECT_EQ(target->soft, 0);
  EXPECT_TRUE(target->high_value);
  EXPECT_DOUBLE_EQ(target->x, 5000);
  // The target point is the mean of the cluster: (5000 + 5340) / 2 = 5170. The two are 340 apart
  // and still form one cluster.
  EXPECT_DOUBLE_EQ(target->z, 5170);

  // Equal scores keep the first cluster; the hidden tank is not part of it.
  gun.dead = true;
  const std::optional<AiFireTarget> pair = game._ai_pick_support_target(1);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->unit, &first_pair);
  EXPECT_EQ(pair->n, 2);
  EXPECT_EQ(pair->soft, 2);
  EXPECT_FALSE(pair->high_value);
  // (1000 + 1300) / 2 = 1150. With the hidden tank at 1100 the mean would be about 1133 and the
  // count 3.
  EXPECT_DOUBLE_EQ(pair->x, 1150);
  (void)hidden;

  // The gun is still revealed but dead, so clearing the spotted flags leaves no target at all.
  for (Unit& unit : game.units) unit.spotted = false;
  EXPECT_FALSE(game._ai_pick_support_target(1));
}

TEST_F(GameAiSupportTest, DefenderFiresOffMapFromItsOwnPurse) {
  start();
  for (auto& [team, state] : game.ai_states) state.reinf_t = 1e9;
  // A sortie would be paid from the same money and upset the sum checked below.
  defender().air_cd = 1e9;  // no sorties from this purse
  defender().money = 1000;
  for (double x : {6000.0, 6100.0}) put("us_inf", 0, x, 6000).revealed = 30;
  const double player_points = game.war_points;
  int ticks = 0;
  // Stops at the first mission, or after 100 ticks without one. The increment comes after the
  // tick, so ticks also counts the one that fired, and the money check needs its income too.
  for (; ticks < 100 && game.support->get_missions(1).empty(); ++ticks) game._tick_ai(0.1);
  const auto missions = game.support->get_missions(1);
  ASSERT_EQ(missions.size(), 1u);
  EXPECT_EQ(missions[0]->source_kind, "offmap");
  EXPECT_EQ(missions[0]->mun, "FRAG");
  EXPECT_GT(missions[0]->cost, 0);
  // Start money plus the income of the elapsed ticks, less the cost of the mission.
  EXPECT_NEAR(defender().money, 1000 + ticks * 0.1 * game.ai_conf->income - missions[0]->cost, 1e-9);
  EXPECT_DOUBLE_EQ(game.war_points, player_points);
  EXPECT_DOUBLE_EQ(defender().support_cd, game.ai_conf->supportGap);
}

TEST_F(GameAiSupportTest, ReadyGunFiresWhileBatteriesCoolDown) {
  start();
  Unit& gun = put_ready_gun(6000, 2000);
  for (double x : {6000.0, 6100.0}) put("us_inf", 0, x, 6000).revealed = 30;
  // A ready battery could be chosen for the mission; cooling them all down forces the choice onto
  // the gun.
  cool_down_offmap(1);
  const double money = defender().money;
  game._tick_ai_support(1, defender());
  const auto missions = game.support->get_missions(1);
  ASSERT_EQ(missions.size(), 1u);
  EXPECT_EQ(missions[0]->source_kind, "unit");
  EXPECT_EQ(missions[0]->unit, &gun);
  // A mission of the team's own gun takes nothing from its money, unlike an off-map one.
  EXPECT_DOUBLE_EQ(defender().money, money);
}

TEST_F(GameAiSupportTest, GunsAndBatteriesItSkips) {
  struct Case {
    const char* name;
    std::function<void(Unit& gun)> change;
  };
  // Each row breaks one condition of the setup in which the previous test's gun fires. Moving the
  // gun to z -1000 puts the target about 7000 away instead of 4000, and the infantry at x 6050
  // stands exactly at the centre of the enemy pair.
  const Case cases[] = {
      {"gun not set up", [](Unit& gun) { gun.deployed = false; }},
      {"target beyond the gun's range", [](Unit& gun) { gun.z = -1000; }},
      {"too few rounds for a mission", [](Unit& gun) { gun.rounds = 3.9; }},
      {"own unit at the target", [this](Unit&) { put("ru_inf", 1, 6050, 6000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    Unit& gun = put_ready_gun(6000, 2000);
    for (double x : {6000.0, 6100.0}) put("us_inf", 0, x, 6000).revealed = 30;
    cool_down_offmap(1);
    // Applied last, because it needs this round's gun and battle.
    c.change(gun);
    game._tick_ai_support(1, defender());
    EXPECT_TRUE(game.support->get_missions(1).empty());
    // Finding no way to fire costs the short rest of 3.0, not the full gap between missions.
    EXPECT_DOUBLE_EQ(defender().support_cd, 3.0);
  }
}

TEST_F(GameAiSupportTest, OffMapMissionKeepsAReserve) {
  // Two soft targets: the tube battery's fragmentation rounds cost 34 x 0.9 = 30.6 points.
  struct Case {
    double money;
    bool requested;
  };
  // The two amounts lie on either side of a reserve of 90: 120.5 - 30.6 = 89.9 is refused, and
  // 120.7 - 30.6 = 90.1 is allowed.
  for (const Case c : {Case{120.5, false}, Case{120.7, true}}) {
    SCOPED_TRACE(c.money);
    start();
    for (double x : {6000.0, 6100.0}) put("us_inf", 0, x, 6000).revealed = 30;
    defender().money = c.money;
    game._tick_ai_support(1, defender());
    EXPECT_EQ(game.support->get_missions(1).size(), c.requested ? 1u : 0u);
    EXPECT_DOUBLE_EQ(defender().support_cd, c.requested ? game.ai_conf->supportGap : 3.0);
  }
}

TEST_F(GameAiSupportTest, NoTargetRestsThreeSeconds) {
  start();
  // The enemy is on the map but neither spotted nor revealed, so there is no target.
  put("us_inf", 0, 6000, 6000);
  game._tick_ai_support(1, defender());
  EXPECT_DOUBLE_EQ(defender().support_cd, 3.0);
  EXPECT_TRUE(game.support->get_missions(1).empty());
}

TEST_F(GameAiSupportTest, EwVehicleStandsBehindTheFrontUnit) {
  struct Case {
    const char* name;
    GroundPoint front;
    GroundPoint enemy;
    GroundPoint rally;
    GroundPoint expected;
  };
  // The place is 750 from the front unit, on the line leading away from the enemy: 5000 - 750 =
  // 4250. When enemy and front unit coincide there is no such line, so the direction to the rally
  // point is used, and after that +x, which keeps the result defined.
  const Case cases[] = {
      {"away from the enemy", {5000, 5000}, {5000, 6000}, {9000, 9000}, {5000, 4250}},
      {"toward the rally point when on the enemy", {5000, 5000}, {5000, 5000}, {5000, 9000}, {5000, 5750}},
      {"along +x when everything coincides", {5000, 5000}, {5000, 5000}, {5000, 5000}, {5750, 5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    game.rally = c.rally;
    put("us_tank", 0, c.enemy.x, c.enemy.z);
    // This gun is only 50 from the enemy, nearer than the infantry in the first row, so picking it
    // by distance would give a wrong front.
    put("ru_arty", 1, c.enemy.x, c.enemy.z + 50);  // guns never lead
    // A unit that may lead but stands farther back, so the infantry has to be chosen as the front.
    put("ru_tank", 1, 5000, 3000);
    put("ru_inf", 1, c.front.x, c.front.z);
    Unit& vehicle = put("ru_ew", 1, 5000, 1000);
    const GroundPoint want = game._ai_ew_desired_pos(1, vehicle);
    EXPECT_NEAR(want.x, c.expected.x, 1e-6);
    EXPECT_NEAR(want.z, c.expected.z, 1e-6);
  }
}

TEST_F(GameAiSupportTest, EwVehicleDrivesToItsPositionThenChoosesAMode) {
  start();
  put("us_tank", 0, 5000, 6000);
  put("ru_inf", 1, 5000, 5000);
  Unit& vehicle = put("ru_ew", 1, 5000, 2000);
  game._tick_ai_ew(1, defender(), 0.1);
  ASSERT_TRUE(vehicle.move_target);
  EXPECT_NEAR(vehicle.move_target->x, 5000, 1e-6);
  EXPECT_NEAR(vehicle.move_target->z, 4250, 1e-6);
  // The evaluation that gave the move order also started the 5 s wait until the next one.
  EXPECT_DOUBLE_EQ(vehicle.ai_ew_t, 5.0);

  // Arrived and set up: the next evaluation, 5 s later, switches the mode.
  vehicle.x = 5000;
  vehicle.z = 4300;
  // The drive is ended by hand. At z 4300 the vehicle is 50 from the wanted 4250, which is near
  // enough that no new move order follows.
  vehicle.move_target.reset();
  vehicle.path.reset();
  vehicle.moving = false;
  vehicle.deployed = true;
  Unit& radar = put("us_radar", 0, 5000, 5900);
  radar.deployed = true;
  // 49 steps of 0.1 leave the 5 s wait just short of its end, so the mode is still the old one;
  // the 50th step evaluates again.
  for (int i = 0; i < 49; ++i) game._tick_ai_ew(1, defender(), 0.1);
  EXPECT_EQ(vehicle.ew_mode, "comm");
  game._tick_ai_ew(1, defender(), 0.1);
  EXPECT_EQ(vehicle.ew_mode, "radar");
  EXPECT_FALSE(vehicle.move_target);
}

TEST_F(GameAiSupportTest, EwModeChoice) {
  struct Case {
    const char* name;
    double radar_distance;  // 0: no enemy radar
    bool radar_deployed;
    const char* enemy_munition;  // "" for no enemy mission
    const char* expected;
  };
  // The limit of reach lies between 1700 and 1720. An enemy radar has to be both within it and
  // deployed, and it is considered before guided rockets.
  const Case cases[] = {
      {"deployed radar within reach", 1700, true, "", "radar"},
      {"deployed radar out of reach", 1720, true, "", "comm"},
      {"radar not set up", 1000, false, "", "comm"},
      {"enemy guided rockets", 0, false, "GMLRS", "nav"},
      {"enemy unguided shells", 0, false, "HE", "comm"},
      {"radar outranks navigation", 1000, true, "GMLRS", "radar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    Unit& vehicle = put("ru_ew", 1, 5000, 5000);
    if (c.radar_distance > 0) put("us_radar", 0, 5000 + c.radar_distance, 5000).deployed = c.radar_deployed;
    if (*c.enemy_munition) {
      const bool rockets = std::string_view(c.enemy_munition) == "GMLRS";
      // The enemy mission goes through the normal request, so battery, munition and mode have to
      // fit together. It is aimed far from the vehicle, which shows that the munition decides the
      // mode.
      const FireRequestResult request =
          game.support->request_mission(0, "offmap", rockets ? "us_rocket_bty" : "us_tube_bty", nullptr,
                                        c.enemy_munition, rockets ? "precision" : "ffe", 9000, 9000, nullptr);
      ASSERT_TRUE(request.ok) << request.error;
    }
    EXPECT_EQ(game._ai_ew_pick_mode(1, vehicle), c.expected);
  }
}

class GameAiSupportRunTest : public TempUserDirTest {};

// Two battles on the packaged older map with the computer's supporting arms at work stay equal tick
// by tick.
TEST_F(GameAiSupportRunTest, ComputerSupportRepeatsExactly) {
  if (!std::filesystem::exists(data_path("data/map.json"))) GTEST_SKIP() << "packaged data not assembled";
  testing_battle::LegacyField field;
  ASSERT_TRUE(field.loaded) << field.loaded.error;
  // Saved before either battle starts, so that both begin with the same difficulty.
  ASSERT_TRUE(BattleSettings::_save_string_setting("ai_diff", "hard"));
  // Declared before the battles, which keep a plain pointer to it, so it is destroyed after them.
  ArmsFactory arms;
  Game first;
  Game second;
  for (Game* game : {&first, &second}) {
    game->arms_factory = &arms;
    testing_battle::start_advancing_battle(*game, field, 20261231);
  }
  for (int step = 1; step <= 3000; ++step) {
    first.tick(0.05);
    second.tick(0.05);
    // Hashes are compared every 250 steps, 12 times in all, so a failure names the end of the
    // stretch in which the battles parted.
    if (step % 250 == 0) {
      ASSERT_EQ(first.state_hash(), second.state_hash()) << step;
    }
  }
  // Equal hashes would prove little if the computer had done nothing, so at least one mission or
  // sortie is required.
  int computer_actions = 0;
  for (int team : {1, 2}) {
    computer_actions += first.support->get_team_stats(team).missions + first.air->get_stats(team).sorties;
  }
  EXPECT_GT(computer_actions, 0);
}

}  // namespace
}  // namespace quarn
