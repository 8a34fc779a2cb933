// The tutorial panel through its steps and both finished texts.

#include "hud_fixture.h"
#include "sim/tutorial_texts.h"

namespace quarn {
namespace {

// Starts each test inside the tutorial, one frame in, so the panel is already filled for step 0.
class HudTutorial : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // A skip in the base set-up returns only from that function, so without this check the battle
    // would still be started.
    if (IsSkipped()) return;
    battle("us", true);
    ui.step();
  }
  // The panel's buttons that show, in their order.
  std::string buttons() const {
    std::string text;
    // The order here fixes the order in the expected strings, and hidden buttons leave no gap.
    for (Button* button : {hud->tut_skip, hud->tut_next, hud->tut_back}) {
      if (!button->is_visible_in_tree()) continue;
      if (!text.empty()) text += " ";
      text += button->text();
    }
    return text;
  }
};

TEST_F(HudTutorial, TheFirstStepShowsItsTextAndTheSkipButton) {
  EXPECT_TRUE(hud->tut_panel->visible());
  EXPECT_EQ(hud->tut_title->text(), "教程  1/12");
  EXPECT_EQ(hud->tut_text->text(), TUT_TEXTS[0]);
  EXPECT_EQ(buttons(), "跳过教程");
}

TEST_F(HudTutorial, ManualStepsWaitForTheNextButton) {
  // Writing the index jumps straight to a step that waits for the button. The index counts from 0
  // and the title from 1, so 6 reads 7/12.
  game.tut_step = 6;
  ui.step();
  EXPECT_EQ(hud->tut_title->text(), "教程  7/12");
  EXPECT_EQ(buttons(), "跳过教程 知道了");
  ASSERT_TRUE(ui.click("知道了"));
  ui.step();
  EXPECT_EQ(game.tut_step, 7);
  EXPECT_EQ(hud->tut_text->text(), TUT_TEXTS[7]);
  EXPECT_EQ(buttons(), "跳过教程 知道了");
  EXPECT_EQ(sounds().back(), "play ui_click 0.50");
}

TEST_F(HudTutorial, TheLastStepsButtonCompletesTheTutorial) {
  // Index 11 is the last of the 12 steps, so confirming it leads to the finished text and leaves
  // only the way back to the lobby.
  game.tut_step = 11;
  ui.step();
  ASSERT_TRUE(ui.click("知道了"));
  ui.step();
  EXPECT_EQ(hud->tut_title->text(), "教程");
  EXPECT_EQ(hud->tut_text->text(), "教程完成！基本操作你都试过一遍了。");
  EXPECT_EQ(buttons(), "返回大厅");
  ASSERT_TRUE(ui.click("返回大厅"));
  EXPECT_EQ(root.calls, std::vector<std::string>{"return_to_menu"});
}

TEST_F(HudTutorial, SkippingOnAnyStepSaysSo) {
  game.tut_step = 3;
  ui.step();
  ASSERT_TRUE(ui.click("跳过教程"));
  ui.step();
  // Skipping sets the done flag, and the text must then say skipped, not completed.
  EXPECT_TRUE(game.tut_done);
  EXPECT_EQ(hud->tut_text->text(), "已跳过教程。");
  EXPECT_EQ(buttons(), "返回大厅");
}

TEST_F(HudTutorial, ANewStepsTextFadesIn) {
  // Lets the first step's own fade end, so that an alpha below 1 afterwards belongs to the new
  // step.
  ui.run_for(0.3);
  EXPECT_FLOAT_EQ(hud->tut_text->modulate().a, 1.0f);
  game.tut_step = 1;
  // Two frames are enough to swap the text but not to finish its fade.
  ui.step(2);
  EXPECT_LT(hud->tut_text->modulate().a, 1.0f);
  EXPECT_EQ(hud->tut_text->text(), TUT_TEXTS[1]);
}

// Uses the plain fixture, because the tutorial one would start the tutorial.
TEST_F(HudTest, OutsideTheTutorialThePanelStaysHidden) {
  battle("us");
  ui.step();
  EXPECT_FALSE(hud->tut_panel->visible());
  EXPECT_FALSE(ui.shows("跳过教程"));
}

}  // namespace
}  // namespace quarn
