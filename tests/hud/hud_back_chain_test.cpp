// The back chain: HUD states times successive back presses.

#include <functional>

#include "hud_fixture.h"
#include "sim/pending_air.h"

namespace quarn {
namespace {

// The expected outcome of one back press.
struct Press {
  bool taken;         // what handle_back returns
  std::string after;  // the HUD's state afterwards
};

// A starting situation and the presses that unwind it. The name becomes part of the test's name,
// so it must be unique and consist of letters, digits or underscores.
struct BackCase {
  const char* name;
  const char* side;
  std::function<void(HudTest&)> arrange;
  std::vector<Press> presses;
};

// Returns void because ASSERT macros return from the function they stand in without a value; the
// same goes for the lambdas below.
void arm_fire_mission(HudTest& t) {
  t.game.start_fight();
  ASSERT_TRUE(t.game.request_support_targeting(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe"));
}

StubAir& stub_air(HudTest& t) {
  auto air = std::make_unique<StubAir>();
  // The reference is taken before the move, since the local pointer is empty afterwards.
  StubAir& held = *air;
  t.game.air = std::move(air);
  return held;
}

class HudBackChain : public HudTest, public ::testing::WithParamInterface<BackCase> {
 protected:
  // What is open and armed, in a fixed order.
  std::string state() const {
    // Open panels are plain words and armed or selected things carry a plus, separated by spaces.
    // An empty string means that nothing is open or armed.
    std::string text;
    const auto add = [&](bool on, const char* word) {
      if (!on) return;
      if (!text.empty()) text += ' ';
      text += word;
    };
    add(hud->pause_overlay->visible(), "pause");
    add(hud->end_overlay->visible(), "end");
    add(hud->support_plot_panel->visible(), "plot");
    add(hud->support_panel->visible(), "support");
    add(hud->air_panel->visible(), "air");
    add(hud->deploy_panel->visible(), "deploy");
    add(game.pending_support.has_value(), "+fire");
    add(game.pending_air.has_value(), "+sortie");
    add(!game.pending_strike_type.empty(), "+strike");
    add(!game.pending_fort.empty(), "+fort");
    add(!hud->sup_sel.empty(), "+source");
    add(game.air && !game.air->selected_id().empty(), "+aircraft");
    return text;
  }
};

TEST_P(HudBackChain, EachPressUndoesTheInnermostState) {
  const BackCase& c = GetParam();
  battle(c.side);
  c.arrange(*this);
  // Lets the HUD catch up with what the case changed directly in the game.
  poll();
  for (std::size_t i = 0; i < c.presses.size(); ++i) {
    EXPECT_EQ(hud->handle_back(), c.presses[i].taken) << "press " << i + 1;
    // Compared before the next poll, so the press itself must have changed the state.
    EXPECT_EQ(state(), c.presses[i].after) << "press " << i + 1;
    poll();
  }
}

// Cancelling something armed reopens the panel it came from: a fire mission leads to support, a
// strike or fortification to deploy, a sortie to air. The next press closes that panel, and the
// one after is not taken.
const BackCase BACK_CASES[] = {
    {"PauseOverAnArmedFireMission",
     "us",
     [](HudTest& t) {
       // The pause screen goes first and leaves the mission armed; only the second press cancels
       // it.
       arm_fire_mission(t);
       t.hud->open_pause_panel();
     },
     {{true, "+fire"}, {true, "support"}, {true, ""}, {false, ""}}},
    {"APlottedFireMission",
     "us",
     [](HudTest& t) {
       // One press drops both the plotted target and the mission, so neither plot nor +fire
       // remains.
       arm_fire_mission(t);
       ASSERT_TRUE(t.game.plot_support_target(10430.0, 11758.0, nullptr).ok);
     },
     {{true, "support"}, {true, ""}, {false, ""}}},
    {"EndOverPause",
     "us",
     [](HudTest& t) {
       // Pause is undone ahead of the end screen, which itself never yields to back.
       t.hud->open_pause_panel();
       t.game._end(true, "胜利 · 测试");
     },
     {{true, "end"}, {false, "end"}}},
    {"EndWithTheDeployPanelOpen",
     "us",
     [](HudTest& t) {
       // The end screen blocks the panels beneath it, so the open deploy panel stays and the press
       // is not taken.
       t.hud->_on_deploy_toggle();
       t.game._end(false, "战败 · 测试");
     },
     {{false, "end deploy"}}},
    {"AnArmedStrike",
     "us",
     [](HudTest& t) { t.game.pending_strike_type = "us_a10"; },
     {{true, "deploy"}, {true, ""}, {false, ""}}},
    {"AnArmedFortification",
     "ru",
     [](HudTest& t) { ASSERT_TRUE(t.game.request_fort("mine")); },
     {{true, "deploy"}, {true, ""}, {false, ""}}},
    {"AnArmedSortie",
     "us",
     [](HudTest& t) {
       t.game.pending_air = PendingAir{0, "us_a10", "cas"};
     },
     {{true, "air"}, {true, ""}, {false, ""}}},
    {"ASourceChosenInTheSupportPanel",
     "us",
     [](HudTest& t) {
       // The first press only clears the chosen source; the panel stays open until the second.
       ASSERT_TRUE(t.ui.click("支援"));
       t.hud->sup_sel.kind = "offmap";
       t.hud->sup_sel.id = "us_tube_bty";
     },
     {{true, "support"}, {true, ""}, {false, ""}}},
    {"AnAircraftSelectedInTheAirPanel",
     "us",
     [](HudTest& t) {
       // The selection lives in the air object, not in the HUD, so back has to clear it there
       // before it closes the panel.
       StubAir& air = stub_air(t);
       air.fleet.push_back(aircraft("AIR1", 0));
       air.selected = "AIR1";
       ASSERT_TRUE(t.ui.click("空军"));
     },
     {{true, "air"}, {true, ""}, {false, ""}}},
    {"NothingOpen", "us", [](HudTest&) {}, {{false, ""}}},
};

// Names each instance after its case instead of its index, so a failure shows which situation
// broke.
INSTANTIATE_TEST_SUITE_P(States, HudBackChain, ::testing::ValuesIn(BACK_CASES),
                         [](const ::testing::TestParamInfo<BackCase>& test) { return test.param.name; });

TEST_F(HudTest, BackCancellingAnArmedFireMissionSaysSo) {
  battle();
  arm_fire_mission(*this);
  EXPECT_TRUE(hud->handle_back());
  EXPECT_EQ(hud->notice_text, "已取消火力支援请求");
}

TEST_F(HudTest, BackWithoutABattleIsNotTaken) {
  battle();
  hud->_on_deploy_toggle();
  // Without a game the press must change nothing, not even close a panel that is open.
  hud->game = nullptr;
  EXPECT_FALSE(hud->handle_back());
  EXPECT_TRUE(hud->deploy_panel->visible());
}

}  // namespace
}  // namespace quarn
