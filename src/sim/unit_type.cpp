#include "sim/unit_type.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace quarn {

double Weapon::shot_interval() const { return 1.0 / std::max(0.05, rate_of_fire()); }

std::string UnitType::short_label(std::string_view role) const {
  if (short_name) return *short_name;
  return name_or_role(role);
}

ModelSize UnitType::size_or(ModelSize fallback) const {
  return {w.value_or(fallback.w), d.value_or(fallback.d), h.value_or(fallback.h)};
}

namespace {

// Reads optional keys of one JSON object; the first key of the wrong type is kept as the error.
class FieldReader {
 public:
  explicit FieldReader(const Json& object) : object_(object) {}

  void text(std::string_view key, std::optional<std::string>& out) {
    const Json* v = json_field(object_, key);
    if (!v) return;
    if (!v->is_string()) return fail(key, "text");
    out = v->get<std::string>();
  }

  void number(std::string_view key, std::optional<double>& out) {
    const Json* v = json_field(object_, key);
    if (!v) return;
    const auto value = json_finite(*v);
    if (!value) return fail(key, "a finite number");
    out = *value;
  }

  void whole(std::string_view key, std::optional<int>& out) {
    std::optional<double> value;
    number(key, value);
    if (!value) return;
    if (*value != std::floor(*value) || std::fabs(*value) > std::numeric_limits<int>::max()) {
      return fail(key, "a whole number");
    }
    out = static_cast<int>(*value);
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void fail(std::string_view key, std::string_view expected) {
    if (error_.empty()) error_ = fmt::format("key \"{}\" must be {}", key, expected);
  }

 private:
  const Json& object_;
  std::string error_;
};

std::optional<Weapon> parse_weapon(const Json& block, std::string* error) {
  FieldReader read(block);
  Weapon weapon;
  read.text("kind", weapon.kind);
  read.text("name", weapon.name);
  read.number("range", weapon.range);
  read.number("rof", weapon.rof);
  read.number("acc", weapon.acc);
  read.number("pen", weapon.pen);
  read.number("dmg", weapon.dmg);
  read.text("ammo", weapon.ammo);
  if (!read.ok()) {
    if (error) *error = read.error();
    return std::nullopt;
  }
  return weapon;
}

std::optional<StrikeSpec> parse_strike(const Json& block, std::string* error) {
  FieldReader read(block);
  std::optional<double> speed, power, spread;
  std::optional<int> bombs;
  std::optional<std::string> ammo;
  read.number("speed", speed);
  read.whole("bombs", bombs);
  read.number("power", power);
  read.number("spread", spread);
  read.text("ammo", ammo);
  if (!read.ok()) {
    if (error) *error = read.error();
    return std::nullopt;
  }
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
  const auto id = json_string(row, "id");
  if (!id || id->empty()) return fail("row has no text \"id\"");

  UnitType type;
  type.id = *id;
  FieldReader read(row);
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
  if (!read.ok()) return fail(fmt::format("\"{}\": {}", type.id, read.error()));

  std::string reason;
  const auto weapon_block = [&](std::string_view key, std::optional<Weapon>& out) {
    const Json* block = json_field(row, key);
    if (!block || !reason.empty()) return;
    if (!block->is_object()) {
      reason = fmt::format("key \"{}\" must be an object", key);
      return;
    }
    std::string why;
    out = parse_weapon(*block, &why);
    if (!out) reason = fmt::format("\"{}\": {}", key, why);
  };
  weapon_block("wpn", type.wpn);
  weapon_block("wpn2", type.wpn2);
  if (const Json* strike = json_field(row, "strike"); strike && reason.empty()) {
    if (!strike->is_object()) {
      reason = "key \"strike\" must be an object";
    } else {
      std::string why;
      auto parsed = parse_strike(*strike, &why);
      if (parsed) {
        type.strike = std::move(*parsed);
      } else {
        reason = fmt::format("\"strike\": {}", why);
      }
    }
  }
  if (!reason.empty()) return fail(fmt::format("\"{}\": {}", type.id, reason));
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
  if (!roster && error) *error = path.string() + ": " + why;
  return roster;
}

RosterIndex index_roster(const std::vector<UnitType>& roster) {
  RosterIndex index;
  for (std::size_t i = 0; i < roster.size(); ++i) index.insert_or_assign(roster[i].id, i);
  return index;
}

}  // namespace quarn
