// The packaged roster against the models: each row's arch must be the family its id's detail pass
// decorates, so that no id gets another family's detail.

#include <gtest/gtest.h>

#include "core/files.h"
#include "models/unit_models.h"
#include "sim/unit_type.h"

namespace quarn {
namespace {

TEST(PackagedRoster, EveryRowsArchReachesTheBuilderItsDetailPassNeeds) {
  std::string error;
  const auto roster = read_roster(data_path("data/roster.json"), &error);
  ASSERT_TRUE(roster) << error;
  EXPECT_EQ(roster->size(), 43u);
  int detailed = 0;
  for (const UnitType& row : *roster) {
    const auto detail = UnitModels::detail_routine(row.id);
    ASSERT_TRUE(detail) << row.id << " has no detail routine";
    ++detailed;
    EXPECT_EQ(UnitModels::base_builder(row).name, detail->base_builder)
        << row.id << " with arch " << row.arch.value_or("(none)") << " gets " << detail->name;
  }
  EXPECT_EQ(detailed, 43);
}

}  // namespace
}  // namespace quarn
