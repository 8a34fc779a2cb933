#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "sim/deck.h"

namespace quarn {

// The decks file: three named presets per side in the per-user folder. Every operation reads the
// file afresh and repairs what it reads in memory; the operations that write rewrite the whole file.
inline constexpr std::string_view SAVE_PATH = "tolmeth_quarn_decks.json";
inline constexpr int PRESET_COUNT = 3;
// Longest preset name, in characters.
inline constexpr std::size_t PRESET_NAME_MAX = 18;

std::filesystem::path decks_file_path();
// Where an unreadable decks file is kept before a write replaces it.
std::filesystem::path decks_backup_path();

// "预设 1" to "预设 3" for indices 0 to 2.
std::string default_preset_name(int index);

struct PresetSummary {
  int idx = 0;
  std::string name;
  double points = 0.0;
  int units = 0;
  bool active = false;
};

struct PresetReset {
  Deck deck;
  bool saved = false;
};

int get_active_preset(std::string_view side);
bool set_active_preset(std::string_view side, int index);
std::array<std::string, PRESET_COUNT> get_preset_names(std::string_view side);
bool rename_preset(std::string_view side, int index, std::string_view new_name);
// The stored deck normalised, or the side's default deck for an empty or over-cap preset.
Deck load_preset_deck(std::string_view side, int index, const RosterView& roster);
// Stores the deck as given.
bool save_preset_deck(std::string_view side, int index, const Deck& deck);
// Stores the side's default deck into the preset and returns it.
PresetReset reset_preset(std::string_view side, int index, const RosterView& roster);
std::array<PresetSummary, PRESET_COUNT> get_all_presets(std::string_view side, const RosterView& roster);
// The active preset's deck: the deck a battle uses and the online lobby uploads.
Deck load_deck(std::string_view side, const RosterView& roster);
bool save_deck(std::string_view side, const Deck& deck);

}  // namespace quarn
