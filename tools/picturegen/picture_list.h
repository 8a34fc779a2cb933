#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/unit_type.h"

namespace quarn::pictures {

// What the picture tool writes, as paths under the packaged data folder: the loading screen's ten
// artworks, the menu's background per city map and time of day, one card per roster type, and the
// pre-match screen's flag and briefing picture per faction.
inline constexpr int LOADING_COUNT = 10;
inline constexpr int SCREEN_WIDTH = 1920;
inline constexpr int SCREEN_HEIGHT = 1080;
inline constexpr int CARD_WIDTH = 640;
inline constexpr int CARD_HEIGHT = 360;
inline constexpr int JPEG_QUALITY = 85;
// A flag fills one half of the screen; a briefing picture its 760 x 424 panel at twice the size.
inline constexpr int FLAG_WIDTH = 960;
inline constexpr int FLAG_HEIGHT = 1080;

// `number` from 1: "assets/ui/loading/load_01.jpg".
std::string loading_picture(int number);
std::string menu_background(std::string_view map_id, std::string_view time);
std::string unit_card(std::string_view type_id);
std::string faction_flag(std::string_view faction_id);

struct FactionPicture {
  std::string_view faction_id;
  std::string_view map_id;  // the city its briefing shows
};
// The six factions in the order of the maps' pairs, attacker first.
std::vector<FactionPicture> faction_pictures();

struct MenuBackground {
  std::string_view map_id;
  std::string_view time;
};
// Every city map in its shown order, each in every time of day.
std::vector<MenuBackground> menu_backgrounds();

// Every path the tool writes for this roster: loading artworks, menu backgrounds, cards, flags and
// briefing pictures.
std::vector<std::string> all_pictures(const std::vector<UnitType>& roster);

}  // namespace quarn::pictures
