#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "battle_layout.h"
#include "core/rng.h"
#include "ground_painter.h"

namespace quarn {

// A landmark the world draws, put on the surveyed building within 150 m of its named place whose height
// comes closest to the landmark's own (or, for a low landmark, the largest one); on the place itself when
// the survey has no such building. Its footprint is that of the largest surveyed piece of the building,
// divided by the share the model's widest part takes of its w and d (a podium 1.15 times the tower is
// 1.15), unless the kind's sizes are fixed.
struct LandmarkSpec {
  std::string kind;
  std::string place;
  double h = 0;             // real height, m
  double w = 0, d = 0;      // sizes when the survey gives none, or always when they are fixed
  double base_share = 1.0;  // widest part of the model over its w and d
  bool sizes_fixed = false;
  bool match_height = true;  // false: the largest building near the place
};

// A suspension bridge the world draws from the meta block's special road with the most points: the
// road runs through both tower places and past them by 0.27 / 0.46 of the span, where the world puts
// its towers.
struct SuspensionBridgeSpec {
  std::string kind;
  std::string tower_a;
  std::string tower_b;
};

// Heights for buildings the source gives no height: where enough surveyed buildings stand within about
// 400 m, the local typical height (their 30th percentile: the surveyed ones are the notable ones) scaled
// by footprint area against their median area; elsewhere storeys by footprint area.
struct HeightRule {
  double storey = 3.3;
  // Storeys for footprints up to each area (m²), the last for anything larger.
  std::vector<std::pair<double, double>> storeys_by_area;
  int min_surveyed = 12;
};

// How a district looks: facade and roof colours and the facade style by height.
struct DistrictLook {
  std::vector<Rgb> facades;
  std::vector<Rgb> roofs;
  std::function<int(double h, Rng& rng)> style;
};

// How one real city becomes a battle map.
struct CityPlan {
  std::string name;
  std::string subtitle;
  std::uint32_t seed = 1;

  // Where the battle is fought; points are moved onto open streets when the meta block is written.
  BattleLayout layout;
  std::vector<LandmarkSpec> landmarks;
  std::vector<SuspensionBridgeSpec> suspension_bridges;

  // Every building within `margin` of the battle (its points and the attackers' approach from the rally
  // point to each objective) is kept, and those of `tall` metres and up; then as many others as the
  // budget allows, nearest first, the rest merged per street block or left out (BuildingSelection). The
  // budget is `building_budget` buildings and what the game's grids may hold of them.
  double margin = 4000.0;
  double tall = 40.0;
  std::size_t building_budget = 100000;
  std::size_t tree_budget = 30000;
  HeightRule heights;

  std::vector<DistrictLook> districts;
  // The district of a map point, an index into `districts`, knowing whether the point stands on the
  // battle's own land (the same shore, without crossing water).
  std::function<std::size_t(double x, double z, bool battle_land)> district_of;
  GroundLook ground;
};

}  // namespace quarn
