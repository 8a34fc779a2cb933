/*
 * Turns blasts into lasting damage on the map's buildings. damage_at finds nearby footprints
 * through a cell grid, works out damage by distance and passes it to _apply_damage, which moves a
 * building from intact to damaged to destroyed. A destroyed building throws out its garrison, gets
 * a ruin and, if tall enough, sends out a shock that runs through _apply_damage again. State
 * changes are written to a damage image in memory, and flush uploads it only when something
 * changed. setup must run first: it builds the per-building tables for the map and resets them for
 * the battle.
 */
#include "arms/building_damage.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "arms/building_damage_world.h"
#include "arms/ruin_mesh.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "sim/state_digest.h"

namespace quarn {
namespace {

constexpr double DAMAGED_SHARE = 0.55;
constexpr int MAX_DUST_PER_BLAST = 4;
// A blast may set off a shock, and that shock a second one; buildings felled by the second start
// no more. This bounds the recursion through _apply_damage.
constexpr int MAX_CHAIN_DEPTH = 2;
constexpr double SHOCK_MIN_HEIGHT = 28.0;
constexpr double TOWER_HEIGHT = 110.0;
// Leaves room below the largest 32-bit int, so the visit mark is restarted before it can overflow.
constexpr int STAMP_WRAP = 2000000000;

// Packs two cell indices into one key, distinct as long as cz spans fewer than 100000 cells: cell
// (2, 3) gives 200003.
long long cell_key(long long cx, long long cz) { return cx * 100000 + cz; }
// Floor, not truncation, keeps cells equally wide on both sides of zero: with a cell of 64, 130
// falls in cell 2 and -1 in cell -1.
long long cell_of(double v) { return static_cast<long long>(std::floor(v / BuildingDamage::CELL)); }

std::uint8_t channel_byte(double v) { return static_cast<std::uint8_t>(std::floor(std::clamp(v, 0.0, 1.0) * 255.0)); }

std::string burn_key(int i) { return fmt::format("b{}", i); }

// The distance from a point in a footprint's own frame to a w x d rectangle about its centre.
double outside_distance(double w, double d, GroundPoint local) {
  // Half the size is taken off each axis and negatives become zero, so a point inside gives 0. For
  // a 20 x 10 footprint the local point (13, 9) is 3 and 4 outside, hence 5 away.
  const double qx = std::max(std::abs(local.x) - w / 2, 0.0);
  const double qz = std::max(std::abs(local.z) - d / 2, 0.0);
  return std::hypot(qx, qz);
}

}  // namespace

// Strength grows with footprint and height, then style adjusts it after the clamp, so the result
// can leave the range 60 to 950. A 20 x 30 building 40 high has 45 + 192 + 208 = 445; style 1 or 3
// makes that 382.7 and style 4 makes it 498.4.
double BuildingDamage::hit_points(double w, double d, double h, int style_code, bool styles_known) {
  const double base = std::clamp(45.0 + 0.32 * w * d + 5.2 * h, 60.0, 950.0);
  if (!styles_known) return base;
  const int code = std::clamp(style_code, 0, 4);
  if (code == 1 || code == 3) return base * 0.86;
  if (code == 4) return base * 1.12;
  return base;
}

// Keeps the fractional part of a scaled sine, so the same index and position give the same seed
// without using the battle's rng.
float BuildingDamage::_seed_of(int i, double x, double z) {
  const double v = std::sin(12.9898 * i + 0.071 * x + 0.043 * z) * 43758.5453;
  return static_cast<float>(v - std::floor(v));
}

double BuildingDamage::blast_radius(double power, double radius_mul) {
  // The multiplier is applied after the clamp: power 100 reaches 58, and power 20 reaches 14
  // rather than 11.6.
  return std::clamp(0.58 * power, 14.0, 115.0) * radius_mul;
}

double BuildingDamage::shock_radius(double w, double d, double h) {
  // A 30 x 20 building 50 high reaches 27 + 14 + 11 = 52. The height share stops growing at 26,
  // and the total stays within 22 to 72.
  return std::clamp(0.9 * std::max(w, d) + 14.0 + std::min(0.22 * h, 26.0), 22.0, 72.0);
}

void BuildingDamage::setup(Game& game) {
  game_ = &game;
  map_data_ = game.map_data;
  cover_ = game.cover;
  vfx_ = game.vfx;
  world_ = dynamic_cast<BuildingDamageWorld*>(game.world_node);
  // Cleared before the checks, so a battle on an unsuitable map cannot keep the enabled state of
  // the one before.
  enabled_ = false;
  if (!map_data_ || map_data_->is_legacy || !world_ || !world_->baked_ok()) return;
  // The tables depend on the map alone, so a new battle on the same map skips the build and only
  // resets.
  if (built_map_ != map_data_->map_id || count_ == 0) {
    _build_static();
    built_map_ = map_data_->map_id;
  }
  reset();
  enabled_ = true;
}

BuildingDamage::Building BuildingDamage::building(int i) const {
  const float* b = map_data_->builds.data() + static_cast<std::size_t>(i) * MapData::BUILD_STRIDE;
  return {b[0], b[1], b[2], b[3], b[4], b[5]};
}

void BuildingDamage::_build_static() {
  count_ = map_data_->building_count();
  const auto n = static_cast<std::size_t>(count_);
  max_hp_.assign(n, 0.0f);
  hp_.assign(n, 0.0f);
  state_.assign(n, 0);
  seeds_.assign(n, 0.0f);
  destructible_.assign(n, 0);
  visit_stamp_.assign(n, 0);
  grid_.clear();
  base_data_.assign(static_cast<std::size_t>(TEX_W) * TEX_H * 4, 0);
  // Styles are used only when there is one for each building; otherwise every building keeps its
  // base hit points.
  const bool styles_known = map_data_->styles.size() >= n;
  for (int i = 0; i < count_; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const Building b = building(i);
    max_hp_[k] = static_cast<float>(hit_points(b.w, b.d, b.h, styles_known ? map_data_->styles[k] : 0, styles_known));
    hp_[k] = max_hp_[k];
    seeds_[k] = _seed_of(i, b.x, b.z);
    // Low or tiny structures never take damage: a 3 x 3 hut has an area of 9 and is left out
    // however tall it is.
    destructible_[k] = b.h > 3.0 && b.w * b.d >= 10.0 ? 1 : 0;
    // Buildings past the texture's capacity keep no texel (they are still hit).
    if (k < static_cast<std::size_t>(TEX_W) * TEX_H) {
      std::uint8_t* texel = base_data_.data() + 4 * k;
      texel[1] = channel_byte(seeds_[k]);
      texel[3] = 255;
    }
    // A rotated footprint is entered in every cell its bounding box touches, so one building can
    // be listed in several cells and searches must skip repeats.
    const FootprintFrame frame = FootprintFrame::of(b.x, b.z, b.rot);
    const double ex = frame.extent_x(b.w / 2, b.d / 2);
    const double ez = frame.extent_z(b.w / 2, b.d / 2);
    for (long long cx = cell_of(b.x - ex); cx <= cell_of(b.x + ex); ++cx) {
      for (long long cz = cell_of(b.z - ez); cz <= cell_of(b.z + ez); ++cz) grid_[cell_key(cx, cz)].push_back(i);
    }
  }
  damage_image_ = base_data_;
  world_->set_building_damage_texture(damage_image_, TEX_W, TEX_H);
  world_->set_ruin_material("ruin", {"assets/destruction/ruin_color.jpg", "assets/destruction/ruin_normal.jpg",
                                     "assets/destruction/ruin_orm.jpg"});
}

// Returns every building to full strength and the picture to its undamaged base, and clears ruins
// and cover changes with them, so that rules and display agree again.
void BuildingDamage::reset() {
  if (count_ == 0) return;
  hp_ = max_hp_;
  std::fill(state_.begin(), state_.end(), 0);
  damage_image_ = base_data_;
  if (world_) {
    world_->upload_building_damage(damage_image_);
    ++uploads_;
  }
  dirty_ = false;
  chain_depth_ = 0;
  // Zero marks pair with a zero stamp: the next blast raises the stamp to 1, which matches no
  // building.
  stamp_ = 0;
  std::fill(visit_stamp_.begin(), visit_stamp_.end(), 0);
  ruin_nodes_.clear();
  if (cover_) cover_->reset_dynamic_state();
  if (world_) world_->clear_ruins();
}

void BuildingDamage::digest(StateDigest& into) const {
  into.add_fields(*this);
}

// Costs nothing when no state changed, so callers may call it after each blast.
void BuildingDamage::flush() {
  if (!dirty_) return;
  dirty_ = false;
  if (world_) {
    world_->upload_building_damage(damage_image_);
    ++uploads_;
  }
}

double BuildingDamage::footprint_distance(const Building& b, double px, double pz) const {
  return outside_distance(b.w, b.d, FootprintFrame::of(b.x, b.z, b.rot).to_local(px, pz));
}

double BuildingDamage::ground(double x, double z) const { return map_data_ ? map_data_->gy(x, z) : 0.0; }

// The arm interface's entry point uses only position, power and the radius multiplier, and drops
// the hit counts.
void BuildingDamage::damage_at(double x, double z, double power, bool /*support*/, std::string_view /*ammo*/,
                               double building_radius_mul) {
  damage_at(x, z, power, BuildingDamageOptions{building_radius_mul});
}

BuildingHitResult BuildingDamage::damage_at(double x, double z, double power, const BuildingDamageOptions& opts) {
  BuildingHitResult result;
  // Written as a negated comparison so that a NaN power is rejected along with zero and negative
  // ones.
  if (!enabled_ || !(power > 0.0) || count_ == 0) return result;
  const double rad = blast_radius(power, opts.building_radius_mul);
  if (!(rad > 0.0) || !std::isfinite(x) || !std::isfinite(z)) return result;
  if (++stamp_ > STAMP_WRAP) {
    std::fill(visit_stamp_.begin(), visit_stamp_.end(), 0);
    stamp_ = 1;
  }
  int dust = 0;
  for (long long cx = cell_of(x - rad); cx <= cell_of(x + rad); ++cx) {
    for (long long cz = cell_of(z - rad); cz <= cell_of(z + rad); ++cz) {
      const auto cell = grid_.find(cell_key(cx, cz));
      if (cell == grid_.end()) continue;
      for (const int i : cell->second) {
        const auto k = static_cast<std::size_t>(i);
        // The stamp marks buildings already handled in this blast, so one lying in several cells
        // is damaged once.
        if (visit_stamp_[k] == stamp_) continue;
        visit_stamp_[k] = stamp_;
        if (state_[k] == 2 || destructible_[k] == 0) continue;
        const Building b = building(i);
        const FootprintFrame frame = FootprintFrame::of(b.x, b.z, b.rot);
        const GroundPoint local = frame.to_local(x, z);
        const double dist = outside_distance(b.w, b.d, local);
        if (dist > rad) continue;
        // Damage falls off steeply from 0.9 of the power at the wall to nothing at the rim. Power
        // 100 has a radius of 58, so it does 90 at distance 0 and about 25 at distance 29.
        // Anything up to 0.35 is dropped and not counted as a hit.
        const double damage = 0.9 * power * std::pow(1.0 - dist / rad, 1.85);
        if (damage <= 0.35) continue;
        // The point of the footprint nearest the blast, turned back into world coordinates; for a
        // blast inside the footprint it is the blast point itself.
        const GroundPoint hit = frame.to_world(std::clamp(local.x, -b.w / 2, b.w / 2), std::clamp(local.z, -b.d / 2, b.d / 2));
        const std::uint8_t before = state_[k];
        // This may set off shocks that damage other buildings before the loop reaches them. The
        // result counts only the blast's own hits, since the state is compared just before and
        // after this call.
        _apply_damage(i, damage, hit.x, hit.z);
        ++result.hit;
        if (before == 0 && state_[k] >= 1) ++result.damaged;
        if (before < 2 && state_[k] == 2) ++result.destroyed;
        // Only buildings that kept their state get dust here, because a change of state spawns its
        // own effects; the cap limits the cost of a blast over dense blocks.
        if (state_[k] == before && vfx_ && dust < MAX_DUST_PER_BLAST) {
          ++dust;
          vfx_->spawn_building_dust({hit.x, ground(hit.x, hit.z) + std::clamp(0.35 * b.h, 3.0, 18.0), hit.z},
                                    std::clamp(damage / 55.0, 0.4, 1.4));
        }
      }
    }
  }
  flush();
  return result;
}

void BuildingDamage::_apply_damage(int i, double damage, double hx, double hz) {
  if (i < 0 || i >= count_) return;
  const auto k = static_cast<std::size_t>(i);
  if (state_[k] == 2) return;
  hp_[k] = static_cast<float>(std::max(0.0, static_cast<double>(hp_[k]) - damage));
  // With 445 hit points a building becomes damaged at 244.75 or less. This check comes before the
  // one for zero and does not exclude it, so a single heavy blow runs both transitions in order.
  if (state_[k] == 0 && hp_[k] / std::max(1.0f, max_hp_[k]) <= DAMAGED_SHARE) {
    _write_state(i, 0.5);
    _on_damaged(i, hx, hz);
  }
  if (hp_[k] <= 0.0f) {
    _write_state(i, 1.0);
    _on_destroyed(i, hx, hz);
  }
}

void BuildingDamage::_write_state(int i, double stage) {
  const auto k = static_cast<std::size_t>(i);
  // Stage 0.5 becomes state 1 and stage 1.0 state 2; the texture's first channel holds the same
  // stage as 127 or 255. State is recorded even for buildings without a texel.
  state_[k] = stage < 0.9 ? 1 : 2;
  if (k < static_cast<std::size_t>(TEX_W) * TEX_H) {
    std::uint8_t* texel = damage_image_.data() + 4 * k;
    texel[0] = channel_byte(stage);
    texel[1] = channel_byte(seeds_[k]);
    texel[2] = 0;
    texel[3] = 255;
  }
  dirty_ = true;
}

void BuildingDamage::_on_damaged(int i, double hx, double hz) {
  if (cover_) cover_->mark_building_damaged(i);
  if (!vfx_) return;
  const Building b = building(i);
  const double gy = ground(b.x, b.z);
  vfx_->spawn_building_dust({std::clamp(hx, b.x - b.w / 2, b.x + b.w / 2), gy + std::clamp(0.35 * b.h, 3.0, 20.0),
                             std::clamp(hz, b.z - b.d / 2, b.z + b.d / 2)},
                            1.25);
  vfx_->spawn_building_burn({b.x, gy + std::clamp(0.72 * b.h, 4.0, 110.0), b.z},
                            std::clamp(0.16 * std::max(b.w, b.d), 2.2, 9.0), 38.0, 0.72, false, burn_key(i));
}

void BuildingDamage::_on_destroyed(int i, double /*hx*/, double /*hz*/) {
  const Building b = building(i);
  // Cover learns of the collapse before the garrison is moved, because _eject_garrison asks the
  // same cover grid for free ground.
  if (cover_) cover_->mark_building_destroyed(i);
  _eject_garrison(i);
  // One ruin per building until reset clears the record.
  if (world_ && !ruin_nodes_.contains(i)) {
    RuinBuilding ruin{i, b.x, b.z, b.w, b.d, b.rot, b.h, std::nullopt, ground(b.x, b.z)};
    const std::size_t c = static_cast<std::size_t>(i) * MapData::COLOR_STRIDE;
    if (map_data_->colors.size() >= c + 3) {
      ruin.facade = glm::vec3(map_data_->colors[c], map_data_->colors[c + 1], map_data_->colors[c + 2]) / 255.0f;
    }
    world_->add_ruin(fmt::format("ruin_{}", i), build_ruin_mesh(ruin).mesh);
    ruin_nodes_[i] = true;
  }
  const double gy = ground(b.x, b.z);
  if (vfx_) {
    // Both fires use the building's own key, so the smaller one from the damaged state is stopped
    // before the larger one starts.
    vfx_->stop_building_burn(burn_key(i));
    vfx_->spawn_building_collapse({b.x, gy + 1.5, b.z}, 0.5 * std::max(b.w, b.d), b.h, i);
    vfx_->spawn_building_burn({b.x, gy + std::clamp(0.1 * b.h, 2.0, 16.0), b.z},
                              std::clamp(0.26 * std::max(b.w, b.d), 3.2, 13.0), 70.0 + std::clamp(0.25 * b.h, 0.0, 30.0),
                              1.0, b.h >= 24.0, burn_key(i));
  }
  game_->_sfx("boom_big", std::clamp(0.7 + 0.002 * b.h, 0.7, 1.0), GroundPoint{b.x, b.z}, 2600.0);
  game_->_sfx("collapse", std::clamp(0.55 + 0.0022 * b.h, 0.55, 0.95), GroundPoint{b.x, b.z}, 2400.0);
  game_->_sfx("rubble", std::clamp(0.5 + 0.0018 * b.h, 0.5, 0.85), GroundPoint{b.x + 3.0, b.z + 2.0}, 2000.0);
  game_->_sfx("hit_glass", 0.42, GroundPoint{b.x - 4.0, b.z - 3.0}, 1600.0);
  if (b.h >= TOWER_HEIGHT) game_->_toast("超高层建筑倒塌 · 附近建筑受到冲击");
  // The state is already destroyed at this point, so a shock returning from a neighbour cannot
  // bring this building down twice.
  if (chain_depth_ < MAX_CHAIN_DEPTH && b.h >= SHOCK_MIN_HEIGHT) _collapse_shock(i);
}

void BuildingDamage::_collapse_shock(int i) {
  ++chain_depth_;
  const Building b = building(i);
  const double r = shock_radius(b.w, b.d, b.h);
  struct Candidate {
    int index;
    double dist;
  };
  std::vector<Candidate> candidates;
  // A separate set is needed because the blast that caused this shock may still be looping over
  // its own visit marks.
  std::vector<char> seen(static_cast<std::size_t>(count_), 0);  // this shock's own visited set
  seen[static_cast<std::size_t>(i)] = 1;
  for (long long cx = cell_of(b.x - r); cx <= cell_of(b.x + r); ++cx) {
    for (long long cz = cell_of(b.z - r); cz <= cell_of(b.z + r); ++cz) {
      const auto cell = grid_.find(cell_key(cx, cz));
      if (cell == grid_.end()) continue;
      for (const int j : cell->second) {
        const auto k = static_cast<std::size_t>(j);
        if (seen[k]) continue;
        seen[k] = 1;
        if (state_[k] == 2 || destructible_[k] == 0) continue;
        const double dist = footprint_distance(building(j), b.x, b.z);
        if (dist <= r) candidates.push_back({j, dist});
      }
    }
  }
  // Targets are gathered before any damage is dealt, since the damage can start a nested shock. A
  // candidate that falls in the meantime is ignored by _apply_damage.
  for (const Candidate& c : candidates) {
    const auto k = static_cast<std::size_t>(c.index);
    // At half the radius a building of 445 hit points loses about 23.6; the floor of 6 applies
    // even at the rim, where the falloff reaches zero.
    const double damage = std::max(6.0, 0.14 * max_hp_[k] * std::pow(1.0 - c.dist / r, 1.4));
    const Building target = building(c.index);
    _apply_damage(c.index, damage, target.x, target.z);
  }
  --chain_depth_;
  flush();
}

void BuildingDamage::_eject_garrison(int i) {
  const Building b = building(i);
  bool player_unit = false;
  for (Unit& unit : game_->units) {
    if (unit.dead || !unit.garrison || !unit.garrison->b || unit.garrison->b->bid != i) continue;
    unit.garrison.reset();
    unit.cover_kind = UnitCoverKind::none;
    unit.path.reset();
    unit.move_target.reset();
    unit.moving = false;
    unit.suppress = 100.0;
    // Keeps roughly the side of the building the unit was on, turned by up to half a radian. The
    // angle is measured from the z axis, which is why x takes the sine and z the cosine below.
    const double a = std::atan2(unit.x - b.x, unit.z - b.z) + game_->rng.randf_range(-0.5f, 0.5f);
    const double r = 0.5 * std::max(b.w, b.d) + 13.0 + game_->rng.randf_range(0.0f, 8.0f);
    GroundPoint at{b.x + r * std::sin(a), b.z + r * std::cos(a)};
    if (cover_) at = cover_->nearest_free_point(at.x, at.z, 14);
    unit.x = at.x;
    unit.z = at.z;
    unit.y = ground(at.x, at.z);
    if (unit.mesh) unit.mesh->place(unit.x, unit.y, unit.z, unit.facing);
    // The collapse costs 42 percent of full strength, so a unit at 40 of 100 dies. It has already
    // left the garrison and been moved when _kill runs.
    unit.hp -= 0.42 * unit.max_hp;
    if (unit.team == game_->player_team) player_unit = true;
    if (unit.hp <= 0.0) game_->_kill(unit, nullptr);
  }
  if (player_unit) game_->_toast("建筑倒塌！驻守部队被埋压/被迫撤离");
}

}  // namespace quarn
