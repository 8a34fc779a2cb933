/*
 * Declares the building damage arm and sorts its fields for the battle's state digest.
 * Per-building data sits in parallel vectors that share the map's building index, and the grid
 * leads from a position to those indices. Hit points and state are the battle's truth; the image,
 * seeds and ruins only show it. Blasts enter through damage_at after setup has filled the tables,
 * and the private steps carry each building through its states.
 */
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "arms/building_hit_result.h"
#include "sim/battle_arm.h"
#include "sim/digest_lists.h"

namespace quarn {

class BuildingDamageWorld;
class CoverGrid;
class EffectsService;
class MapData;

// The values equal the bytes kept in state_, which state() casts directly, so the numbers must not
// be rearranged.
enum class BuildingState : std::uint8_t { intact = 0, damaged = 1, destroyed = 2 };

// Destructible city buildings: hit points, damage states, the damage texture the world's shaders read,
// garrison ejection, ruins and collapse shocks. Active only on a city map whose baked city the world
// has built; otherwise every blast leaves the buildings as they are.
class BuildingDamage : public BattleArm {
 public:
  // One texel per building in index order, which gives room for 512 x 256 = 131072 buildings.
  static constexpr int TEX_W = 512;
  static constexpr int TEX_H = 256;
  // Side of a square grid cell; the static grid and all searches must use the same value.
  static constexpr double CELL = 64.0;

  void setup(Game& game) override;
  // Nothing here changes with time alone; damage and collapses run to their end inside damage_at.
  void tick(double) override {}
  void digest(StateDigest& into) const override;
  void damage_at(double x, double z, double power, bool support, std::string_view ammo,
                 double building_radius_mul) override;

  // Does the work for both overloads and reports what was hit. A call with only position and power
  // picks this one.
  BuildingHitResult damage_at(double x, double z, double power, const BuildingDamageOptions& opts = {});
  void reset();
  void flush();

  bool enabled() const { return enabled_; }
  int count() const { return count_; }
  // The per-building getters do not check the index: it must be at least 0 and below count().
  double max_hp(int i) const { return max_hp_[static_cast<std::size_t>(i)]; }
  double hp(int i) const { return hp_[static_cast<std::size_t>(i)]; }
  BuildingState state(int i) const { return static_cast<BuildingState>(state_[static_cast<std::size_t>(i)]); }
  float seed(int i) const { return seeds_[static_cast<std::size_t>(i)]; }
  const std::vector<std::uint8_t>& damage_image() const { return damage_image_; }
  int uploads() const { return uploads_; }

  static double hit_points(double w, double d, double h, int style_code, bool styles_known);
  static float _seed_of(int i, double x, double z);
  static double blast_radius(double power, double radius_mul);
  static double shock_radius(double w, double d, double h);

 private:
  friend struct DigestLists<BuildingDamage>;

  // Centre, footprint, rotation and height, in the order building() reads them from the map's flat
  // array; reordering the fields would mix them up.
  struct Building {
    double x, z, w, d, rot, h;
  };

  void _build_static();
  // Returns a copy decoded from the map data, so it needs map_data_ to be set and i to be a valid
  // index.
  Building building(int i) const;
  double footprint_distance(const Building& b, double px, double pz) const;
  // The one place where hit points go down, for direct blasts and shocks alike; calls on a
  // destroyed building do nothing.
  void _apply_damage(int i, double damage, double hx, double hz);
  void _write_state(int i, double stage);
  void _on_damaged(int i, double hx, double hz);
  void _on_destroyed(int i, double hx, double hz);
  void _eject_garrison(int i);
  void _collapse_shock(int i);
  std::vector<int> buildings_near(double x, double z, double reach) const;
  double ground(double x, double z) const;

  // These pointers are borrowed from the battle and never freed here. Cover, effects and world are
  // checked for null before use, since a battle may lack them.
  Game* game_ = nullptr;
  const MapData* map_data_ = nullptr;
  CoverGrid* cover_ = nullptr;
  EffectsService* vfx_ = nullptr;
  BuildingDamageWorld* world_ = nullptr;
  bool enabled_ = false;
  std::string built_map_;

  int count_ = 0;
  std::vector<float> max_hp_;
  std::vector<float> hp_;
  std::vector<std::uint8_t> state_;
  std::vector<float> seeds_;
  // 1 for buildings large enough to be damaged, 0 for those that blasts and shocks pass over.
  std::vector<std::uint8_t> destructible_;
  // Holds the stamp of the last blast that looked at each building, which saves clearing a set for
  // every blast.
  std::vector<int> visit_stamp_;
  std::unordered_map<long long, std::vector<int>> grid_;  // cell key to buildings, in index order
  // The undamaged picture, with seeds and alpha filled in; reset copies it over damage_image_.
  std::vector<std::uint8_t> base_data_;
  std::vector<std::uint8_t> damage_image_;
  // Only the presence of a key matters: it shows that the building already has its ruin.
  std::map<int, bool> ruin_nodes_;
  bool dirty_ = false;
  int chain_depth_ = 0;
  int stamp_ = 0;
  // Counts uploads over the object's whole life; reset adds to it rather than clearing it.
  int uploads_ = 0;
};

// Sorts every field into one of two lists. Those that decide the battle's outcome are digested;
// the rest are local, each with the reason it may be left out. A new field needs an entry in one
// of them.
template <>
struct DigestLists<BuildingDamage> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("enabled_", &BuildingDamage::enabled_);
    field("count_", &BuildingDamage::count_);
    // Hit points are digested as well as states, because a difference too small to change a state
    // now can change one later.
    field("hp_", &BuildingDamage::hp_);
    field("state_", &BuildingDamage::state_);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("game_", &BuildingDamage::game_, "the battle it belongs to");
    field("map_data_", &BuildingDamage::map_data_, "a service the battle hands over");
    field("cover_", &BuildingDamage::cover_, "a service the battle hands over");
    field("vfx_", &BuildingDamage::vfx_, "a service the battle hands over");
    field("world_", &BuildingDamage::world_, "a service the battle hands over");
    field("built_map_", &BuildingDamage::built_map_, "names the map the static tables were built for");
    field("max_hp_", &BuildingDamage::max_hp_,
          "a static table, built from the map's buildings alike on every client");
    field("destructible_", &BuildingDamage::destructible_,
          "a static table, built from the map's buildings alike on every client");
    field("seeds_", &BuildingDamage::seeds_, "the look of the damage drawn");
    field("visit_stamp_", &BuildingDamage::visit_stamp_,
          "marks the buildings one search has seen; each search takes a new mark");
    field("grid_", &BuildingDamage::grid_, "the lookup of buildings by cell, built from the map");
    field("base_data_", &BuildingDamage::base_data_, "the damage texture drawn");
    field("damage_image_", &BuildingDamage::damage_image_, "the damage texture drawn");
    field("ruin_nodes_", &BuildingDamage::ruin_nodes_, "the ruins drawn");
    field("dirty_", &BuildingDamage::dirty_, "a texture upload pending");
    field("chain_depth_", &BuildingDamage::chain_depth_, "zero outside a blast");
    field("stamp_", &BuildingDamage::stamp_,
          "marks the buildings one search has seen; each search takes a new mark");
    field("uploads_", &BuildingDamage::uploads_, "counts texture uploads");
  }
};
// BuildingDamage is no aggregate: its size stands in for a count of its fields.
static_assert(size_as_listed<BuildingDamage, 408>());

}  // namespace quarn
