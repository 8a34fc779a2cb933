// The display tables' fallbacks.

#include "hud/hud_tables.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(HudTables, LookupsFallBackAsTheTablesSay) {
  EXPECT_EQ(kind_tag("hovercraft"), "?");
  // Ranks are clamped at both ends, so -3 reads like the lowest; an unknown ability returns its
  // own id.
  EXPECT_EQ(rank_name(-3), "新兵");
  EXPECT_EQ(rank_name(1), "老兵");
  EXPECT_EQ(rank_name(9), "精锐");
  EXPECT_EQ(abil_name("overwatch"), "overwatch");
}

}  // namespace
}  // namespace quarn
