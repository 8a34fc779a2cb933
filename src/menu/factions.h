#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace quarn {

// One of the six factions of the war of 2036, compiled in; nothing reads or writes it at run time.
struct Faction {
  std::string id;
  std::string name;        // full name: the flag half's title, the preparation side panel
  std::string short_name;  // the selection hint and the confirm button
  std::string role;        // "攻方 · " or "守方 · " and the force's designation
  std::string en;          // English designation, in capitals
  std::string flag;        // picture paths in the packaged data folder
  std::string news;
  std::string color;  // "#c9a227" in all six: nothing is tinted by faction
  std::string tag;    // seat of government and backers
  std::string desc;   // two lines: situation and aim, then strengths and weaknesses
  std::string news_title;
  std::string news_sub;
  std::string news_body;    // two paragraphs separated by an empty line
  std::string news_points;  // "任务：", "身份：" and "装备：" lines
  std::string equip_side;   // the roster side a computer-run team of this faction fields
  std::string deck_side;    // the side whose deck presets the player uses for this faction
  // Only on the copies get_map_factions returns: "us" for the attacker, "ru" for the defender.
  std::string slot{};
};

// The six records keyed by id.
extern const std::map<std::string, Faction, std::less<>> FACTIONS;

struct MapFactionPair {
  std::string_view map_id;
  std::string_view attacker;  // slot "us"
  std::string_view defender;  // slot "ru"
};
inline constexpr std::array<MapFactionPair, 3> MAP_FACTIONS = {{
    {"manhattan", "fed", "icc"},
    {"tokyo", "japan", "tokyo"},
    {"sanfrancisco", "cal", "ptia"},
}};

// A map's pair, copied out of the catalogue with `slot` set; callers may change the copies freely.
struct MapFactions {
  Faction us;
  Faction ru;
  // "ru" gives the defender, any other slot the attacker.
  const Faction& at(std::string_view slot) const { return slot == "ru" ? ru : us; }
};

// An unlisted map id (the older built-in map, an empty id) takes the manhattan pair.
MapFactions get_map_factions(std::string_view map_id);

}  // namespace quarn
