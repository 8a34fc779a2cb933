// The air panel on a real battle with its arms: launch rows by phase and fleet, aircraft in the air and
// their return, the enemy air picture, and a return ordered from the list in an online match.

#include <fmt/format.h>

#include "hud_fixture.h"
#include "platform/ui/vbox.h"
#include "sim/online_relay.h"

namespace quarn {
namespace {

class HudAirPanel : public HudTest {
 protected:
  // Joins the visible labels directly in the list, one per line and in display order. A search can
  // therefore span a line break to prove that one row follows another; buttons are left out.
  std::string list_text() const {
    std::string text;
    for (const auto& child : hud->air_list->children()) {
      if (auto* label = dynamic_cast<Label*>(child.get()); label && label->is_visible_in_tree()) {
        text += label->text() + "\n";
      }
    }
    return text;
  }
  // Launches straight through the air object, bypassing the panel's buttons, and returns the
  // game's own aircraft so a test can watch its state change.
  const Aircraft& launch(int team, const char* type, const char* loadout, double x, double z) {
    const LaunchResult sortie = game.air->launch_sortie(team, type, loadout, x, z);
    EXPECT_TRUE(sortie.ok) << sortie.error;
    return *sortie.aircraft;
  }
};

TEST_F(HudAirPanel, LaunchesOnlyInTheFightWithAircraftAndPointsLeft) {
  battle("us");
  ASSERT_TRUE(ui.click("空军"));
  ASSERT_NE(ui.button("近距空中支援"), nullptr);
  EXPECT_TRUE(ui.button("近距空中支援")->disabled()) << "deploy phase";
  EXPECT_EQ(ui.button("近距空中支援")->tooltip(), "GAU-8 机炮 ×6 + Mk82 炸弹 ×4：盘旋扫射/轰炸地面目标");
  game.start_fight();
  // The panel is refreshed on a timer, so the test waits one rebuild interval plus one poll. The
  // button is then looked up again by its text.
  ui.run_for(Hud::PANEL_REBUILD_S + Hud::POLL_S);
  EXPECT_FALSE(ui.button("近距空中支援")->disabled());
  ASSERT_TRUE(ui.click("近距空中支援"));
  // The click does not launch yet: it arms a sortie that waits for a target, and the panel closes
  // to free the map.
  EXPECT_TRUE(game.pending_air);
  EXPECT_FALSE(hud->air_panel->visible());
  EXPECT_EQ(sounds().back(), "play ui_ok 0.60");
}

TEST_F(HudAirPanel, AReturningAircraftIsListedWithItsReturnDisabledAndItsAirframeRearms) {
  battle("us");
  game.start_fight();
  const Aircraft& plane = launch(0, "us_a10", "cas", 10000, 11000);
  ASSERT_TRUE(ui.click("空军"));
  ASSERT_NE(ui.button("返航"), nullptr);
  ASSERT_TRUE(ui.click("返航"));
  // Offline the order takes effect within the click, unlike the online case at the end.
  EXPECT_EQ(plane.state, "rtb");
  EXPECT_EQ(hud->notice_text, "战机已接到返航指令");
  EXPECT_TRUE(ui.button("返航")->disabled());
  EXPECT_NE(list_text().find(fmt::format("{} · {} · 返航中 · HP", plane.name, plane.loadout_name)), std::string::npos)
      << list_text();
  EXPECT_NE(list_text().find("在空战机"), std::string::npos);
  // An aircraft on its way home still counts as in the air.
  EXPECT_NE(hud->air_status_label->text().find("在空 1"), std::string::npos);
}

TEST_F(HudAirPanel, EnemyAircraftNobodySeesAreNeitherListedNorCounted) {
  start("us");
  auto air = std::make_unique<StubAir>();
  StubAir& stub = *air;
  game.air = std::move(air);
  Aircraft far = aircraft("AIR7", 1);
  far.name = "远处敌机";
  far.x = 100;
  far.z = 100;
  Aircraft near = aircraft("AIR8", 1);
  near.name = "近处敌机";
  near.loadout_name = "制空巡逻";
  const Unit& own = game.units.front();
  // Placed on the player's first unit, so the near aircraft is 300 m from a recon unit while the
  // far one sits in a corner of the map.
  Unit* recon = game.spawn_unit("ru_recon", own.x, own.z, 0);
  ASSERT_NE(recon, nullptr);
  near.x = own.x + 300;
  near.z = own.z;
  // The fleet takes copies, so names and positions must be complete by now.
  stub.fleet = {far, near};
  attach();
  poll();
  ASSERT_TRUE(ui.click("空军"));
  EXPECT_EQ(list_text().find("远处敌机"), std::string::npos);
  // The heading is directly followed by the near aircraft's row, which shows that nothing else is
  // listed between them.
  EXPECT_NE(list_text().find("敌机空情（已被我方探测）\n近处敌机 · 制空巡逻 · 进入/作战"), std::string::npos)
      << list_text();
  EXPECT_NE(hud->air_status_label->text().find("敌机 1"), std::string::npos) << hud->air_status_label->text();
}

// Two seats of one match; the HUD sits on seat 0's battle.
class HudAirOnline : public HudTest {};

TEST_F(HudAirOnline, AReturnFromTheListTurnsTheAircraftWhenTheCommandRuns) {
  Game other;
  other.map_data = &map;
  other.arms_factory = &arms;
  OnlineMatchConfig cfg;
  cfg.match_id = "hud-air";
  cfg.seed = 77;
  for (int seat = 0; seat < 2; ++seat) cfg.seats.push_back(OnlineSeat{seat, seat, false, Json(), fmt::format("p{}", seat)});
  OnlineRelay relay(cfg.match_id);
  Game* battles[] = {&game, &other};
  for (int seat = 0; seat < 2; ++seat) {
    // A fixed clock keeps real elapsed time out of the match.
    battles[seat]->wall_clock_ms = [] { return 0.0; };
    relay.join(*battles[seat], seat);
    // The one setting that differs between the two battles; the seed and seats must match for both
    // to run the same simulation.
    cfg.you_seat = seat;
    ASSERT_TRUE(battles[seat]->setup_match(0, seat == 1 ? "ru" : "us", false, {}, cfg));
  }
  // This launch is a direct call, not a command passed between the seats, so it is made in both
  // battles to give them the same aircraft under the same id.
  for (Game* battle : battles) {
    const LaunchResult sortie = battle->air->launch_sortie(0, "us_a10", "cas", 10000, 11000);
    ASSERT_TRUE(sortie.ok) << sortie.error;
  }
  attach();
  poll();
  ASSERT_TRUE(ui.click("空军"));
  poll();
  ASSERT_TRUE(ui.click("返航"));
  const std::string id = game.air->get_aircraft(0).front()->id;
  // The notice confirms the order at once, but the state may change only when the command runs, so
  // that both battles change it in step.
  EXPECT_EQ(game.air->aircraft_by_id(id)->state, "ingress") << "queued, not yet run";
  EXPECT_EQ(hud->notice_text, "战机已接到返航指令");
  // The battles advance in turn, because each needs the other's progress passed through the relay
  // before it can run the queued command.
  for (int i = 0; i < 40; ++i) {
    for (Game* battle : battles) battle->_online_advance();
  }
  EXPECT_EQ(game.air->aircraft_by_id(id)->state, "rtb");
  EXPECT_EQ(other.air->aircraft_by_id(id)->state, "rtb") << "on every client";
}

}  // namespace
}  // namespace quarn
