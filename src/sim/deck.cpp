/*
 * Builds, prices, edits and checks unit decks, and converts them to and from JSON. Edits work on a
 * copy: they return a new deck, or an unchanged copy when the edit is refused. Cards are made
 * through fill_card, which settles ammo and rounds, while counts are limited by callers such as
 * bump and read_stored_deck. Costs come from the roster, and each category is held against its own
 * cap.
 */
#include "sim/deck.h"

#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

// Deck::cards returns a reference, so an unknown category needs an empty list that outlives the
// call.
const std::vector<DeckCard> kNoCards;

std::string primary_kind(const UnitType& type) {
  return type.wpn ? type.wpn->weapon_kind() : std::string();
}

template <std::size_t N>
int rounds_of(const std::array<WeaponRounds, N>& table, std::string_view kind, int fallback) {
  for (const auto& row : table) {
    if (row.kind == kind) return row.rounds;
  }
  return fallback;
}

// Counts and rounds from a file: a finite number of sane size, cut to an integer; anything else is
// refused before it could overflow the conversion.
std::optional<int> stored_integer(const Json* value) {
  // The cast below cuts towards zero: 2.9 becomes 2, and 0.5 becomes 0, which read_stored_deck
  // then drops as a count.
  constexpr double kLimit = 1e6;
  if (!value) return std::nullopt;
  const auto number = json_finite(*value);
  if (!number || std::abs(*number) > kLimit) return std::nullopt;
  return static_cast<int>(*number);
}

// A missing or refused field stays empty. fill_card replaces empty ammo or rounds with defaults,
// but read_stored_deck drops a card without a count.
PartialCard stored_card(const Json& card) {
  PartialCard partial;
  partial.n = stored_integer(json_field(card, "n"));
  partial.ammo = json_string(card, "ammo");
  partial.rounds = stored_integer(json_field(card, "rounds"));
  return partial;
}

}  // namespace

int default_rounds(std::string_view weapon_kind) {
  return rounds_of(DEFAULT_ROUNDS, weapon_kind, OTHER_ROUNDS);
}

// A type without a weapon gets OTHER_ROUNDS, as does a weapon kind absent from the table.
int default_rounds(const UnitType& type) {
  return type.wpn ? default_rounds(primary_kind(type)) : OTHER_ROUNDS;
}

int shots_per_round(std::string_view weapon_kind) {
  return rounds_of(SHOTS_PER_ROUND, weapon_kind, 1);
}

// Every category starts with an empty list, so loops over lists also meet the categories without
// cards.
Deck::Deck() {
  for (const auto& cat : CATS) lists.emplace(std::string(cat.id), std::vector<DeckCard>{});
}

const std::vector<DeckCard>& Deck::cards(std::string_view category) const {
  const auto it = lists.find(category);
  return it == lists.end() ? kNoCards : it->second;
}

// The pointer leads into the roster and must not outlive it. An index past the end of the roster
// counts as not found.
const UnitType* RosterView::find(std::string_view id) const {
  const auto it = roster_by_id.find(id);
  if (it == roster_by_id.end() || it->second >= roster.size()) return nullptr;
  return &roster[it->second];
}

double category_cap(std::string_view category) {
  for (const auto& cat : CATS) {
    if (cat.id == category) return cat.cap;
  }
  return 0.0;
}

std::span<const std::string_view> ammo_choices(const UnitType& type) {
  if (!type.wpn) return {};
  const std::string kind = primary_kind(type);
  for (const auto& row : AMMO_CHOICES) {
    if (row.kind == kind) return row.choices;
  }
  return {};
}

// The count is copied as given; bump and read_stored_deck hold it to deck_copies before they call
// this.
DeckCard fill_card(const PartialCard& card, const UnitType& type) {
  const auto choices = ammo_choices(type);
  DeckCard out;
  out.id = type.id;
  out.n = card.n.value_or(1);
  // Ammo the weapon does not offer falls back to the first choice; with no choices at all the ammo
  // stays empty.
  if (card.ammo && std::find(choices.begin(), choices.end(), *card.ammo) != choices.end()) {
    out.ammo = *card.ammo;
  } else if (!choices.empty()) {
    out.ammo = std::string(choices.front());
  }
  out.rounds = std::clamp(card.rounds.value_or(default_rounds(type)), MIN_ROUNDS, MAX_ROUNDS);
  return out;
}

// A card whose id is not in the roster adds nothing to the sum.
double cat_points(const Deck& deck, std::string_view category, const RosterView& roster) {
  double points = 0.0;
  for (const auto& card : deck.cards(category)) {
    if (const UnitType* type = roster.find(card.id)) points += type->deploy_cost() * card.n;
  }
  return points;
}

double deck_points(const Deck& deck, const RosterView& roster) {
  double points = 0.0;
  for (const auto& cat : CATS) points += cat_points(deck, cat.id, roster);
  return points;
}

// Categories are checked one by one, so points left in one cannot pay for another.
bool valid_deck(const Deck& deck, const RosterView& roster) {
  for (const auto& [category, cards] : deck.lists) {
    if (cat_points(deck, category, roster) > category_cap(category) + CAP_TOLERANCE) return false;
  }
  return true;
}

// The id is built from the side, so side "a" looks for "a_ew". The deck comes back unchanged when
// the roster lacks that unit, the deck already has it, or one more would break the support cap.
Deck ensure_ew_unit(const Deck& deck, std::string_view side, const RosterView& roster) {
  const std::string ew_id = std::string(side) + "_ew";
  const UnitType* ew = roster.find(ew_id);
  if (!ew) return deck;
  const auto& support = deck.cards("sup");
  if (std::any_of(support.begin(), support.end(), [&](const DeckCard& c) { return c.id == ew_id; }))
    return deck;
  if (cat_points(deck, "sup", roster) + ew->deploy_cost() > category_cap("sup") + CAP_TOLERANCE) return deck;
  Deck out = deck;
  out.lists["sup"].push_back(fill_card({}, *ew));
  return out;
}

// Greedy fill with one copy per type, dearest first within each category.
Deck default_deck(std::string_view side, const RosterView& roster) {
  Deck deck;
  for (const auto& cat : CATS) {
    std::vector<const UnitType*> rows;
    for (const auto& type : roster.roster) {
      if (type.side_key() == side && type.category() == cat.id) rows.push_back(&type);
    }
    // Equal costs keep their roster order.
    std::stable_sort(rows.begin(), rows.end(), [](const UnitType* a, const UnitType* b) {
      return a->deploy_cost() > b->deploy_cost();
    });
    double sum = 0.0;
    auto& cards = deck.lists[std::string(cat.id)];
    for (const UnitType* type : rows) {
      // A type that does not fit is skipped and cheaper ones are still tried: with a cap of 10 and
      // costs 6, 5 and 4, it takes 6, skips 5 and takes 4.
      if (sum + type->deploy_cost() > cat.cap) continue;
      cards.push_back(fill_card({}, *type));
      sum += type->deploy_cost();
    }
  }
  return ensure_ew_unit(deck, side, roster);
}

// A negative delta removes copies, and a count of zero or less drops the card. Removing a unit the
// deck lacks changes nothing.
Deck bump(const Deck& deck, std::string_view /*side*/, std::string_view unit_id, int delta,
          const RosterView& roster) {
  const UnitType* type = roster.find(unit_id);
  if (!type) return deck;
  const std::string category = type->category();
  std::vector<DeckCard> cards = deck.cards(category);
  const auto it =
      std::find_if(cards.begin(), cards.end(), [&](const DeckCard& c) { return c.id == unit_id; });
  // Widened before adding, since a large delta could overflow int.
  const long long count = static_cast<long long>(it == cards.end() ? 0 : it->n) + delta;
  if (count <= 0) {
    if (it != cards.end()) cards.erase(it);
  } else {
    // The current sum already holds the old copies, so only the change is added: 3 copies at 5
    // points with a delta of 2 give 15 + 10 = 25.
    const double points = cat_points(deck, category, roster) + delta * type->deploy_cost();
    if (count > type->deck_copies() || points > category_cap(category) + CAP_TOLERANCE) return deck;
    if (it != cards.end()) {
      // An existing card changes only its count and keeps its ammo and rounds.
      it->n = static_cast<int>(count);
    } else {
      PartialCard fresh;
      fresh.n = static_cast<int>(count);
      cards.push_back(fill_card(fresh, *type));
    }
  }
  Deck out = deck;
  out.lists[category] = std::move(cards);
  return out;
}

// Fields absent from the patch keep the card's values. The merged card passes through fill_card
// again, so ammo that is not offered becomes the first choice, not the previous ammo.
Deck set_card(const Deck& deck, std::string_view unit_id, const PartialCard& patch,
              const RosterView& roster) {
  const UnitType* type = roster.find(unit_id);
  if (!type) return deck;
  Deck out = deck;
  auto& cards = out.lists[type->category()];
  const auto it =
      std::find_if(cards.begin(), cards.end(), [&](const DeckCard& c) { return c.id == unit_id; });
  if (it == cards.end()) return deck;
  PartialCard merged{patch.n.value_or(it->n), patch.ammo.value_or(it->ammo),
                     patch.rounds.value_or(it->rounds)};
  *it = fill_card(merged, *type);
  return out;
}

// The pointer leads into the deck's own list, so it is valid only until that list changes or the
// deck goes away.
const DeckCard* find_card(const Deck& deck, std::string_view unit_id) {
  for (const auto& cat : CATS) {
    for (const auto& card : deck.cards(cat.id)) {
      if (card.id == unit_id) return &card;
    }
  }
  return nullptr;
}

// Unusable entries are skipped one by one, while a value that is no object, an empty object or a
// category over its cap rejects the whole deck.
std::optional<Deck> read_stored_deck(const Json& stored, std::string_view side, const RosterView& roster) {
  if (!stored.is_object() || stored.empty()) return std::nullopt;
  Deck deck;
  for (const auto& cat : CATS) {
    const Json* list = json_field(stored, cat.id);
    if (!list || !list->is_array()) continue;
    auto& cards = deck.lists[std::string(cat.id)];
    for (const Json& entry : *list) {
      const auto id = json_string(entry, "id");
      const UnitType* type = id ? roster.find(*id) : nullptr;
      // A unit counts only under its own category; listed under another, it is dropped.
      if (!type || type->category() != cat.id) continue;
      PartialCard card = stored_card(entry);
      if (!card.n || *card.n <= 0) continue;
      card.n = std::min(*card.n, type->deck_copies());
      if (*card.n <= 0) continue;  // a type the roster allows no copies of
      cards.push_back(fill_card(card, *type));
    }
  }
  // The check can come before the addition because ensure_ew_unit adds its unit only within the
  // same cap.
  if (!valid_deck(deck, roster)) return std::nullopt;
  return ensure_ew_unit(deck, side, roster);
}

Json deck_to_json(const Deck& deck) {
  Json out = Json::object();
  for (const auto& [category, cards] : deck.lists) {
    Json list = Json::array();
    for (const auto& card : cards) {
      // The keys match those that read_stored_deck and stored_card look up, so both sides must
      // change together.
      list.push_back({{"id", card.id}, {"n", card.n}, {"ammo", card.ammo}, {"rounds", card.rounds}});
    }
    out[category] = std::move(list);
  }
  return out;
}

}  // namespace quarn
