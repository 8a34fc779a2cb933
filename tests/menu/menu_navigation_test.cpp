// The screen graph of the menu driven by routed clicks, the calls into the root, and the mode choice.

#include "menu/prematch_screen.h"
#include "menu_fixture.h"
#include "platform/ui/panel.h"
#include "shell/ui_motion.h"

namespace quarn {
namespace {

// One path through the menu, pressed in order on a fresh menu. root_calls is the complete log, so
// an empty list states that the root was asked for nothing.
struct Walk {
  std::string name;
  std::vector<std::string> clicks;
  std::string screen;
  std::vector<std::string> root_calls;
};

class MenuGraph : public MenuTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(MenuGraph, ClicksLeadWhereTheGraphSays) {
  const Walk& walk = GetParam();
  attach();
  for (const std::string& text : walk.clicks) {
    ASSERT_TRUE(click(text)) << text;
  }
  EXPECT_EQ(menu->screen(), walk.screen);
  EXPECT_EQ(root.calls, walk.root_calls);
  // Every press is heard once.
  EXPECT_EQ(sound.heard("ui_click"), static_cast<int>(walk.clicks.size()));
}

// The fixture loads the older map's data while the root's choice is manhattan. The ids differ, so
// the name comes from the city table and not from the data.
const std::string LOBBY_MAP = "选择战场   ▸   曼哈顿中城";
const std::string DEPLOY_MAP = "更换战场   ▸   曼哈顿中城";

// Settings and codex return to the screen they were opened from, so settings ends on "main" or
// "more" depending on the walk. The lobby's online button passes an empty action, while the quick
// match passes 'match' to the same call.
INSTANTIATE_TEST_SUITE_P(
    Walks, MenuGraph,
    ::testing::Values(
        Walk{"lobby_to_centre_and_back", {"战术中心   ▸", "返回大厅"}, "main", {}},
        Walk{"settings_from_the_lobby_back_to_the_lobby", {"设置", "返回"}, "main", {}},
        Walk{"settings_from_the_centre_back_to_the_centre", {"战术中心   ▸", "设置", "返回"}, "more", {}},
        Walk{"codex_from_the_centre_back_to_the_centre", {"战术中心   ▸", "图鉴", "返回"}, "more", {}},
        Walk{"tutorial", {"战术中心   ▸", "新手教程"}, "more", {"tutorial"}},
        Walk{"notices", {"公告"}, "main", {"announcements"}},
        Walk{"online_lobby", {"联 机 大 厅  ·  好 友 / 房 间 / 聊 天"}, "main", {"lobby ''"}},
        Walk{"mode_choice_cancelled", {"开  始  作  战", "取消"}, "main", {}},
        Walk{"quick_match", {"开  始  作  战", "匹  配  模  式   ·   在 线 对 战"}, "main", {"lobby 'match'"}},
        // The battle starts from the pre-match screen, over the lobby.
        Walk{"ai_mode_opens_the_prematch_screen", {"开  始  作  战", "A I  模  式   ·   单 机 作 战"}, "main", {}},
        Walk{"deck_editor_from_the_centre_back_to_the_centre", {"战术中心   ▸", "卡组编辑", "保存并返回"}, "more", {}},
        Walk{"battlefield_from_the_lobby_back", {LOBBY_MAP, "←  返回大厅"}, "main", {}},
        Walk{"battlefield_from_the_briefing_back",
             {"开  始  作  战", "取消", "战术中心   ▸", "返回大厅", LOBBY_MAP, "←  返回大厅"}, "main", {}}),
    [](const ::testing::TestParamInfo<Walk>& test) { return test.param.name; });

using MenuNavigation = MenuTest;

// The attacking side is preselected. side_choice holds the side's id, here "ru" after the press,
// and the label is rewritten from it.
TEST_F(MenuNavigation, TheBriefingChoosesTheSideThatEntersTheBattle) {
  attach();
  menu->_show_screen("deploy");
  ui.step(2);
  EXPECT_TRUE(ui.shows("当前阵营：攻方 · 美军"));
  ASSERT_TRUE(click("守方 · 俄军"));
  EXPECT_EQ(menu->side_choice, "ru");
  EXPECT_TRUE(ui.shows("当前阵营：守方 · 俄军"));
  EXPECT_TRUE(ui.shows(DEPLOY_MAP));
  // The briefing's enter button leads to the pre-match screen, which starts the battle.
  ASSERT_TRUE(click("进  入  战  场"));
  ASSERT_NE(menu->prematch, nullptr);
  EXPECT_TRUE(menu->prematch->visible());
  EXPECT_TRUE(root.calls.empty());
}

// Entering is diverted to the map screen while the root reports no selected map, so no battle is
// requested.
TEST_F(MenuNavigation, WithoutAChosenMapTheAiModeOpensTheBattlefieldChoice) {
  root.map_selected = false;
  attach();
  menu->_show_screen("deploy");
  ASSERT_TRUE(click("攻方 · 美军"));
  ASSERT_TRUE(click("进  入  战  场"));
  EXPECT_EQ(menu->screen(), "map");
  // Its way back is the lobby, not the briefing.
  EXPECT_TRUE(ui.shows("←  返回大厅"));
  EXPECT_TRUE(root.calls.empty());
}

// handle_back returns true only when it had something to close. A false on the bare lobby leaves
// the request to the caller, which may then end the program.
TEST_F(MenuNavigation, TheBackRequestClosesTheModeChoice) {
  attach();
  EXPECT_FALSE(menu->handle_back());
  ASSERT_TRUE(click("开  始  作  战"));
  ASSERT_NE(menu->mode_overlay, nullptr);
  EXPECT_TRUE(menu->handle_back());
  EXPECT_EQ(menu->mode_overlay, nullptr);
  // The pointer is already null within the call; a frame is run before the text is searched for.
  ui.step();
  EXPECT_FALSE(ui.shows("取消"));
  EXPECT_FALSE(menu->handle_back());
}

// The request is only noted on the tree, so the test can go on and read the exit code.
TEST_F(MenuNavigation, QuitEndsTheProgram) {
  attach();
  ASSERT_TRUE(click("退出"));
  EXPECT_TRUE(ui.tree.quit_requested());
  EXPECT_EQ(ui.tree.exit_code(), 0);
}

// Covers a null map and a null root together: presses that would call the root must still click
// and leave the lobby in place.
TEST_F(MenuNavigation, WithoutARootTheButtonsOnlyClick) {
  auto made = std::make_unique<Menu>();
  made->set_references(nullptr, nullptr, &sound);
  menu = ui.add_screen(std::move(made));
  ui.step(2);
  for (const char* text : {"公告", "联 机 大 厅  ·  好 友 / 房 间 / 聊 天"}) {
    ASSERT_TRUE(click(text));
  }
  ASSERT_TRUE(click("开  始  作  战"));
  ASSERT_TRUE(click("A I  模  式   ·   单 机 作 战"));
  EXPECT_EQ(menu->screen(), "main");
  // Two presses in the loop, one on the start button and one on the AI mode make four.
  EXPECT_EQ(sound.heard("ui_click"), 4);
  // The lobby names the manhattan row without map data.
  EXPECT_TRUE(ui.shows("曼哈顿中城"));
}

// Here the menu's map and the loaded data have the same id, so the data's name is used. The city
// table has no row for "legacy", which is why the English line is the default row's.
TEST_F(MenuNavigation, MapTextsComeFromTheMapDataOfTheSameMap) {
  root.choice = "legacy";
  attach();
  // The older map's own display name without the brand; the manhattan row's English line.
  EXPECT_TRUE(ui.shows("选择战场   ▸   洛弥"));
  EXPECT_TRUE(ui.shows("NEW YORK · MANHATTAN MIDTOWN"));
  menu->_show_screen("deploy");
  ui.step();
  EXPECT_TRUE(ui.shows("更换战场   ▸   洛弥"));
  // Only the prefix is compared, since the names after it come from the packaged data.
  EXPECT_TRUE(menu->deploy_objs->text().starts_with("据点："));
}

// The root still gives a map choice, but with no map data there are no objectives to list. Both
// labels must then use the same pair of names, joined differently.
TEST_F(MenuNavigation, WithoutObjectivesTheBriefingNamesItsStandIns) {
  auto made = std::make_unique<Menu>();
  made->set_references(nullptr, &root, &sound);
  menu = ui.add_screen(std::move(made));
  ui.step(2);
  menu->_show_screen("deploy");
  ui.step();
  EXPECT_EQ(menu->deploy_objs->text(), "据点：主城区 / 杭瑞高速");
  EXPECT_EQ(menu->goal_label->text(), "目标：清剿守军或占领 主城区 与 杭瑞高速\n部署阶段在集结点增派部队，开战后向前推进");
}

// No frame runs between the two calls. The slide of a screen starts on the next frame and only if
// that screen is still current; otherwise the hidden panel of "more" would be sliding too.
TEST_F(MenuNavigation, TheEntryMotionWaitsAFrameAndOnlyForTheScreenStillShown) {
  attach();
  menu->_show_screen("more");
  menu->_show_screen("main");
  ui.step();
  // The tactical centre's motion was dropped; the lobby's slide-in has started.
  EXPECT_TRUE(menu->main_panel->has_meta(UI_SLIDE_ACTIVE));
  EXPECT_FALSE(menu->aux_panel->has_meta(UI_SLIDE_ACTIVE));
}

}  // namespace
}  // namespace quarn
