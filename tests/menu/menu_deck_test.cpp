// The deck editor under routed presses, with the decks file read back after each press, and the rename
// dialog.

#include <SDL.h>

#include "core/files.h"
#include "core/utf8.h"
#include "menu_fixture.h"
#include "platform/input_event.h"
#include "platform/ui/hbox.h"
#include "platform/ui/line_edit.h"
#include "shell/boot_palette.h"
#include "sim/deck_presets.h"

namespace quarn {
namespace {

// A small deck in preset 1 of "us": the drone at its availability, one reconnaissance vehicle, and the
// infantry exactly at its cap (2 × 90 + 4 × 60 = 420).
const Json SMALL_DECK = Json::parse(R"({"sides": {"us": {"active": 0, "presets": [
  {"name": "预设 1", "deck": {
    "recon": [{"id": "us_drone", "n": 1}, {"id": "us_recon", "n": 1}],
    "inf": [{"id": "us_atgm", "n": 2}, {"id": "us_inf", "n": 4, "ammo": "FRAG", "rounds": 6}],
    "veh": [], "sup": [], "air": [], "plane": [{"id": "us_a10", "n": 1}]}},
  {"name": "预设 2", "deck": {}}, {"name": "预设 3", "deck": {}}]}}})");

// Opens the editor on a chosen decks file and finds its controls by the text they show. The tests
// can then compare three places after a press: the file through stored(), the menu's own deck, and
// the labels in the row.
class DeckEditor : public MenuTest {
 protected:
  // The file has to be in place before the menu is attached and the editor shown. A null file
  // writes nothing, so the editor starts without one.
  void open_editor(const Json& file = Json()) {
    if (!file.is_null()) {
      // A failed assertion leaves this helper but not the test that called it; the same holds in
      // press_in_row.
      ASSERT_TRUE(write_file_atomic(decks_file_path(), file.dump()).ok);
    }
    attach();
    menu->_show_screen("deck");
    ui.run_for(0.5);
  }
  RosterView roster() const { return {map.roster, map.roster_by_id}; }
  // The stored deck of a preset, as the next battle would read it.
  Deck stored(const std::string& side = "us", int idx = 0) const { return load_preset_deck(side, idx, roster()); }
  // A unit without a card counts as 0, so a removed card and a refused first copy read alike.
  int copies(const Deck& deck, std::string_view id) const {
    const DeckCard* card = find_card(deck, id);
    return card ? card->n : 0;
  }
  // The row of the unit with that roster name.
  HBox* row_of(std::string_view name) {
    const UnitType* type = nullptr;
    for (const UnitType& each : map.roster) {
      if (each.name_or_id() == name) type = &each;
    }
    if (!type) return nullptr;
    // The row is reached through its name label, which must read exactly name, two spaces and the
    // cost cut to a whole number. A unit missing from the roster or the screen gives null.
    Label* label = ui.label(fmt::format("{}  {}点", type->name_or_id(), static_cast<int>(type->deploy_cost())));
    return label ? dynamic_cast<HBox*>(label->parent()) : nullptr;
  }
  // Null also serves as an answer: tests use it to tell whether a row has a control. The whole
  // text must match, so "+" does not find "+2".
  Button* row_button(std::string_view name, std::string_view text) {
    HBox* row = row_of(name);
    if (!row) return nullptr;
    for (const auto& child : row->children()) {
      auto* button = dynamic_cast<Button*>(child.get());
      if (button && button->text() == text) return button;
    }
    return nullptr;
  }
  std::string row_text(std::string_view name, int at) {
    HBox* row = row_of(name);
    // The cast is unchecked, so the child at that index must be a label: 1 is the count, such as
    // "0/1", and 6 is the rounds.
    return row ? static_cast<Label*>(row->child(at))->text() : "";
  }
  void press_in_row(std::string_view name, std::string_view text) {
    Button* button = row_button(name, text);
    ASSERT_NE(button, nullptr) << name << " " << text;
    press(button);
  }
};

// The number of copies is the one expected after a single press, and writes tells whether the
// file's text must differ.
struct CopyCase {
  std::string name;
  std::string unit;
  std::string button;
  int copies_after;
  bool writes;
};

// The fixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base.
class DeckCopies : public DeckEditor, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(DeckCopies, CopiesStayWithinAvailabilityAndCap) {
  const CopyCase& step = GetParam();
  open_editor(SMALL_DECK);
  const std::string before = read_file(decks_file_path()).value_or("");
  std::string unit_name;
  // The case names the unit by id, but rows are found by the name shown.
  for (const UnitType& type : map.roster) {
    if (type.id == step.unit) unit_name = type.name_or_id();
  }
  press_in_row(unit_name, step.button);
  // File, menu and label must agree after the press, also when it was refused.
  EXPECT_EQ(copies(stored(), step.unit), step.copies_after);
  EXPECT_EQ(copies(menu->deck, step.unit), step.copies_after);
  // A type without an availability counts as one copy.
  EXPECT_EQ(row_text(unit_name, 1), fmt::format("{}/{}", step.copies_after, map.roster[map.roster_by_id.at(step.unit)].avail.value_or(1)));
  // A refused press writes nothing and makes no sound of its own.
  EXPECT_EQ(read_file(decks_file_path()).value_or("") != before, step.writes);
  // The volume tells the sounds apart: a press that changes the deck ends on one at 0.45, a
  // refused one leaves one at 0.5 as the last.
  EXPECT_EQ(sound.plays.back().volume, step.writes ? 0.45 : 0.5);
}

// The small deck has no sniper and uses 230 of 300 reconnaissance points, so a sniper at 60 fits
// with 290. The drone's one copy is all it may have, which refuses "+" but allows "−" down to 0.
INSTANTIATE_TEST_SUITE_P(
    Presses, DeckCopies,
    ::testing::Values(CopyCase{"one_more", "us_sniper", "+", 1, true},
                      CopyCase{"refused_at_availability", "us_drone", "+", 1, false},
                      // 120 + 110 + 110 would pass the 300 cap: the second copy is refused.
                      CopyCase{"refused_over_the_cap", "us_recon", "+", 1, false},
                      CopyCase{"refused_below_none", "us_sniper", "−", 0, false},
                      CopyCase{"last_copy_removed", "us_drone", "−", 0, true}),
    [](const auto& test) { return test.param.name; });

TEST_F(DeckEditor, TheLastCopyTakesItsControlsWithIt) {
  open_editor(SMALL_DECK);
  const std::string drone = "MQ-9 死神无人机";
  // The stored drone names no ammunition, yet its button shows one.
  EXPECT_NE(row_button(drone, "ATGM"), nullptr);
  EXPECT_NE(row_button(drone, "+2"), nullptr);
  press_in_row(drone, "−");
  EXPECT_EQ(find_card(stored(), "us_drone"), nullptr);
  // A row with copies goes on to at least child 6, the rounds; without copies it ends after four
  // children.
  EXPECT_EQ(row_of(drone)->child_count(), 4u);
  EXPECT_EQ(row_text(drone, 1), "0/1");
  // A new first copy takes the kind's first ammunition and default rounds.
  press_in_row(drone, "+");
  // Kept in a variable because the card pointer points into the deck and is used over several
  // lines.
  const Deck after = stored();
  const DeckCard* card = find_card(after, "us_drone");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->ammo, "ATGM");
  EXPECT_EQ(card->rounds, 12);
  EXPECT_TRUE(ui.shows("12发"));
}

TEST_F(DeckEditor, AmmunitionCyclesAndRoundsStopAtTheirLimits) {
  open_editor(SMALL_DECK);
  const std::string infantry = "步兵班 (M4A1)";
  // The button shows the current ammunition, so each press has to look it up under its new text.
  // Two presses come back to FRAG, as there are two choices.
  press_in_row(infantry, "FRAG");
  EXPECT_EQ(find_card(stored(), "us_inf")->ammo, "AP");
  press_in_row(infantry, "AP");
  EXPECT_EQ(find_card(stored(), "us_inf")->ammo, "FRAG");

  // Stored at 6: "−2" keeps 6 and still saves, "+2" gives 8.
  EXPECT_EQ(row_text(infantry, 6), "6发");
  press_in_row(infantry, "−2");
  EXPECT_EQ(find_card(stored(), "us_inf")->rounds, 6);
  press_in_row(infantry, "+2");
  EXPECT_EQ(find_card(stored(), "us_inf")->rounds, 8);
  // From 8, 27 steps of 2 would come to 62, enough to reach MAX_ROUNDS; the press after it shows
  // that the value holds there.
  for (int i = 0; i < 27; ++i) menu->_on_rounds("us_inf", 2);
  EXPECT_EQ(find_card(stored(), "us_inf")->rounds, MAX_ROUNDS);
  // The calls above went straight to the handler, so the screen is given two frames before its row
  // is used again.
  ui.step(2);
  press_in_row(infantry, "+2");
  EXPECT_EQ(find_card(stored(), "us_inf")->rounds, MAX_ROUNDS);

  // An aircraft's strike has no choices: its button is empty and disabled; the EW vehicle has no weapon.
  Button* strike = row_button("A-10C 雷电 II 攻击机", "");
  ASSERT_NE(strike, nullptr);
  EXPECT_TRUE(strike->disabled());
  // A disabled button takes no press, so the handler is called directly; the strike's ammunition
  // must stay empty.
  menu->_on_ammo_cycle("us_a10");
  EXPECT_EQ(find_card(stored(), "us_a10")->ammo, "");
  EXPECT_EQ(row_of("AN/TLQ-17A 电子战车")->child_count(), 4u);
}

TEST_F(DeckEditor, HeaderAndCategoryLinesFollowTheDeck) {
  open_editor(SMALL_DECK);
  // The EW vehicle joins every loaded deck: 120 + 110 + 420 + 210 + 110.
  EXPECT_TRUE(ui.shows("美军 · 预设 1 · 总点数 970"));
  // The infantry is exactly at its cap and turns gold; reconnaissance, at 230 of 300, keeps the
  // normal text colour.
  Label* full = ui.label("已用点数  420 / 420");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->color(), C_GOLD);
  Label* recon = ui.label("已用点数  230 / 300");
  ASSERT_NE(recon, nullptr);
  EXPECT_EQ(recon->color(), C_TEXT);
  // The sniper costs 60, which must reach both sums: 970 becomes 1030 and 230 becomes 290.
  press_in_row("狙击小组 (M107)", "+");
  EXPECT_TRUE(ui.shows("美军 · 预设 1 · 总点数 1030"));
  EXPECT_TRUE(ui.shows("已用点数  290 / 300"));
}

TEST_F(DeckEditor, SwitchingPresetsEditsWithoutChangingTheActivePreset) {
  Json file = SMALL_DECK;
  // Index 1 in the file is the preset shown as number 2.
  file["sides"]["us"]["presets"][1]["name"] = "第二装甲突击群预设";
  open_editor(file);
  EXPECT_TRUE(ui.shows("1 · 预设 1"));
  // Nine characters: seven and "…" in the bar, whole in the header.
  ASSERT_TRUE(click("2 · 第二装甲突击群…"));
  // The file holds an empty deck for this preset, and the editor shows the default deck's points
  // for it.
  EXPECT_TRUE(ui.shows("美军 · 第二装甲突击群预设 · 总点数 " +
                       std::to_string(std::lround(deck_points(default_deck("us", roster()), roster())))));
  EXPECT_EQ(menu->deck_preset_idx, 1);
  // The bright button marks the preset being edited, which is not the active one here.
  EXPECT_EQ(ui.button("2 · 第二装甲突击群…")->look().text_normal, C_GOLD_BRIGHT);
  EXPECT_EQ(ui.button("1 · 预设 1")->look().text_normal, C_DIM);
  press_in_row("狙击小组 (M107)", "−");
  ASSERT_TRUE(click("保存并返回"));
  // Index 1 was edited and saved, but battles still take index 0.
  EXPECT_EQ(get_active_preset("us"), 0);
  EXPECT_EQ(copies(stored("us", 1), "us_sniper"), 0);
  EXPECT_EQ(copies(stored("us", 0), "us_sniper"), 0);
  // The first preset still has its drone, so the edit and the save went to the second one alone.
  EXPECT_EQ(copies(stored("us", 0), "us_drone"), 1);
  EXPECT_EQ(menu->screen(), "main");
}

TEST_F(DeckEditor, SwitchingSidesRewritesBothEditedPresets) {
  open_editor();
  // Opening the editor writes nothing by itself; the file comes from switching sides.
  EXPECT_FALSE(std::filesystem::exists(decks_file_path()));
  ASSERT_TRUE(click("俄军 RU"));
  EXPECT_TRUE(ui.shows("摩托化步兵班 (AK-12)  55点"));
  ASSERT_TRUE(click("美军 US"));
  const Json file = Json::parse(read_file(decks_file_path()).value_or("{}"));
  for (const char* side : {"us", "ru"}) {
    SCOPED_TRACE(side);
    // The round trip leaves both sides' first presets in the file, each with its own side's
    // default deck though no card was touched.
    const Json& saved = file["sides"][side]["presets"][0]["deck"];
    EXPECT_EQ(saved, deck_to_json(default_deck(side, roster())));
  }
}

TEST_F(DeckEditor, ResetStoresTheDefaultDeckAndKeepsTheName) {
  Json file = SMALL_DECK;
  // A name unlike the default one, so that a reset which also replaced the name would show.
  file["sides"]["us"]["presets"][0]["name"] = "夜袭";
  open_editor(file);
  ASSERT_TRUE(click("恢复默认"));
  EXPECT_EQ(stored(), default_deck("us", roster()));
  EXPECT_EQ(get_preset_names("us")[0], "夜袭");
  // The menu's own deck must follow the file, or the next press would save the old cards again.
  EXPECT_EQ(menu->deck, default_deck("us", roster()));
  EXPECT_TRUE(ui.shows("1 · 夜袭"));
}

// Adds the dialog's text field and typed input to the editor; events enter at the tree, as real
// ones do, and not at the field.
class RenameDialog : public DeckEditor {
 protected:
  LineEdit* field() {
    LineEdit* found = nullptr;
    // Searches from the root, since the dialog need not lie below the editor. With several visible
    // fields the last one found is returned.
    visit(*ui.tree.root(), [&](Node& node) {
      if (auto* edit = dynamic_cast<LineEdit*>(&node); edit && edit->visible()) found = edit;
    });
    return found;
  }
  void visit(Node& node, const std::function<void(Node&)>& each) {
    each(node);
    for (const auto& child : node.children()) visit(*child, each);
  }
  // The text goes to the control that has the focus, so the dialog's field must have taken it
  // first.
  void type(std::string text) { ui.tree.handle_input(InputEvent{TextInputEvent{std::move(text)}}); }
  void enter() {
    ui.tree.handle_input(InputEvent{KeyEvent{SDLK_RETURN, true}});
    // The release follows the press, so the key is not left held for later input.
    ui.tree.handle_input(InputEvent{KeyEvent{SDLK_RETURN, false}});
    ui.step(3);
  }
};

struct RenameCase {
  std::string name;
  std::string typed;
  std::string stored;
};

// Takes the dialog's helpers and adds the case, in the same way as DeckCopies.
class RenameTexts : public RenameDialog, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTexts, EnterSavesTheNameAsTheDeckLibraryStoresIt) {
  open_editor();
  ASSERT_TRUE(click("重命名"));
  EXPECT_TRUE(ui.shows("重 命 名 卡 组 预 设"));
  EXPECT_TRUE(ui.shows("美系卡组 · 预设 1"));
  // The field takes the focus one frame later, with its whole text selected.
  ASSERT_NE(field(), nullptr);
  EXPECT_EQ(field()->text(), "预设 1");
  EXPECT_TRUE(field()->has_focus());
  EXPECT_TRUE(field()->all_selected());
  // The old name is fully selected, so typing replaces it; otherwise "预设 1" would remain in the
  // result.
  type(GetParam().typed);
  enter();
  EXPECT_EQ(get_preset_names("us")[0], GetParam().stored);
  EXPECT_EQ(menu->rename_modal, nullptr);
  EXPECT_EQ(sound.heard("ui_ok"), 1);
  // The bar cuts names of more than eight characters to seven and "…", while the header below
  // shows them whole.
  EXPECT_TRUE(ui.shows("1 · " + (utf8_length(GetParam().stored) > 8 ? utf8_cut(GetParam().stored, 7) + "…"
                                                                      : GetParam().stored)));
  EXPECT_TRUE(ui.shows("美军 · " + GetParam().stored + " · 总点数 " +
                       std::to_string(std::lround(deck_points(menu->deck, roster())))));
}

// Trimming covers the full-width space as well as the plain one. The long case types 20 characters
// and loses the last two.
INSTANTIATE_TEST_SUITE_P(
    Names, RenameTexts,
    ::testing::Values(RenameCase{"trimmed", "　 装甲先锋 ", "装甲先锋"},
                      RenameCase{"blank_takes_the_number", "   ", "预设 1"},
                      // The field holds at most 18 code points, whatever was typed.
                      RenameCase{"eighteen_stay_whole", "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸", "一二三四五六七八九十甲乙丙丁戊己庚辛"}),
    [](const auto& test) { return test.param.name; });

TEST_F(RenameDialog, CancelChangesNothingAndTheDialogOutlivesTheEditor) {
  open_editor();
  ASSERT_TRUE(click("重命名"));
  type("不会保存");
  ASSERT_TRUE(click("取 消"));
  EXPECT_EQ(menu->rename_modal, nullptr);
  // Either there is still no file, or the name in it is unchanged; without a file the default name
  // is read back.
  EXPECT_FALSE(std::filesystem::exists(decks_file_path()) && get_preset_names("us")[0] != "预设 1");
  EXPECT_EQ(get_preset_names("us")[0], "预设 1");

  // The back request leaves the sub panel; the dialog stays above the lobby and still saves.
  ASSERT_TRUE(click("重命名"));
  EXPECT_FALSE(menu->handle_back());
  // The editor is left while the dialog is open, so the name typed next must still reach the
  // preset it was opened for.
  menu->_show_screen("main");
  ui.step(2);
  // Ends the test if the dialog went with the editor, as there would be no field to type into.
  ASSERT_NE(menu->rename_modal, nullptr);
  type("留守");
  ASSERT_TRUE(click("保 存"));
  EXPECT_EQ(get_preset_names("us")[0], "留守");
}

}  // namespace
}  // namespace quarn
