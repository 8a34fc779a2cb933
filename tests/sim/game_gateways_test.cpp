/*
 * Checks the calls through which the player commands sorties, aircraft, supply flights, radars and
 * jammers, and which orders disarm one another. Recording fakes take the place of the game's air,
 * support and EW objects: a test sets their answers, calls the game, then reads the toast, the
 * unit and the calls the fakes received. Arming stores a pending order, confirming clears it and
 * acts on it. With game.online set, the accepted orders go to the outbox as commands instead.
 */
#include <memory>
#include <type_traits>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ordnance_fixture.h"

namespace quarn {
namespace {

// A supporting-arms object answering as the test sets it up and keeping what it was asked; built on
// whichever interface the battle holds the object by.
template <typename Base>
class FakeArm : public Base {
 public:
  // setup and tick do nothing, so a fake changes only when a test or a recorded call touches it.
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  std::vector<SupplyPoint> get_supply_points(int /*team*/) const override { return supply; }
  void add_log(std::string_view text, int team) override { calls.push_back(fmt::format("log {} {}", team, text)); }

  std::vector<SupplyPoint> supply;
  // Mutable because can_launch is const in the interface and still has to be recorded.
  mutable std::vector<std::string> calls;
};

// Dereferencing the smart pointer that Game declares gives the interface type, and removing the
// reference leaves a class to derive from. The fakes therefore follow Game's members without
// naming the interfaces.
template <typename Held>
using FakeOf = FakeArm<std::remove_reference_t<decltype(*std::declval<Held&>())>>;
using FakeSupport = FakeOf<decltype(Game::support)>;
using FakeEw = FakeOf<decltype(Game::ew)>;

class FakeAir : public FakeOf<decltype(Game::air)> {
 public:
  ArmAnswer can_launch(int team, std::string_view type_id, std::string_view loadout_id) const override {
    calls.push_back(fmt::format("can_launch {} {} {}", team, type_id, loadout_id));
    return launch_check;
  }
  ArmAnswer launch(int team, std::string_view type_id, std::string_view loadout_id, double x, double z) override {
    calls.push_back(fmt::format("launch {} {} {} {:.0f} {:.0f}", team, type_id, loadout_id, x, z));
    return launch_answer;
  }
  // Knows a single aircraft, AIR1. Another id is refused and leaves the earlier selection as it
  // was.
  bool select(std::string_view aircraft_id) override {
    if (aircraft_id != "AIR1") return false;
    selected = std::string(aircraft_id);
    return true;
  }
  std::string selected_id() const override { return selected; }
  // The game compares this team with what the player may command; -1 stands for an unknown
  // aircraft.
  int aircraft_team(std::string_view id) const override { return id == "AIR1" ? air1_team : -1; }
  bool order_move(std::string_view id, double x, double z) override {
    calls.push_back(fmt::format("move {} {:.0f} {:.0f}", id, x, z));
    return true;
  }
  bool order_rtb(std::string_view id) override {
    calls.push_back(fmt::format("rtb {}", id));
    return true;
  }

  ArmAnswer launch_check{true, ""};
  ArmAnswer launch_answer{true, ""};
  std::string selected;
  int air1_team = 0;
};

class GameGatewaysTest : public OrdnanceFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    start("us");
    game.player_deck = deck_of({{"us_jet", 1}});
    auto owned_air = std::make_unique<FakeAir>();
    auto owned_support = std::make_unique<FakeSupport>();
    // The raw pointers are taken before ownership moves to the game, and they stay valid only as
    // long as the game holds these objects. A test that installs another fake must refresh them
    // before using them again.
    air = owned_air.get();
    support = owned_support.get();
    game.air = std::move(owned_air);
    game.support = std::move(owned_support);
  }
  // Uses the input delay alone as the key because these tests never advance the online tick from
  // its start; an order is filed under tick plus delay.
  const std::vector<Json>& queued() { return game.online_local_outbox[game.online_input_delay]; }
  FakeAir* air = nullptr;
  FakeSupport* support = nullptr;
};

TEST_F(GameGatewaysTest, ArmingOneOrderDisarmsOthersAsTheTableSays) {
  // A plane strike drops the armed sortie.
  game.pending_air = PendingAir{0, "us_a10", "cas"};
  game.pending_fort = "sandbag";
  ASSERT_TRUE(game.request_airstrike("us_jet"));
  EXPECT_FALSE(game.pending_air);
  EXPECT_EQ(game.pending_fort, "sandbag") << "a strike leaves the fortification armed";

  // A sortie drops the strike and the fortification.
  ASSERT_TRUE(game.request_air_targeting(0, "us_a10", "cas"));
  EXPECT_EQ(game.pending_strike_type, "");
  EXPECT_EQ(game.pending_fort, "");
  ASSERT_TRUE(game.pending_air);
  EXPECT_EQ(game.pending_air->type_id, "us_a10");
  EXPECT_EQ(game.toast_text, "点击地图选择任务空域/目标区域（再点「空军」取消）");

  // A fortification drops the strike only.
  ASSERT_TRUE(game.setup_match(11, "ru"));
  game.air = std::make_unique<FakeAir>();
  game.pending_air = PendingAir{1, "ru_su25", "cas"};
  game.pending_strike_type = "us_jet";
  ASSERT_TRUE(game.request_fort("mine"));
  EXPECT_EQ(game.pending_strike_type, "");
  EXPECT_TRUE(game.pending_air);
}

TEST_F(GameGatewaysTest, SortieRefusalsToastTheAirObjectsErrorOrTheirOwn) {
  struct Case {
    const char* name;
    ArmAnswer check;
    ArmAnswer launch;
    bool armed;
    bool launched;
    const char* toast;
  };
  // The first answer is given to the arming check and the second to the launch. An error text from
  // the air object is shown as it is; an empty one is replaced by a general message, which differs
  // between the two stages.
  const Case cases[] = {
      {"refused with its error", {false, "没有飞机了"}, {true, ""}, false, false, "没有飞机了"},
      {"refused without an error", {false, ""}, {true, ""}, false, false, "无法出击"},
      {"launch refused without an error", {true, ""}, {false, ""}, true, false, "出击失败"},
      {"launch refused with its error", {true, ""}, {false, "点数不足"}, true, false, "点数不足"},
      {"launched", {true, ""}, {true, ""}, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.toast_text.clear();
    air->launch_check = c.check;
    air->launch_answer = c.launch;
    EXPECT_EQ(game.request_air_targeting(0, "us_a10", "cas"), c.armed);
    // Removes the hint that successful arming shows, so the last comparison sees what confirming
    // reports. After a refused arming the refusal text stays, and confirming with nothing armed
    // must not overwrite it.
    if (c.armed) game.toast_text.clear();
    EXPECT_EQ(game.confirm_air_sortie(4000, 5000), c.launched);
    EXPECT_FALSE(game.pending_air) << "confirmation disarms before it acts";
    EXPECT_EQ(game.toast_text, c.toast);
  }
  // The last case is the one that launches, and it passes on the armed team, type and loadout
  // together with the confirmed position.
  EXPECT_EQ(air->calls.back(), "launch 0 us_a10 cas 4000 5000");
}

TEST_F(GameGatewaysTest, OnlineSortieChecksAgainThenQueues) {
  ASSERT_TRUE(game.request_air_targeting(0, "us_a10", "cas"));
  // Switched on after arming, so the first check has already been made and the confirmation has to
  // make the second.
  game.online = true;
  ASSERT_TRUE(game.confirm_air_sortie(4000, 5000));
  ASSERT_EQ(queued().size(), 1u);
  EXPECT_EQ(queued().front(), (Json{{"a", "air_sortie"}, {"team", 0}, {"type", "us_a10"}, {"loadout", "cas"},
                                    {"x", 4000.0}, {"z", 5000.0}}));
  EXPECT_EQ(air->calls.size(), 2u) << "two checks, no launch";
  EXPECT_FALSE(game.confirm_air_sortie(4000, 5000)) << "nothing armed any more";
}

TEST_F(GameGatewaysTest, WithoutTheAirObjectNothingIsArmed) {
  // With no air object the calls must answer false rather than reach through the null pointer.
  game.air = nullptr;
  EXPECT_FALSE(game.request_air_targeting(0, "us_a10", "cas"));
  EXPECT_FALSE(game.select_air("AIR1"));
  EXPECT_FALSE(game.order_air_selected(1, 2));
  EXPECT_FALSE(game.air_order_rtb());
}

TEST_F(GameGatewaysTest, SelectingAnAircraftDeselectsUnitsAndOrdersGoToIt) {
  Unit& tank = put("us_tank", 5000, 5000, 0);
  game.select_unit(&tank);
  EXPECT_FALSE(game.order_air_selected(1, 2)) << "no aircraft selected";
  EXPECT_FALSE(game.select_air("AIR9"));
  // A failed selection leaves the unit selection alone; a successful one replaces it, so that a
  // click on the map commands either units or an aircraft.
  EXPECT_TRUE(tank.selected);
  ASSERT_TRUE(game.select_air("AIR1"));
  EXPECT_FALSE(tank.selected);
  EXPECT_TRUE(game.order_air_selected(6000, 7000));
  EXPECT_EQ(air->calls.back(), "move AIR1 6000 7000");
  // The selection survives the switch to online, and the return order is now queued with the
  // aircraft's id.
  game.online = true;
  EXPECT_TRUE(game.air_order_rtb());
  ASSERT_EQ(queued().size(), 1u);
  EXPECT_EQ(queued().front(), (Json{{"a", "air_rtb"}, {"id", "AIR1"}}));
}

// An allied aircraft selected under shared control takes no more orders once sharing is off.
TEST_F(GameGatewaysTest, AircraftOrdersNeedTheRightToCommandItsTeam) {
  // Team 2 is allied to the player's team 0, so its aircraft obeys only while control is shared.
  air->air1_team = 2;
  game.share_ctrl = true;
  ASSERT_TRUE(game.select_air("AIR1"));
  EXPECT_TRUE(game.order_air_selected(6000, 7000));
  game.share_ctrl = false;
  EXPECT_FALSE(game.order_air_selected(6000, 7000));
  EXPECT_FALSE(game.air_order_rtb());
  // The refused orders must not reach the air object at all, so the move given under sharing stays
  // the single call.
  EXPECT_EQ(air->calls, (std::vector<std::string>{"move AIR1 6000 7000"}));
}

TEST_F(GameGatewaysTest, HelicopterRearmGoesToTheNearestSupplyPoint) {
  Unit& heli = put("us_heli", 5000, 5000, 0);
  // The distances are 4000, 2000 and 2000 m. On a tie the earlier point in the list wins, so
  // reordering the list would change the goal.
  support->supply = {{9000, 5000}, {5000, 7000}, {3000, 5000}};
  ASSERT_TRUE(game.order_heli_rearm(&heli));
  ASSERT_TRUE(heli.move_target);
  EXPECT_DOUBLE_EQ(heli.move_target->x, 5000) << "2000 m beats 2000 m later in the list and 4000 m";
  EXPECT_DOUBLE_EQ(heli.move_target->z, 7000);
  EXPECT_DOUBLE_EQ(heli.arrive_r, 30);
  EXPECT_EQ(game.toast_text, "直升机返回最近补给点重新装填/维修");

  support->supply.clear();
  EXPECT_FALSE(game.order_heli_rearm(&heli));
  EXPECT_EQ(game.toast_text, "当前没有可用补给点");

  Unit& tank = put("us_tank", 5000, 5000, 0);
  EXPECT_FALSE(game.order_heli_rearm(&tank));
  Unit& enemy_heli = put("us_heli", 5000, 5000, 1);
  EXPECT_FALSE(game.order_heli_rearm(&enemy_heli));

  // The supply list is still empty here, yet the order is accepted: online it is queued with the
  // unit's id and names no supply point.
  game.online = true;
  ASSERT_TRUE(game.order_heli_rearm(&heli));
  EXPECT_EQ(queued().front(), (Json{{"a", "rearm"}, {"u", heli.nid}}));
}

TEST_F(GameGatewaysTest, RadarSwitchQualifiesEmittersOnly) {
  ASSERT_TRUE(game.setup_match(11, "ru"));
  game.units.clear();
  // The new match replaces the setting of the fixture, so a new support object is installed and
  // the raw pointer is moved to it.
  auto fresh_support = std::make_unique<FakeSupport>();
  support = fresh_support.get();
  game.support = std::move(fresh_support);
  struct Case {
    const char* type;
    bool qualifies;
  };
  const Case cases[] = {{"ru_sam", true}, {"ru_aa_gun", false}, {"ru_mg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Unit& unit = put(c.type, 5000, 5000, 1);
    EXPECT_EQ(game.set_radar_active(&unit, false), c.qualifies);
    EXPECT_EQ(unit.radar_off, c.qualifies);
  }
  // The toast still comes from the first case, since the two refused units show nothing. The log
  // entry goes to team 1 and has its own, slightly longer wording.
  EXPECT_EQ(game.toast_text, "防空导弹车 雷达关机（静默）");
  EXPECT_EQ(support->calls.back(), "log 1 防空导弹车 雷达关机（静默不辐射）");
  // The units were cleared before the loop and the SAM was added first, so it is the front
  // element, still switched off from its case.
  Unit& sam = game.units.front();
  ASSERT_TRUE(game.set_radar_active(&sam, true));
  EXPECT_FALSE(sam.radar_off);
  EXPECT_EQ(game.toast_text, "防空导弹车 雷达开机");
  // The type would qualify, but the unit belongs to the other team.
  Unit& enemy = put("ru_sam", 5000, 5000, 0);
  EXPECT_FALSE(game.set_radar_active(&enemy, false));
}

TEST_F(GameGatewaysTest, JammerModeNeedsTheEwObjectAndCommand) {
  Unit& unit = put("us_tank", 5000, 5000, 0);
  // Without an EW object the mode cannot be set, and the list of EW units is empty.
  EXPECT_FALSE(game.set_ew_mode(&unit, "radar")) << "no EW object";
  EXPECT_TRUE(game.get_ew_units().empty());
  game.ew = std::make_unique<FakeEw>();
  game.online = true;
  ASSERT_TRUE(game.set_ew_mode(&unit, "radar"));
  // The command carries the mode text unchanged along with the unit's id.
  EXPECT_EQ(queued().front(), (Json{{"a", "ew"}, {"u", unit.nid}, {"mode", "radar"}}));
  Unit& enemy = put("ru_tank", 5000, 5000, 1);
  EXPECT_FALSE(game.set_ew_mode(&enemy, "radar"));
}

}  // namespace
}  // namespace quarn
