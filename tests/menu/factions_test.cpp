// The faction catalogue: each map's pair as copies, and the long texts within their forms and lengths.

#include "menu/factions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/utf8.h"

namespace quarn {
namespace {

// Two routes lead to the faction data and both are checked: get_map_factions gives a map's pair
// with the slots filled in, and FACTIONS is walked entry by entry for form and length. The lookup
// tests also prove that the pair is a copy, by changing one and reading the catalogue again. The
// text test leans on split, whose part counts stand for lines, paragraphs and fields, and on
// characters, which measures length without line breaks.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    // Steps over the whole separator, so with "\n\n" three breaks in a row leave one break at the
    // start of the next part.
    start = at + separator.size();
  }
  // The tail is added even when empty: text without the separator gives one part, and "a\n" gives
  // two. A trailing line break therefore fails the part counts below.
  parts.push_back(text.substr(start));
  return parts;
}

// Characters without the line breaks.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  // Lengths are taken per line and in characters, not bytes, since the Chinese texts take several
  // bytes a character.
  for (const std::string& line : split(text, "\n")) count += utf8_length(line);
  return count;
}

// The attacker's id is expected in the us slot and the defender's in the ru slot.
struct Pair {
  std::string map_id;
  std::string attacker;
  std::string defender;
};

class MapPairs : public ::testing::TestWithParam<Pair> {};

TEST_P(MapPairs, EachSlotHoldsItsFactionWithTheSlotSet) {
  const MapFactions pair = get_map_factions(GetParam().map_id);
  EXPECT_EQ(pair.us.id, GetParam().attacker);
  EXPECT_EQ(pair.ru.id, GetParam().defender);
  EXPECT_EQ(pair.us.slot, "us");
  EXPECT_EQ(pair.ru.slot, "ru");
  // Slot and sides are separate values: the faction in the ru slot also carries "us" for its
  // equipment and deck.
  for (const Faction* each : {&pair.us, &pair.ru}) {
    EXPECT_EQ(each->equip_side, "us");
    EXPECT_EQ(each->deck_side, "us");
  }
  // Compares addresses, so at() must give the pair's own member; an equal copy would fail.
  EXPECT_EQ(&pair.at("ru"), &pair.ru);
  EXPECT_EQ(&pair.at("us"), &pair.us);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapPairs,
                         ::testing::Values(Pair{"manhattan", "fed", "icc"}, Pair{"tokyo", "japan", "tokyo"},
                                           Pair{"sanfrancisco", "cal", "ptia"},
                                           // Unlisted ids take the manhattan pair.
                                           Pair{"legacy", "fed", "icc"}, Pair{"", "fed", "icc"},
                                           Pair{"atlantis", "fed", "icc"}),
                         [](const auto& test) {
                           // A test name may not be empty, so the empty map id is given a word.
                           return test.param.map_id.empty() ? "empty" : test.param.map_id;
                         });

TEST(Factions, ChangingACopyLeavesTheCatalogueAlone) {
  MapFactions first = get_map_factions("tokyo");
  first.us.name = "changed";
  // The catalogue's own slot stays empty; it is filled in on the returned copy, which is why the
  // second lookup gives "us" again.
  first.us.slot = "ru";
  first.ru.desc.clear();
  EXPECT_EQ(FACTIONS.at("japan").name, "日本国政府 · 内阁官房 / 统合幕僚监部");
  EXPECT_TRUE(FACTIONS.at("japan").slot.empty());
  EXPECT_FALSE(FACTIONS.at("tokyo").desc.empty());
  const MapFactions again = get_map_factions("tokyo");
  EXPECT_EQ(again.us.name, FACTIONS.at("japan").name);
  EXPECT_EQ(again.us.slot, "us");
  EXPECT_EQ(again.ru.desc, FACTIONS.at("tokyo").desc);
}

TEST(Factions, TheLongTextsKeepTheirFormsAndLengths) {
  // Stops the test here, because the next line reads the first entry.
  ASSERT_EQ(FACTIONS.size(), 6u);
  const std::string sub = FACTIONS.begin()->second.news_sub;
  EXPECT_EQ(sub, "2036.12.10 · 三城断链战争 · 第一轮");
  for (const auto& [id, faction] : FACTIONS) {
    SCOPED_TRACE(id);
    EXPECT_EQ(faction.id, id);
    EXPECT_EQ(faction.flag, "assets/ui/prematch/flag_" + id + ".png");
    // The briefing shows the faction's city as the menu shows it.
    const auto pair = std::find_if(MAP_FACTIONS.begin(), MAP_FACTIONS.end(), [&](const MapFactionPair& p) {
      return p.attacker == id || p.defender == id;
    });
    // The pair is read on the next line, so a faction that no map lists must end the test.
    ASSERT_NE(pair, MAP_FACTIONS.end());
    EXPECT_EQ(faction.news, "assets/menu_bg/" + std::string(pair->map_id) + "_golden.jpg");
    EXPECT_EQ(faction.color, "#c9a227");

    EXPECT_EQ(split(faction.desc, "\n").size(), 2u);
    EXPECT_GE(characters(faction.desc), 56u);
    EXPECT_LE(characters(faction.desc), 84u);

    EXPECT_EQ(faction.news_title.find('\n'), std::string::npos);
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    EXPECT_EQ(faction.news_title.rfind(faction.short_name + " · ", 0), 0u) << faction.news_title;
    EXPECT_GE(utf8_length(faction.news_title), 12u);
    EXPECT_LE(utf8_length(faction.news_title), 17u);

    EXPECT_EQ(faction.news_sub, sub);

    const std::vector<std::string> paragraphs = split(faction.news_body, "\n\n");
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].rfind("2036年12月", 0), 0u);
    for (const std::string& paragraph : paragraphs) EXPECT_EQ(paragraph.find('\n'), std::string::npos);
    // Within the range whether the empty line is counted or not.
    EXPECT_GE(characters(faction.news_body), 177u);
    // Here the two breaks between the paragraphs count, so the text itself may have 177 to 191
    // characters.
    EXPECT_LE(utf8_length(faction.news_body), 193u);

    const std::vector<std::string> points = split(faction.news_points, "\n");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].rfind("任务：", 0), 0u);
    // Three parts mean exactly two " · " separators in the line.
    EXPECT_EQ(split(points[0], " · ").size(), 3u);
    // Attacker or defender as in the role, then the faction.
    const std::string stance = faction.role.substr(0, faction.role.find(" · "));
    // The stance is the role's text before its first " · ", or the whole role if there is none.
    EXPECT_EQ(points[1].rfind("身份：" + stance + " · ", 0), 0u) << points[1];
    EXPECT_EQ(points[2].rfind("装备：", 0), 0u);
    EXPECT_GE(split(points[2], " / ").size(), 2u);
  }
}

}  // namespace
}  // namespace quarn
