#pragma once

namespace quarn {

struct Unit;

// The computer opponent's choice of a target for fire missions and ground-attack sorties.
struct AiFireTarget {
  double x = 0;
  double z = 0;
  int n = 0;      // enemy units the target stands for
  int soft = 0;   // of which soft
  int armor = 0;  // of which armour or aircraft
  Unit* unit = nullptr;  // the enemy aimed at; none for contacts
  bool high_value = false;
  bool cb = false;     // a counter-battery contact
  bool elint = false;  // an intelligence contact
};

}  // namespace quarn
