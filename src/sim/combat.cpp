/*
 * Turns a shot or a blast into a ShotResult, then applies that result to the target. Direct fire
 * goes through resolve, which draws from the caller's generator; splash_hit makes no draw and
 * weakens with distance instead. Both share the ammunition table, the target classes and the
 * penetration steps. Neither changes a unit: hp and suppression change in apply_shot, and the
 * suppression then slows the unit through speed_mul until decay_suppress wears it off.
 */
#include "sim/combat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quarn::Combat {
namespace {

// AP has to stay in the first row, because ammo_info returns row 0 for an unknown code.
constexpr std::array<AmmoInfo, AMMO_COUNT> kAmmo{{
    {"AP", "穿甲弹", 0.25, 0.95, 0.3},
    {"HE", "高爆弹", 1.3, 0.18, 0.4},
    {"FRAG", "破片弹", 1.0, 0.12, 0.85},
    {"ATGM", "反坦克导弹", 0.55, 1.0, 0.45},
    {"AA", "防空弹", 0.55, 0.15, 2.2},
}};

struct KindAmmo {
  std::string_view kind;
  std::string_view ammo;
};
constexpr std::array<KindAmmo, 7> kKindAmmo{{
    {"mg", "FRAG"}, {"autocannon", "AP"}, {"cannon", "AP"}, {"atgm", "ATGM"},
    {"aa", "AA"},   {"arty", "HE"},       {"rocket", "HE"},
}};

constexpr std::array<std::string_view, 5> kSoftKinds{"inf", "mg", "sniper", "atgm", "recon_inf"};

// Rounds half away from zero, as the damage rule says.
int round_half_away(double v) { return static_cast<int>(std::round(v)); }

// The static object outlives the call, so resolve can hold a reference to it when neither the
// options, the unit nor its type supplies a weapon.
const Weapon& empty_weapon() {
  static const Weapon weapon;
  return weapon;
}

}  // namespace

const AmmoInfo* ammo_table() { return kAmmo.data(); }

std::string_view kind_ammo(std::string_view weapon_kind) {
  for (const auto& row : kKindAmmo) {
    if (row.kind == weapon_kind) return row.ammo;
  }
  return "AP";
}

bool is_soft_kind(std::string_view unit_kind) {
  return std::find(kSoftKinds.begin(), kSoftKinds.end(), unit_kind) != kSoftKinds.end();
}

std::string_view outcome_text(std::string_view outcome) {
  if (outcome == "pen") return "击穿";
  if (outcome == "partial") return "半穿";
  return "未穿";
}

std::string_view sector_text(std::string_view sector) {
  if (sector == "side") return "侧";
  if (sector == "rear") return "尾";
  return "正";
}

std::string ammo_of(const Weapon* weapon) {
  if (weapon == nullptr) return "AP";
  if (weapon->ammo && !weapon->ammo->empty()) return *weapon->ammo;
  return std::string(kind_ammo(weapon->weapon_kind()));
}

const AmmoInfo& ammo_info(std::string_view code) {
  for (const auto& row : kAmmo) {
    if (row.code == code) return row;
  }
  return kAmmo[0];
}

double ammo_mult(std::string_view code, std::string_view tclass) {
  const AmmoInfo& row = ammo_info(code);
  if (tclass == "soft") return row.soft;
  if (tclass == "armor") return row.armor;
  if (tclass == "air") return row.air;
  return 0.5;
}

// Flight is tested before softness, so a type with a fly height above 0 is air whatever its kind.
// A null type counts as armor.
std::string class_of(const UnitType* type) {
  if (type == nullptr) return "armor";
  if (type->fly_height() > 0.0) return "air";
  if (is_soft_kind(type->kind_key())) return "soft";
  return "armor";
}

// Accuracy falls with the share of the weapon's range used, and the floor of 0.32 also holds
// beyond full range. With accuracy 0.8 at half range, fall is about 0.78; moving (0.55) and
// suppression 50 (0.75) bring the chance to about 0.26. The final clamp leaves neither a certain
// hit nor a certain miss.
double hit_chance(const Weapon& weapon, double distance, const HitChanceOptions& options) {
  const double t = std::clamp(distance / std::max(1.0, weapon.hit_chance_range()), 0.0, 1.0);
  const double fall = std::max(0.32, 1.08 - 0.78 * std::pow(t, 1.4));
  const double moving = options.moving ? 0.55 : 1.0;
  const double sup = 1.0 - 0.5 * std::min(1.0, options.suppress / 100.0);
  return std::clamp(weapon.accuracy() * fall * moving * sup * options.aim, 0.02, 0.98);
}

// Hardening raises the armour by 15%: pen 120 against armour 100 is a ratio of 1.2 and a full
// penetration, but hardened it is 120 / 115 = 1.04 and only partial. The floor of 1 keeps zero
// armour from dividing by zero.
PenetrationResult penetration(double pen, double armour, bool harden) {
  const double a = std::max(1.0, harden ? armour * 1.15 : armour);
  const double ratio = pen / a;
  if (ratio >= 1.15) return {"pen", 1.0, ratio};
  if (ratio >= 0.9) return {"partial", 0.55, ratio};
  return {"bounce", 0.12, ratio};
}

SectorResult facing_sector(double shooter_x, double shooter_z, double target_x, double target_z,
                           double target_facing) {
  // The arguments are x then z, so a bearing of 0 points along +z and grows towards +x;
  // target_facing must use the same convention.
  const double bearing = std::atan2(shooter_x - target_x, shooter_z - target_z);
  // Wraps the difference into -pi..pi: a bearing of 3.0 against a facing of -3.0 differs by 6.0,
  // which becomes -0.28 and so counts as front.
  double diff = std::remainder(bearing - target_facing, 2.0 * std::numbers::pi);
  diff = std::abs(diff);
  if (diff < 0.87) return {"front", 1.0, "正面"};
  if (diff < 2.27) return {"side", 0.72, "侧翼"};
  return {"rear", 0.5, "尾后"};
}

ShotResult resolve(const Unit& shooter, const Unit& target, Rng& rng, const ShotOptions& options) {
  const Weapon* chosen = options.wpn;
  if (chosen == nullptr && shooter.wpn) chosen = &*shooter.wpn;
  if (chosen == nullptr && shooter.type != nullptr && shooter.type->wpn) chosen = &*shooter.type->wpn;
  const Weapon& weapon = chosen ? *chosen : empty_weapon();

  ShotResult r;
  r.ammo = ammo_of(&weapon);
  r.ammo_name = std::string(ammo_info(r.ammo).name);
  r.tclass = class_of(target.type);
  r.dist = planar_distance(shooter, target);
  const double chance = hit_chance(weapon, r.dist, {shooter.moving, shooter.suppress, options.aim});
  r.chance = chance;
  r.wpn_name = weapon.shot_name();

  // A miss or a blocked shot uses one draw and a hit uses two, so adding or reordering draws
  // changes the results of whatever shares the generator.
  if (static_cast<double>(rng.randf()) > chance) return r;
  if (r.tclass == "air" && r.ammo != "AA") {
    r.outcome = "bounce";
    r.blocked = true;
    return r;
  }
  r.hit = true;
  const double rolled = weapon.penetration() * (0.85 + 0.3 * static_cast<double>(rng.randf()));
  r.pen = round_half_away(rolled);

  SectorResult sector{"front", 1.0, "正面"};
  if (options.facing && r.tclass != "soft") {
    sector = facing_sector(shooter.x, shooter.z, target.x, target.z, *options.facing);
  }
  r.sector = sector.sector;
  r.sector_label = sector.label;

  const bool hardened = target.harden > 0.0;
  // Soft targets skip the armour check and keep this full penetration.
  PenetrationResult p{"pen", 1.0, 99.0};
  if (r.tclass != "soft") {
    const double armour = target.type ? target.type->armor_value() : 0.0;
    p = penetration(rolled, armour * sector.mult, hardened);
  }
  r.outcome = p.outcome;
  r.pen_mult = p.mult;
  r.ratio = p.ratio;
  r.ammo_mult = ammo_mult(r.ammo, r.tclass);

  // Damage 100 with AP on armor (0.95) and a partial penetration (0.55) gives 52.25; hardening
  // makes it 31.35 and a cover of 0.45 makes it 14.1, so dmg is 14. Hardening thus counts twice,
  // here and in the armour.
  double damage = weapon.direct_fire_damage() * r.ammo_mult * p.mult;
  if (hardened) damage *= 0.6;
  damage *= options.cover;
  r.cover = options.cover;
  r.dmg = std::max(1, round_half_away(damage));
  return r;
}

// Suppression follows the share of full health lost: 20 damage on 100 max_hp adds 27 to a soft
// target and 18 to others, or 28.8 if the shot bounced.
double suppression_from(const Unit& target, const ShotResult& result) {
  double max_hp = target.max_hp;
  if (max_hp == 0.0) max_hp = target.type ? target.type->full_hp() : 100.0;
  double base = static_cast<double>(result.dmg) / std::max(1.0, max_hp) * 100.0;
  base *= result.tclass == "soft" ? 1.35 : 0.9;
  if (result.outcome && *result.outcome == "bounce") base *= 1.6;
  return base;
}

// A miss changes nothing and returns no hp. After a hit, hp may fall below 0, and a sup_resist of
// 1 cancels the suppression.
ApplyShotResult apply_shot(Unit& target, const ShotResult& result) {
  if (!result.hit) return {};
  target.hp -= result.dmg;
  target.suppress = std::clamp(target.suppress + suppression_from(target, result) * (1.0 - result.sup_resist), 0.0,
                               SUPPRESS_MAX);
  return {target.hp <= 0.0, target.hp};
}

void decay_suppress(Unit& unit, double seconds) {
  if (unit.suppress > 0.0) unit.suppress = std::max(0.0, unit.suppress - 11.0 * seconds);
}

// The limits are exclusive: exactly 50 is still state 0 and exactly 85 is still state 1.
int suppress_state(const Unit& unit) {
  if (unit.suppress > 85.0) return 2;
  if (unit.suppress > 50.0) return 1;
  return 0;
}

double speed_mul(const Unit& unit) {
  switch (suppress_state(unit)) {
    case 2:
      return 0.45;
    case 1:
      return 0.7;
    default:
      return 1.0;
  }
}

std::optional<ShotResult> splash_hit(double power, double dist, double radius, const Unit& target,
                                     std::string_view code) {
  // A radius of 0 or less reaches nothing (and never divides by zero).
  if (!(radius > 0.0) || dist > radius) return std::nullopt;
  ShotResult r;
  r.tclass = class_of(target.type);
  // Falls linearly to a floor of 0.08, so a target exactly at the radius is still hit. HE of power
  // 100 at half the radius deals 100 * 1.6 * 0.5 * 1.3 = 104 to a soft target.
  const double falloff = std::max(0.08, 1.0 - dist / radius);
  const AmmoInfo& info = ammo_info(code);
  r.ammo = std::string(info.code);
  r.ammo_name = std::string(info.name);
  r.dist = dist;
  r.hit = true;
  // A blocked blast still counts as a hit, unlike in resolve, but its dmg stays 0.
  if (r.tclass == "air" && code != "AA") {
    r.outcome = "bounce";
    r.blocked = true;
    return r;
  }
  const double am = ammo_mult(code, r.tclass);
  PenetrationResult p{"pen", 1.0, 99.0};
  if (r.tclass != "soft") {
    const double k = code == "ATGM" ? 6.4 : 3.2;
    const double armour = target.type ? target.type->armor_value() : 0.0;
    p = penetration(power * k * std::pow(falloff, 0.7), armour, false);
  }
  r.outcome = p.outcome;
  r.ammo_mult = am;
  r.pen_mult = p.mult;
  r.dmg = std::max(1, round_half_away(power * 1.6 * falloff * am * p.mult));
  return r;
}

}  // namespace quarn::Combat
