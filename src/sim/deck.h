#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_util.h"
#include "sim/digest_lists.h"
#include "sim/unit_type.h"

namespace quarn {

// The army deck rules: which unit types a player brings, how many copies, with which ammunition and
// rounds. Every operation is a pure function; decks are values.

struct DeckCategory {
  std::string_view id;
  std::string_view name;
  double cap;  // points
};

inline constexpr std::array<DeckCategory, 6> CATS = {{
    {"recon", "侦察", 300.0},
    {"inf", "步兵", 420.0},
    {"veh", "载具", 700.0},
    {"sup", "支援", 720.0},
    {"air", "航空", 640.0},
    {"plane", "空军", 560.0},
}};
// A category is over its cap when its points exceed cap + this.
inline constexpr double CAP_TOLERANCE = 0.01;

// Ammunition choices by primary weapon kind; the first is the kind's default.
struct WeaponAmmoChoices {
  std::string_view kind;
  std::span<const std::string_view> choices;
};
namespace ammo_rows {
inline constexpr std::array<std::string_view, 2> AP_HE = {"AP", "HE"};
inline constexpr std::array<std::string_view, 2> FRAG_AP = {"FRAG", "AP"};
inline constexpr std::array<std::string_view, 2> ATGM_HE = {"ATGM", "HE"};
inline constexpr std::array<std::string_view, 2> AA_HE = {"AA", "HE"};
inline constexpr std::array<std::string_view, 2> HE_FRAG = {"HE", "FRAG"};
}  // namespace ammo_rows
inline constexpr std::array<WeaponAmmoChoices, 8> AMMO_CHOICES = {{
    {"cannon", ammo_rows::AP_HE},
    {"autocannon", ammo_rows::AP_HE},
    {"mg", ammo_rows::FRAG_AP},
    {"atgm", ammo_rows::ATGM_HE},
    {"aa", ammo_rows::AA_HE},
    {"arty", ammo_rows::HE_FRAG},
    {"rocket", ammo_rows::HE_FRAG},
    {"strike", {}},
}};

struct WeaponRounds {
  std::string_view kind;
  int rounds;
};
// Rounds of a primary weapon by kind; any other kind, and a type without a weapon, get OTHER_ROUNDS.
inline constexpr std::array<WeaponRounds, 7> DEFAULT_ROUNDS = {{
    {"mg", 60},
    {"autocannon", 40},
    {"cannon", 30},
    {"atgm", 12},
    {"aa", 36},
    {"arty", 24},
    {"rocket", 24},
}};
inline constexpr int OTHER_ROUNDS = 24;
// Rounds one primary shot uses; any other kind uses 1.
inline constexpr std::array<WeaponRounds, 3> SHOTS_PER_ROUND = {{{"mg", 8}, {"autocannon", 4}, {"aa", 4}}};
inline constexpr int MIN_ROUNDS = 6;
inline constexpr int MAX_ROUNDS = 60;

int default_rounds(std::string_view weapon_kind);
int default_rounds(const UnitType& type);
int shots_per_round(std::string_view weapon_kind);

// One entry of a deck, always in normal form.
struct DeckCard {
  std::string id;
  int n = 1;
  std::string ammo;
  int rounds = OTHER_ROUNDS;
  bool operator==(const DeckCard&) const = default;
};

// A card as stored or as a patch: absent keys take their normal-form defaults.
struct PartialCard {
  std::optional<int> n;
  std::optional<std::string> ammo;
  std::optional<int> rounds;
};

// One ordered list of cards per category id; a fresh deck has an empty list for each of CATS.
struct Deck {
  Deck();
  std::map<std::string, std::vector<DeckCard>, std::less<>> lists;

  // Empty for a category the deck does not hold.
  const std::vector<DeckCard>& cards(std::string_view category) const;
  bool operator==(const Deck&) const = default;
};

// The roster as the deck rules read it: rows in file order and the index by id.
struct RosterView {
  const std::vector<UnitType>& roster;
  const RosterIndex& roster_by_id;
  const UnitType* find(std::string_view id) const;
};

// The cap of a category; 0 for one CATS does not list.
double category_cap(std::string_view category);

std::span<const std::string_view> ammo_choices(const UnitType& type);
DeckCard fill_card(const PartialCard& card, const UnitType& type);
Deck default_deck(std::string_view side, const RosterView& roster);
double cat_points(const Deck& deck, std::string_view category, const RosterView& roster);
double deck_points(const Deck& deck, const RosterView& roster);
bool valid_deck(const Deck& deck, const RosterView& roster);
Deck bump(const Deck& deck, std::string_view side, std::string_view unit_id, int delta,
          const RosterView& roster);
Deck set_card(const Deck& deck, std::string_view unit_id, const PartialCard& patch, const RosterView& roster);
// The first card with the id, searching the categories in CATS order; null when there is none.
const DeckCard* find_card(const Deck& deck, std::string_view unit_id);
// Adds the side's electronic-warfare type ("<side>_ew") to "sup" when the roster has it, the deck
// lacks it and it fits under the cap.
Deck ensure_ew_unit(const Deck& deck, std::string_view side, const RosterView& roster);

// A deck as stored (in the decks file or received from a peer), normalised: cards of unknown types,
// filed under another category or without a positive count are dropped, counts are lowered to the
// type's availability, ammunition and rounds corrected, and the side's EW type ensured. Nothing when
// the value is not a non-empty object or the normalised deck is over a cap.
std::optional<Deck> read_stored_deck(const Json& stored, std::string_view side, const RosterView& roster);
Json deck_to_json(const Deck& deck);

template <>
struct DigestLists<DeckCard> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("id", &DeckCard::id);
    field("n", &DeckCard::n);
    field("ammo", &DeckCard::ammo);
    field("rounds", &DeckCard::rounds);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<DeckCard>());

template <>
struct DigestLists<Deck> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("lists", &Deck::lists);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
// Deck has a constructor, so its size stands in for a count of its fields.
static_assert(size_as_listed<Deck, 48>());

}  // namespace quarn
