#pragma once

#include <cstddef>
#include <vector>

#include "street_blocks.h"

namespace quarn {

// A building as the map will hold it, possibly standing for several merged ones.
struct PickedBuilding {
  double x = 0, z = 0, w = 0, d = 0, rot = 0, h = 0;
  int merged = 1;  // how many surveyed buildings it stands for
};

// A building offered to the selection: its footprint, height and distance from the battle.
struct OfferedBuilding {
  double x = 0, z = 0, w = 0, d = 0, rot = 0, h = 0, area = 0;
  double battle_distance = 0;
};

// What a map may hold: buildings by count and the bytes they take in the game's cover and sight grids.
struct BuildingBudget {
  std::size_t count = 0;
  double grid_bytes = 0;
};

struct SelectionCounts {
  double margin = 0;           // the battle's margin used
  std::size_t battle = 0;      // kept, within that margin
  std::size_t tall = 0;        // kept, beyond it but tall
  std::size_t beyond = 0;      // kept one by one beyond the margin
  std::size_t merged_in = 0;   // merged into block rectangles ...
  std::size_t merged_out = 0;  // ... giving this many
  std::size_t left_out = 0;    // in blocks too sparse to merge, or beyond the budget
  double grid_bytes = 0;       // of everything kept
};

// Chooses the buildings of a map: every one within the margin of the battle and every one at least
// `tall` high; then, block by block from the nearest, the others one by one while the budget allows,
// the rest of each block merged into rectangles that buildings cover at least 40 %; the farthest merged
// blocks are left out when even those exceed the budget. The margin is `margin`, or less, in 250 m
// steps, while what it must keep would take more than nine tenths of the budget.
class BuildingSelection {
 public:
  BuildingSelection(const StreetBlocks& blocks, double margin, double tall, BuildingBudget budget)
      : blocks_(blocks), margin_(margin), tall_(tall), budget_(budget) {}

  std::vector<PickedBuilding> pick(const std::vector<OfferedBuilding>& offered);
  const SelectionCounts& counts() const { return counts_; }
  // The offered buildings the last pick did not keep one by one (merged or left out).
  const std::vector<const OfferedBuilding*>& not_kept() const { return not_kept_; }

  // The bytes a building takes in the cover and sight grids of a city map.
  static double grid_bytes(const PickedBuilding& b);

 private:
  // Rectangles standing for a group of buildings; empty when they are too sparse to stand for.
  void merge(std::vector<const OfferedBuilding*> group, int depth, std::vector<PickedBuilding>& out) const;
  // Whether at most a tenth of a rectangle lies on roads or water.
  bool clear_of_cuts(const PickedBuilding& rect) const;
  // bytes_of: the grid bytes of each offered building.
  double kept_margin(const std::vector<OfferedBuilding>& offered, const std::vector<double>& bytes_of) const;

  const StreetBlocks& blocks_;
  double margin_;
  double tall_;
  BuildingBudget budget_;
  SelectionCounts counts_;
  std::vector<const OfferedBuilding*> not_kept_;
};

}  // namespace quarn
