/*
 * Checks what a fire request costs, how its delay, flight time and spread are derived, and when it
 * is refused. Most tests ask for a preview or submit a mission, then compare the result with
 * hand-computed values and with the stocks, cooldowns and purse it changed. Previews and requests
 * go through the same battle state, so a battery or gun that has just accepted a mission refuses
 * the next until its cooldown is over or reset. Few tests let time pass, which keeps launch times
 * relative to an unmoved clock.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "arms/fire_support_tables.h"
#include "fire_support_fixture.h"

namespace quarn {
namespace {

class FireSupportRequestTest : public FireSupportFixture {};

TEST_F(FireSupportRequestTest, EachTeamGetsItsOwnSideListFullAndReady) {
  struct Case {
    int team;
    std::vector<std::string> ids;
    std::map<std::string, double> stocks;
  };
  const std::map<std::string, double> us{{"HE", 24}, {"FRAG", 12}, {"SMOKE", 6}, {"GUIDED", 4},
                                         {"ILLUM", 4}, {"AREA", 8},  {"GMLRS", 8}, {"MISSILE", 2}};
  // The Russian side differs in two stocks only, so the rest is copied. Team 2 gets the American
  // list, as an ally of team 0.
  std::map<std::string, double> ru = us;
  ru["AREA"] = 9;
  ru["GMLRS"] = 6;
  const Case cases[] = {{0, {"us_tube_bty", "us_rocket_bty", "us_missile"}, us},
                        {1, {"ru_tube_bty", "ru_rocket_bty", "ru_missile"}, ru},
                        {2, {"us_tube_bty", "us_rocket_bty", "us_missile"}, us}};
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    std::map<std::string, double> stocks;
    for (const OffmapAsset* asset : fs->get_offmap_assets(c.team)) {
      ids.push_back(asset->id);
      EXPECT_EQ(asset->cooldown, 0.0);
      EXPECT_EQ(asset->team, c.team);
      // Merges the stocks of all batteries of a team into one map. This works because no munition
      // is carried by two batteries; a shared key would keep just the last stock.
      for (const auto& [key, stock] : asset->stocks) stocks[key] = stock;
    }
    EXPECT_EQ(ids, c.ids) << "team " << c.team;
    EXPECT_EQ(stocks, c.stocks) << "team " << c.team;
  }
  EXPECT_EQ(fs->get_asset_by_id(0, "ru_tube_bty"), nullptr);
  EXPECT_TRUE(fs->get_offmap_assets(3).empty());
  EXPECT_EQ(fs->_def_of("NAPALM"), nullptr);
}

TEST_F(FireSupportRequestTest, DerivedRadiiOfTheMunitions) {
  const std::map<std::string, double> blast{{"HE", 291.2},   {"FRAG", 251.16}, {"GUIDED", 316.16},
                                            {"AREA", 273.0}, {"GMLRS", 291.72}, {"MISSILE", 561.6}};
  for (const auto& [id, radius] : blast) {
    EXPECT_NEAR(fs->_def_of(id)->blast_radius(), radius, 1e-9) << id;
    EXPECT_NEAR(fs->_def_of(id)->blast_radius() * 1.15, radius * 1.15, 1e-9) << id;
  }
  // Zero radius also fits the danger-close test below, where neither of these two raises the flag.
  EXPECT_EQ(fs->_def_of("SMOKE")->blast_radius(), 0.0);
  EXPECT_EQ(fs->_def_of("ILLUM")->blast_radius(), 0.0);
}

TEST_F(FireSupportRequestTest, UnobservedHighExplosiveAt1800m) {
  // Off-map flight is measured from the rally point: 8 + 1800 / 330 = 13.4545 s.
  const double tx = RALLY_X + 1800.0;
  const FirePreview ffe = fs->preview_at(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe", tx, RALLY_Z, nullptr);
  ASSERT_TRUE(ffe.ok) << ffe.error;
  EXPECT_EQ(ffe.obs_q, 0.0);
  EXPECT_EQ(ffe.obs_source, "无观察");
  // Without an observer both delay and spread grow by 1.35: 6 x 1.35 = 8.1 s and 85 x 1.35 =
  // 114.75 m.
  EXPECT_NEAR(ffe.delay, 8.1, 1e-9);
  EXPECT_NEAR(ffe.flight, 13.4545, 1e-4);
  EXPECT_NEAR(ffe.cep, 114.75, 1e-9);
  EXPECT_NEAR(ffe.radius, 291.2, 1e-9);
  EXPECT_DOUBLE_EQ(ffe.cost, 36.0);

  const FirePreview suppress =
      fs->preview_at(0, "offmap", "us_tube_bty", nullptr, "HE", "suppress", tx, RALLY_Z, nullptr);
  // Suppressive fire spreads 1.15 times wider: 114.75 x 1.15 = 131.9625 m.
  EXPECT_NEAR(suppress.cep, 131.9625, 1e-9);

  const FireRequestResult result = offmap(0, "us_tube_bty", "HE", "ffe", tx, RALLY_Z);
  ASSERT_TRUE(result.ok) << result.error;
  // The announced time is delay plus flight, 8.1 + 13.45 = 21.55 s, shown as 22.
  EXPECT_EQ(game.toast_text, "火力支援已受理：155 榴弹炮连 · 高爆 · 急促射 · 预计 22 秒");
  EXPECT_DOUBLE_EQ(game.war_points, 1000 - 36);
  const FireMission& mission = *result.mission;
  EXPECT_EQ(mission.id, "FS1");
  ASSERT_EQ(mission.shots.size(), 4u);
  for (std::size_t j = 0; j < 4; ++j) {
    // Rounds leave one second apart, so the fourth goes 3 s after the first and the mission ends
    // one flight time after that.
    EXPECT_NEAR(mission.shots[j].launch_t, game.clock + 8.1 + 1.0 * static_cast<double>(j), 1e-9);
    EXPECT_LE(std::hypot(mission.shots[j].sheaf.x, mission.shots[j].sheaf.z), 55 * 0.85);
  }
  EXPECT_NEAR(mission.end_t, game.clock + 8.1 + 3.0 + mission.flight, 1e-9);
  EXPECT_FALSE(mission.bda_observed);
  EXPECT_EQ(fs->get_offmap_assets(0)[0]->stocks.at("HE"), 20.0);
  EXPECT_EQ(fs->get_offmap_assets(0)[0]->cooldown, 18.0);
  EXPECT_EQ(fs->get_offmap_assets(2)[0]->stocks.at("HE"), 24.0) << "team 2 keeps its own battery";
  EXPECT_EQ(fs->get_team_stats(0).missions, 1);
  ASSERT_EQ(fs->get_log(0).size(), 1u);
  EXPECT_EQ(fs->get_log(0)[0].text, "呼叫 155 榴弹炮连 · 高爆 · 急促射 → 坐标 10700,12200");

  // No time has passed, so the full 18 s of cooldown remain and refuse the second call.
  const FireRequestResult again = offmap(0, "us_tube_bty", "HE", "ffe", tx, RALLY_Z);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.error, "该炮兵连冷却中（18 秒）");
}

TEST_F(FireSupportRequestTest, AdjustWithAnObserverOfQuality09) {
  // The call passes 10000,10000 as its point, far from this unit, to show that a target unit
  // overrides the coordinates.
  Unit& enemy = put("ru_inf", 11000, 12200, 1);
  enemy.spotted = true;
  put("us_recon", 11000, 12100, 0);  // 0.85 within 15 % of its vision, + 0.05 for the spotted target

  const FirePreview preview =
      fs->preview_at(0, "offmap", "us_tube_bty", nullptr, "HE", "adjust", 10000, 10000, &enemy);
  ASSERT_TRUE(preview.ok) << preview.error;
  EXPECT_EQ(preview.tx, 11000.0) << "the aim moves onto the target unit";
  EXPECT_NEAR(preview.obs_q, 0.9, 1e-9);
  EXPECT_EQ(preview.obs_source, "侦察班");
  EXPECT_NEAR(preview.delay, 6.615, 1e-9);
  EXPECT_NEAR(preview.cep, 32.045, 1e-9);

  const FireRequestResult result = offmap(0, "us_tube_bty", "HE", "adjust", 10000, 10000, &enemy);
  ASSERT_TRUE(result.ok) << result.error;
  const std::vector<FireShot>& shots = result.mission->shots;
  ASSERT_EQ(shots.size(), 4u);
  // Adjusted fire spends its first round on ranging: aimed at the centre of the sheaf and with a
  // wider spread than the three that follow.
  EXPECT_EQ(shots[0].kind, "range");
  EXPECT_NEAR(shots[0].cep, 61.5825, 1e-9);
  EXPECT_EQ(shots[0].sheaf.x, 0.0);
  for (std::size_t j = 1; j < 4; ++j) {
    EXPECT_EQ(shots[j].kind, "ffe");
    EXPECT_NEAR(shots[j].cep, 32.045, 1e-9);
  }
  // The rounds for effect wait until the ranging round has landed, since its fall is what they are
  // corrected by.
  EXPECT_GT(shots[1].launch_t, shots[0].launch_t + result.flight);
  EXPECT_TRUE(result.mission->bda_observed);

  // The recon team is over 12 km from this point, so nobody observes it. The rocket battery is
  // used because the tube battery is cooling down after the mission above.
  const FireRequestResult unobserved = offmap(0, "us_rocket_bty", "AREA", "adjust", 3000, 3000);
  EXPECT_EQ(unobserved.error, "无前沿观察员，无法校射（可改用急促射，或派侦察/无人机观察）");
}

TEST_F(FireSupportRequestTest, RoundsPerMunition) {
  struct Case {
    const char* asset;
    const char* mun;
    const char* mode;
    std::size_t rounds;
  };
  const Case cases[] = {{"us_tube_bty", "SMOKE", "ffe", 3},
                        {"us_tube_bty", "GUIDED", "precision", 2},
                        {"us_missile", "MISSILE", "precision", 1}};
  for (const Case& c : cases) {
    // Two rows share the tube battery, and its cooldown from the first would refuse the second.
    fs->get_asset_by_id(0, c.asset)->cooldown = 0;
    const FireRequestResult result = offmap(0, c.asset, c.mun, c.mode, 9000, 10000);
    ASSERT_TRUE(result.ok) << c.mun << ": " << result.error;
    EXPECT_EQ(result.mission->shots.size(), c.rounds) << c.mun;
  }
  const FireMission& missile = *fs->get_missions(0).back();
  // A single round has no sheaf to spread over, so it is aimed at the centre.
  EXPECT_EQ(missile.shots[0].sheaf.x, 0.0);
  EXPECT_EQ(missile.shots[0].sheaf.z, 0.0);
  fs->get_asset_by_id(0, "us_tube_bty")->cooldown = 0;
  ASSERT_TRUE(offmap(0, "us_tube_bty", "ILLUM", "ffe", 9000, 10000).ok);
  // Two rounds of the four in stock are used.
  EXPECT_EQ(fs->get_asset_by_id(0, "us_tube_bty")->stocks["ILLUM"], 2.0);
}

TEST_F(FireSupportRequestTest, MissileStockRegeneratesUnderItsCooldown) {
  EXPECT_TRUE(offmap(0, "us_missile", "MISSILE", "precision", 9000, 10000).ok);
  OffmapAsset& missile = *fs->get_asset_by_id(0, "us_missile");
  EXPECT_EQ(missile.stocks["MISSILE"], 1.0);
  run(41.0);
  EXPECT_EQ(missile.cooldown, 0.0);
  // Stock grows by 0.006 a second, also while the battery cools down: 1 + 41 x 0.006 = 1.246. The
  // next launch takes a whole missile and leaves 0.246.
  EXPECT_NEAR(missile.stocks["MISSILE"], 1.246, 1e-9);
  EXPECT_TRUE(offmap(0, "us_missile", "MISSILE", "precision", 9000, 10000).ok);
  EXPECT_NEAR(missile.stocks["MISSILE"], 0.246, 1e-9);
  run(41.0);
  EXPECT_NEAR(missile.stocks["MISSILE"], 0.492, 1e-9);
  // The cooldown has run out again, so the stock is what refuses: 0.492 is less than one missile
  // and is shown rounded down to 0.
  EXPECT_EQ(offmap(0, "us_missile", "MISSILE", "precision", 9000, 10000).error, "弹药不足（需要 1 发，库存 0）");
}

TEST_F(FireSupportRequestTest, DefenderPaysTheRussianPrice) {
  set_money(1, 30);
  // Team 1 pays 36 x 0.9 = 32.4 points. The message rounds up to 33, but the check uses the exact
  // price, so a purse of 32.4 is enough and ends empty.
  EXPECT_EQ(offmap(1, "ru_tube_bty", "HE", "ffe", 9000, 10000).error, "战场点数不足（需要 33 点）");
  set_money(1, 32.4);
  ASSERT_TRUE(offmap(1, "ru_tube_bty", "HE", "ffe", 9000, 10000).ok);
  EXPECT_NEAR(game._team_money_of(1), 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(game.war_points, 1000) << "the player's purse is not touched";
}

TEST_F(FireSupportRequestTest, ExactPriceCanBePaid) {
  game.war_points = 36.0;
  EXPECT_TRUE(fs->_can_pay(0, 36.0));
  game.war_points = 35.9;
  EXPECT_FALSE(fs->_can_pay(0, 36.0));
  EXPECT_TRUE(fs->_can_pay(0, 0.0));
}

TEST_F(FireSupportRequestTest, GunMissionTakesRoundsCooldownAndExposure) {
  Unit& gun = put_gun("us_arty", 9000, 11000, 0);
  gun.rounds = 20;
  const FireRequestResult result = from_gun(gun, "HE", "ffe", 9000, 13000);
  ASSERT_TRUE(result.ok) << result.error;
  // Four rounds are taken when the mission is accepted, before any has been fired.
  EXPECT_EQ(gun.rounds, 16.0);
  EXPECT_EQ(gun.abil_cd["fire_mission"], 8.0);
  EXPECT_EQ(gun.exposed_t, 12.0);
  EXPECT_DOUBLE_EQ(game.war_points, 1000) << "a gun mission costs no points";
  EXPECT_NEAR(result.delay, 6 * 0.8 * 1.35, 1e-9);
  EXPECT_NEAR(result.flight, 8 + 2000.0 / 330.0, 1e-9) << "flight from the gun";
  EXPECT_EQ(result.mission->source_id, FireSupport::object_id(gun));
  EXPECT_EQ(result.mission->short_name, "火炮");

  Unit& mlrs = put_gun("us_mlrs", 9000, 11500, 0);
  // Passes no unit pointer, just the id, so the gun has to be looked up.
  ASSERT_TRUE(fs->request_mission(0, "unit", FireSupport::object_id(mlrs), nullptr, "AREA", "ffe", 9000, 13000,
                                  nullptr)
                  .ok)
      << "a gun is found by its object id";
  EXPECT_EQ(mlrs.abil_cd["fire_mission"], 14.0);
}

TEST_F(FireSupportRequestTest, DangerCloseFlagsButNeverRefuses) {
  // 100 m from the aim point, well inside the HE blast radius of 291.2 m.
  put("us_inf", 9100, 10000, 0);
  const FireRequestResult close = offmap(0, "us_tube_bty", "HE", "ffe", 9000, 10000);
  ASSERT_TRUE(close.ok);
  EXPECT_TRUE(close.danger_close);
  EXPECT_TRUE(game.toast_text.ends_with("（危险距离：附近有友军！）")) << game.toast_text;
  EXPECT_FALSE(fs->_danger_close(0, 9000, 12000, *fs->_def_of("HE")));
  // The aim is right on the infantry here, so distance cannot be why no danger is reported.
  EXPECT_FALSE(fs->_danger_close(0, 9100, 10000, *fs->_def_of("SMOKE")));
  EXPECT_FALSE(fs->_danger_close(0, 9100, 10000, *fs->_def_of("ILLUM")));
}

TEST_F(FireSupportRequestTest, JammingLengthensDelayAndWidensGuidedRounds) {
  jam->strength = {{"comm", 0.5}, {"nav", 0.6}};
  const FirePreview guided =
      fs->preview_at(0, "offmap", "us_tube_bty", nullptr, "GUIDED", "precision", 9000, 10000, nullptr);
  ASSERT_TRUE(guided.ok);
  // Navigation jamming widens guided rounds: 6 x 0.75 x 1.54 = 6.93 m. The HE preview below keeps
  // its 114.75 m under the same jamming.
  EXPECT_NEAR(guided.cep, 6 * 0.75 * (1 + 0.9 * 0.6), 1e-9);
  EXPECT_TRUE(guided.track_jam);
  // Communications jamming of 0.5 adds 30 % to the delay.
  EXPECT_NEAR(guided.delay, guided.delay_base * 1.3, 1e-9);
  const FirePreview he = fs->preview_at(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe", 9000, 10000, nullptr);
  EXPECT_NEAR(he.cep, 85 * 1.35, 1e-9);
  EXPECT_EQ(he.nav_mul, 1.0);
}

// Every refusal of the source check, each reached from a battle that passes all earlier checks.
TEST_F(FireSupportRequestTest, EveryRefusalIsReachableAndChangesNothing) {
  // A row names the expected message, the kind of source, the munition and the one change that
  // should cause the refusal.
  struct Case {
    const char* error;
    const char* kind;
    const char* mun;
    std::function<void(Unit& gun)> arrange;
  };
  // Numbers in the messages are rounded against the caller: a cooldown of 4.2 s reads 5, a stock
  // of 3.9 reads 3. Keep the fractions in the rows, as they are what tests this.
  const Case cases[] = {
      {"未知弹药类型", "offmap", "NAPALM", [](Unit&) {}},
      {"战斗已结束", "offmap", "HE", [this](Unit&) { game.ended = true; }},
      {"仅作战阶段可呼叫火力支援", "offmap", "HE", [this](Unit&) { game.phase = BattlePhase::deploy; }},
      {"教程中不开放远程支援", "offmap", "HE", [this](Unit&) { game.tutorial_mode = true; }},
      {"没有该支援资产", "offmap_other", "HE", [](Unit&) {}},
      {"该资产不能使用这种弹药", "offmap", "AREA", [](Unit&) {}},
      {"该炮兵连冷却中（5 秒）", "offmap", "HE", [this](Unit&) { fs->get_asset_by_id(0, "us_tube_bty")->cooldown = 4.2; }},
      {"弹药不足（需要 4 发，库存 3）", "offmap", "HE",
       [this](Unit&) { fs->get_asset_by_id(0, "us_tube_bty")->stocks["HE"] = 3.9; }},
      {"战场点数不足（需要 36 点）", "offmap", "HE", [this](Unit&) { game.war_points = 20; }},
      {"火炮单位已不可用", "unit", "HE", [](Unit& gun) { gun.dead = true; }},
      {"不能调用其他阵营的火炮", "unit", "HE", [](Unit& gun) { gun.team = 2; }},
      {"该单位不是间瞄火炮", "unit", "HE", [this](Unit& gun) { gun.type = map.unit_type("us_tank"); }},
      {"该火炮不能使用这种弹药", "unit", "AREA", [](Unit&) {}},
      {"火炮处于载运/驻守状态", "unit", "HE", [](Unit& gun) { gun.riding = &gun; }},
      {"火炮正在机动，需停车展开", "unit", "HE", [](Unit& gun) { gun.moving = true; }},
      {"火炮尚未展开（42%）", "unit", "HE",
       [](Unit& gun) {
         // The gun was placed deployed, so the flag must go as well as the time; 2.1 of 5.0 s
         // gives the 42 %.
         gun.deployed = false;
         gun.deploy_t = 2.1;
       }},
      {"火炮正被压制，无法接受射击任务", "unit", "HE", [](Unit& gun) { gun.suppress = 90; }},
      {"火炮冷却中（3 秒）", "unit", "HE", [](Unit& gun) { gun.abil_cd["fire_mission"] = 2.5; }},
      {"火炮弹药不足（需要 4 发，剩余 3）", "unit", "HE", [](Unit& gun) { gun.rounds = 3.5; }},
  };
  for (const Case& c : cases) {
    // A new match for each row, because some rows change the whole battle, such as its phase or
    // its end, and would cause the refusals of later rows.
    ASSERT_TRUE(game.setup_match(11, "us"));
    game.units.clear();
    game.start_fight();
    game.war_points = 1000;
    Unit& gun = put_gun("us_arty", 9000, 11000, 0);
    c.arrange(gun);
    const std::string kind = c.kind;
    const char* source_kind = kind == "unit" ? "unit" : "offmap";
    // Asks team 0's support for a battery that exists, but on the other side.
    const char* asset = kind == "offmap_other" ? "ru_tube_bty" : "us_tube_bty";
    // Taken after the row's change, since one row lowers the points itself.
    const double points = game.war_points;
    const Rng before = game.rng;
    const SourcePreview source = fs->preview_source(0, source_kind, asset, &gun, c.mun, "ffe");
    const FireRequestResult result =
        fs->request_mission(0, source_kind, asset, &gun, c.mun, "ffe", 9000, 12000, nullptr);
    EXPECT_FALSE(source.ok);
    EXPECT_EQ(source.error, c.error);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(game.war_points, points) << c.error;
    // A refused request must not draw random numbers, or it would alter everything random that
    // follows in the battle.
    EXPECT_EQ(game.rng.state(), before.state()) << c.error;
    EXPECT_TRUE(fs->get_missions().empty()) << c.error;
    EXPECT_TRUE(fs->get_log(0).empty()) << c.error;
    // One row makes the gun ride itself; the link is cut before the next row clears the units.
    gun.riding = nullptr;
  }
}

TEST_F(FireSupportRequestTest, TargetAndModeRefusals) {
  Unit& gun = put_gun("us_arty", 1000, 1000, 0);
  EXPECT_EQ(from_gun(gun, "HE", "precision", 2000, 2000).error, "该弹药不支持此射击模式");
  // The target is 7000 m away and the range is 6000 m. The next call, at 5900 m, is accepted,
  // which also shows that refusals start no cooldown.
  EXPECT_EQ(from_gun(gun, "HE", "ffe", 8000, 1000).error, "目标超出火炮射程（7000 / 6000 m）");
  EXPECT_TRUE(from_gun(gun, "HE", "ffe", 6900, 1000).ok);
}

TEST_F(FireSupportRequestTest, SourcePreviewGivesDelayAndFlightFor1800m) {
  // A source preview has no aim point, so it assumes 1800 m and gives the same times as the
  // mission at that distance above.
  const SourcePreview preview = fs->preview_source(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe");
  ASSERT_TRUE(preview.ok);
  EXPECT_NEAR(preview.delay, 8.1, 1e-9);
  EXPECT_NEAR(preview.eta, 8.1 + 8 + 1800.0 / 330.0, 1e-9);
  EXPECT_EQ(preview.mode_name, "急促射");
  EXPECT_EQ(preview.stock_key, "HE");
  EXPECT_EQ(preview.asset_name, "155 榴弹炮连");
}

}  // namespace
}  // namespace quarn
