/*
 * Keeps each side's deck presets in one JSON file and hands them out as decks. Nothing is held
 * between calls: a reader loads the file with read_decks_file, passes the model through
 * repaired_store and picks a preset with preset_at, and a stored deck that read_stored_deck turns
 * down gives way to the side's default. Writers go through update_store, which takes the same
 * first two steps, changes one value and ends in write_decks_file. The repair has to come first,
 * because later code converts JSON values without checking their types.
 */
#include "sim/deck_presets.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "core/files.h"
#include "core/log.h"
#include "core/utf8.h"

namespace quarn {
namespace {

// The keys looked for in the old form, and the sides a fresh model starts with; repaired_store
// adds a store for a side the model lacks.
constexpr std::array<std::string_view, 2> kSides = {"us", "ru"};

// The file's model, and its text when that was not a JSON object (kept aside before it is replaced).
struct DecksFile {
  Json model;
  std::optional<std::string> unusable_text;
};

// Out-of-range indices go to the nearest preset: -1 gives 0 and 7 gives 2.
int clamp_index(int index) {
  return std::clamp(index, 0, PRESET_COUNT - 1);
}

// The deck starts as an empty object, for which read_stored_deck returns nothing, so a fresh
// preset loads as the side's default deck.
Json fresh_preset(int index) {
  return {{"name", default_preset_name(index)}, {"deck", Json::object()}};
}

Json fresh_store() {
  Json presets = Json::array();
  for (int i = 0; i < PRESET_COUNT; ++i) presets.push_back(fresh_preset(i));
  return {{"active", 0}, {"presets", std::move(presets)}};
}

// A missing file leaves unusable_text unset, so the first write makes no backup.
DecksFile read_decks_file() {
  DecksFile file;
  Json found = Json::object();
  if (const auto text = read_file(decks_file_path())) {
    auto parsed = parse_json(*text);
    if (parsed && parsed->is_object())
      found = std::move(*parsed);
    else
      file.unusable_text = *text;
  }
  // A model with "sides" is kept whole, so keys this code does not use survive the next rewrite.
  if (const Json* sides = json_field(found, "sides"); sides && sides->is_object()) {
    file.model = std::move(found);
    return file;
  }
  // The old form (a deck per side) or nothing usable: a fresh model holding those decks in preset 1.
  file.model = {{"version", 2}, {"sides", Json::object()}};
  for (const auto side : kSides) {
    Json store = fresh_store();
    if (const Json* deck = json_field(found, side); deck && deck->is_object())
      store["presets"][0]["deck"] = *deck;
    file.model["sides"][std::string(side)] = std::move(store);
  }
  return file;
}

// Brings the side's store into shape in memory; written only by an operation that writes.
Json& repaired_store(Json& model, std::string_view side) {
  Json& store = model["sides"][std::string(side)];
  if (!store.is_object()) store = fresh_store();
  Json& presets = store["presets"];
  if (!presets.is_array() || presets.size() < PRESET_COUNT) {
    Json fresh = fresh_store()["presets"];
    // A short list keeps its usable presets by position: with two objects stored, only the third
    // is fresh. A longer list keeps its extra entries.
    if (presets.is_array()) {
      for (std::size_t i = 0; i < presets.size(); ++i) {
        if (presets[i].is_object()) fresh[i] = presets[i];
      }
    }
    presets = std::move(fresh);
  }
  const auto active = json_number(store, "active");
  // Clamped as a double before the cast, since a value beyond int's range cannot be converted:
  // 1e12 gives 2, 1.7 gives 1 and a missing number 0.
  store["active"] = active ? static_cast<int>(std::clamp(*active, 0.0, PRESET_COUNT - 1.0)) : 0;
  for (int i = 0; i < PRESET_COUNT; ++i) {
    Json& preset = presets[static_cast<std::size_t>(i)];
    if (!preset.is_object()) preset = fresh_preset(i);
    const auto name = json_string(preset, "name");
    if (!name || utf8_trim(*name).empty()) preset["name"] = default_preset_name(i);
    if (!preset["deck"].is_object()) preset["deck"] = Json::object();
  }
  return store;
}

Json& preset_at(Json& store, int index) {
  return store["presets"][static_cast<std::size_t>(clamp_index(index))];
}

bool write_decks_file(const DecksFile& file) {
  // The backup comes before the rewrite, and when it fails the write is given up, so the unusable
  // text is not replaced without a copy.
  if (file.unusable_text) {
    const Result kept = write_file_atomic(decks_backup_path(), *file.unusable_text);
    if (!kept.ok) {
      log_warn("decks file left as it is, its backup failed: {}", kept.error);
      return false;
    }
    log_warn("unreadable decks file kept as {}", decks_backup_path().string());
  }
  // The replace handler substitutes U+FFFD for invalid UTF-8, where dump would otherwise throw.
  const Result written =
      write_file_atomic(decks_file_path(), file.model.dump(-1, ' ', false, Json::error_handler_t::replace));
  if (!written.ok) log_warn("decks not saved: {}", written.error);
  return written.ok;
}

// Reads, repairs the side, lets `change` set one value, and rewrites the whole file.
template <typename Change>
bool update_store(std::string_view side, Change change) {
  DecksFile file = read_decks_file();
  // The change edits file.model through the reference, so the repairs to this side are written
  // along with it.
  change(repaired_store(file.model, side));
  return write_decks_file(file);
}

Deck stored_or_default(Json& store, int index, std::string_view side, const RosterView& roster) {
  if (auto deck = read_stored_deck(preset_at(store, index)["deck"], side, roster)) return std::move(*deck);
  return default_deck(side, roster);
}

}  // namespace

std::filesystem::path decks_file_path() {
  return user_path(SAVE_PATH);
}

std::filesystem::path decks_backup_path() {
  std::filesystem::path path = decks_file_path();
  path += ".bak";
  return path;
}

std::string default_preset_name(int index) {
  return fmt::format("预设 {}", clamp_index(index) + 1);
}

int get_active_preset(std::string_view side) {
  DecksFile file = read_decks_file();
  return repaired_store(file.model, side)["active"].get<int>();
}

bool set_active_preset(std::string_view side, int index) {
  return update_store(side, [&](Json& store) { store["active"] = clamp_index(index); });
}

std::array<std::string, PRESET_COUNT> get_preset_names(std::string_view side) {
  DecksFile file = read_decks_file();
  Json& store = repaired_store(file.model, side);
  std::array<std::string, PRESET_COUNT> names;
  for (int i = 0; i < PRESET_COUNT; ++i) names[static_cast<std::size_t>(i)] = preset_at(store, i)["name"];
  return names;
}

bool rename_preset(std::string_view side, int index, std::string_view new_name) {
  // Trimmed before the cut, so leading blanks do not use up the 18 characters.
  std::string name = utf8_cut(utf8_trim(new_name), PRESET_NAME_MAX);
  if (name.empty()) name = default_preset_name(index);
  return update_store(side, [&](Json& store) { preset_at(store, index)["name"] = name; });
}

Deck load_preset_deck(std::string_view side, int index, const RosterView& roster) {
  DecksFile file = read_decks_file();
  return stored_or_default(repaired_store(file.model, side), index, side, roster);
}

bool save_preset_deck(std::string_view side, int index, const Deck& deck) {
  return update_store(side, [&](Json& store) { preset_at(store, index)["deck"] = deck_to_json(deck); });
}

PresetReset reset_preset(std::string_view side, int index, const RosterView& roster) {
  PresetReset reset{default_deck(side, roster), false};
  // The default deck is returned even when the write fails; `saved` tells the caller which
  // happened.
  reset.saved = save_preset_deck(side, index, reset.deck);
  return reset;
}

std::array<PresetSummary, PRESET_COUNT> get_all_presets(std::string_view side, const RosterView& roster) {
  DecksFile file = read_decks_file();
  Json& store = repaired_store(file.model, side);
  const int active = store["active"].get<int>();
  std::array<PresetSummary, PRESET_COUNT> summaries;
  for (int i = 0; i < PRESET_COUNT; ++i) {
    // An empty or over-cap preset is summed up as the default deck it would load as. Units adds
    // the copies of the cards: counts 2 and 3 make 5.
    const Deck deck = stored_or_default(store, i, side, roster);
    PresetSummary& summary = summaries[static_cast<std::size_t>(i)];
    summary.idx = i;
    summary.name = preset_at(store, i)["name"];
    summary.points = deck_points(deck, roster);
    for (const auto& [category, cards] : deck.lists) {
      for (const auto& card : cards) summary.units += card.n;
    }
    summary.active = i == active;
  }
  return summaries;
}

Deck load_deck(std::string_view side, const RosterView& roster) {
  DecksFile file = read_decks_file();
  Json& store = repaired_store(file.model, side);
  return stored_or_default(store, store["active"].get<int>(), side, roster);
}

bool save_deck(std::string_view side, const Deck& deck) {
  return save_preset_deck(side, get_active_preset(side), deck);
}

}  // namespace quarn
