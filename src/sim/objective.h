#pragma once

#include <map>
#include <optional>
#include <string>

#include "sim/digest_lists.h"

namespace quarn {

// A rotated capture rectangle; rot is in degrees as in the map file, c and s its cosine and sine.
struct ObjectiveZone {
  double cx = 0;
  double cz = 0;
  double hw = 0;
  double hd = 0;
  double rot = 0;
  double c = 1;
  double s = 0;
};

// A buff the attackers gain while they hold the objective: effect key to number.
struct ObjectiveBuff {
  std::string name;
  std::map<std::string, double> effects;
  bool empty() const { return name.empty() && effects.empty(); }
};

struct Objective {
  std::string id;
  std::string name;
  double x = 0;
  double z = 0;
  double r = 0;
  int owner = 1;     // side code: 0 attackers, 1 defenders
  double hold = -1;  // capture progress, -1 the defenders' .. +1 the attackers'
  std::optional<ObjectiveZone> zone;
  std::optional<ObjectiveBuff> buff;
};

template <>
struct DigestLists<ObjectiveZone> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("cx", &ObjectiveZone::cx);
    field("cz", &ObjectiveZone::cz);
    field("hw", &ObjectiveZone::hw);
    field("hd", &ObjectiveZone::hd);
    field("rot", &ObjectiveZone::rot);
    field("c", &ObjectiveZone::c);
    field("s", &ObjectiveZone::s);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<ObjectiveZone>());

template <>
struct DigestLists<ObjectiveBuff> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("name", &ObjectiveBuff::name);
    field("effects", &ObjectiveBuff::effects);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<ObjectiveBuff>());

template <>
struct DigestLists<Objective> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("id", &Objective::id);
    field("x", &Objective::x);
    field("z", &Objective::z);
    field("r", &Objective::r);
    field("owner", &Objective::owner);
    field("hold", &Objective::hold);
    field("zone", &Objective::zone);
    field("buff", &Objective::buff);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("name", &Objective::name, "shown in messages and the result text only");
  }
};
static_assert(every_field_listed<Objective>());

}  // namespace quarn
