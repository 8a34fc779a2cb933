/*
 * Exercises how decks are built, edited, stored and repaired, against a small fixture roster and a
 * temporary user directory. The fixture's tests work through one decks file path: put_file plants
 * raw text there, the deck functions read or rewrite it, and file_json shows what was really
 * written. Loading brings stored cards into normal form, checks the category caps, falls back to
 * the side's default deck when they fail and makes sure the EW unit is present. Edits such as bump
 * and set_card return a new deck, so nothing reaches the disk until a save or preset call.
 */
#include "sim/deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/utf8.h"
#include "sim/deck_presets.h"
#include "sim/temp_user_dir.h"

namespace quarn {

// gtest calls these overloads when a comparison fails. They stay outside the unnamed namespace
// because the lookup goes by the namespace of the printed type.
void PrintTo(const Deck& deck, std::ostream* out) {
  *out << deck_to_json(deck).dump();
}
void PrintTo(const DeckCard& card, std::ostream* out) {
  *out << card.id << " n " << card.n << " ammo " << card.ammo << " rounds " << card.rounds;
}

namespace {

// A small roster built for these cases: the default deck of "us" fills recon and sup to their caps
// exactly, and us_mg and us_atgm tie on cost where only one fits.
class DeckTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    std::string error;
    auto rows = read_roster(std::string(QUARN_TEST_FIXTURES) + "/decks/roster.json", &error);
    ASSERT_TRUE(rows) << error;
    roster_ = std::move(*rows);
    by_id_ = index_roster(roster_);
  }
  RosterView view() const { return {roster_, by_id_}; }
  // The id must be in the fixture roster: the result of find is dereferenced without a check.
  const UnitType& type(std::string_view id) const { return *view().find(id); }

  static std::vector<std::string> ids(const Deck& deck, std::string_view category) {
    std::vector<std::string> out;
    for (const auto& card : deck.cards(category)) out.push_back(card.id);
    return out;
  }
  void put_file(const std::string& text) { ASSERT_TRUE(write_file_atomic(decks_file_path(), text).ok); }
  Json file_json() const { return parse_json(read_file(decks_file_path()).value_or("")).value_or(Json()); }

  std::vector<UnitType> roster_;
  RosterIndex by_id_;
};

TEST_F(DeckTest, DefaultDecksAreGreedyByCostAndLegal) {
  const Deck us = default_deck("us", view());
  EXPECT_EQ(ids(us, "recon"), (std::vector<std::string>{"us_recon", "us_sniper", "us_scout"}));
  EXPECT_EQ(ids(us, "inf"), (std::vector<std::string>{"us_inf", "us_mg"}));  // tie: roster order
  EXPECT_EQ(ids(us, "veh"), (std::vector<std::string>{"us_tank", "us_ifv", "us_apc"}));
  EXPECT_EQ(ids(us, "sup"), (std::vector<std::string>{"us_mlrs", "us_arty", "us_ew"}));
  EXPECT_EQ(ids(us, "plane"), (std::vector<std::string>{"us_bomber"}));
  EXPECT_DOUBLE_EQ(cat_points(us, "recon", view()), 300.0);

  for (const char* side : {"us", "ru"}) {
    SCOPED_TRACE(side);
    const Deck deck = default_deck(side, view());
    EXPECT_TRUE(valid_deck(deck, view()));
    for (const auto& cat : CATS) {
      EXPECT_LE(cat_points(deck, cat.id, view()), cat.cap) << cat.id;
      for (const auto& card : deck.cards(cat.id)) {
        EXPECT_EQ(type(card.id).side_key(), side);
        EXPECT_EQ(card, fill_card({}, type(card.id)));  // one copy, default ammunition and rounds
      }
    }
    EXPECT_NE(find_card(deck, std::string(side) + "_ew"), nullptr);
    EXPECT_EQ(ids(deck, "sup").back(), std::string(side) + "_ew");
  }
}

TEST_F(DeckTest, CardNormalForm) {
  struct Case {
    const char* unit;
    PartialCard card;
    DeckCard expected;
  };
  // A missing count becomes 1, and missing or unsuitable ammunition becomes the unit's own
  // default, as with FRAG on us_tank giving AP. Rounds are held within limits: 1 rises to 6, 999
  // falls to 60, and 70 on us_ew falls to 60. A unit without an ammunition choice gets an empty
  // string, even when the card names one.
  const std::vector<Case> cases = {
      {"us_tank", {}, {"us_tank", 1, "AP", 30}},
      {"us_tank", {2, "HE", 12}, {"us_tank", 2, "HE", 12}},
      {"us_tank", {std::nullopt, "FRAG", 999}, {"us_tank", 1, "AP", 60}},
      {"us_tank", {std::nullopt, std::nullopt, 1}, {"us_tank", 1, "AP", 6}},
      {"us_inf", {}, {"us_inf", 1, "FRAG", 60}},
      {"us_ifv", {}, {"us_ifv", 1, "AP", 40}},
      {"us_atgm", {std::nullopt, "HE", std::nullopt}, {"us_atgm", 1, "HE", 12}},
      {"us_scoutheli", {}, {"us_scoutheli", 1, "AA", 36}},
      {"us_arty", {}, {"us_arty", 1, "HE", 24}},
      {"us_mlrs", {std::nullopt, "FRAG", 30}, {"us_mlrs", 1, "FRAG", 30}},
      {"us_bomber", {std::nullopt, "HE", std::nullopt}, {"us_bomber", 1, "", 24}},  // strike: no choices
      {"us_apc", {}, {"us_apc", 1, "", 24}},                                        // unknown kind
      {"us_ew", {std::nullopt, "AP", 70}, {"us_ew", 1, "", 60}},                    // no weapon
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(fill_card(c.card, type(c.unit)), c.expected);
  }
}

TEST_F(DeckTest, RoundsTablesOfTheBattle) {
  EXPECT_EQ(default_rounds("mg"), 60);
  EXPECT_EQ(default_rounds("laser"), 24);
  EXPECT_EQ(default_rounds(type("us_ew")), 24);
  EXPECT_EQ(shots_per_round("autocannon"), 4);
  EXPECT_EQ(shots_per_round("cannon"), 1);
}

TEST_F(DeckTest, BumpAddsRemovesAndRefuses) {
  Deck deck;
  struct Step {
    const char* unit;
    int delta;
    int expected_n;  // 0: no card
  };
  // us_tank: avail 2, cost 300 under a veh cap of 700.
  const std::vector<Step> steps = {
      {"us_tank", +1, 1},   {"us_tank", +1, 2},      {"us_tank", +1, 2},  // past avail: refused
      {"us_tank", +100, 2}, {"us_tank", -1, 1},      {"us_tank", -1, 0},  // to 0: removed
      {"us_tank", -3, 0},   {"no_such_unit", +1, 0},
  };
  // Each step works on the deck left by the one before, so the order of the table matters: the
  // count of us_tank runs 1, 2, 2, 2, 1, 0, 0.
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.unit) + " " + std::to_string(s.delta));
    deck = bump(deck, "us", s.unit, s.delta, view());
    const DeckCard* card = find_card(deck, s.unit);
    EXPECT_EQ(card ? card->n : 0, s.expected_n);
  }
  EXPECT_EQ(deck, Deck());

  // Past the category cap: 2 × 300 + 250 > 700.
  deck = bump(bump(Deck(), "us", "us_tank", 2, view()), "us", "us_apc", 1, view());
  EXPECT_EQ(bump(deck, "us", "us_ifv", 1, view()), deck);
  // A changed card keeps its ammunition and rounds through a bump.
  deck = set_card(bump(Deck(), "us", "us_tank", 1, view()), "us_tank", {std::nullopt, "HE", 12}, view());
  // Refilling the card from its defaults would give AP and 30 here and lose the edited values.
  EXPECT_EQ(*find_card(bump(deck, "us", "us_tank", 1, view()), "us_tank"),
            (DeckCard{"us_tank", 2, "HE", 12}));
}

TEST_F(DeckTest, SetCardChangesOnlyExistingCards) {
  const Deck deck = default_deck("us", view());
  EXPECT_EQ(*find_card(set_card(deck, "us_tank", {std::nullopt, "HE", 999}, view()), "us_tank"),
            (DeckCard{"us_tank", 1, "HE", 60}));
  EXPECT_EQ(*find_card(set_card(deck, "us_tank", {std::nullopt, "ATGM", 1}, view()), "us_tank"),
            (DeckCard{"us_tank", 1, "AP", 6}));
  // us_atgm has no card because it lost the cost tie to us_mg in the default deck; set_card edits
  // cards and does not add one.
  EXPECT_EQ(set_card(deck, "us_atgm", {std::nullopt, "HE", 12}, view()), deck);  // no card
  EXPECT_EQ(set_card(deck, "nobody", {std::nullopt, "HE", 12}, view()), deck);
}

TEST_F(DeckTest, CapsAllowAHundredthOfAPoint) {
  struct Case {
    double cost;
    int n;
    bool valid;
  };
  // The recon cap is 300, with 0.01 of slack: 3 × 100.003 = 300.009 passes, 3 × 100.004 = 300.012
  // does not.
  const std::vector<Case> cases = {
      {100.0, 3, true}, {100.003, 3, true}, {100.004, 3, false}, {301.0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    std::vector<UnitType> rows(1);
    rows[0].id = "probe";
    rows[0].cat = "recon";
    rows[0].cost = c.cost;
    const RosterIndex index = index_roster(rows);
    Deck deck;
    deck.lists["recon"].push_back({"probe", c.n, "", 24});
    deck.lists["recon"].push_back({"not_in_roster", 9, "", 24});  // counts 0
    EXPECT_EQ(valid_deck(deck, {rows, index}), c.valid);
  }
}

TEST_F(DeckTest, SavedDeckLoadsBackWithAmmunitionAndRounds) {
  Deck deck = bump(default_deck("us", view()), "us", "us_tank", 1, view());
  // Both edits differ from the defaults, AP with 30 and FRAG with 60, so a load that dropped the
  // stored choices and refilled them would fail the comparison.
  deck = set_card(deck, "us_tank", {std::nullopt, "HE", 12}, view());
  deck = set_card(deck, "us_inf", {std::nullopt, "AP", 44}, view());
  ASSERT_TRUE(save_deck("us", deck));
  EXPECT_EQ(load_deck("us", view()), deck);
  EXPECT_EQ(load_deck("ru", view()), default_deck("ru", view()));
  EXPECT_EQ(file_json()["version"], 2);
}

TEST_F(DeckTest, StoredDecksAreNormalisedThenChecked) {
  struct Case {
    const char* name;
    const char* veh;       // the stored veh list
    const char* expected;  // ids and counts of the loaded veh list, or "default"
  };
  // Counts are lowered to what is available before the cap check, so five tanks become two, 600
  // points. Two tanks with a us_ifv make 850 against a cap of 700, and that rejects the deck. The
  // -5 must not be summed, since negative points could pull 850 back under the cap. Cards are
  // dropped for an unknown id, another category, a count of 0, a missing or non-numeric count, or
  // no id.
  const std::vector<Case> cases = {
      {"count above avail lowered", R"([{"id":"us_tank","n":5}])", "us_tank×2"},
      {"over cap as stored", R"([{"id":"us_tank","n":2},{"id":"us_ifv","n":1}])", "default"},
      {"negative count hides nothing",
       R"([{"id":"us_tank","n":2},{"id":"us_ifv","n":1},{"id":"us_apc","n":-5}])", "default"},
      {"dropped cards",
       R"([{"id":"nobody","n":1},{"id":"us_inf","n":1},{"id":"us_ifv","n":0},{"id":"us_apc"},
           {"id":"us_tank","n":"2"},{"n":1},7,{"id":"ru_tank","n":1}])",
       "ru_tank×1"},
      {"huge numbers refused", R"([{"id":"us_tank","n":1e300},{"id":"us_ifv","n":1,"rounds":1e300}])",
       "us_ifv×1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ru_tank is a veh row of the other side: a deck may hold it.
    put_file(std::string(R"({"sides":{"us":{"active":0,"presets":[{"name":"a","deck":{"veh":)") + c.veh +
             R"(}},{},{}]}}})");
    const Deck loaded = load_deck("us", view());
    if (std::string(c.expected) == "default") {
      EXPECT_EQ(loaded, default_deck("us", view()));
      continue;
    }
    std::string got;
    for (const auto& card : loaded.cards("veh")) got += card.id + "×" + std::to_string(card.n);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(valid_deck(loaded, view()));
    EXPECT_NE(find_card(loaded, "us_ew"), nullptr);  // ensured into sup
  }
  put_file(
      R"({"sides":{"us":{"presets":[{"deck":{"veh":[{"id":"us_ifv","n":1,"rounds":1e300,"ammo":"X"}]}}]}}})");
  // The count is good, so the card survives. The unusable rounds value gives the default 40, not
  // the upper limit of 60, and the ammunition X falls back to AP.
  EXPECT_EQ(*find_card(load_deck("us", view()), "us_ifv"), (DeckCard{"us_ifv", 1, "AP", 40}));
}

TEST_F(DeckTest, OldFormIsConvertedOnReadAndWrittenOnlyByTheNextWrite) {
  const std::string old_form =
      R"({"us":{"veh":[{"id":"us_tank","n":2,"ammo":"HE","rounds":20}]},"ru":{"inf":[{"id":"ru_inf","n":2}]}})";
  put_file(old_form);
  // The old form has no presets: each side's lists are read as preset 0, and the other presets are
  // empty, so loading preset 1 gives the default deck.
  EXPECT_EQ(ids(load_preset_deck("us", 0, view()), "veh"), (std::vector<std::string>{"us_tank"}));
  EXPECT_EQ(*find_card(load_deck("us", view()), "us_tank"), (DeckCard{"us_tank", 2, "HE", 20}));
  EXPECT_EQ(find_card(load_deck("ru", view()), "ru_inf")->n, 2);
  EXPECT_EQ(load_preset_deck("us", 1, view()), default_deck("us", view()));
  EXPECT_EQ(get_preset_names("us"), (std::array<std::string, 3>{"预设 1", "预设 2", "预设 3"}));
  EXPECT_EQ(get_active_preset("ru"), 0);
  EXPECT_EQ(read_file(decks_file_path()), old_form);

  // Changing just ru writes the whole store in the new form, so us has to be carried over as well,
  // its 20 rounds included.
  ASSERT_TRUE(set_active_preset("ru", 1));
  const Json written = file_json();
  EXPECT_EQ(written["version"], 2);
  EXPECT_FALSE(written.contains("us"));
  EXPECT_EQ(written["sides"]["ru"]["active"], 1);
  EXPECT_EQ(written["sides"]["us"]["presets"][0]["deck"]["veh"][0]["rounds"], 20);
  EXPECT_EQ(written["sides"]["us"]["presets"][2], (Json{{"name", "预设 3"}, {"deck", Json::object()}}));
}

TEST_F(DeckTest, ActiveIndexAndNamesAreRepaired) {
  struct Case {
    const char* store;
    int active;
    std::array<std::string, 3> names;
  };
  // A numeric index is cut to a whole number and held to 0..2: 7 gives 2, -3.5 gives 0, 1.9 gives
  // 1. A string index counts as 0. Names that are missing, not strings or blank, the full-width
  // space included, become the numbered default for their slot.
  const std::vector<Case> cases = {
      {R"({"active":7,"presets":[{"name":"A"},{"name":"B"},{"name":"C"}]})", 2, {"A", "B", "C"}},
      {R"({"active":-3.5,"presets":[{"name":"  "},{"name":"　"},5]})", 0, {"预设 1", "预设 2", "预设 3"}},
      {R"({"active":"1","presets":[{"name":"A"}, "x"]})", 0, {"A", "预设 2", "预设 3"}},
      {R"({"active":1.9,"presets":{"name":"A"}})", 1, {"预设 1", "预设 2", "预设 3"}},
      {R"({"active":1,"presets":[{"name":7},{},{},{"name":"extra"}]})", 1, {"预设 1", "预设 2", "预设 3"}},
      {R"("not a store")", 0, {"预设 1", "预设 2", "预设 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    put_file(std::string(R"({"sides":{"us":)") + c.store + "}}");
    EXPECT_EQ(get_active_preset("us"), c.active);
    EXPECT_EQ(get_preset_names("us"), c.names);
  }
  // A longer list keeps its extra entries when written.
  put_file(R"({"sides":{"us":{"presets":[{},{},{},{"name":"extra"}]}}})");
  // The active index is already 0; the call is there to force a rewrite, which must keep the
  // fourth entry although get_preset_names returns three.
  ASSERT_TRUE(set_active_preset("us", 0));
  EXPECT_EQ(file_json()["sides"]["us"]["presets"][3]["name"], "extra");
}

TEST_F(DeckTest, PresetWritesClampAndTidyTheirInput) {
  struct ActiveCase {
    int index;
    int stored;
  };
  for (const auto& c : std::vector<ActiveCase>{{5, 2}, {-1, 0}, {1, 1}}) {
    ASSERT_TRUE(set_active_preset("us", c.index));
    EXPECT_EQ(file_json()["sides"]["us"]["active"], c.stored) << c.index;
  }
  const std::string long_name = "第一装甲旅第二营第三连第四排第五班的预设名";  // 21 characters
  struct NameCase {
    int index;
    std::string name;
    std::string stored;
  };
  // Surrounding whitespace goes first, full-width spaces too, and a name left empty gets the
  // default of the clamped slot: index 9 means slot 2, hence 预设 3. The limit is 18 characters, not
  // bytes; the long name takes three bytes per character, so a byte limit would leave six.
  const std::vector<NameCase> cases = {
      {1, "   ", "预设 2"},
      {1, "\t　 ", "预设 2"},
      {0, "  北方集群　", "北方集群"},
      {9, "", "预设 3"},
      {2, std::string(25, 'a'), std::string(18, 'a')},
      {2, long_name, utf8_cut(long_name, 18)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(rename_preset("us", c.index, c.name));
    EXPECT_EQ(get_preset_names("us")[static_cast<std::size_t>(std::clamp(c.index, 0, 2))], c.stored);
  }
  EXPECT_EQ(utf8_length(get_preset_names("us")[2]), 18u);
}

TEST_F(DeckTest, SummariesWithoutAFileCreateNone) {
  const auto summaries = get_all_presets("us", view());
  const Deck fallback = default_deck("us", view());
  for (int i = 0; i < 3; ++i) {
    const auto& s = summaries[static_cast<std::size_t>(i)];
    EXPECT_EQ(s.idx, i);
    EXPECT_EQ(s.name, default_preset_name(i));
    EXPECT_DOUBLE_EQ(s.points, 300 + 350 + 650 + 720 + 520 + 300);
    EXPECT_EQ(s.units, 14);
    EXPECT_EQ(s.active, i == 0);
  }
  EXPECT_EQ(load_deck("us", view()), fallback);
  EXPECT_FALSE(std::filesystem::exists(decks_file_path()));
}

TEST_F(DeckTest, SummaryOfAStoredPreset) {
  Deck deck = bump(Deck(), "us", "us_tank", 2, view());
  ASSERT_TRUE(save_preset_deck("us", 1, deck));
  ASSERT_TRUE(set_active_preset("us", 1));
  const auto summaries = get_all_presets("us", view());
  EXPECT_TRUE(summaries[1].active);
  EXPECT_FALSE(summaries[0].active);
  EXPECT_EQ(summaries[1].units, 3);  // two tanks and the EW unit
  // Two tanks at 300 plus us_ew at 70, which the saved deck did not contain: summaries count the
  // deck as it would be loaded.
  EXPECT_DOUBLE_EQ(summaries[1].points, 670.0);
  EXPECT_EQ(load_deck("us", view()), ensure_ew_unit(deck, "us", view()));
}

TEST_F(DeckTest, UnreadableFileIsKeptAsideBeforeItIsReplaced) {
  const std::string broken = "{\"sides\": {\"us\": [trunc";
  put_file(broken);
  EXPECT_EQ(load_deck("us", view()), default_deck("us", view()));
  EXPECT_FALSE(std::filesystem::exists(decks_backup_path()));  // reading changes nothing
  ::testing::internal::CaptureStderr();
  // The first write has to replace the broken text, so that text goes to the backup path first,
  // and the check below wants it there unchanged.
  ASSERT_TRUE(rename_preset("us", 0, "新"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_file(decks_backup_path()), broken);
  EXPECT_EQ(get_preset_names("us")[0], "新");
}

TEST_F(DeckTest, FailedWritesAreReported) {
  make_user_dir_unwritable();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(set_active_preset("us", 1));
  EXPECT_FALSE(rename_preset("us", 1, "x"));
  EXPECT_FALSE(save_deck("us", Deck()));
  // A reset still hands back the default deck when it can't be stored, and the saved flag tells
  // the caller that the write failed.
  const PresetReset reset = reset_preset("us", 0, view());
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(reset.saved);
  EXPECT_EQ(reset.deck, default_deck("us", view()));

  restore_user_dir();
  ASSERT_TRUE(save_deck("us", Deck()));  // six empty lists: a stored deck, not an empty preset
  // An empty preset object would load as the default deck; here the stored empty lists count as a
  // choice, so the result holds the EW unit alone.
  EXPECT_EQ(load_deck("us", view()), ensure_ew_unit(Deck(), "us", view()));
  const PresetReset again = reset_preset("us", 2, view());
  EXPECT_TRUE(again.saved);
  EXPECT_EQ(load_preset_deck("us", 2, view()), again.deck);
}

TEST(PackagedRosterDecks, BothDefaultDecksAreLegal) {
  std::string error;
  const auto rows = read_roster(data_path("data/roster.json"), &error);
  // Without a readable packaged roster there is nothing to judge, so the test is skipped instead
  // of failing.
  if (!rows) GTEST_SKIP() << "no packaged roster yet: " << error;
  const RosterIndex index = index_roster(*rows);
  const RosterView view{*rows, index};
  for (const char* side : {"us", "ru"}) {
    SCOPED_TRACE(side);
    const Deck deck = default_deck(side, view);
    EXPECT_TRUE(valid_deck(deck, view));
    // An empty deck would pass the cap checks as well, so the points must be above zero.
    EXPECT_GT(deck_points(deck, view), 0.0);
    for (const auto& cat : CATS) EXPECT_LE(cat_points(deck, cat.id, view), cat.cap) << cat.id;
    const std::string ew = std::string(side) + "_ew";
    // The EW unit is required only if the packaged roster has it, and unlike in the fixture test
    // its place in sup is free.
    if (view.find(ew)) {
      const auto& support = deck.cards("sup");
      EXPECT_TRUE(std::any_of(support.begin(), support.end(), [&](const DeckCard& c) { return c.id == ew; }));
    }
  }
}

}  // namespace
}  // namespace quarn
