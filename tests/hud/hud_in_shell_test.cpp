// The HUD as the shell's root hosts it: the back request, the box flag and leaving the battle reach
// the real root.

#include "hud/hud.h"
#include "platform/ui/color_rect.h"
#include "shell/root_fixture.h"
#include "sim/game.h"
#include "support/ui_driver.h"

namespace quarn {
namespace {

class HudInShell : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    parts_.make_hud = [] { return std::make_unique<Hud>(); };
    Root::statics().splash_shown = true;
    start();
    step();
    hud = dynamic_cast<Hud*>(root().hud);
  }
  Hud* hud = nullptr;
};

TEST_F(HudInShell, TheRootsBattleRunsTheHudFromBackRequestToTheMenu) {
  ASSERT_NE(hud, nullptr);
  root().start_battle("us");
  step(30);
  EXPECT_TRUE(hud->visible());
  testing_ui::UiDriver ui(tree_);
  ASSERT_TRUE(ui.click("框选"));
  EXPECT_TRUE(root().box_mode);
  // Nothing to undo: the back request pauses the battle, which goes on beneath.
  tree_.request_back();
  EXPECT_TRUE(hud->pause_overlay->visible());
  const double clock = root().game->clock;
  step(30);
  EXPECT_GT(root().game->clock, clock);
  ui.run_for(0.5);
  ASSERT_TRUE(ui.click("返回大厅"));
  step(2);
  // A new scene, whose stand-in for the menu opens a fresh battle.
  EXPECT_FALSE(root().box_mode);
  ASSERT_NE(root().hud, nullptr);
  EXPECT_FALSE(dynamic_cast<Hud*>(root().hud)->pause_overlay->visible());
}

}  // namespace
}  // namespace quarn
