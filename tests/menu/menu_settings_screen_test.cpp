// The settings screen under routed presses: one click per press, the switches, the sliders through
// the sound object, the look applied to the running world, and the tutorial line.

#include "menu_fixture.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/texture_rect.h"

namespace quarn {
namespace {

class MenuSettingsScreen : public MenuTest {
 protected:
  // Opens the screen by a real press, so a click is already counted when a test begins.
  // EXPECT_TRUE is used because a fatal assertion cannot stand in a function that returns a value.
  Menu& open(bool with_sound = true) {
    attach(with_sound);
    EXPECT_TRUE(click("设置"));
    return *menu;
  }
};

TEST_F(MenuSettingsScreen, EveryPressIsHeardOnce) {
  root.world_node = &world;
  open();
  // The sound switch last: once off, nothing is heard.
  press(menu->shake_btn);
  press(menu->share_btn_setting);
  // Three so far: the settings button, the shake switch and the share switch.
  int expected = sound.heard("ui_click");
  EXPECT_EQ(expected, 3);
  // Two options from each of the four choices: difficulty, time of day, art level and colour. The
  // count is checked after each press, so a silent or doubled click is pinned to its button.
  const char* presses[] = {"简单", "困难", "霓虹夜", "终夜", "电影", "性能", "暖阳", "黑金"};
  for (const char* text : presses) {
    ASSERT_TRUE(click(text)) << text;
    ++expected;
    EXPECT_EQ(sound.heard("ui_click"), expected) << text;
  }
  // heard() judges a play by the switch as it stood when the sound was played. The click must
  // therefore come before the switch goes off, and after it comes on.
  press(menu->sound_btn);
  EXPECT_FALSE(menu->sound_on);
  EXPECT_EQ(sound.heard("ui_click"), expected + 1) << "turning sound off is heard by the button's own click";
  press(menu->sound_btn);
  EXPECT_TRUE(menu->sound_on);
  EXPECT_EQ(sound.heard("ui_click"), expected + 2) << "turning sound on is heard after the switch";
  // Only the last two entries are compared, since the start has already logged an "enable".
  const std::vector<std::string> switches(sound.calls.end() - 2, sound.calls.end());
  EXPECT_EQ(switches, (std::vector<std::string>{"disable", "enable"}));
}

TEST_F(MenuSettingsScreen, SwitchesRelabelSaveAndApply) {
  open();
  press(menu->shake_btn);
  EXPECT_FALSE(menu->shake_on);
  // The recording root starts with shake on, so false here can only come from the menu's call.
  EXPECT_FALSE(root.shake);
  EXPECT_EQ(menu->shake_btn->text(), "关");
  press(menu->share_btn_setting);
  EXPECT_TRUE(menu->share_on);
  EXPECT_EQ(menu->share_btn_setting->text(), "开");
  const Json saved = settings();
  EXPECT_EQ(saved["camera_shake"], false);
  EXPECT_EQ(saved["share_ctrl"], true);
}

TEST_F(MenuSettingsScreen, SlidersStartQuietAndChangeVolumesOnlyThroughTheSoundObject) {
  // 0.304 is shown as a whole percent, 30. If filling the slider counted as a change, opening the
  // screen would overwrite 0.304 with 0.30.
  sound.vols["music"] = 0.304;
  open();
  ASSERT_EQ(menu->vol_sliders.size(), 4u);
  EXPECT_EQ(menu->vol_sliders["music"]->value(), 30.0);
  EXPECT_EQ(menu->vol_labels["music"]->text(), "30%");
  EXPECT_EQ(menu->vol_labels["master"]->text(), "85%");
  const auto volume_calls = [this] {
    return std::count_if(sound.calls.begin(), sound.calls.end(),
                         [](const std::string& call) { return call.starts_with("volume"); });
  };
  EXPECT_EQ(volume_calls(), 0);
  const int clicks = sound.heard("ui_click");
  menu->vol_sliders["sfx"]->set_value(42.0);
  // A change outside a drag is stored at once.
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"enable", "volume sfx 0.42", "save volumes"}));
  EXPECT_EQ(menu->vol_labels["sfx"]->text(), "42%");
  EXPECT_EQ(sound.heard("ui_click"), clicks) << "sliders make no sound";
  // The menu itself writes no volume key.
  EXPECT_FALSE(settings().contains("vol_sfx"));
}

// During a drag each move sets the volume at once so that it can be heard, but the save waits for
// the release.
TEST_F(MenuSettingsScreen, ADragIsStoredOnceWhenItEndsOrTheScreenIsLeft) {
  open();
  HSlider* slider = menu->vol_sliders["music"];
  ui.layout();
  const Rect2 track = slider->window_rect();
  // A point at the given share of the track's width and at half its height.
  const auto at = [&](float fraction) {
    return glm::vec2{track.position.x + track.size.x * fraction, track.position.y + track.size.y * 0.5f};
  };
  const auto saves = [this] { return std::count(sound.calls.begin(), sound.calls.end(), "save volumes"); };
  // Drops the entries from the start, so the counts below belong to the drags alone.
  sound.calls.clear();
  ui.mouse(at(0.2f), true);
  for (const float fraction : {0.3f, 0.4f, 0.5f, 0.6f}) {
    ui.tree.handle_input(InputEvent{MouseMotionEvent{at(fraction)}});
  }
  EXPECT_GE(sound.calls.size(), 4u);
  EXPECT_EQ(saves(), 0);
  ui.mouse(at(0.6f), false);
  EXPECT_EQ(saves(), 1);
  // The tolerance allows for whole-percent steps and for a handle position that does not match the
  // track's fraction exactly.
  EXPECT_NEAR(sound.vols["music"], 0.6, 0.02);

  // The back request in the middle of a drag: stored as the screen is left.
  ui.mouse(at(0.3f), true);
  ui.tree.handle_input(InputEvent{MouseMotionEvent{at(0.25f)}});
  // The button was not released, so leaving the screen has to do the pending save itself: the
  // count goes from 1 to 2.
  menu->_show_screen("main");
  EXPECT_EQ(saves(), 2);
  EXPECT_NEAR(sound.vols["music"], 0.25, 0.02);
  // Nothing more to store on the next change of screen.
  menu->_show_screen("more");
  EXPECT_EQ(saves(), 2);
}

// The controls must work with a null sound object: labels follow the sliders, and the sound switch
// is still saved.
TEST_F(MenuSettingsScreen, WithoutASoundObjectSlidersStartAt80) {
  open(false);
  for (const auto& [key, label] : menu->vol_labels) EXPECT_EQ(label->text(), "80%") << key;
  menu->vol_sliders["master"]->set_value(10.0);
  EXPECT_EQ(menu->vol_labels["master"]->text(), "10%");
  press(menu->sound_btn);
  EXPECT_EQ(settings()["sound"], false);
}

// The world's map and the menu's map share the id "tokyo", so a change of look is applied to the
// running world as well as saved.
TEST_F(MenuSettingsScreen, TheLookGoesToTheWorldThePostPassAndTheAmbienceInThatOrder) {
  MapData city;
  city.map_id = "tokyo";
  world.map_data = &city;
  root.world_node = &world;
  root.choice = "tokyo";
  open();
  sound.calls.clear();
  // LookWorld takes its art level from the settings file, so the menu must save before it applies
  // the preset. The file then says "lite", the style's fx_scale becomes 0.7, and the root is
  // handed that style afterwards. In the reverse order it would still be 0.85.
  ASSERT_TRUE(click("性能"));
  EXPECT_EQ(world.presets, std::vector<std::string>{"golden"});
  EXPECT_EQ(root.calls.back(), "post_fx 0.7");
  EXPECT_EQ(sound.calls.back(), "ambience tokyo_golden");
  ASSERT_TRUE(click("电影"));
  // The scale 1.0 is formatted as "1".
  EXPECT_EQ(root.calls.back(), "post_fx 1");
  ASSERT_TRUE(click("终夜"));
  EXPECT_EQ(world.presets.back(), "terminal");
  EXPECT_EQ(sound.calls.back(), "ambience tokyo_terminal");
  EXPECT_EQ(settings()["map_time_tokyo"], "terminal");
  EXPECT_FALSE(settings().contains("manhattan_time"));
}

// The running world holds the older map's data, so neither the world nor the root's post pass is
// touched.
TEST_F(MenuSettingsScreen, OnTheOlderMapTheLookIsOnlySaved) {
  world.map_data = &map;
  root.world_node = &world;
  open();
  ASSERT_TRUE(click("黑白"));
  EXPECT_TRUE(world.presets.empty());
  EXPECT_TRUE(root.calls.empty());
  EXPECT_EQ(settings()["color_preset"], "noir");
}

TEST_F(MenuSettingsScreen, ATimeChangeChoosesTheLobbyBackgroundAgain) {
  const std::filesystem::path pictures = dir_ / "pictures";
  std::filesystem::create_directories(pictures / "assets/menu_bg");
  // A picture only for the night preset: the golden one is missing and shows the plain backdrop.
  ASSERT_TRUE(std::filesystem::copy_file(data_path("assets/ground.jpg"), pictures / "assets/menu_bg/manhattan_night.jpg"));
  auto made = std::make_unique<Menu>();
  // The data root is changed before the menu is added, because the first background is chosen as
  // it starts. The file name joins the map's id and the time preset.
  made->data_root = pictures;
  made->set_references(&map, &root, &sound);
  menu = ui.add_screen(std::move(made));
  ui.step(2);
  EXPECT_EQ(menu->bg_image->texture(), nullptr);
  ASSERT_TRUE(click("设置"));
  ASSERT_TRUE(click("霓虹夜"));
  EXPECT_NE(menu->bg_image->texture(), nullptr);
}

TEST_F(MenuSettingsScreen, TheTutorialLineReadsTheFileWhenTheScreenIsBuilt) {
  open();
  EXPECT_TRUE(ui.shows("新手教程：尚未完成（主菜单 → 新手教程）"));
  // Written behind the menu's back while the screen is open; the line changes only because leaving
  // and reopening builds the screen again.
  ASSERT_TRUE(merge_settings({{"tutorial_done", true}}));
  ASSERT_TRUE(click("返回"));
  ASSERT_TRUE(click("设置"));
  EXPECT_TRUE(ui.shows("新手教程：已完成（可在主菜单重新进入）"));
}

// The setters check against the same lists as loading does, so an odd value is replaced before it
// is saved.
TEST_F(MenuSettingsScreen, SettersTurnOddValuesIntoTheirDefaults) {
  open();
  menu->_set_ai_diff("brutal");
  menu->_set_manhattan_time("dawn");
  menu->_set_art_fx("ultra");
  menu->_set_color_preset("sepia");
  const Json saved = settings();
  EXPECT_EQ(saved["ai_diff"], "normal");
  EXPECT_EQ(saved["map_time_manhattan"], "golden");
  EXPECT_EQ(saved["art_fx"], "balanced");
  EXPECT_EQ(saved["color_preset"], "film");
}

}  // namespace
}  // namespace quarn
