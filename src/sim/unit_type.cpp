/*
 * Turns roster JSON into UnitType rows and an id lookup. read_roster loads the file, parse_roster
 * walks its array, and parse_unit_type reads one row through a JsonFieldReader that is asked for
 * errors once, after the last key. One bad row rejects the whole roster, and its reason gains
 * context on the way out: row id, row index, then file path. index_roster stores positions, so an
 * index fits only the vector it was built from, in unchanged order.
 */
#include "sim/unit_type.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "sim/json_field_reader.h"

namespace quarn {

// The floor keeps a zero or negative rate from dividing by zero and caps the wait at 20 s. An
// absent rate counts as 0.5, giving 2 s.
double Weapon::shot_interval() const { return 1.0 / std::max(0.05, rate_of_fire()); }

std::string UnitType::short_label(std::string_view role) const {
  if (short_name) return *short_name;
  return name_or_role(role);
}

// Each dimension falls back by itself: a row with only h = 5 and a fallback of 9 x 9 x 3 gives 9 x
// 9 x 5.
ModelSize UnitType::size_or(ModelSize fallback) const {
  return {w.value_or(fallback.w), d.value_or(fallback.d), h.value_or(fallback.h)};
}

namespace {

Weapon read_weapon(JsonFieldReader& read) {
  Weapon weapon;
  read.text("kind", weapon.kind);
  read.text("name", weapon.name);
  read.number("range", weapon.range);
  read.number("rof", weapon.rof);
  read.number("acc", weapon.acc);
  read.number("pen", weapon.pen);
  read.number("dmg", weapon.dmg);
  read.text("ammo", weapon.ammo);
  return weapon;
}

// StrikeSpec holds plain values, so the keys land in optionals first; an absent one then keeps the
// default from the struct's own initialiser.
StrikeSpec read_strike(JsonFieldReader& read) {
  std::optional<double> speed, power, spread;
  std::optional<int> bombs;
  std::optional<std::string> ammo;
  read.number("speed", speed);
  read.whole("bombs", bombs);
  read.number("power", power);
  read.number("spread", spread);
  read.text("ammo", ammo);
  StrikeSpec strike;
  strike.speed = speed.value_or(strike.speed);
  strike.bombs = bombs.value_or(strike.bombs);
  strike.power = power.value_or(strike.power);
  strike.spread = spread.value_or(strike.spread);
  strike.ammo = ammo.value_or(strike.ammo);
  return strike;
}

}  // namespace

std::optional<UnitType> parse_unit_type(const Json& row, std::string* error) {
  const auto fail = [&](std::string reason) -> std::optional<UnitType> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (!row.is_object()) return fail("row is not an object");
  // The id is settled before the other keys because the later failure message quotes it.
  const auto id = json_string(row, "id");
  if (!id || id->empty()) return fail("row has no text \"id\"");

  UnitType type;
  type.id = *id;
  JsonFieldReader read(row);
  read.text("name", type.name);
  read.text("short_name", type.short_name);
  read.text("side", type.side);
  read.text("cat", type.cat);
  read.text("kind", type.kind);
  read.text("arch", type.arch);
  read.number("cost", type.cost);
  read.whole("avail", type.avail);
  read.number("hp", type.hp);
  read.number("armor", type.armor);
  read.number("speed", type.speed);
  read.number("vision", type.vision);
  read.number("fly", type.fly);
  read.number("w", type.w);
  read.number("d", type.d);
  read.number("h", type.h);
  read.whole("color", type.color);

  type.wpn = read.block("wpn", read_weapon);
  type.wpn2 = read.block("wpn2", read_weapon);
  // Without a strike block the defaults stay, so type.strike cannot tell whether the row had one.
  if (auto strike = read.block("strike", read_strike)) type.strike = std::move(*strike);
  if (!read.ok()) return fail(fmt::format("\"{}\": {}", type.id, read.error()));
  return type;
}

std::optional<std::vector<UnitType>> parse_roster(const Json& document, std::string* error) {
  if (!document.is_array()) {
    if (error) *error = "roster is not a JSON array";
    return std::nullopt;
  }
  std::vector<UnitType> roster;
  roster.reserve(document.size());
  for (std::size_t i = 0; i < document.size(); ++i) {
    std::string why;
    auto type = parse_unit_type(document[i], &why);
    if (!type) {
      if (error) *error = fmt::format("roster row {}: {}", i, why);
      return std::nullopt;
    }
    roster.push_back(std::move(*type));
  }
  return roster;
}

std::optional<std::vector<UnitType>> read_roster(const std::filesystem::path& path, std::string* error) {
  std::string why;
  const auto document = read_json_file(path, &why);
  if (!document) {
    if (error) *error = why;
    return std::nullopt;
  }
  auto roster = parse_roster(*document, &why);
  // Only parse failures get the path in front here; a reason from read_json_file is passed on
  // unchanged above.
  if (!roster && error) *error = path.string() + ": " + why;
  return roster;
}

RosterIndex index_roster(const std::vector<UnitType>& roster) {
  RosterIndex index;
  // Ids A, B, A give A = 2 and B = 1.
  for (std::size_t i = 0; i < roster.size(); ++i) index.insert_or_assign(roster[i].id, i);
  return index;
}

}  // namespace quarn
