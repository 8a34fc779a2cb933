// Which surveyed buildings a map keeps, merges and leaves out.

#include "building_selection.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

constexpr double SIZE = 2000.0;

// Blocks of 100 m between streets every 100 m each way; the battle stands west of x = 0.
class BuildingSelectionTest : public ::testing::Test {
 protected:
  BuildingSelectionTest() : cuts_(SIZE, 250) {
    for (double v = 0; v <= SIZE; v += 100) {
      cuts_.draw_line({{v, 0}, {v, SIZE}}, 6, 1);
      cuts_.draw_line({{0, v}, {SIZE, v}}, 6, 1);
    }
    blocks_.emplace(cuts_);
  }

  // A row of `n` houses 8 m wide along the middle of the block whose west edge is at x.
  void row_of_houses(double x, double z, int n, double h) {
    for (int k = 0; k < n; ++k) offer({x + 14 + 9.0 * k, z + 50, 8, 20, 0, h, 150, x});
  }
  void offer(OfferedBuilding b) { offered_.push_back(b); }

  std::vector<PickedBuilding> pick(double margin, BuildingBudget budget) {
    selection_.emplace(*blocks_, margin, 40.0, budget);
    return selection_->pick(offered_);
  }
  const SelectionCounts& counts() const { return selection_->counts(); }

  Raster cuts_;
  std::optional<StreetBlocks> blocks_;
  std::vector<OfferedBuilding> offered_;
  std::optional<BuildingSelection> selection_;
};

constexpr BuildingBudget PLENTY{100000, 1e12};

TEST_F(BuildingSelectionTest, KeepsTheBattleAndTheTallAndAsManyOthersAsTheBudgetAllows) {
  row_of_houses(100, 100, 8, 10);   // within the margin
  offer({1550, 1550, 30, 30, 0, 120, 900, 1500});  // tall, far away
  row_of_houses(700, 100, 8, 10);   // beyond the margin, nearer
  row_of_houses(1500, 100, 8, 10);  // beyond the margin, farther
  EXPECT_EQ(pick(500, PLENTY).size(), 25u);
  EXPECT_EQ(counts().battle, 8u);
  EXPECT_EQ(counts().tall, 1u);
  EXPECT_EQ(counts().beyond, 16u);

  // Room for all but eight: the nearer row stays one by one, the farther one becomes one rectangle.
  const auto kept = pick(500, {18, 1e12});
  ASSERT_EQ(kept.size(), 18u);
  EXPECT_EQ(counts().beyond, 8u);
  EXPECT_EQ(counts().merged_in, 8u);
  EXPECT_EQ(counts().merged_out, 1u);
  const PickedBuilding& block = kept.back();
  EXPECT_EQ(block.merged, 8);
  EXPECT_NEAR(block.w, 9.0 * 7 + 8, 1e-6);  // the whole row, end wall to end wall
  EXPECT_NEAR(block.d, 20, 1e-6);
  EXPECT_NEAR(block.x, 1500 + 14 + 31.5, 1e-6);
  EXPECT_NEAR(block.h, 10, 1e-9);

  // Room for the battle, the tall one and one rectangle: the farther row is left out.
  pick(500, {10, 1e12});
  EXPECT_EQ(counts().merged_out, 1u);
  EXPECT_EQ(counts().left_out, 8u);
  EXPECT_EQ(selection_->not_kept().size(), 16u);
}

TEST_F(BuildingSelectionTest, MergesSparseBlocksInPiecesOrLeavesThemOut) {
  // Two houses in opposite corners of one block: one rectangle over both would be mostly yard.
  offer({1210, 1210, 10, 10, 0, 8, 100, 1200});
  offer({1290, 1290, 10, 10, 0, 12, 100, 1200});
  const auto kept = pick(500, {1, 1e12});
  EXPECT_EQ(kept.size(), 0u);
  EXPECT_EQ(counts().left_out, 2u);
  EXPECT_EQ(pick(500, {2, 1e12}).size(), 2u);
  EXPECT_EQ(counts().merged_out, 0u);
}

TEST_F(BuildingSelectionTest, NarrowsTheMarginWhenTheBattleAloneWouldExceedTheBudget) {
  for (double x = 0; x < 1000; x += 100) row_of_houses(x, 100, 8, 10);
  const double one = BuildingSelection::grid_bytes({114, 150, 8, 20, 0, 10, 1});
  // Nine tenths of the budget for what must be kept: about four blocks of eight.
  pick(1000, {100000, one * 36});
  EXPECT_LT(counts().margin, 1000);
  EXPECT_LE(counts().battle, 32u);
  EXPECT_GE(counts().battle, 16u);
  EXPECT_LE(counts().grid_bytes, one * 36 + 1e-6);
}

}  // namespace
}  // namespace quarn
