#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/rng.h"
#include "sim/unit.h"
#include "sim/unit_type.h"

namespace quarn {

// One row of the ammunition table: damage multipliers per target class.
struct AmmoInfo {
  std::string_view code;
  std::string_view name;
  double soft;
  double armor;
  double air;
};

// The record a direct shot or a blast produces. Optional fields are absent where the rules leave
// them out (a plain miss has no outcome; a splash has no chance).
struct ShotResult {
  std::string ammo;
  std::string ammo_name;
  std::string tclass;
  double dist = 0.0;
  bool hit = false;
  int dmg = 0;
  std::optional<std::string> outcome;  // "pen", "partial", "bounce"
  bool blocked = false;
  double ammo_mult = 0.0;
  double pen_mult = 0.0;
  // Direct shots only.
  std::optional<double> chance;
  std::optional<std::string> wpn_name;
  std::optional<int> pen;
  std::optional<std::string> sector;
  std::optional<std::string> sector_label;
  std::optional<double> ratio;
  std::optional<double> cover;
  // Added by the battle before apply_shot: the target's rank resistance.
  double sup_resist = 0.0;
};

struct ShotOptions {
  const Weapon* wpn = nullptr;
  std::optional<double> facing;
  double cover = 1.0;
  double aim = 1.0;
};

struct HitChanceOptions {
  bool moving = false;
  double suppress = 0.0;
  double aim = 1.0;
};

struct PenetrationResult {
  std::string outcome;
  double mult = 0.0;
  double ratio = 0.0;
};

struct SectorResult {
  std::string sector;
  double mult = 1.0;
  std::string label;
};

struct ApplyShotResult {
  bool killed = false;
  std::optional<double> hp;
};

// The stateless rules of direct fire and blasts: ammunition, target classes, hit chance, penetration,
// damage, suppression. Every draw comes from the generator the caller passes.
namespace Combat {

inline constexpr double SUPPRESS_MAX = 100.0;

// AP, HE, FRAG, ATGM, AA, in that order.
const AmmoInfo* ammo_table();
inline constexpr int AMMO_COUNT = 5;

// The kind's default ammunition; AP for an unknown kind.
std::string_view kind_ammo(std::string_view weapon_kind);
bool is_soft_kind(std::string_view unit_kind);
std::string_view outcome_text(std::string_view outcome);
std::string_view sector_text(std::string_view sector);

std::string ammo_of(const Weapon* weapon);
// The row of a code; an unknown code reads as AP.
const AmmoInfo& ammo_info(std::string_view code);
double ammo_mult(std::string_view code, std::string_view tclass);
std::string class_of(const UnitType* type);

double hit_chance(const Weapon& weapon, double distance, const HitChanceOptions& options);
PenetrationResult penetration(double pen, double armour, bool harden);
SectorResult facing_sector(double shooter_x, double shooter_z, double target_x, double target_z, double target_facing);

ShotResult resolve(const Unit& shooter, const Unit& target, Rng& rng, const ShotOptions& options = {});
double suppression_from(const Unit& target, const ShotResult& result);
ApplyShotResult apply_shot(Unit& target, const ShotResult& result);
void decay_suppress(Unit& unit, double seconds);
int suppress_state(const Unit& unit);
double speed_mul(const Unit& unit);
// Nothing when the target is out of reach.
std::optional<ShotResult> splash_hit(double power, double dist, double radius, const Unit& target,
                                     std::string_view code = "HE");

}  // namespace Combat
}  // namespace quarn
