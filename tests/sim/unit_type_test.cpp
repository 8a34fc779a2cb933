/*
 * Feeds JSON rows to the unit type parser and checks what the accessors return, with the stored
 * keys and without them. A row becomes a UnitType with optional weapons and a strike part, and a
 * bad one is refused with a reason in the caller's error string. Defaults belong to the accessors
 * more than to the keys, so the tests go through each reader by name. The roster test builds on
 * the same rows: an array becomes a list in file order, and an index maps ids to positions in it.
 */
#include "sim/unit_type.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace quarn {
namespace {

// The text must be valid JSON, since the parse is dereferenced unchecked. A refused row is
// recorded as a failure with its reason, and the test goes on with a default UnitType; an ASSERT
// could not be used in a function that returns a value.
UnitType row_of(const char* text) {
  std::string error;
  auto type = parse_unit_type(*parse_json(text), &error);
  EXPECT_TRUE(type) << error;
  return type.value_or(UnitType{});
}

TEST(UnitTypeTest, ReadsEveryKey) {
  // The numbers are chosen away from the defaults, so a key that is not read shows up: hp is 260
  // where an absent one gives 100, and avail is 3 where an absent one gives 2.
  const UnitType t = row_of(R"({
    "id": "us_heli", "name": "武装直升机", "short_name": "直升机", "side": "us", "cat": "air", "kind": "heli",
    "arch": "heli", "cost": 320, "avail": 3, "hp": 260, "armor": 12, "speed": 30, "vision": 1800, "fly": 60,
    "w": 4, "d": 12, "h": 3.5, "color": 1193046,
    "wpn": {"kind": "atgm", "name": "导弹", "range": 3000, "rof": 0.2, "acc": 0.8, "pen": 90, "dmg": 70, "ammo": "HEAT"},
    "strike": {"speed": 100, "bombs": 2, "power": 50, "spread": 90, "ammo": "CL"}})");
  EXPECT_EQ(t.id, "us_heli");
  EXPECT_EQ(t.name_or_id(), "武装直升机");
  // The argument is the last resort, used when the row has neither short_name nor name.
  EXPECT_EQ(t.short_label("电子战车"), "直升机");
  EXPECT_EQ(t.side_key(), "us");
  EXPECT_EQ(t.category(), "air");
  EXPECT_EQ(t.kind_key(), "heli");
  EXPECT_EQ(t.carry_arch(), "heli");
  // Both costs come from the one cost key. They differ only when it is absent, when deploying
  // counts as 0 and a sortie as 200.
  EXPECT_EQ(t.deploy_cost(), 320.0);
  EXPECT_EQ(t.sortie_cost(), 320.0);
  EXPECT_EQ(t.fleet_size(), 3);
  EXPECT_EQ(t.full_hp(), 260.0);
  EXPECT_EQ(t.armor_value(), 12.0);
  EXPECT_EQ(t.move_speed(), 30.0);
  EXPECT_EQ(t.radar_range(), 1800.0);
  EXPECT_TRUE(t.flies());
  EXPECT_EQ(t.model_size().d, 12.0);
  EXPECT_EQ(t.paint_color(), 1193046);
  // Stops the test here if the weapon is missing, because the checks below dereference it.
  ASSERT_TRUE(t.wpn);
  EXPECT_FALSE(t.wpn2);
  EXPECT_EQ(t.wpn->weapon_kind(), "atgm");
  EXPECT_EQ(t.wpn->shot_name(), "导弹");
  EXPECT_EQ(t.wpn->direct_fire_range(), 3000.0);
  EXPECT_EQ(t.wpn->accuracy(), 0.8);
  EXPECT_EQ(t.wpn->missile_damage(), 70.0);
  EXPECT_EQ(t.wpn->ammo_code(), "HEAT");
  EXPECT_EQ(t.strike.bombs, 2);
  EXPECT_EQ(t.strike.ammo, "CL");
}

TEST(UnitTypeTest, AbsentKeysGiveEachReadersDefault) {
  // The empty wpn object matters: it creates a weapon with no keys set, whose defaults can then be
  // read. Without the key there would be no weapon to ask.
  const UnitType t = row_of(R"({"id": "ru_bare", "wpn": {}})");
  struct Case {
    const char* reader;
    double value;
    double expected;
  };
  const Weapon& w = *t.wpn;
  // The defaults differ by reader on purpose of the check, so they can't be merged into one per
  // key: a weapon without a range reaches 0 for direct fire but 4200 as a gun. The shot interval
  // follows from the default rate, 1 / 0.5 = 2.
  const Case cases[] = {
      {"full_hp", t.full_hp(), 100},
      {"move_speed (moves at twice it)", t.move_speed() * 2, 10},
      {"model_speed", t.model_speed(), 0},
      {"sight_range", t.sight_range(), 1000},
      {"radar_range", t.radar_range(), 3500},
      {"observer_range", t.observer_range(), 900},
      {"air_picture_range", t.air_picture_range(), 1500},
      {"deploy_cost", t.deploy_cost(), 0},
      {"ai_reinforce_cost", t.ai_reinforce_cost(), 100},
      {"sortie_cost", t.sortie_cost(), 200},
      {"ai_air_mission_cost", t.ai_air_mission_cost(), 250},
      {"deck_copies", static_cast<double>(t.deck_copies()), 1},
      {"fleet_size", static_cast<double>(t.fleet_size()), 2},
      {"armor_value", t.armor_value(), 0},
      {"fly_height", t.fly_height(), 0},
      {"model_size w", t.model_size().w, 9},
      {"model_size h", t.model_size().h, 3},
      {"wreck_box_size d", t.wreck_box_size().d, 6},
      {"fallback_model_size d", t.fallback_model_size().d, 8},
      {"paint_color", static_cast<double>(t.paint_color()), 90 * 65536 + 106 * 256 + 72},
      {"hit_chance_range", w.hit_chance_range(), 1000},
      {"direct_fire_range", w.direct_fire_range(), 0},
      {"air_defence_range", w.air_defence_range(), 2000},
      {"gun_range", w.gun_range(), 4200},
      {"weapon air_picture_range", w.air_picture_range(), 2200},
      {"rate_of_fire", w.rate_of_fire(), 0.5},
      {"shot_interval", w.shot_interval(), 2},
      {"accuracy", w.accuracy(), 0.6},
      {"penetration", w.penetration(), 0},
      {"direct_fire_damage", w.direct_fire_damage(), 1},
      {"missile_damage", w.missile_damage(), 200},
      {"strike speed", t.strike.speed, 250},
      {"strike bombs", static_cast<double>(t.strike.bombs), 4},
      {"strike power", t.strike.power, 70},
      {"strike spread", t.strike.spread, 180},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.reader;

  EXPECT_EQ(t.name_or_id(), "ru_bare");
  // Each name reader falls back differently on a row without a name: to the id, to the role passed
  // in, or to an empty string.
  EXPECT_EQ(t.name_or_role("火炮"), "火炮");
  EXPECT_EQ(t.short_label("电子战车"), "电子战车");
  EXPECT_EQ(t.display_name(), "");
  EXPECT_EQ(t.effect_arch(), "inf");
  EXPECT_EQ(t.carry_arch(), "");
  EXPECT_EQ(t.side_key(), "");
  EXPECT_FALSE(t.flies());
  EXPECT_EQ(w.shot_name(), "武器");
  EXPECT_EQ(w.air_defence_name(), "防空导弹");
  EXPECT_EQ(w.display_name(), "");
  EXPECT_EQ(t.strike.ammo, "HE");

  // Without short_name the jammer log falls back to the name.
  EXPECT_EQ(row_of(R"({"id": "ru_ew", "name": "干扰车"})").short_label("电子战车"), "干扰车");
}

TEST(UnitTypeTest, ShotIntervalHasAFloor) {
  // The floor is on the rate, which caps the interval at 20. A rate of 2 gives 1 / 2 = 0.5, while
  // 0.01 would give 100 but counts as 0.05 and gives 20. Zero and negative rates end there too, so
  // there is no division by zero and no negative wait.
  const struct {
    double rof, interval;
  } cases[] = {{2, 0.5}, {0.05, 20}, {0.01, 20}, {0, 20}, {-3, 20}};
  for (const auto& c : cases) {
    Weapon w;
    w.rof = c.rof;
    EXPECT_DOUBLE_EQ(w.shot_interval(), c.interval) << c.rof;
  }
}

TEST(UnitTypeTest, BadRowsAreRefusedWithAReason) {
  // The reason is a part of the message, mostly the offending key in quotes; for a weapon or
  // strike it is the inner key. Whole-number keys refuse fractions such as 1.5, and a color of
  // -1e300 is refused because no integer type could hold it.
  const struct {
    const char* row;
    const char* reason;
  } cases[] = {
      {R"([1])", "not an object"},
      {R"({"name": "x"})", "\"id\""},
      {R"({"id": ""})", "\"id\""},
      {R"({"id": 7})", "\"id\""},
      {R"({"id": "a", "hp": "lots"})", "\"hp\""},
      {R"({"id": "a", "avail": 1.5})", "\"avail\""},
      {R"({"id": "a", "color": -1e300})", "\"color\""},
      {R"({"id": "a", "name": 3})", "\"name\""},
      {R"({"id": "a", "wpn": "gun"})", "\"wpn\""},
      {R"({"id": "a", "wpn2": {"range": "far"}})", "\"range\""},
      {R"({"id": "a", "strike": {"bombs": 2.5}})", "\"bombs\""},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that a message left by one row can't satisfy the check of the
    // next.
    std::string error;
    EXPECT_FALSE(parse_unit_type(*parse_json(c.row), &error)) << c.row;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.row << " -> " << error;
  }
}

TEST(RosterTest, FileOrderDuplicatesAndErrors) {
  std::string error;
  const auto roster = parse_roster(*parse_json(R"([{"id": "a", "hp": 1}, {"id": "b"}, {"id": "a", "hp": 2}])"), &error);
  ASSERT_TRUE(roster) << error;
  ASSERT_EQ(roster->size(), 3u);
  EXPECT_EQ((*roster)[0].hp, 1.0);
  // The index holds positions, so it fits only this roster in this order. Of two rows with the
  // same id the later wins: "a" stands at 0 and 2 and maps to 2, while the list itself keeps all
  // three rows.
  const RosterIndex index = index_roster(*roster);
  EXPECT_EQ(index.size(), 2u);
  EXPECT_EQ(index.at("a"), 2u);
  EXPECT_EQ(index.at("b"), 1u);

  EXPECT_FALSE(parse_roster(*parse_json(R"({"id": "a"})"), &error));
  EXPECT_NE(error.find("array"), std::string::npos) << error;
  // A null is a wrong value, not an absent key, so hp gets no default here. Rows are counted from
  // 0, which makes the second one "row 1".
  EXPECT_FALSE(parse_roster(*parse_json(R"([{"id": "a"}, {"id": "b", "hp": null}])"), &error));
  EXPECT_NE(error.find("row 1"), std::string::npos) << error;
  // An empty array is a valid roster: the optional holds a list with no rows, which is not the
  // same as a refusal.
  EXPECT_TRUE(parse_roster(*parse_json("[]"), &error));

  EXPECT_FALSE(read_roster(std::filesystem::path(QUARN_TEST_FIXTURES) / "maps/none.json", &error));
  EXPECT_FALSE(error.empty());
  const auto fixture = read_roster(std::filesystem::path(QUARN_TEST_FIXTURES) / "maps/data/roster.json", &error);
  ASSERT_TRUE(fixture) << error;
  // Tied to the fixture file: adding or removing a row in roster.json changes this count.
  EXPECT_EQ(fixture->size(), 4u);
}

}  // namespace
}  // namespace quarn
