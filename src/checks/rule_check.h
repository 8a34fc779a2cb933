#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "sim/deck.h"

namespace quarn {

class CheckPrinter;
class CheckSession;
class Game;
class MapData;
struct Unit;

// RULETEST: the core battle rules on the older map, in one fixed sequence of 80 checks: map facts,
// vision, shots, cook-off, garrisons, transports, abilities, artillery, plane strikes and blasts,
// decks, the defender side, fortifications, battle ends, the computer opponent, shared control and
// the tutorial.
class RuleCheck {
 public:
  static constexpr int CHECKS = 80;

  explicit RuleCheck(CheckSession& session);
  void run();

 private:
  // The first tall, wide building of the map's list: centre, width, depth.
  struct Building {
    double x = 0;
    double z = 0;
    double w = 0;
    double d = 0;
  };

  void map_facts();
  void vision();
  void shots();
  void cook_off();
  void garrison();
  void transport();
  void abilities();
  void artillery_and_strike();
  void deck_rules();
  void decks_file();
  void defender_and_forts();
  void battle_ends();
  void computer_difficulty();
  void computer_transports();
  void shared_control();
  void tutorial();

  void check(std::string_view name, bool ok, std::string_view extra = {});
  // Fails the checks of a step that lacks a unit it needs.
  void skip(std::initializer_list<std::string_view> names);
  void ticks(int n, double dt);
  // The last or first unit of a type ("" for any) and team (-1 for any) in the battle's order.
  Unit* last_of(std::string_view type_id, int team) const;
  Unit* first_of(std::string_view type_id, int team) const;

  CheckSession& session_;
  Game& game_;
  const MapData& map_;
  CheckPrinter& out_;
  std::optional<Building> b0_;
  Deck card_deck_;  // the default deck with a patched us_tank card, saved to the decks file
  Unit* p_tank_ = nullptr;
  Unit* p_inf_ = nullptr;
  Unit* p_ifv_ = nullptr;
  Unit* r_tank_ = nullptr;
  Unit* r_inf_ = nullptr;
};

}  // namespace quarn
