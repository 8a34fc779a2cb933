/*
 * Names the pictures and lists which ones exist. The drawing steps and all_pictures() build their
 * paths with the same functions, so the list and the files agree as long as both go through them.
 */
#include "picture_list.h"

#include <fmt/format.h>

#include "menu/factions.h"
#include "shell/city_info.h"
#include "sim/settings_file.h"

namespace quarn::pictures {

// Pads to two digits, so the names sort in number order.
std::string loading_picture(int number) {
  return fmt::format("assets/ui/loading/load_{:02d}.jpg", number);
}

std::string menu_background(std::string_view map_id, std::string_view time) {
  return fmt::format("assets/menu_bg/{}_{}.jpg", map_id, time);
}

std::string unit_card(std::string_view type_id) {
  return fmt::format("assets/cards/{}.jpg", type_id);
}

std::string faction_flag(std::string_view faction_id) {
  return fmt::format("assets/ui/prematch/flag_{}.png", faction_id);
}

// Two entries per pair; a faction that stood in two pairs would be listed twice.
std::vector<FactionPicture> faction_pictures() {
  std::vector<FactionPicture> pictures;
  for (const MapFactionPair& pair : MAP_FACTIONS) {
    pictures.push_back({pair.attacker, pair.map_id});
    pictures.push_back({pair.defender, pair.map_id});
  }
  return pictures;
}

std::vector<MenuBackground> menu_backgrounds() {
  std::vector<MenuBackground> backgrounds;
  for (const CityInfo& city : city_infos()) {
    // The times run fastest: one city's pictures come together before the next city's.
    for (const std::string_view time : TIME_PRESET_VALUES) backgrounds.push_back({city.id, time});
  }
  return backgrounds;
}

// Only builds the paths and touches no file. A new kind of picture has to be added here as well as
// to the tool's steps.
std::vector<std::string> all_pictures(const std::vector<UnitType>& roster) {
  std::vector<std::string> paths;
  for (int number = 1; number <= LOADING_COUNT; ++number) paths.push_back(loading_picture(number));
  for (const MenuBackground& background : menu_backgrounds()) {
    paths.push_back(menu_background(background.map_id, background.time));
  }
  for (const UnitType& type : roster) paths.push_back(unit_card(type.id));
  for (const FactionPicture& faction : faction_pictures()) {
    paths.push_back(faction_flag(faction.faction_id));
  }
  return paths;
}

}  // namespace quarn::pictures
