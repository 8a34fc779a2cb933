/*
 * Checks infantry entering and leaving buildings and riding in vehicles, first offline and then in
 * an online match. The offline tests place units at known distances from two boxes, give an order
 * and compare position, height, cover, visibility and toast with worked-out values. Leaving a
 * building and unloading pick a random direction, which the tests predict from a copy of the
 * game's generator. Online, the same calls put a command in the local outbox and change nothing
 * until they run again with online_net_exec set.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "recording_services.h"
#include "sim/online_match_config.h"

namespace quarn {
namespace {

// A 480 m map with a 30 m tall 40 x 40 m block at (240, 240) and a small 10 m hut at (100, 100).
class GameGarrisonTest : public BattleFixture {
 protected:
  // The grid is put in after setup_match and the units are cleared, so a test meets the two boxes
  // and the units it adds itself. The block reaches from 220 to 260 on both axes, which gives the
  // wall positions used below.
  void SetUp() override {
    BattleFixture::SetUp();
    ASSERT_TRUE(game.setup_match(23, "us"));
    game.units.clear();
    use_grid({{240, 240, 40, 40, 0, 30}, {100, 100, 10, 10, 0, 6}});
  }
  // The tests go on using these references after adding more units, so game.units must keep its
  // elements in place.
  Unit& add(const char* type, double x, double z, int team = 0) {
    Unit* unit = game.spawn_unit(type, x, z, team);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }
  const CoverBuilding& block() { return *grid.b_items[0]; }
};

TEST_F(GameGarrisonTest, FloorHeights) {
  struct Case {
    double h;
    double floors[3];
  };
  // The values fit two rules. Floor 1 is half the height held between 4 and 26: 30 gives 15, 80
  // gives 26 instead of 40, and 6 gives 4 instead of 3. Floor 2 is 2 m below the top but at least
  // 8: 30 gives 28, 80 gives 78, and 6 gives 8 instead of 4.
  const Case cases[] = {{30, {4, 15, 28}}, {80, {4, 26, 78}}, {6, {4, 4, 8}}};
  for (const Case& c : cases) {
    CoverBuilding building;
    building.h = c.h;
    for (int floor = 0; floor < 3; ++floor) {
      EXPECT_DOUBLE_EQ(Game::garrison_y(building, floor), c.floors[floor]) << c.h << " floor " << floor;
    }
    // A floor number outside 0 to 2 falls back to the ground floor's height.
    EXPECT_DOUBLE_EQ(Game::garrison_y(building, 7), 4.0);
  }
}

TEST_F(GameGarrisonTest, EnteringPlacesTheSquadAtTheWallWithBuildingCover) {
  Unit& squad = add("us_inf", 240, 270);  // 10 m from the north wall
  // Gives the squad a move order first, so the checks below can show that entering drops both
  // target and path; otherwise the squad could walk away from its wall.
  game._set_move_target(squad, 400, 400, 26);
  ASSERT_TRUE(game.enter_garrison(&squad, 1));
  ASSERT_TRUE(squad.garrison);
  EXPECT_EQ(squad.garrison->b, &block());
  EXPECT_EQ(squad.garrison->floor, 1);
  EXPECT_NEAR(squad.x, 240, 1e-9);
  // The north wall lies at 240 + 20 = 260 and the squad stands 1 m outside it, facing away from
  // the building along +z.
  EXPECT_NEAR(squad.z, 240 + 21, 1e-9);
  EXPECT_NEAR(squad.facing, 0, 1e-9);
  EXPECT_DOUBLE_EQ(squad.y, 15);
  EXPECT_DOUBLE_EQ(squad.cover, 0.22);
  EXPECT_EQ(squad.cover_kind, UnitCoverKind::building);
  EXPECT_FALSE(squad.move_target);
  EXPECT_FALSE(squad.path);
  EXPECT_EQ(game.toast_text, "步兵班 进入 2 楼");

  // Fighting has to start and time has to pass for the periodic cover refresh to run, which could
  // otherwise replace 0.22 with the cover of open ground.
  game.start_fight();
  game.tick(0.4);  // the cover refresh keeps the garrison's cover
  EXPECT_DOUBLE_EQ(squad.cover, 0.22);
  EXPECT_EQ(squad.cover_kind, UnitCoverKind::building);
  EXPECT_NEAR(squad.z, 261, 1e-9);
}

TEST_F(GameGarrisonTest, FloorIsStoredAsGivenAndShownClamped) {
  Unit& squad = add("us_inf", 200, 240);  // west of the block: placed on the west wall, facing west
  ASSERT_TRUE(game.enter_garrison(&squad, 5));
  EXPECT_EQ(squad.garrison->floor, 5);
  EXPECT_EQ(game.toast_text, "步兵班 进入 楼顶");
  // The west wall is at 240 - 20 = 220, so 1 m outside it is 219. Facing 0 looks along +z, which
  // makes -pi/2 look along -x, away from the wall.
  EXPECT_NEAR(squad.x, 219, 1e-9);
  EXPECT_NEAR(squad.facing, -std::numbers::pi / 2, 1e-9);
  EXPECT_DOUBLE_EQ(squad.y, 4);  // floors other than 1 and 2 stand at 4 m

  // A squad that is already inside may enter again, and the new floor replaces the old one.
  ASSERT_TRUE(game.enter_garrison(&squad, 2));  // changing floors
  EXPECT_EQ(squad.garrison->floor, 2);
  EXPECT_DOUBLE_EQ(squad.y, 28);
}

TEST_F(GameGarrisonTest, RefusedUnitsChangeNothing) {
  Unit& tank = add("us_tank", 240, 270);
  Unit& heli = add("us_heli", 240, 270);
  Unit& dead = add("us_inf", 240, 270);
  dead.dead = true;
  Unit& far = add("us_inf", 240, 310);  // 50 m from the wall, beyond the 43.5 m reach
  Unit& ifv = add("us_ifv", 240, 275);
  // At 15 m from the wall this squad is well within reach, so riding is what gets it refused.
  Unit& passenger = add("us_inf", 240, 275);
  ASSERT_TRUE(game.board_transport(&passenger, &ifv));
  EXPECT_FALSE(game.enter_garrison(nullptr, 0));
  for (Unit* unit : {&tank, &heli, &dead, &far, &passenger}) {
    SCOPED_TRACE(unit->type_id);
    // The position is taken before the call because a successful entry would move the unit to the
    // wall.
    const double x = unit->x;
    const double z = unit->z;
    EXPECT_FALSE(game.enter_garrison(unit, 0));
    EXPECT_FALSE(unit->garrison);
    EXPECT_DOUBLE_EQ(unit->x, x);
    EXPECT_DOUBLE_EQ(unit->z, z);
  }
  EXPECT_EQ(game.nearest_garrison(&far), nullptr);
  EXPECT_EQ(game.nearest_garrison(&add("us_recon", 240, 280)), &block());  // recon may garrison

  // With the block gone nothing is in reach: the hut is about 220 m from the new squad.
  ASSERT_TRUE(grid.mark_building_destroyed(0));
  EXPECT_EQ(game.nearest_garrison(&add("us_inf", 240, 270)), nullptr);
}

TEST_F(GameGarrisonTest, LeavingPutsTheSquadOutsideOnTheGround) {
  struct Case {
    double x;
    double z;
    double distance;  // from the building's centre
  };
  // The block's half-width of 20 plus 8 gives 28. The hut's 5 plus 8 would give 13, so its 14
  // points to a minimum distance that keeps squads clear of small buildings.
  const Case cases[] = {{240, 270, 28}, {100, 120, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Unit& squad = add("us_inf", c.x, c.z);
    ASSERT_TRUE(game.enter_garrison(&squad, 2));
    const CoverBuilding& building = *squad.garrison->b;
    // The copy yields the same next number as the game without advancing the game's own generator,
    // so the exit angle is known beforehand.
    Rng expected = game.rng;
    const double angle = expected.randf() * 2 * std::numbers::pi;
    game.exit_garrison(&squad);
    EXPECT_EQ(game.rng.state(), expected.state());  // one draw
    EXPECT_FALSE(squad.garrison);
    EXPECT_EQ(squad.cover_kind, UnitCoverKind::none);
    EXPECT_NEAR(squad.x, building.x + std::cos(angle) * c.distance, 1e-9);
    EXPECT_NEAR(squad.z, building.z + std::sin(angle) * c.distance, 1e-9);
    EXPECT_DOUBLE_EQ(squad.y, 0);
    EXPECT_EQ(game.toast_text, "步兵班 离开建筑");
  }
  Unit& outside = add("us_inf", 50, 50);
  // Leaving without being in a building, or with a null unit, must take no random draw, since an
  // extra one would shift the later random results of the battle.
  const auto state = game.rng.state();
  game.exit_garrison(&outside);
  game.exit_garrison(nullptr);
  EXPECT_EQ(game.rng.state(), state);
}

TEST_F(GameGarrisonTest, EnemySquadsEnterWithoutAToast) {
  Unit& enemy = add("ru_inf", 240, 270, 1);
  // Clears what earlier steps may have shown, so an empty text afterwards means that neither
  // entering nor leaving an enemy squad announced itself.
  game.toast_text.clear();
  ASSERT_TRUE(game.enter_garrison(&enemy, 0));
  game.exit_garrison(&enemy);
  EXPECT_EQ(game.toast_text, "");
}

TEST_F(GameGarrisonTest, WhoMayBoardWhichVehicle) {
  struct Case {
    const char* squad_type;
    int squad_team;
    double distance;
    const char* vehicle_type;
    bool boards;
  };
  // The pair 89.9 and 90 fixes the boarding limit: 90 m itself is already too far.
  const Case cases[] = {
      {"us_inf", 0, 20, "us_ifv", true},     {"us_atgm", 0, 20, "us_ifv", true},
      {"us_sniper", 0, 20, "us_ifv", true},  {"ru_mg", 1, 20, "ru_apc", true},
      {"us_inf", 0, 89.9, "us_heli", true},  // a helicopter in flight takes squads too
      {"us_tank", 0, 20, "us_ifv", false},   {"us_recon", 0, 20, "us_ifv", false},
      {"us_inf", 2, 20, "us_ifv", false},    // the allied team is not the vehicle's team
      {"us_inf", 0, 90, "us_ifv", false},    {"us_inf", 0, 20, "us_tank", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.squad_type) + " -> " + c.vehicle_type);
    // Puts the vehicle on team 0 for the allied squad, so that case differs in team while type and
    // distance would allow boarding.
    const int vehicle_team = c.squad_team == 2 ? 0 : c.squad_team;
    Unit& vehicle = add(c.vehicle_type, 300, 100, vehicle_team);
    Unit& squad = add(c.squad_type, 300 - c.distance, 100, c.squad_team);
    // The question and the action must agree, and a refusal must leave both sides of the link
    // untouched: riding on the squad and carry on the vehicle.
    EXPECT_EQ(game.can_board(&squad, &vehicle), c.boards);
    EXPECT_EQ(game.board_transport(&squad, &vehicle), c.boards);
    EXPECT_EQ(squad.riding, c.boards ? &vehicle : nullptr);
    EXPECT_EQ(vehicle.carry.size(), c.boards ? 1u : 0u);
    vehicle.dead = true;  // out of the way of the next case
    squad.dead = true;
  }
}

TEST_F(GameGarrisonTest, BoardingFillsTheVehicleAndHidesTheSquad) {
  ServiceLog log;
  Unit& ifv = add("us_ifv", 300, 300);
  Unit& first = add("us_inf", 280, 300);
  Unit& second = add("us_inf", 320, 300);
  first.mesh = std::make_shared<RecordingModel>(log, "first");
  first.selected = true;
  game._set_move_target(first, 400, 400, 26);
  // Asked before boarding, while the vehicle still has room; it is 20 m away.
  EXPECT_EQ(game.nearby_transport(&first), &ifv);
  ASSERT_TRUE(game.board_transport(&first, &ifv));
  ASSERT_EQ(ifv.carry.size(), 1u);
  EXPECT_EQ(ifv.carry[0], &first);
  EXPECT_FALSE(first.selected);
  EXPECT_FALSE(first.move_target);
  // Comparing the whole log shows that the model is hidden exactly once and receives no other
  // call.
  EXPECT_EQ(log.calls, std::vector<std::string>{"visible first false"});
  EXPECT_EQ(game.toast_text, "步兵班 上车 · us_ifv");

  EXPECT_FALSE(game.can_board(&second, &ifv));  // full
  EXPECT_EQ(game.nearby_transport(&second), nullptr);
  EXPECT_FALSE(game.board_transport(&first, &ifv));  // already riding
}

TEST_F(GameGarrisonTest, NearbyTransportIsTheClosestWithRoomOfTheSameTeam) {
  // The squad is units[0] and the first vehicle units[1], which the index further down relies on.
  Unit& squad = add("us_inf", 200, 200);
  add("us_ifv", 200, 285);      // 85 m
  Unit& near = add("us_ifv", 250, 200);  // 50 m
  add("us_ifv", 200, 230, 2);   // closer but the allied team's
  add("us_tank", 200, 210);     // closer but no transport
  Unit& full = add("us_ifv", 210, 200);
  // Fills the vehicle directly, without board_transport, because the search has to notice the full
  // carry list alone.
  full.carry.push_back(&add("us_inf", 210, 200));
  add("us_ifv", 200, 150).dead = true;
  EXPECT_EQ(game.nearby_transport(&squad), &near);
  near.dead = true;
  // With the 50 m vehicle dead, the one at 85 m is the next choice.
  EXPECT_NE(game.nearby_transport(&squad), nullptr);
  add("us_ifv", 200, 290);  // 90 m is too far
  // This is the vehicle at 85 m. What remains is allied, no transport, full, dead or exactly 90 m
  // away, so nothing is found.
  game.units[1].dead = true;
  EXPECT_EQ(game.nearby_transport(&squad), nullptr);
  // The capacity is the vehicle's total and not its free room: it stays 1 although the vehicle is
  // full.
  EXPECT_EQ(Game::carry_cap(&full), 1);
  EXPECT_EQ(Game::carry_cap(&squad), 0);
}

TEST_F(GameGarrisonTest, UnloadingSetsSquadsDown14MetresOut) {
  ServiceLog log;
  Unit& ifv = add("us_ifv", 300, 300);
  Unit& squad = add("us_inf", 290, 300);
  squad.mesh = std::make_shared<RecordingModel>(log, "squad");
  ASSERT_TRUE(game.board_transport(&squad, &ifv));
  // The vehicle is moved by hand and no tick runs, so a landing point around x = 320 proves that
  // unloading starts from the vehicle's position and not from the squad's own.
  ifv.x = 320;  // the squad rides along
  // Drops the call that hid the squad on boarding, leaving what unloading does.
  log.calls.clear();
  Rng expected = game.rng;
  const double angle = expected.randf() * 2 * std::numbers::pi;
  EXPECT_EQ(game.unload_transport(&ifv), 1);
  EXPECT_EQ(game.rng.state(), expected.state());
  EXPECT_TRUE(ifv.carry.empty());
  EXPECT_EQ(squad.riding, nullptr);
  EXPECT_NEAR(squad.x, 320 + std::cos(angle) * 14, 1e-9);
  EXPECT_NEAR(squad.z, 300 + std::sin(angle) * 14, 1e-9);
  EXPECT_EQ(log.calls.back(), "visible squad true");
  EXPECT_EQ(game.toast_text, "us_ifv 放下 1 个班");

  game.toast_text.clear();
  // An empty vehicle and a null one both give 0 and show no toast.
  EXPECT_EQ(game.unload_transport(&ifv), 0);
  EXPECT_EQ(game.unload_transport(nullptr), 0);
  EXPECT_EQ(game.toast_text, "");
}

// Unloading must not make an enemy model visible, as that would give away a squad the player may
// not have spotted.
TEST_F(GameGarrisonTest, EnemyPassengersStayHiddenWhenSetDown) {
  ServiceLog log;
  Unit& apc = add("ru_apc", 300, 300, 1);
  Unit& squad = add("ru_inf", 290, 300, 1);
  squad.mesh = std::make_shared<RecordingModel>(log, "enemy");
  ASSERT_TRUE(game.board_transport(&squad, &apc));
  game.toast_text.clear();
  EXPECT_EQ(game.unload_transport(&apc), 1);
  EXPECT_EQ(game.toast_text, "");
  EXPECT_EQ(log.count_prefix("visible enemy true"), 0);
}

TEST_F(GameGarrisonTest, AVehiclesDeathKillsItsPassengers) {
  Unit& ifv = add("us_ifv", 300, 300);
  Unit& squad = add("us_inf", 290, 300);
  ASSERT_TRUE(game.board_transport(&squad, &ifv));
  // Passengers share the vehicle's fate, and the carry list is emptied so that it holds no dead
  // squads.
  game._kill(ifv, nullptr);
  EXPECT_TRUE(squad.dead);
  EXPECT_TRUE(ifv.carry.empty());
}

class GameGarrisonOnlineTest : public GameGarrisonTest {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    const auto cfg = parse_online_match_config(Json::parse(
        R"({"match_id": "m", "you_seat": 0, "seed": 5, "seats": [{"seat": 0, "team": 0}, {"seat": 1, "team": 1}]})"));
    // The configuration puts the local player in seat 0, on team 0, with seat 1 as the opponent on
    // team 1; that decides whose units may be ordered here.
    ASSERT_TRUE(cfg);
    ASSERT_TRUE(game.setup_match(5, "us", false, {}, *cfg));
    game.units.clear();
    use_grid({{240, 240, 40, 40, 0, 30}});
  }
  // Orders given now are filed under the current tick plus the input delay, so this is where the
  // commands of a test end up.
  std::vector<Json> queued() { return game.online_local_outbox[game.online_tick + game.online_input_delay]; }
};

TEST_F(GameGarrisonOnlineTest, LocalOrdersQueueCommandsAndActOnlyWhenTheyComeBack) {
  Unit& ifv = add("us_ifv", 300, 300);
  Unit& rider = add("us_inf", 290, 300);
  Unit& holder = add("us_inf", 240, 270);
  // The hash is taken before the orders: they answer true because they were queued, yet the battle
  // state must not differ until they are carried out.
  const auto before = game.state_hash();

  EXPECT_TRUE(game.board_transport(&rider, &ifv));
  EXPECT_TRUE(game.enter_garrison(&holder, 2));
  EXPECT_EQ(game.state_hash(), before);
  EXPECT_EQ(rider.riding, nullptr);
  EXPECT_FALSE(holder.garrison);

  // While this flag is set the same calls act on the battle and queue nothing, which is why four
  // commands and not six are expected at the end.
  game.online_net_exec = true;  // the commands come back
  ASSERT_TRUE(game.board_transport(&rider, &ifv));
  ASSERT_TRUE(game.enter_garrison(&holder, 2));
  game.online_net_exec = false;

  // The 1 counts the squad that will get out; it is still riding until the command is carried out.
  EXPECT_EQ(game.unload_transport(&ifv), 1);
  game.exit_garrison(&holder);
  EXPECT_EQ(rider.riding, &ifv);
  EXPECT_TRUE(holder.garrison);

  const std::vector<Json> expected{
      {{"a", "board"}, {"u", rider.nid}, {"v", ifv.nid}},
      {{"a", "garrison"}, {"u", holder.nid}, {"floor", 2}},
      {{"a", "unload"}, {"v", ifv.nid}},
      {{"a", "exit_garrison"}, {"u", holder.nid}},
  };
  EXPECT_EQ(queued(), expected);
}

TEST_F(GameGarrisonOnlineTest, OrdersForAnotherSeatsUnitsAreRefused) {
  Unit& apc = add("ru_apc", 300, 300, 1);
  Unit& rider = add("ru_inf", 290, 300, 1);
  Unit& holder = add("ru_inf", 240, 270, 1);
  EXPECT_FALSE(game.board_transport(&rider, &apc));
  EXPECT_FALSE(game.enter_garrison(&holder, 0));
  // The flag lets the enemy's orders take effect, so that the unload and exit calls below have a
  // passenger and a garrison to refuse.
  game.online_net_exec = true;
  ASSERT_TRUE(game.board_transport(&rider, &apc));
  ASSERT_TRUE(game.enter_garrison(&holder, 0));
  game.online_net_exec = false;
  EXPECT_EQ(game.unload_transport(&apc), 0);
  game.exit_garrison(&holder);
  EXPECT_TRUE(queued().empty());
}

}  // namespace
}  // namespace quarn
