// The pre-match screen under routed presses and back requests: its step machine, the flags' uniforms,
// the preset cards, renaming from it and the battle hand-off.

#include <SDL.h>

#include "menu/prematch_screen.h"
#include "menu_fixture.h"
#include "platform/ui/texture_rect.h"
#include "sim/deck_presets.h"

namespace quarn {
namespace {

const std::string ENTER_FROM_BRIEFING = "进  入  战  场";
const std::string CONFIRM_IDLE = "确 认 选 择  ▸";
const std::string TO_PREP = "继 续  ·  作 战 准 备  ▸";
const std::string ENTER_BATTLE = "进  入  战  场  ▸";

// Drives the screen through the menu. open_screen must come first, because the other helpers read
// menu->prematch, which is null until the screen has been opened; to_prep then expects the faction
// step, since it starts by pressing a flag.
class Prematch : public MenuTest {
 protected:
  // The deployment briefing's enter button opens the screen on the faction step.
  PrematchScreen& open_screen() {
    attach();
    menu->_show_screen("deploy");
    ui.step(2);
    // The checks here are EXPECT_ and not ASSERT_, since ASSERT_ returns without a value and does
    // not compile in a function that returns a reference.
    EXPECT_TRUE(click(ENTER_FROM_BRIEFING));
    EXPECT_NE(menu->prematch, nullptr);
    ui.run_for(0.6);
    return *menu->prematch;
  }
  void press_flag(const std::string& slot) {
    // The layout is brought up to date first, because the click is aimed at the centre of the
    // half's window rectangle.
    ui.layout();
    ui.click_at(menu->prematch->half(slot).area->window_rect().center());
    ui.step(2);
  }
  float uniform(const std::string& slot, const char* name) {
    return menu->prematch->half(slot).flag->shader_param(name);
  }
  void to_prep(const std::string& slot = "us") {
    press_flag(slot);
    // The confirm button carries the name of the selected side, so finding it by that name also
    // proves that the flag press took effect. A failed ASSERT_ leaves just this helper, and the
    // calling test runs on.
    ASSERT_TRUE(click(slot == "us" ? "确 认 选 择  ·  联邦特遣队" : "确 认 选 择  ·  州国民警卫队"));
    ASSERT_TRUE(click(TO_PREP));
    ui.run_for(0.5);
  }
  // The tag and hint lines of a preset card.
  std::pair<std::string, std::string> card_lines(int idx) {
    // The two labels are reached by position and the casts are unchecked, so a change in the order
    // of a card's children has to be followed here.
    Node* lines = menu->prematch->preset_cards[static_cast<std::size_t>(idx)]->child(0);
    return {static_cast<Label*>(lines->child(5))->text(), static_cast<Label*>(lines->child(6))->text()};
  }
};

TEST_F(Prematch, TheFactionStepSelectsConfirmsAndSteps) {
  PrematchScreen& screen = open_screen();
  EXPECT_EQ(screen.phase, "faction");
  // The older built-in map shows the factions of manhattan, under the map's own name.
  EXPECT_TRUE(ui.shows("联邦特遣队奉命从州宪章联盟手中夺回曼哈顿中城的指挥枢纽，恢复联邦对纽约港的统一调度。\n"
                       "装甲与空中支援占优，但街区狭窄、补给线长，且不熟悉守军的地下工事。"));
  EXPECT_TRUE(ui.shows("战区：洛弥  ·  三城断链战争"));
  EXPECT_FALSE(click(CONFIRM_IDLE));
  EXPECT_EQ(screen.phase, "faction");

  press_flag("ru");
  EXPECT_EQ(screen.selected_side, "ru");
  EXPECT_TRUE(ui.shows("确 认 选 择  ·  州国民警卫队"));
  EXPECT_TRUE(ui.shows("已选择：州国民警卫队  ·  点击另一面旗帜可切换，点击下方按钮确认"));
  // 0.6 s outlasts the change of the flags, so the end values can be compared exactly; the 0.2 s
  // further down stop in the middle of it.
  ui.run_for(0.6);
  EXPECT_FLOAT_EQ(uniform("ru", "saturation"), 1.0f);
  EXPECT_FLOAT_EQ(uniform("ru", "tv"), 1.0f);
  EXPECT_FLOAT_EQ(uniform("ru", "dim"), 0.0f);
  EXPECT_FLOAT_EQ(uniform("us", "saturation"), 0.0f);

  // The other flag takes the selection over; each half moves from the values it held.
  press_flag("us");
  ui.run_for(0.2);
  EXPECT_GT(uniform("us", "saturation"), 0.3f);
  EXPECT_LT(uniform("us", "saturation"), 1.0f);
  EXPECT_LT(uniform("ru", "saturation"), 0.7f);
  EXPECT_GT(uniform("ru", "saturation"), 0.0f);
  ui.run_for(0.6);
  EXPECT_FLOAT_EQ(uniform("ru", "saturation"), 0.0f);
  EXPECT_FLOAT_EQ(uniform("ru", "dim"), 0.3f);
  EXPECT_TRUE(ui.shows("已选择 · 点击下方按钮确认"));
  EXPECT_TRUE(ui.shows("点击切换选择"));
  // The television clock runs in the faction step and reaches both flags.
  EXPECT_GT(uniform("ru", "tv_time"), 1.0f);
  EXPECT_FLOAT_EQ(uniform("ru", "tv_time"), static_cast<float>(screen._tv_time));

  ASSERT_TRUE(click("确 认 选 择  ·  联邦特遣队"));
  EXPECT_EQ(screen.phase, "news");
  EXPECT_EQ(screen.confirmed_side, "us");
  ui.run_for(0.5);
  const double clock = screen._tv_time;
  EXPECT_TRUE(ui.shows("SITUATION BRIEFING  ·  FEDERAL EMERGENCY AUTHORITY / U.S. TASK FORCE"));
  EXPECT_TRUE(ui.shows("联邦特遣队 · 第一号行动令"));
  EXPECT_EQ(screen._tv_time, clock);
  EXPECT_EQ(sound.heard("ui_ok"), 1);
}

TEST_F(Prematch, BackRequestsStepBackThenClose) {
  PrematchScreen& screen = open_screen();
  press_flag("us");
  ASSERT_TRUE(click("确 认 选 择  ·  联邦特遣队"));
  ui.run_for(0.5);
  // handle_back returns true while the screen takes the request. The first goes from the briefing
  // to the faction step and drops the selection, the second hides the screen, and the third finds
  // nothing to close and returns false.
  EXPECT_TRUE(menu->handle_back());
  EXPECT_EQ(screen.phase, "faction");
  EXPECT_TRUE(screen.selected_side.empty());
  EXPECT_TRUE(screen.confirmed_side.empty());
  ui.run_for(0.6);
  EXPECT_TRUE(ui.shows(CONFIRM_IDLE));
  EXPECT_TRUE(ui.button(CONFIRM_IDLE)->disabled());
  EXPECT_FLOAT_EQ(uniform("us", "saturation"), 0.0f);
  EXPECT_TRUE(menu->handle_back());
  EXPECT_FALSE(screen.visible());
  EXPECT_EQ(menu->screen(), "deploy");
  EXPECT_FALSE(menu->handle_back());
  EXPECT_TRUE(root.calls.empty());

  // From the preparation step too; the on-screen way back does the same.
  ASSERT_TRUE(click(ENTER_FROM_BRIEFING));
  // `screen` is still the reference from the first opening, so the checks below rely on the menu
  // reusing that object when the screen opens again.
  to_prep();
  EXPECT_EQ(screen.phase, "prep");
  ASSERT_TRUE(click("←  更换阵营"));
  EXPECT_EQ(screen.phase, "faction");
  ASSERT_TRUE(click("←  返回大厅"));
  EXPECT_FALSE(screen.visible());
}

TEST_F(Prematch, AStepLeftInItsFirstFrameGetsNoEntrance) {
  PrematchScreen& screen = open_screen();
  press_flag("us");
  // Confirm and step back before the briefing's entrance frame comes.
  screen._confirm_side();
  EXPECT_TRUE(screen.handle_back());
  ui.run_for(0.6);
  EXPECT_EQ(screen.phase, "faction");
  EXPECT_FALSE(ui.shows("背 景 交 代"));
  EXPECT_TRUE(ui.shows(CONFIRM_IDLE));
}

TEST_F(Prematch, CardsAreMarkedOnlyAfterAPress) {
  ASSERT_TRUE(rename_preset("us", 2, "突击三号"));
  open_screen();
  to_prep();
  // The index is already 0 though no card is marked, so the index alone does not tell whether the
  // player has pressed a card.
  EXPECT_EQ(menu->prematch->preset_idx, 0);
  for (int idx = 0; idx < 3; ++idx) EXPECT_EQ(card_lines(idx), std::make_pair(std::string(), std::string("点击选择此预设")));
  EXPECT_TRUE(ui.shows("突击三号"));
  press(menu->prematch->preset_cards[2]);
  EXPECT_EQ(menu->prematch->preset_idx, 2);
  EXPECT_EQ(card_lines(2), std::make_pair(std::string("● 已选择"), std::string("已选择 · 进入战场将使用此预设")));
  // Card 0 is tagged as the current default because it is still the stored preset; before the
  // press that tag was held back as well.
  EXPECT_EQ(card_lines(0), std::make_pair(std::string("当前默认"), std::string("点击选择此预设")));
  EXPECT_EQ(card_lines(1), std::make_pair(std::string(), std::string("点击选择此预设")));
  // Choosing is not storing: only entering makes it active.
  EXPECT_EQ(get_active_preset("us"), 0);
}

// One way into battle. The name becomes part of the test's name, where googletest accepts letters,
// digits and underscores and wants no duplicates.
struct Entry {
  std::string name;
  std::string slot;
  int card;  // -1: no card pressed
  int active_after;
};

class PrematchEntry : public Prematch, public ::testing::WithParamInterface<Entry> {};

TEST_P(PrematchEntry, EnteringStoresThePresetAndHandsTheSidesToTheRoot) {
  // Preset 1 is stored beforehand so that the three outcomes can be told apart: card 2 gives 2, no
  // press keeps 1, and card 0 gives 0, which an untouched store would not show.
  ASSERT_TRUE(set_active_preset("us", 1));
  open_screen();
  to_prep(GetParam().slot);
  if (GetParam().card >= 0) press(menu->prematch->preset_cards[static_cast<std::size_t>(GetParam().card)]);
  ASSERT_TRUE(click(ENTER_BATTLE));
  EXPECT_EQ(root.calls, std::vector<std::string>{"battle " + GetParam().slot});
  // The pressed flag does not change these: they are "us" for the "ru" entry too, and the preset
  // is stored under "us" in each case.
  EXPECT_EQ(root.team_sides, (std::vector<std::string>{"us", "us", "us"}));
  EXPECT_TRUE(root.world_match_mode);
  EXPECT_EQ(root.battle_active_preset, GetParam().active_after);
  EXPECT_EQ(get_active_preset("us"), GetParam().active_after);
  EXPECT_EQ(menu->side_choice, GetParam().slot);
  EXPECT_FALSE(menu->prematch->visible());
  // The editor opens on the preset just stored.
  menu->_show_screen("deck");
  EXPECT_EQ(menu->deck_preset_idx, GetParam().active_after);
}

INSTANTIATE_TEST_SUITE_P(Entries, PrematchEntry,
                         ::testing::Values(Entry{"third_card_as_attacker", "us", 2, 2},
                                           Entry{"without_a_press_the_active_preset", "us", -1, 1},
                                           Entry{"first_card_as_defender", "ru", 0, 0}),
                         [](const auto& test) { return test.param.name; });

TEST_F(Prematch, AnUnwritableDecksFileKeepsTheScreenAndSaysSo) {
  open_screen();
  to_prep();
  press(menu->prematch->preset_cards[1]);
  // Made unwritable this late so that the save on entering is the one that fails. Storing comes
  // before the hand-off, so a failed save must leave the root uncalled and the step unchanged.
  make_user_dir_unwritable();
  ASSERT_TRUE(click(ENTER_BATTLE));
  restore_user_dir();
  EXPECT_TRUE(root.calls.empty());
  EXPECT_EQ(menu->prematch->phase, "prep");
  EXPECT_TRUE(menu->prematch->visible());
  const Label* note = menu->prematch->prep_note;
  EXPECT_TRUE(note->text().starts_with("无法保存所选卡组预设"));
  EXPECT_EQ(note->color(), (Color{1.0f, 0x5a / 255.0f, 0x5a / 255.0f, 1.0f}));
  EXPECT_EQ(sound.heard("ui_ok"), 1);  // the confirm's, none for the refused entry
}

TEST_F(Prematch, RenamingFromThePreparationStep) {
  open_screen();
  to_prep();
  press(menu->prematch->preset_cards[1]);
  ASSERT_TRUE(click("重命名预设"));
  EXPECT_TRUE(ui.shows("美系卡组 · 预设 2"));
  ui.tree.handle_input(InputEvent{TextInputEvent{"  山地旅  "}});
  ASSERT_TRUE(click("保 存"));
  EXPECT_EQ(get_preset_names("us")[1], "山地旅");
  EXPECT_TRUE(ui.shows("山地旅"));

  // The back key steps the screen back under an open dialog; a later save renames but marks nothing.
  menu->_open_prematch();
  ui.run_for(0.5);
  to_prep();
  // No card is pressed after the reopening, so the dialog works on preset 0 and not on card 1 from
  // before.
  ASSERT_TRUE(click("重命名预设"));
  EXPECT_TRUE(menu->handle_back());
  EXPECT_EQ(menu->prematch->phase, "faction");
  ASSERT_NE(menu->rename_modal, nullptr);
  ui.tree.handle_input(InputEvent{TextInputEvent{"空降"}});
  ASSERT_TRUE(click("保 存"));
  EXPECT_EQ(get_preset_names("us")[0], "空降");
  EXPECT_EQ(menu->prematch->phase, "faction");
}

TEST_F(Prematch, WithoutAChosenMapTheBattlefieldChoiceOpensInstead) {
  // Cleared before attach, so the menu meets a root without a map from the start; on this path the
  // screen object is not even created.
  root.map_selected = false;
  attach();
  ASSERT_TRUE(click("开  始  作  战"));
  ASSERT_TRUE(click("A I  模  式   ·   单 机 作 战"));
  EXPECT_EQ(menu->screen(), "map");
  EXPECT_EQ(menu->prematch, nullptr);
}

}  // namespace
}  // namespace quarn
