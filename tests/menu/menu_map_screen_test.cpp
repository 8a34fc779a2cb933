// The battlefield choice with a fake picker: the card in each state, confirming the current or another
// city from the lobby and from the briefing, and what is written into the settings file.

#include "menu_fixture.h"

namespace quarn {
namespace {

// The menu's map is a city; its data the older map's, whose name it does not show.
const std::string LOBBY_MAP = "选择战场   ▸   曼哈顿中城";
const std::string DEPLOY_MAP = "更换战场   ▸   曼哈顿中城";

// Reaches the map screen by both routes a player has. Each helper presses the real button, because
// the menu notes where it was opened from and the back and confirm buttons depend on that.
class MenuMapScreen : public MenuTest {
 protected:
  void from_lobby() {
    attach();
    press(menu->map_btn);
    ASSERT_EQ(menu->screen(), "map");
  }
  void from_briefing() {
    attach();
    menu->_show_screen("deploy");
    ui.step();
    press(menu->deploy_map_btn);
    ASSERT_EQ(menu->screen(), "map");
  }
  // Copies of the card's texts, so card() must be called again after each pick.
  struct Card {
    std::string title, en, hint, confirm;
    bool enabled;
  };
  Card card() const {
    return {menu->map_info_title->text(), menu->map_info_en->text(), menu->map_info_hint->text(),
            menu->map_confirm_btn->text(), !menu->map_confirm_btn->disabled()};
  }
};

TEST_F(MenuMapScreen, TheCardFollowsThePick) {
  root.choice = "tokyo";
  from_lobby();
  ASSERT_NE(picker, nullptr);
  // Arriving resets the view once, with instant true; the reset button further down passes false.
  EXPECT_EQ(picker->resets, std::vector<bool>{true});
  Card shown = card();
  EXPECT_EQ(shown.title, "选择战场");
  EXPECT_EQ(shown.en, "SELECT A THEATER");
  EXPECT_EQ(shown.hint, "当前战场：东京新宿");
  EXPECT_FALSE(shown.enabled);
  EXPECT_EQ(menu->map_info_desc->text(), "点击地图上的城市标签，镜头将推近该地区并过渡到真实卫星影像。");

  // The signal runs the menu's handler inside pick(), so the card can be read without a frame in
  // between.
  picker->pick("sanfrancisco");
  shown = card();
  EXPECT_EQ(shown.title, "旧金山");
  EXPECT_EQ(shown.en, "SAN FRANCISCO · CALIFORNIA");
  EXPECT_EQ(shown.hint, "已选定战场，确认后将载入该城市大厅与作战地图");
  EXPECT_EQ(shown.confirm, "确认进入  ·  旧金山");
  EXPECT_TRUE(shown.enabled);
  EXPECT_EQ(menu->map_info_desc->text(), std::string(city_info_or_default("sanfrancisco").desc));

  picker->pick("tokyo");
  EXPECT_EQ(card().hint, "这就是当前战场，确认后返回大厅");
  // An id the table does not know changes nothing.
  picker->pick("legacy");
  EXPECT_EQ(card().title, "东京新宿");

  ASSERT_TRUE(click("重置视角"));
  EXPECT_EQ(picker->resets.back(), false);
  EXPECT_FALSE(card().enabled);
  EXPECT_EQ(card().title, "选择战场");
}

// A pick left over from the first visit would open the second one with the confirm button enabled
// for tokyo.
TEST_F(MenuMapScreen, EveryArrivalStartsWithNoPick) {
  from_lobby();
  picker->pick("tokyo");
  ASSERT_TRUE(click("←  返回大厅"));
  ASSERT_TRUE(click(LOBBY_MAP));
  EXPECT_TRUE(menu->map_sel_id.empty());
  EXPECT_FALSE(card().enabled);
}

// One row of the confirm table. After another city is confirmed the screen is still "map", because
// the recording root only logs change_map and builds no new scene.
struct Confirm {
  std::string name;
  bool from_briefing;
  std::string pick;
  bool map_selected;
  std::string screen;
  std::vector<std::string> root_calls;
  Json written;
};

class MenuMapConfirm : public MenuMapScreen, public ::testing::WithParamInterface<Confirm> {};

TEST_P(MenuMapConfirm, ConfirmingReturnsOrChangesTheMap) {
  const Confirm& c = GetParam();
  root.map_selected = c.map_selected;
  c.from_briefing ? from_briefing() : from_lobby();
  picker->pick(c.pick);
  // The button's text carries the picked city's name, so finding it also shows that the pick
  // reached the button.
  ASSERT_TRUE(click("确认进入  ·  " + std::string(city_info_or_default(c.pick).name)));
  EXPECT_EQ(menu->screen(), c.screen);
  EXPECT_EQ(root.calls, c.root_calls);
  // The whole file is compared, so an unexpected key fails the row; an empty object means nothing
  // was written.
  EXPECT_EQ(settings(), c.written);
}

// The root's default choice makes manhattan the current map and tokyo another one. With
// map_selected false, confirming manhattan still writes map_id and map_selected, although the map
// stays the same. For tokyo the menu leaves those keys to the root and writes only the briefing
// flag, and that only when it came from the briefing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuMapConfirm,
    ::testing::Values(
        Confirm{"current_from_the_lobby", false, "manhattan", true, "main", {}, Json::object()},
        Confirm{"current_from_the_briefing", true, "manhattan", true, "deploy", {}, Json::object()},
        Confirm{"current_never_chosen", false, "manhattan", false, "main", {},
                {{"map_id", "manhattan"}, {"map_selected", true}}},
        Confirm{"another_from_the_lobby", false, "tokyo", true, "map", {"change_map tokyo"}, Json::object()},
        Confirm{"another_from_the_briefing", true, "tokyo", true, "map", {"change_map tokyo"},
                {{"open_deploy_after_map", true}}}),
    [](const ::testing::TestParamInfo<Confirm>& test) { return test.param.name; });

TEST_F(MenuMapScreen, BackLeadsWhereTheScreenWasOpenedFrom) {
  from_briefing();
  EXPECT_TRUE(ui.shows("←  返回作战准备"));
  ASSERT_TRUE(click("←  返回作战准备"));
  EXPECT_EQ(menu->screen(), "deploy");
  ASSERT_TRUE(click("返回大厅"));
  ASSERT_TRUE(click(LOBBY_MAP));
  EXPECT_TRUE(ui.shows("←  返回大厅"));
}

// A menu made without a picker factory keeps map_view null, and the last press checks that a reset
// copes with that.
TEST_F(MenuMapScreen, WithoutAPickerTheScreenStillHasItsCard) {
  auto made = std::make_unique<Menu>();
  made->set_references(&map, &root, &sound);
  menu = ui.add_screen(std::move(made));
  ui.step(2);
  ASSERT_TRUE(click(LOBBY_MAP));
  EXPECT_EQ(menu->map_view, nullptr);
  EXPECT_TRUE(ui.shows("战  场  选  择"));
  EXPECT_TRUE(ui.shows("确认进入该战场"));
  ASSERT_TRUE(click("重置视角"));
}

// Without a root the menu falls back to manhattan, as the briefing's button text shows, so tokyo
// counts as another city. Nobody can take the change, so the screen stays.
TEST_F(MenuMapScreen, WithoutARootConfirmingFromTheBriefingOnlyWritesTheFlag) {
  auto made = std::make_unique<Menu>([this] {
    auto fake = std::make_unique<FakePicker>();
    picker = fake.get();
    return fake;
  });
  made->set_references(&map, nullptr, &sound);
  menu = ui.add_screen(std::move(made));
  ui.step(2);
  menu->_show_screen("deploy");
  ui.step();
  ASSERT_TRUE(click(DEPLOY_MAP));
  picker->pick("tokyo");
  ASSERT_TRUE(click("确认进入  ·  东京新宿"));
  EXPECT_EQ(menu->screen(), "map");
  EXPECT_EQ(settings(), Json({{"open_deploy_after_map", true}}));
}

}  // namespace
}  // namespace quarn
