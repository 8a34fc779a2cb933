// The codex: its line formats (numbers cut, not rounded), its rows by side with and without pictures,
// and the packaged pictures the menu reads.

#include "menu/codex_lines.h"
#include "menu_fixture.h"
#include "shell/city_info.h"
#include "sim/combat.h"
#include "platform/ui/hbox.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/vbox.h"

namespace quarn {
namespace {

// Checks the codex at three levels: the text of single lines, the list the menu builds from the
// map's roster, and the picture files in the source tree. JSON goes through parse_unit_type and
// codex_unit_line in the line cases, which pin the exact wording. The list test builds its
// expected rows with that same function, so what it adds is the order, the grouping by side and
// the pictures.
UnitType row(const Json& json) {
  std::string error;
  auto parsed = parse_unit_type(json, &error);
  EXPECT_TRUE(parsed) << error;
  // After a failed parse an empty type goes on to the comparison; a fatal assertion cannot be used
  // in a function that returns a value.
  return parsed.value_or(UnitType{});
}

// The name becomes part of the test's name, so it keeps to letters, digits and underscores.
struct LineCase {
  std::string name;
  Json type;
  std::string line;
};

class CodexLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CodexLine, FormatsTheUnitAndItsWeapons) { EXPECT_EQ(codex_unit_line(row(GetParam().type)), GetParam().line); }

// Whole numbers lose their fraction towards zero: 899.99 gives 899 and -12.7 gives -12, while
// speed keeps 5.5 and a rate of 0.125 shows as 0.12. Fields left out show their defaults: one
// available, 0 for armour, "?" for speed, and the kind's own ammunition. A category without a name
// of its own is shown as written. The secondary weapon appears beside a main one; with wpn2 alone
// the unit reads as unarmed.
INSTANTIATE_TEST_SUITE_P(
    Rows, CodexLine,
    ::testing::Values(
        LineCase{"armed_with_a_secondary",
                 {{"id", "us_tank"}, {"name", "M1 主战坦克"}, {"cat", "veh"}, {"cost", 180.9}, {"avail", 3},
                  {"hp", 899.99}, {"armor", 90.7}, {"speed", 5.5}, {"vision", 1799.9},
                  {"wpn", {{"name", "120mm 炮"}, {"kind", "cannon"}, {"range", 2399.6}, {"dmg", 119.9},
                           {"pen", 89.5}, {"rof", 0.125}, {"ammo", "HEAT"}}},
                  {"wpn2", {{"name", "同轴机枪"}, {"range", 900}}}},
                 "M1 主战坦克  [载具 · 180点 · 可用3]  HP 899 · 装甲 90 · 速度 5.5 · 视野 1799    "
                 "120mm 炮 · 射程 2399 m · 伤害 119 · 穿深 89 · 射速 0.12/s · 弹种 HEAT  | 副武器 同轴机枪"},
        LineCase{"kind_default_ammunition",
                 {{"id", "ru_inf"}, {"name", "步兵班"}, {"cat", "inf"}, {"cost", 60}, {"hp", 100}, {"speed", 3},
                  {"vision", 900}, {"wpn", {{"name", "步枪"}, {"kind", "rifle"}, {"range", 600}, {"dmg", 8}, {"rof", 2}}}},
                 "步兵班  [步兵 · 60点 · 可用1]  HP 100 · 装甲 0 · 速度 3 · 视野 900    "
                 "步枪 · 射程 600 m · 伤害 8 · 穿深 0 · 射速 2.00/s · 弹种 " +
                     std::string(Combat::kind_ammo("rifle"))},
        LineCase{"unarmed_with_a_secondary_and_nothing_else",
                 {{"id", "us_drone"}, {"cat", "plane"}, {"wpn2", {{"name", "激光指示器"}}}},
                 "  [空军 · 0点 · 可用1]  HP 0 · 装甲 0 · 速度 ? · 视野 0    无武装（侦察）"},
        LineCase{"category_outside_the_table",
                 {{"id", "x"}, {"name", "X"}, {"cat", "naval"}, {"cost", -12.7}, {"speed", 4},
                  {"wpn", {{"kind", "mg"}}}},
                 "X  [naval · -12点 · 可用1]  HP 0 · 装甲 0 · 速度 4 · 视野 0    "
                 " · 射程 0 m · 伤害 0 · 穿深 0 · 射速 0.00/s · 弹种 " + std::string(Combat::kind_ammo("mg"))}),
    [](const ::testing::TestParamInfo<LineCase>& test) { return test.param.name; });

using MenuCodex = MenuTest;

TEST_F(MenuCodex, ListsTheRosterBySideWithPicturesWhereTheyExist) {
  // Pictures for two types only, in a data folder of the test's own.
  const std::filesystem::path pictures = dir_ / "pictures";
  std::filesystem::create_directories(pictures / "assets/cards");
  // The roster must hold at least one "us" type, since the search result is read unchecked.
  const UnitType& first_us = *std::find_if(map.roster.begin(), map.roster.end(),
                                           [](const UnitType& type) { return type.side_key() == "us"; });
  // The file is found by its name, the type's id, so another picture's content serves. One file is
  // placed, hence the one picture counted below.
  ASSERT_TRUE(std::filesystem::copy_file(data_path("assets/ground.jpg"), pictures / "assets/cards" / (first_us.id + ".jpg")));
  auto made = std::make_unique<Menu>();
  // Set before the codex is opened, so that its rows look for cards in the test's folder.
  made->data_root = pictures;
  made->set_references(&map, &root, &sound);
  menu = ui.add_screen(std::move(made));
  ui.step(2);
  ASSERT_TRUE(click("战术中心   ▸"));
  ASSERT_TRUE(click("图鉴"));
  EXPECT_EQ(menu->screen(), "codex");
  EXPECT_EQ(menu->sub_title->text(), "图鉴");

  // Headings and rows go into one list in the order shown, so a single comparison covers order and
  // grouping; the "# " keeps a heading from matching a row.
  std::vector<std::string> seen;
  int pictured = 0;
  for (const auto& child : menu->codex_list->children()) {
    if (auto* heading = dynamic_cast<Label*>(child.get())) seen.push_back("# " + heading->text());
    auto* line_row = dynamic_cast<HBox*>(child.get());
    // Children that are not rows, headings included, end here.
    if (!line_row) continue;
    // The row's motion may hang a tween below it: look at its controls only.
    const Label* line = nullptr;
    for (const auto& part : line_row->children()) {
      if (auto* label = dynamic_cast<Label*>(part.get())) line = label;
      if (dynamic_cast<TextureRect*>(part.get())) ++pictured;
    }
    ASSERT_NE(line, nullptr);
    seen.push_back(line->text());
  }
  // "us" comes first, then "ru", each in roster order. A listed type of another side, or one
  // listed twice, would fail the comparison.
  std::vector<std::string> expected{"# 美军 · 进攻方"};
  for (const UnitType& type : map.roster) {
    if (type.side_key() == "us") expected.push_back(codex_unit_line(type));
  }
  expected.push_back("# 俄军 · 防守方");
  for (const UnitType& type : map.roster) {
    if (type.side_key() == "ru") expected.push_back(codex_unit_line(type));
  }
  EXPECT_EQ(seen, expected);
  // A row whose card file is missing must have no picture control at all, not an empty one.
  EXPECT_EQ(pictured, 1);
  ASSERT_TRUE(click("返回"));
  EXPECT_EQ(menu->screen(), "more");
}

// The pictures the menu shows: a card for every roster type and a lobby background for every city
// and time of day, committed under assets/. Skipped until the picture tool has made them.
TEST(MenuPictures, EveryRosterTypeHasACardAndEveryCityTimeABackground) {
  const std::filesystem::path assets = std::filesystem::path(QUARN_TEST_SOURCE_DIR) / "assets";
  // Skips when both folders are missing; with one of them present the checks run and report each
  // missing file.
  if (!std::filesystem::exists(assets / "cards") && !std::filesystem::exists(assets / "menu_bg")) {
    GTEST_SKIP() << "the menu's pictures are not made yet";
  }
  std::string error;
  const auto roster = read_roster(std::filesystem::path(QUARN_TEST_SOURCE_DIR) / "data/roster.json", &error);
  // The roster is read through the pointer below, so a failed read has to end the test with its
  // message.
  ASSERT_TRUE(roster) << error;
  for (const UnitType& type : *roster) {
    EXPECT_TRUE(std::filesystem::is_regular_file(assets / "cards" / (type.id + ".jpg"))) << type.id;
  }
  for (const CityInfo& city : city_infos()) {
    for (const std::string_view preset : TIME_PRESET_VALUES) {
      // City "tokyo" at "golden" gives tokyo_golden.jpg, the form the factions' news pictures use
      // too.
      const std::string name = fmt::format("{}_{}.jpg", city.id, preset);
      EXPECT_TRUE(std::filesystem::is_regular_file(assets / "menu_bg" / name)) << name;
    }
  }
  // A fixed lobby picture would hide every per-map background.
  EXPECT_FALSE(std::filesystem::exists(assets / "ui/lobby_bg.jpg"));
  EXPECT_FALSE(std::filesystem::exists(assets / "ui/lobby_bg.png"));
}

}  // namespace
}  // namespace quarn
