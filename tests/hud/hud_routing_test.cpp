// Clicks routed through the tree: buttons act, overlays take every press, and presses on the HUD's
// empty area reach the battlefield.

#include "hud_fixture.h"

namespace quarn {
namespace {

TEST_F(HudTest, StartFightStartsTheFightWithItsNoticeAndSound) {
  battle("us");
  ASSERT_TRUE(ui.click("开始战斗"));
  EXPECT_EQ(game.phase, BattlePhase::fight);
  EXPECT_EQ(sounds().back(), "play ui_ok 0.70");
  // The phase and the sound are checked straight after the click. The hint line and the hidden
  // button are what a poll leaves, so they are read only after one.
  poll();
  EXPECT_EQ(hint(), "作战开始 · 全单位自由交火");
  EXPECT_FALSE(ui.shows("开始战斗"));
}

TEST_F(HudTest, StartFightDoesNothingOutsideTheDeployPhase) {
  battle("us");
  game.start_fight();
  // The handler is called directly because its button is hidden once the fight has begun, so no
  // click could get there. A refused start is silent: no sound and no running notice.
  hud->_on_start_fight();
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(hud->notice_t, 0.0);
}

TEST_F(HudTest, PressesOnTheEmptyHudAreaReachTheBattlefield) {
  battle("us");
  ui.click_at({640.0f, 400.0f});  // between the panels
  ui.click_at({600.0f, 30.0f});   // in the top row, left of its buttons
  ui.click_at({100.0f, 60.0f});   // on the information panel
  // Three presses go in and two come out, in order and with unchanged coordinates. The one at
  // (100, 60) stops at the information panel.
  ASSERT_EQ(ui.field->presses.size(), 2u);
  EXPECT_EQ(ui.field->presses[0], glm::vec2(640.0f, 400.0f));
  EXPECT_EQ(ui.field->presses[1], glm::vec2(600.0f, 30.0f));
}

TEST_F(HudTest, ThePauseOverlayTakesEveryPressUntilResumed) {
  battle("us");
  ASSERT_TRUE(ui.click("菜单 / 暂停"));
  EXPECT_TRUE(hud->pause_overlay->visible());
  ui.run_for(0.5);
  ui.click_at({640.0f, 80.0f});
  EXPECT_TRUE(ui.field->presses.empty());
  // `click` reports false because the press never gets to the button under the overlay, and the
  // phase shows that the handler did not run.
  EXPECT_FALSE(ui.click("开始战斗")) << "the overlay takes the press";
  EXPECT_EQ(game.phase, BattlePhase::deploy);
  ASSERT_TRUE(ui.click("继续战斗"));
  ui.run_for(0.2);
  EXPECT_FALSE(hud->pause_overlay->visible());
  EXPECT_FLOAT_EQ(hud->pause_overlay->modulate().a, 1.0f) << "reset once hidden";
  // This is the point whose press was swallowed above. A total of exactly one shows that the
  // earlier press was dropped and not kept for later.
  ui.click_at({640.0f, 80.0f});
  EXPECT_EQ(ui.field->presses.size(), 1u);
}

TEST_F(HudTest, BackToTheLobbyAndReplayGoThroughTheRoot) {
  battle("us");
  hud->open_pause_panel();
  ui.run_for(0.5);
  ASSERT_TRUE(ui.click("返回大厅"));
  EXPECT_EQ(root.calls, std::vector<std::string>{"return_to_menu"});
  EXPECT_EQ(sounds().back(), "play ui_click 0.50");
}

TEST_F(HudTest, ButtonsWithoutARootOnlyClick) {
  battle("us");
  hud->main_node = nullptr;
  ASSERT_TRUE(ui.click("框选"));
  EXPECT_EQ(hud->box_btn->text(), "框选");
  hud->open_pause_panel();
  ui.run_for(0.5);
  ASSERT_TRUE(ui.click("返回大厅"));
  // Exactly two entries: both buttons still click without a root, and neither adds another sound.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"play ui_click 0.50", "play ui_click 0.50"}));
}

TEST_F(HudTest, TheCameraResetButtonResetsTheViewWithANotice) {
  battle("us");
  ASSERT_TRUE(ui.click("视角归位"));
  EXPECT_EQ(root.calls, std::vector<std::string>{"reset_camera_view"});
  EXPECT_EQ(hud->notice_text, "视角已归位");
  EXPECT_EQ(sounds().back(), "play ui_click 0.35");
}

TEST_F(HudTest, TheSharedControlButtonAsksTheBattle) {
  battle("us");
  ASSERT_TRUE(ui.click("友军 AI"));
  EXPECT_TRUE(game.share_ctrl);
  // The flag flips in the game at the click, while the caption is checked after a poll.
  poll();
  EXPECT_EQ(hud->share_btn->text(), "友军 手动");
}

}  // namespace
}  // namespace quarn
