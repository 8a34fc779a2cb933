// The menu's side of the pre-match screen: opening it once a map is chosen, and handing the battle to
// the root with the team sides of the map's factions.

#include "menu/factions.h"
#include "menu/menu.h"
#include "menu/menu_root.h"
#include "menu/prematch_screen.h"
#include "sim/map_data.h"

namespace quarn {

void Menu::_on_start() { _open_prematch(); }

void Menu::_open_prematch() {
  if (!main_node) return;
  if (!main_node->is_map_selected()) {
    _map_from_deploy = false;
    _show_screen("map");
    return;
  }
  _ensure_prematch();
  prematch->map_data = map_data;
  prematch->move_to_front();
  prematch->open();
}

void Menu::_ensure_prematch() {
  if (prematch) return;
  auto screen = std::make_unique<PrematchScreen>();
  screen->menu_node = this;
  screen->map_data = map_data;
  screen->audio = audio;
  screen->hide();
  prematch = add_child(std::move(screen));
}

void Menu::_prematch_start(const std::string& side, int /*preset_idx*/) {
  side_choice = side;
  if (prematch) prematch->close();
  if (!main_node) return;
  // The battle deploys from the deck side's active preset, which entering has just stored.
  const MapFactions pair = get_map_factions(map_data ? map_data->map_id : "");
  main_node->set_match_team_sides({pair.us.equip_side, pair.ru.equip_side, pair.at(side).deck_side});
  main_node->set_world_match_mode(true);
  main_node->start_battle(side);
}

}  // namespace quarn
