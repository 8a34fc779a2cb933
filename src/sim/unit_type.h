#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_util.h"
#include "sim/digest_lists.h"

namespace quarn {

// A weapon block of a roster row. Absent keys stay absent: each reader asks through the helper that
// carries its own default. Units hold their own copies (a plain value, so a copy is deep).
struct Weapon {
  std::optional<std::string> kind;
  std::optional<std::string> name;
  std::optional<double> range;
  std::optional<double> rof;
  std::optional<double> acc;
  std::optional<double> pen;
  std::optional<double> dmg;
  std::optional<std::string> ammo;

  // "" when absent.
  std::string weapon_kind() const { return kind.value_or(""); }
  // "武器": the name in shot results.
  std::string shot_name() const { return name.value_or("武器"); }
  // "防空导弹": the name in air-defence messages.
  std::string air_defence_name() const { return name.value_or("防空导弹"); }
  // "" elsewhere.
  std::string display_name() const { return name.value_or(""); }

  // 1000 m: the range of the hit-chance rule.
  double hit_chance_range() const { return range.value_or(1000.0); }
  // 0 m: direct fire and the legacy strike's interception.
  double direct_fire_range() const { return range.value_or(0.0); }
  // 2000 m: air defence and fire-support interception.
  double air_defence_range() const { return range.value_or(2000.0); }
  // 4200 m: fire-support guns.
  double gun_range() const { return range.value_or(4200.0); }
  // 2200 m: the HUD's air picture.
  double air_picture_range() const { return range.value_or(2200.0); }

  // 0.5 shots/s.
  double rate_of_fire() const { return rof.value_or(0.5); }
  // Seconds between shots: 1 / max(0.05, rate of fire).
  double shot_interval() const;
  // 0.6.
  double accuracy() const { return acc.value_or(0.6); }
  // 0.
  double penetration() const { return pen.value_or(0.0); }
  // 1: direct fire.
  double direct_fire_damage() const { return dmg.value_or(1.0); }
  // 200: air-defence missiles.
  double missile_damage() const { return dmg.value_or(200.0); }
  // "" when absent; spawning fills in the kind's default ammunition.
  std::string ammo_code() const { return ammo.value_or(""); }
};

// The legacy plane strike of a "plane" row. Every key has a single default, applied when read.
struct StrikeSpec {
  double speed = 250.0;  // added to 760 m/s for the pass speed
  int bombs = 4;
  double power = 70.0;
  double spread = 180.0;  // m
  std::string ammo = "HE";
};

struct ModelSize {
  double w = 0.0;
  double d = 0.0;
  double h = 0.0;
};

// One row of the roster, shared read-only by every unit of its type. Absent keys stay absent: each
// reader asks through the helper that carries its own default.
struct UnitType {
  std::string id;
  std::optional<std::string> name;
  std::optional<std::string> short_name;
  std::optional<std::string> side;
  std::optional<std::string> cat;
  std::optional<std::string> kind;
  std::optional<std::string> arch;
  std::optional<double> cost;
  std::optional<int> avail;
  std::optional<double> hp;
  std::optional<double> armor;
  std::optional<double> speed;
  std::optional<double> vision;
  std::optional<double> fly;
  std::optional<double> w;
  std::optional<double> d;
  std::optional<double> h;
  std::optional<int> color;
  std::optional<Weapon> wpn;
  std::optional<Weapon> wpn2;
  StrikeSpec strike;

  // The id: deploy messages and lists, deck editor.
  std::string name_or_id() const { return name.value_or(id); }
  // The caller's role word ("单位", "火炮", "电子战车", ...): supporting-arms messages.
  std::string name_or_role(std::string_view role) const { return name.value_or(std::string(role)); }
  // "" elsewhere.
  std::string display_name() const { return name.value_or(""); }
  // The name, else the caller's role word: jammer log lines.
  std::string short_label(std::string_view role) const;

  // "" when absent.
  std::string side_key() const { return side.value_or(""); }
  // "" when absent.
  std::string category() const { return cat.value_or(""); }
  // "" when absent.
  std::string kind_key() const { return kind.value_or(""); }
  // "inf": kill effects, hit sounds, the box mesh and the procedural models.
  std::string effect_arch() const { return arch.value_or("inf"); }
  // "": transport capacity and the loaded fallback models.
  std::string carry_arch() const { return arch.value_or(""); }

  // 0: deployment, decks, HUD, codex.
  double deploy_cost() const { return cost.value_or(0.0); }
  // 100: the computer's reinforcements.
  double ai_reinforce_cost() const { return cost.value_or(100.0); }
  // 200: air sorties and the air fleet.
  double sortie_cost() const { return cost.value_or(200.0); }
  // 250: the computer's air-mission choice.
  double ai_air_mission_cost() const { return cost.value_or(250.0); }

  // 1: most copies in a deck.
  int deck_copies() const { return avail.value_or(1); }
  // 2: aircraft of this type in a side's air fleet.
  int fleet_size() const { return avail.value_or(2); }

  // 100.
  double full_hp() const { return hp.value_or(100.0); }
  // 0.
  double armor_value() const { return armor.value_or(0.0); }
  // 5: movement and group caps (a unit moves at up to twice this in m/s).
  double move_speed() const { return speed.value_or(5.0); }
  // 0: the model view.
  double model_speed() const { return speed.value_or(0.0); }

  // 1000 m: vision and direct fire.
  double sight_range() const { return vision.value_or(1000.0); }
  // 3500 m: radar range, before its users clamp it to 1200..4200.
  double radar_range() const { return vision.value_or(3500.0); }
  // 900 m: fire-support observers and the abilities' nearest enemy.
  double observer_range() const { return vision.value_or(900.0); }
  // 1500 m: the HUD's air picture seen by helicopters, drones and recon units.
  double air_picture_range() const { return vision.value_or(1500.0); }

  // 0 m.
  double fly_height() const { return fly.value_or(0.0); }
  bool flies() const { return fly_height() > 0.0; }

  // 9 × 9 × 3: models and tap tests.
  ModelSize model_size() const { return size_or({9.0, 9.0, 3.0}); }
  // 6 × 6 × 3: the plain wreck box.
  ModelSize wreck_box_size() const { return size_or({6.0, 6.0, 3.0}); }
  // 5 × 8 × 3: a loaded fallback model.
  ModelSize fallback_model_size() const { return size_or({5.0, 8.0, 3.0}); }

  // 5925448 (r 90, g 106, b 72).
  int paint_color() const { return color.value_or(5925448); }

 private:
  ModelSize size_or(ModelSize fallback) const;
};

// Row id to its index in the roster; a later row with the same id replaces an earlier one.
using RosterIndex = std::map<std::string, std::size_t, std::less<>>;

// Reads one roster row; nothing, with a one-line reason, when it has no text id or a key holds a value
// of the wrong type.
std::optional<UnitType> parse_unit_type(const Json& row, std::string* error = nullptr);
// Reads the roster array (rows in file order); nothing, with a reason naming the row, on any bad row.
std::optional<std::vector<UnitType>> parse_roster(const Json& document, std::string* error = nullptr);
// Reads and parses a roster file.
std::optional<std::vector<UnitType>> read_roster(const std::filesystem::path& path, std::string* error = nullptr);
RosterIndex index_roster(const std::vector<UnitType>& roster);

template <>
struct DigestLists<Weapon> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("kind", &Weapon::kind);
    field("range", &Weapon::range);
    field("rof", &Weapon::rof);
    field("acc", &Weapon::acc);
    field("pen", &Weapon::pen);
    field("dmg", &Weapon::dmg);
    field("ammo", &Weapon::ammo);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("name", &Weapon::name, "shown in shot results and messages only");
  }
};
static_assert(every_field_listed<Weapon>());

}  // namespace quarn
