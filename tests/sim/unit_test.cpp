#include "sim/unit.h"

#include <gtest/gtest.h>

#include "core/json_util.h"

namespace quarn {
namespace {

// Two units made from one row as spawning makes them: the row shared, the weapons copied.
TEST(UnitTest, UnitsShareTheirRowButOwnTheirWeapons) {
  const auto row = parse_unit_type(*parse_json(R"({"id": "us_tank", "wpn": {"kind": "cannon", "ammo": "AP"}})"));
  ASSERT_TRUE(row);
  Unit first;
  Unit second;
  for (Unit* unit : {&first, &second}) {
    unit->type = &*row;
    unit->wpn = row->wpn;
  }
  first.wpn->ammo = "HEAT";
  EXPECT_EQ(first.type, second.type);
  EXPECT_EQ(first.wpn->ammo_code(), "HEAT");
  EXPECT_EQ(second.wpn->ammo_code(), "AP");
  EXPECT_EQ(row->wpn->ammo_code(), "AP");

  // A copied unit keeps its own weapon and pointers to the same shared things.
  Unit copy = first;
  copy.wpn->ammo = "HE";
  EXPECT_EQ(first.wpn->ammo_code(), "HEAT");
  EXPECT_EQ(copy.type, first.type);
}

}  // namespace
}  // namespace quarn
