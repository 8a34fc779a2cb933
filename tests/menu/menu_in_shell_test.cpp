// The menu in the shell's own scene: the game starts in it, a battle starts from it, a return from the
// battle lands in a new menu, the back request, and the look's render scale through the root.

#include "menu/prematch_screen.h"
#include "menu_fixture.h"
#include "shell/root_fixture.h"
#include "sim/game.h"

namespace quarn {
namespace {

class MenuInShell : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    parts_.make_world = [] { return std::make_unique<LookWorld>(); };
    parts_.make_menu = [] { return std::make_unique<Menu>(); };
    Root::statics().splash_shown = true;
    select_map();
    start();
    step(2);
  }
  Menu& menu() { return *dynamic_cast<Menu*>(root().menu); }
  ::testing::AssertionResult click(std::string_view text) {
    auto result = ui_.click(text);
    step(3);
    return result;
  }
  testing_ui::UiDriver ui_{tree_};
};

TEST_F(MenuInShell, TheGameStartsInTheMenuAndItsBattlesStartFromIt) {
  ASSERT_NE(root().menu, nullptr);
  EXPECT_TRUE(root().menu_active);
  EXPECT_TRUE(menu().is_visible_in_tree());
  EXPECT_EQ(menu().map_id, "manhattan");
  // No stand-in battle: the menu waits.
  step(5);
  EXPECT_TRUE(root().menu_active);

  ASSERT_TRUE(click("开  始  作  战"));
  ASSERT_TRUE(click("A I  模  式   ·   单 机 作 战"));
  // The pre-match screen: the defending faction, the briefing, the preparation, the battle.
  ASSERT_NE(menu().prematch, nullptr);
  ui_.click_at(menu().prematch->half("ru").area->window_rect().center());
  step(3);
  for (const char* text : {"确 认 选 择  ·  州国民警卫队", "继 续  ·  作 战 准 备  ▸", "进  入  战  场  ▸"}) {
    ASSERT_TRUE(click(text)) << text;
  }
  EXPECT_FALSE(root().menu_active);
  EXPECT_TRUE(root().world_match_mode);
  EXPECT_EQ(root().match_team_sides, (std::vector<std::string>{"us", "us", "us"}));
  EXPECT_FALSE(menu().is_visible_in_tree());
  EXPECT_EQ(root().game->player_side, "ru");
  EXPECT_EQ(root().current_side, "ru");

  root().return_to_menu();
  step(2);
  ASSERT_NE(root().menu, nullptr);
  EXPECT_TRUE(root().menu_active);
  EXPECT_EQ(menu().screen(), "main");
  EXPECT_TRUE(menu().is_visible_in_tree());
}

TEST_F(MenuInShell, TheBackRequestLeadsToTheLobbyAndEndsTheProgramThere) {
  for (const std::string screen : {"more", "deploy", "settings", "codex", "map"}) {
    menu()._open_sub("settings");
    menu()._show_screen(screen);
    step();
    tree_.request_back();
    step();
    EXPECT_EQ(menu().screen(), "main") << screen;
    EXPECT_FALSE(tree_.quit_requested()) << screen;
  }
  // The briefing's battlefield choice too, whatever its own back button says.
  menu()._show_screen("deploy");
  menu()._map_from_deploy = true;
  menu()._show_screen("map");
  tree_.request_back();
  step();
  EXPECT_EQ(menu().screen(), "main");
  EXPECT_FALSE(menu()._map_from_deploy);

  ASSERT_TRUE(click("开  始  作  战"));
  tree_.request_back();
  step();
  EXPECT_FALSE(tree_.quit_requested()) << "the open mode choice takes the back request";
  EXPECT_EQ(menu().mode_overlay, nullptr);
  tree_.request_back();
  step();
  EXPECT_TRUE(tree_.quit_requested());
}

TEST_F(MenuInShell, ArtLevelsSetTheRenderScaleThroughTheRoot) {
  if (!root().post_mat) GTEST_SKIP() << "no post-processing pass in this scene";
  ASSERT_TRUE(click("设置"));
  ASSERT_TRUE(click("性能"));
  EXPECT_FLOAT_EQ(screen_.render_scale, 0.7f);
  ASSERT_TRUE(click("电影"));
  EXPECT_FLOAT_EQ(screen_.render_scale, 1.0f);
  ASSERT_TRUE(click("均衡"));
  EXPECT_FLOAT_EQ(screen_.render_scale, 0.85f);
}

TEST_F(MenuInShell, ConfirmingAnotherCityFromTheBriefingChangesTheMapWithTheFlag) {
  menu()._show_screen("deploy");
  menu()._map_from_deploy = true;
  menu()._show_screen("map");
  menu()._on_map_city_clicked("tokyo");
  ASSERT_TRUE(click("确认进入  ·  东京新宿"));
  // The root took the map change; the new scene's menu opens on the briefing.
  const Json saved = read_settings();
  EXPECT_EQ(saved["map_id"], "tokyo");
  EXPECT_EQ(saved["map_selected"], true);
  EXPECT_EQ(saved["open_deploy_after_map"], true);
}

}  // namespace
}  // namespace quarn
