// The decks file holding anything: every preset reads as a deck within the caps, and a deck saved
// reads back as it was.
#include "core/files.h"
#include "fuzz_check.h"
#include "scratch_dir.h"
#include "sim/deck_presets.h"

namespace quarn {
namespace {

using fuzzing::check;

struct FixtureRoster {
  std::vector<UnitType> rows;
  RosterIndex index;
};

// Loaded on the first input and reused for all later ones. A fixture that cannot be read aborts
// the run through check.
const FixtureRoster& fixture_roster() {
  static const FixtureRoster roster = [] {
    FixtureRoster r;
    auto rows = read_roster(fuzzing::source_path("tests/fixtures/decks/roster.json"));
    check(rows.has_value(), "the fixture roster did not load");
    r.rows = std::move(*rows);
    // Built from r.rows, because the move above has already emptied the loaded list.
    r.index = index_roster(r.rows);
    return r;
  }();
  return roster;
}

}  // namespace
}  // namespace quarn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarn;
  fuzzing::use_scratch_user_dir();
  std::error_code ignored;
  // A backup left by an earlier input must not affect this one. The error code overload keeps a
  // missing file from throwing.
  std::filesystem::remove(decks_backup_path(), ignored);
  check(write_file_atomic(decks_file_path(), fuzzing::text_of(data, size)).ok, "writing the input");
  const RosterView roster{fixture_roster().rows, fixture_roster().index};
  // Both sides use the same decks file, so "ru" is read after the "us" pass has saved its deck.
  for (const std::string_view side : {"us", "ru"}) {
    const int active = get_active_preset(side);
    check(active >= 0 && active < PRESET_COUNT, "active preset out of range");
    int actives = 0;
    for (const PresetSummary& preset : get_all_presets(side, roster)) {
      check(!preset.name.empty(), "a preset without a name");
      check(preset.points >= 0.0 && preset.units >= 0, "negative points or units");
      actives += preset.active ? 1 : 0;
    }
    check(actives == 1, "not exactly one active preset");
    const Deck deck = load_deck(side, roster);
    check(valid_deck(deck, roster), "a loaded deck over a cap");
    check(save_deck(side, deck), "saving the loaded deck failed");
    // Compares with the deck as loaded, not with the raw input, so garbage passes as long as what
    // was made of it survives a save and a second load.
    check(load_deck(side, roster) == deck, "a saved deck read back changed");
  }
  return 0;
}
