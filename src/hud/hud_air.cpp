// The air panel's rows and handlers: the sortie options with their launch buttons, the player's aircraft
// in the air with select and return buttons, the enemy aircraft the player's side sees and the known
// enemy emitters. Buttons carry aircraft ids and type ids, never records.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "hud/air_visible.h"
#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "platform/ui/flow_box.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"
#include "sim/game.h"

namespace quarn {

namespace {

// Rebuilds the air panel from the battle's current records and turns its button presses into
// orders. _rebuild_air_list clears the list and writes it again top to bottom, so a row holds no
// state of its own between rebuilds. The handlers take ids from the pressed button, play the
// click, pass the request to BattleOrders and give further feedback once it is accepted. The
// battle itself is read through `game` and changed through `orders`.
constexpr int EMITTERS_SHOWN = 6;

// Rounds up so that a small remainder does not read as nothing: 0.2 s of rearming shows as 1, and
// 0.4 HP as 1.
int up(double value) { return static_cast<int>(std::ceil(value)); }

// Name, loadout, state, health and fuel, the line shared by own and enemy aircraft.
std::string aircraft_line(const Aircraft& plane) {
  // Fuel is held at zero before rounding; a value of -3.2 would otherwise print as -3.
  return fmt::format("{} · {} · {} · HP {}/{} · 燃油 {}s", plane.name, plane.loadout_name,
                     Hud::_air_state_text(plane), up(plane.hp), up(plane.max_hp), up(std::max(0.0, plane.fuel)));
}

}  // namespace

std::string Hud::_air_state_text(const Aircraft& plane) {
  // Every state other than "rtb" gets the second text, so a newly added state reads as on task
  // until it is given a case here.
  return plane.state == "rtb" ? "返航中" : "进入/作战";
}

bool Hud::_air_visible(const Aircraft& plane) const { return air_visible(game, plane); }

// Asks for aircraft with -1 in place of a team, then drops the dead, those not hostile to the
// player, and those the player's side cannot see. The pointers are borrowed from the battle: use
// them at once and keep ids instead.
std::vector<const Aircraft*> Hud::_visible_enemy_aircraft() const {
  std::vector<const Aircraft*> seen;
  if (!game || !game->air) return seen;
  for (const Aircraft* plane : game->air->get_aircraft(-1)) {
    if (!plane->dead && Game::_is_enemy_team(game->player_team, plane->team) && _air_visible(*plane)) {
      seen.push_back(plane);
    }
  }
  return seen;
}

void Hud::_air_add_label(std::string text, int size, Color color) {
  _add_list_label(*air_list, std::move(text), size, color);
}

void Hud::_rebuild_air_list() {
  if (!air_list || !game || !game->air) return;
  // Read before the rows go, since an emptied list has no position to keep; the last line of this
  // method hands it back.
  const float offset = air_scroll->scroll();
  _clear_rows(*air_list);
  const AirArm& air = *game->air;
  const int team = game->player_team;

  _air_add_label(
      "选机型与挂载 → 点地图指定任务区域；战机升空后可点选/点地图改航点或自动攻击；点「返航」撤离并重新装填。"
      "直升机在集结点/己方据点静止可自动补弹/维修（选中→「回补给点」）。",
      12, C_DIM);
  _air_add_label("可出动战机（含固定翼与防空/制空任务）", 13, C_GOLD_DIM);
  const bool fight = game->phase == BattlePhase::fight && !game->ended;
  for (const AirOption& option : air.get_options(team)) {
    std::string line = fmt::format("{} · {} 点 · 可用 {}/{}", option.name, static_cast<int>(option.cost),
                                   option.avail, option.total);
    if (option.lost > 0) line += fmt::format(" · 已损失 {}", option.lost);
    if (option.rearm_eta > 0) line += fmt::format(" · 装填 {}s", up(option.rearm_eta));
    _air_add_label(std::move(line), 13, C_TEXT);
    FlowBox* row = _add_list_row(*air_list);
    // All three conditions gate every loadout of this type alike. With a cost of 300 and 299.9
    // points the buttons stay disabled, and the status line, which cuts decimals, shows 299.
    // During deployment they are disabled whatever the points.
    const bool enabled = option.avail > 0 && game->war_points >= option.cost && fight;
    for (const LoadoutSummary& loadout : option.loadouts) {
      Button* launch = _add_row_button(*row, loadout.name.empty() ? loadout.id : loadout.name);
      launch->set_tooltip(loadout.desc);
      launch->set_disabled(!enabled);
      // The ids are copied into the handler because `option` and `loadout` go out of scope long
      // before a press.
      launch->pressed.connect(this, [this, type = option.type_id, id = loadout.id] { _on_air_launch(type, id); });
    }
    // A second pass over the loadouts, so the descriptions stand below the whole button row.
    for (const LoadoutSummary& loadout : option.loadouts) {
      _air_add_label(fmt::format("· {}：{}", loadout.name, loadout.desc), 12, C_DIM);
    }
  }

  const std::vector<const Aircraft*> own = air.get_aircraft(team);
  if (!own.empty()) {
    _air_add_label("在空战机", 13, C_GOLD_DIM);
    const std::string selected = air.selected_id();
    for (const Aircraft* plane : own) {
      std::string line = aircraft_line(*plane) + " · ";
      for (std::size_t i = 0; i < plane->weapons.size(); ++i) {
        line += fmt::format("{}{} {}", i ? " " : "", plane->weapons[i].name, plane->weapons[i].ammo);
      }
      _air_add_label(std::move(line), 13, plane->id == selected ? C_GOLD : C_TEXT);
      FlowBox* row = _add_list_row(*air_list);
      _add_row_button(*row, "选中")->pressed.connect(this, [this, id = plane->id] { _on_air_select(id); });
      Button* rtb = _add_row_button(*row, "返航");
      rtb->set_disabled(plane->state == "rtb");
      rtb->pressed.connect(this, [this, id = plane->id] { _on_air_rtb(id); });
    }
  }

  const std::vector<const Aircraft*> enemies = _visible_enemy_aircraft();
  if (!enemies.empty()) {
    _air_add_label("敌机空情（已被我方探测）", 13, C_RED);
    for (const Aircraft* plane : enemies) _air_add_label(aircraft_line(*plane), 13, C_RED);
  }

  const std::vector<EmitterInfo> emitters = air.get_enemy_emitters(team);
  if (!emitters.empty()) {
    _air_add_label("已知敌方辐射源（反辐射/SEAD 目标）", 13, C_GOLD_DIM);
    // The type is spelled out because size() and the int constant differ and std::min could not
    // deduce one. Nine emitters give six rows, the first six in the order received.
    const std::size_t shown = std::min<std::size_t>(emitters.size(), EMITTERS_SHOWN);
    for (std::size_t i = 0; i < shown; ++i) {
      const EmitterInfo& emitter = emitters[i];
      _air_add_label(fmt::format("· {} ({:.0f}, {:.0f})", emitter.label.empty() ? "辐射源" : emitter.label,
                                 emitter.x, emitter.z),
                     12, C_GOLD);
    }
  }

  air_status_label->set_text(fmt::format("点数 {} · 在空 {} · 敌机 {} · 损失 {}",
                                         static_cast<int>(game->war_points), own.size(), enemies.size(),
                                         air.get_stats(team).lost));
  _restore_scroll_later(*air_scroll, offset);
}

// A refused request leaves the panel open with just the click heard; an accepted one adds the
// second sound and closes the panel, clearing the map for the choice of area.
void Hud::_on_air_launch(const std::string& type_id, const std::string& loadout_id) {
  if (!game || !orders || game->ended) return;
  _snd("ui_click", 0.5);
  if (!orders->request_air_targeting(game->player_team, type_id, loadout_id)) return;
  _snd("ui_ok", 0.6);
  _close_side_panel(*air_panel);
}

void Hud::_on_air_select(const std::string& aircraft_id) {
  if (!game || !orders || !game->air) return;
  _snd("ui_click", 0.5);
  if (!orders->select_air(aircraft_id)) return;
  _close_side_panel(*air_panel);
  _flash("已选中空军战机 · 点地图下达任务区域/航点");
}

void Hud::_on_air_rtb(const std::string& aircraft_id) {
  if (!game || !orders || !game->air) return;
  _snd("ui_click", 0.5);
  if (!orders->air_order_rtb(aircraft_id)) return;
  _flash("战机已接到返航指令");
  // Redraws the row at once, so its state text and its return button follow the aircraft's new
  // state.
  _rebuild_air_list();
}

void Hud::_on_air_rtb_selected() {
  if (!game || !orders) return;
  _snd("ui_click", 0.5);
  if (orders->air_order_rtb({})) _flash("战机已接到返航指令");
}

void Hud::_on_air_deselect() {
  if (!game || !orders || !game->air) return;
  _snd("ui_click", 0.4);
  orders->deselect_air();
}

}  // namespace quarn
