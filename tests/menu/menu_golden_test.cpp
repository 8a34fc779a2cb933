// Golden images of the menu at 1280 x 720: the lobby, the settings screen, the codex rows, the deck
// editor and the pre-match screen's faction step with one flag chosen. Each
// picture is left in the build folder for a person to look at.

#include "menu/prematch_screen.h"
#include "menu_fixture.h"
#include "platform/gl_context.h"
#include "support/golden_image.h"

namespace quarn {
namespace {

const std::filesystem::path GOLDEN_DIR = std::filesystem::path(QUARN_TEST_SOURCE_DIR) / "tests/menu/golden";
const std::filesystem::path OUT_DIR = QUARN_TEST_OUTPUT_DIR;

class MenuGolden : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (IsSkipped()) return;
    std::string error;
    if (!GlContext::create_offscreen(8, 8, &error)) GTEST_SKIP() << "no offscreen GL: " << error;
  }
  // The whole screen once every motion is over.
  void expect_golden(const std::string& name) {
    ui.run_for(0.8);
    std::string error;
    const auto image = testing_ui::render_ui(*ui.tree.root(), {1280, 720}, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(testing_ui::matches_golden(*image, GOLDEN_DIR / (name + ".png"), OUT_DIR, name));
  }
};

TEST_F(MenuGolden, TheLobby) {
  attach();
  expect_golden("lobby");
}

TEST_F(MenuGolden, TheSettingsScreen) {
  ASSERT_TRUE(write_settings({{"ai_diff", "hard"}, {"map_time_manhattan", "night"}, {"color_preset", "gold"}}));
  attach();
  ASSERT_TRUE(click("设置"));
  expect_golden("settings");
}

TEST_F(MenuGolden, TheCodexRows) {
  attach();
  ASSERT_TRUE(click("战术中心   ▸"));
  ASSERT_TRUE(click("图鉴"));
  expect_golden("codex");
}

TEST_F(MenuGolden, TheDeckEditor) {
  attach();
  ASSERT_TRUE(click("战术中心   ▸"));
  ASSERT_TRUE(click("卡组编辑"));
  expect_golden("deck_editor");
}

TEST_F(MenuGolden, TheFactionStepWithTheDefenderChosen) {
  attach();
  menu->_show_screen("deploy");
  ui.step(2);
  ASSERT_TRUE(click("进  入  战  场"));
  ui.run_for(0.6);
  ui.layout();
  ui.click_at(menu->prematch->half("ru").area->window_rect().center());
  expect_golden("prematch_faction");
}

}  // namespace
}  // namespace quarn
