// The selection panel: the readout of the selected aircraft, unit or units, the panel's top edge, the
// order row and the ability row. Rows are rebuilt only when their signature changes; every button names
// its units by nid and the set-up it was built in, and resolves them when pressed.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "arms/ew.h"
#include "arms/fire_support.h"
#include "arms/fire_support_tables.h"
#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "hud/hud_tables.h"
#include "platform/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/flow_box.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/tween.h"
#include "shell/ui_motion.h"
#include "sim/combat.h"
#include "sim/game.h"
#include "sim/garrison_label.h"

namespace quarn {

namespace {

// The three heights are picked by what is selected, and _move_sel_top negates them to get the
// panel's top offset, so a larger value lifts the edge higher.
constexpr float SEL_TOP_AIR = 330.0f;
constexpr float SEL_TOP_UNITS = 360.0f;
constexpr float SEL_TOP_NONE = 160.0f;
constexpr double SEL_MOVE_S = 0.24;
constexpr float ACTION_W = 118.0f;
constexpr float ACTION_H = 48.0f;
// The radar line calls the range jammed only below 95% of the unjammed figure, so a loss of a few
// percent shows no note.
constexpr double RADAR_JAMMED_SHARE = 0.95;
// Suppression at which the readout says a fire-support unit cannot shoot. It is text only here and
// separate from the 50 and 85 steps of the suppression line.
constexpr double SUPPRESSED = 70.0;

// Rounds up so that a remainder never reads as zero: 0.2 HP shows 1, and a cooldown of 2.3 s shows
// 3.
int up(double value) { return static_cast<int>(std::ceil(value)); }
int pct(double share) { return static_cast<int>(std::clamp(share * 100.0, 0.0, 99.0)); }

// A roster number as stored: whole values without a decimal part.
std::string number_text(double value) {
  // 12.0 prints as 12 and 12.5 as 12.5; the cast to an integer is what drops the decimal part.
  return value == std::floor(value) ? fmt::format("{}", static_cast<long long>(value)) : fmt::format("{}", value);
}

// A unit without a type yields an empty kind, which matches none of the kind tests, so callers
// need no null check of their own.
std::string kind_of(const Unit& unit) { return unit.type ? unit.type->kind_key() : std::string(); }

// Decides whether the order row offers the radar switch. An aa unit qualifies only when its seeker
// is radar; radar and sam units always do.
bool radar_capable(const Unit& unit) {
  const std::string kind = kind_of(unit);
  return kind == "radar" || kind == "sam" || (kind == "aa" && AirArm::_aa_seeker(unit) == "radar");
}

std::string aircraft_readout(const Aircraft& plane) {
  std::string text = fmt::format("{} · {} · {}", plane.name, plane.loadout_name, Hud::_air_state_text(plane));
  text += fmt::format("\nHP {} / {} · 速度 {} m/s · 高度 {} m · 燃油 {}s", up(plane.hp), up(plane.max_hp),
                      std::lround(plane.speed), std::lround(plane.alt), up(std::max(0.0, plane.fuel)));
  text += "\n武器：";
  for (std::size_t i = 0; i < plane.weapons.size(); ++i) {
    const AirWeapon& weapon = plane.weapons[i];
    // A weapon with no recorded maximum shows its current load on both sides, so 4 rounds with
    // ammo_max 0 read 4/4 and not 4/0.
    text += fmt::format("{}{} {}/{}", i ? " · " : "", weapon.name, weapon.ammo,
                        weapon.ammo_max > 0 ? weapon.ammo_max : weapon.ammo);
  }
  text += fmt::format("\n热焰弹 {} · 箔条 {}", plane.flares, plane.chaff);
  if (plane.rwr_t > 0) {
    // An empty warning type is reported as a radar missile; any other value than "radar" reads as
    // infrared.
    text += std::string("  · 告警：") + (plane.rwr_type == "radar" || plane.rwr_type.empty() ? "雷达导弹来袭!" : "红外导弹来袭!") +
            "（自动释放干扰弹）";
  }
  if (plane.mission == "cap") {
    text += "\n制空巡逻：自动拦截敌机/直升机";
  } else if (plane.mission == "sead") {
    // Every mission other than cap and sead falls through to the ground-attack line below.
    text += "\n反辐射任务：自动追踪开机雷达/防空雷达/电子战车；目标关机/转移会丢失";
  } else {
    text += "\n对地任务：点地图改任务区域/目标 · 自动攻击";
  }
  return text;
}

// A garrison is tested first, so it hides whatever cover_kind holds. The percentages are fixed
// text and are not read from the combat rules, so a change to those rules has to be repeated here.
std::string cover_text(const Unit& unit) {
  if (unit.garrison) return "掩体 · 建筑驻守 −78%";
  switch (unit.cover_kind) {
    case UnitCoverKind::building: return "掩体 · 建筑 −55%";
    case UnitCoverKind::tree: return "掩体 · 树木 −30%";
    case UnitCoverKind::sandbag: return "掩体 · 沙袋 −50%";
    default: return "无掩护";
  }
}

}  // namespace

// Resolves a nid stored in a button. A serial from another set-up gives null, so a late press
// cannot reach a different unit that carries the same nid in the new battle. The result may be a
// dead unit; callers that care test dead themselves.
const Unit* Hud::_unit_in_setup(int nid, int serial) const {
  if (!game || serial != game->setup_serial) return nullptr;
  return _unit_of_nid(nid);
}

// Drops nids that no longer resolve and units that have died since the button was built, keeping
// the order of the rest. The list can come back empty, and the order handlers then stop.
std::vector<const Unit*> Hud::_units_in_setup(const std::vector<int>& nids, int serial) const {
  std::vector<const Unit*> list;
  for (int nid : nids) {
    if (const Unit* unit = _unit_in_setup(nid, serial); unit && !unit->dead) list.push_back(unit);
  }
  return list;
}

// Reads game without a check, so the caller must know it is set. The pointers refer to elements of
// game->units and serve only the current call; anything that outlives it, such as a button, keeps
// nids instead.
std::vector<const Unit*> Hud::_selected_units() const {
  std::vector<const Unit*> list;
  for (const Unit& unit : game->units) {
    if (unit.selected && !unit.dead) list.push_back(&unit);
  }
  return list;
}

// Drops everything remembered from the previous set-up once the serial changes. The signatures go
// too, or an equal one in the new battle would leave the row cleared here empty. seen_setup_ is
// also the serial with which _update_skill_cd resolves its unit.
void Hud::_forget_older_setup() {
  if (!game || game->setup_serial == seen_setup_) return;
  seen_setup_ = game->setup_serial;
  sup_sel.clear();
  action_sig.clear();
  air_action_sig.clear();
  skill_sig.clear();
  skill_uid = 0;
  // These are plain pointers to buttons in the skill row, so they must go together with the row's
  // children.
  skill_btns.clear();
  if (action_row) _clear_rows(*action_row);
  if (skill_row) _clear_rows(*skill_row);
}

// A selected aircraft takes precedence over selected units: they are then not even collected, and
// the readout, the panel height and both rows follow the aircraft. Needs game to be set.
void Hud::_update_selection() {
  const Aircraft* plane = game->air ? game->air->get_selected_air() : nullptr;
  const std::vector<const Unit*> units = plane ? std::vector<const Unit*>{} : _selected_units();
  const std::string text = plane ? aircraft_readout(*plane) : _units_readout(units);
  // The text is compared first so that the swap animation plays only on a real change and does not
  // restart on each update.
  if (text != _last_sel_text) {
    _last_sel_text = text;
    sel_label->set_text(text);
    UIMotion::content_swap(sel_label, 0.16);
  }
  _move_sel_top(plane ? SEL_TOP_AIR : units.empty() ? SEL_TOP_NONE : SEL_TOP_UNITS);
  if (plane) {
    _refresh_air_action_buttons(*plane);
    // An empty list removes the ability buttons left by a unit selected earlier.
    _refresh_skill_buttons({});
    return;
  }
  // A non-empty air_action_sig means an aircraft filled the shared row last. action_sig still
  // describes the unit buttons it replaced, so reselecting the same unit would match it and leave
  // the aircraft's buttons in place.
  if (!air_action_sig.empty()) {
    air_action_sig.clear();
    action_sig.clear();
  }
  _refresh_action_buttons(units);
  _refresh_skill_buttons(units);
}

// Compares with the stored target and not the panel's present offset, so repeated calls during a
// move let it run on instead of restarting it.
void Hud::_move_sel_top(float top) {
  if (std::abs(top - sel_top_target_) <= 1.0f) return;
  sel_top_target_ = top;
  // The old tween is stopped before a new one starts, otherwise both would write the same offsets.
  if (Tween* running = sel_tween_.get()) running->kill();
  // Outside a tree the offset is set at once, without a tween.
  if (!tree()) {
    std::array<float, 4> offsets = sel_panel->offsets();
    offsets[1] = -top;
    sel_panel->set_offsets(offsets);
    return;
  }
  // Starts from the current offsets and changes only the top one, so the other three edges keep
  // their place.
  std::array<float, 4> to = sel_panel->offsets();
  to[1] = -top;
  Tween* tween = Tween::create(*sel_panel);
  tween->tween_offsets(*sel_panel, to, SEL_MOVE_S).set_ease(Easing::quint_out);
  sel_tween_ = tween;
}

std::string Hud::_units_readout(const std::vector<const Unit*>& units) const {
  if (units.empty()) return "未选中单位\n点单位选中 · 点地面移动";
  if (units.size() > 1) {
    std::string text = fmt::format("已选 {} 个单位", units.size());
    std::vector<std::pair<std::string, int>> counts;
    int holding = 0;
    for (const Unit* unit : units) {
      const std::string name = unit->type ? unit->type->name_or_id() : unit->type_id;
      // A linear search over a vector keeps the types in the order they first appear, which a map
      // would sort: A, B, A lists A ×2 and then B ×1.
      auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == name; });
      if (it == counts.end()) {
        counts.emplace_back(name, 1);
      } else {
        ++it->second;
      }
      if (unit->hold_pos) ++holding;
    }
    for (const auto& [name, count] : counts) text += fmt::format("\n{} ×{}", name, count);
    if (holding > 0) text += fmt::format("\n其中 {} 个单位固守（原地开火）", holding);
    return text;
  }
  return _unit_readout(*units.front());
}

// Builds the text for one unit line by line: common lines first, then blocks that depend on its
// kind, then garrison or transport load and the enemy mark. Unlike kind_of, it needs unit.type to
// be set.
std::string Hud::_unit_readout(const Unit& unit) const {
  const UnitType& type = *unit.type;
  const std::string kind = type.kind_key();
  std::string text = type.display_name();
  if (unit.kills > 0) text += fmt::format("  {} · 击杀 {}", rank_name(unit.rank), unit.kills);
  text += fmt::format("\nHP {} / {} · 速度 {} m/s", up(unit.hp), up(unit.max_hp),
                      type.speed ? number_text(*type.speed) : std::string("?"));
  if (unit.wpn) {
    text += fmt::format("\n{} · {} {}/{}", unit.wpn->display_name(), Combat::ammo_of(&*unit.wpn), up(unit.rounds),
                        static_cast<int>(unit.rounds_max));
    if (unit.wpn2 && unit.rounds2 > 0) {
      text += fmt::format("  · 备弹 {} {}", unit.wpn2->display_name(), up(unit.rounds2));
    }
  }
  // The higher step is tested first and both limits are exclusive: 86 reads as broken, 85 and 51
  // as suppressed, and 50 adds nothing.
  const char* shaken = unit.suppress > 85 ? " · 压制崩溃" : unit.suppress > 50 ? " · 压制" : "";
  text += fmt::format("\n压制 {}/100{}{}{} · {}", std::lround(unit.suppress), shaken, unit.hold_pos ? " · 固守" : "",
                      unit.moving && unit.group_speed_cap > 0 ? " · 编队协同" : "", cover_text(unit));

  // Movement is tested before deployment, so a moving unit reads as moving whatever its deployed
  // flag says. The notes after that are independent and can add up on one line.
  if (Game::_is_fire_support_unit(&unit)) {
    std::string state;
    if (unit.moving) {
      state = "机动中（停车展开后才能射击）";
    } else if (unit.deployed) {
      state = "已展开";
    } else {
      // A kind absent from SUPPORT_KINDS uses the set-up time of "tube". The floor of 0.1 keeps
      // the division valid for a zero time; 1.5 s done out of 6 s shows 25%.
      const auto gun_kind = SUPPORT_KINDS.find(kind);
      const double need = setup_time_of(gun_kind == SUPPORT_KINDS.end() ? "tube" : gun_kind->second);
      state = fmt::format("展开中 {}%", pct(unit.deploy_t / std::max(0.1, need)));
    }
    if (const auto cd = unit.abil_cd.find("fire_mission"); cd != unit.abil_cd.end() && cd->second > 0) {
      state += fmt::format(" · 冷却 {}s", up(cd->second));
    }
    if (unit.exposed_t > 0) state += fmt::format(" · 暴露 {}s", up(unit.exposed_t));
    if (game->support && game->support->is_near_supply(&unit) && unit.rounds < unit.rounds_max) state += " · 补给中";
    if (unit.suppress >= SUPPRESSED) state += " · 被压制（无法射击）";
    text += "\n" + state;
  }
  if (kind == "ew") {
    std::string state;
    if (unit.moving) {
      state = "机动中（干扰停机）";
    } else if (unit.deployed) {
      if (unit.ew_mode == "off") {
        state = "已展开 · 静默（不辐射）";
      } else if (unit.ew_mode_cd > 0) {
        state = fmt::format("模式切换中 {}s", up(unit.ew_mode_cd));
      } else {
        state = "已展开 · 干扰：" + (game->ew ? game->ew->mode_name(unit.ew_mode) : unit.ew_mode);
      }
    } else {
      state = fmt::format("展开中 {}%（停车 3 秒）", pct(unit.deploy_t / EwArm::EW_DEPLOY_TIME));
    }
    if (unit.deployed && !unit.moving) {
      if (unit.ew_mode_cd > 0) state += fmt::format(" · 切换 {}s", up(unit.ew_mode_cd));
      state += " · 被动监听 3000m";
    }
    text += "\n电子战：" + state;
  }
  // An aa unit with another seeker gets no radar line, in step with radar_capable, which gives it
  // no radar switch either.
  if ((kind == "aa" || kind == "sam") && game->air && (kind == "sam" || AirArm::_aa_seeker(unit) == "radar")) {
    text += unit.radar_off ? "\n防空雷达：关机静默（不发射雷达弹/不被反辐射锁定）"
                           : "\n防空雷达：开机（可发射雷达导弹，会被反辐射导弹锁定）";
  }
  if (kind == "radar") {
    std::string state;
    if (unit.moving) {
      state = "机动中（雷达停机）";
    } else if (unit.deployed && unit.radar_off) {
      state = "已展开 · 雷达关机（静默不辐射）";
    } else if (unit.deployed) {
      const double range = game->support ? game->support->_radar_range(&unit) : 0.0;
      // The type's range is clamped before the comparison. A type value of 5000 counts as 4200, so
      // the jammed note appears below 3990 m; a value of 3000 gives 2850 m.
      const double clear = std::clamp(type.radar_range(), 1200.0, 4200.0);
      state = fmt::format("运作中 · 探测半径 {} m{}", static_cast<int>(range),
                          range < RADAR_JAMMED_SHARE * clear ? "（受雷达干扰）" : "");
    } else {
      state = fmt::format("展开中 {}%", pct(unit.deploy_t / FireSupport::RADAR_SETUP_TIME));
    }
    text += "\n雷达：" + state;
  }
  if (kind == "heli") {
    text += fmt::format("\n航空武器：火箭弹 {}/{} · 空空弹 {}/{} · 热焰弹 {} · 箔条 {}", unit.air_rockets,
                        unit.air_rockets_max, unit.air_aam, unit.air_aam_max, unit.air_flares, unit.air_chaff);
    // A helicopter between moves may have stopped and still hold waypoints, so the path must be
    // absent or empty as well before it counts as standing.
    const bool standing = !unit.moving && (!unit.path || unit.path->empty());
    // Any one shortage is enough. A full and undamaged helicopter beside a supply point shows no
    // resupply note.
    const bool short_of = unit.hp < unit.max_hp || unit.rounds < unit.rounds_max ||
                          unit.air_rockets < unit.air_rockets_max || unit.air_aam < unit.air_aam_max;
    if (game->support && standing && game->support->is_near_supply(&unit) && short_of) text += " · 航空补给中";
    if (unit.air_rwr_t > 0) text += " · 导弹告警!";
  }
  if (unit.garrison) {
    // The clamp keeps the index within the three labels used here: a floor of 5 takes the last one
    // and a negative floor the first.
    text += "\n驻守：" + std::string(GARRISON_LABEL[static_cast<std::size_t>(std::clamp(unit.garrison->floor, 0, 2))]) +
            " · 不可移动";
  } else if (Game::is_transport(&unit)) {
    text += fmt::format("\n载员 {} / {}", unit.carry.size(), Game::carry_cap(&unit));
  }
  if (Game::_is_enemy_team(unit.team, game->player_team)) text += "\n（敌方单位）";
  return text;
}

std::string Hud::_action_signature(const std::vector<const Unit*>& units) const {
  // "none" differs from the empty string left by a reset, so an empty selection after a reset
  // still goes through the rebuild and clears the row.
  if (units.empty()) return "none";
  if (units.size() > 1) {
    // Only commandable units count towards holding. Three commandable units with one on hold give
    // x3|h1|c3, and holding the other two makes it x3|h3|c3, which swaps the hold button for the
    // release one.
    int holding = 0;
    int commandable = 0;
    for (const Unit* unit : units) {
      if (!game->commandable(unit)) continue;
      ++commandable;
      if (unit->hold_pos) ++holding;
    }
    return fmt::format("x{}|h{}|c{}", units.size(), holding, commandable);
  }
  const Unit& unit = *units.front();
  if (!game->commandable(&unit)) return {};
  std::string sig = unit.type_id;
  if (unit.garrison) {
    sig += fmt::format("|g{}", unit.garrison->floor);
  } else if (game->nearest_garrison(&unit)) {
    sig += "|cg";
  }
  if (Game::is_transport(&unit)) {
    sig += fmt::format("|carry{}", unit.carry.size());
  } else if (!unit.garrison) {
    // The nid is part of the signature because the boarding button captures it: when another
    // transport becomes the nearby one, the button has to be built anew.
    if (const Unit* ride = game->nearby_transport(&unit)) sig += fmt::format("|b{}", ride->nid);
  }
  const std::string kind = kind_of(unit);
  // The mode is included so that the ▶ mark moves to the new button after a switch.
  if (kind == "ew") sig += "|ew" + unit.ew_mode + (unit.deployed ? "d" : "u");
  if (kind == "radar" || kind == "sam" || kind == "aa") sig += std::string("|ro") + (unit.radar_off ? "1" : "0");
  sig += std::string("|hp") + (unit.hold_pos ? "1" : "0");
  return sig;
}

// The row owns the button; the returned pointer is for restyling right after creation and should
// not be kept past the next rebuild.
Button* Hud::_add_action_btn(std::string caption, std::function<void()> press, float width) {
  Button* button = action_row->add_child(std::make_unique<Button>(std::move(caption)));
  _style_button(*button, {width, ACTION_H}, 14);
  button->pressed.connect(this, std::move(press));
  return button;
}

// Rebuilds the row when the signature differs. One commandable unit gets buttons by kind and then
// the basic orders; garrisoned units and transports return early with a shorter set.
void Hud::_refresh_action_buttons(const std::vector<const Unit*>& units) {
  const std::string sig = _action_signature(units);
  if (sig == action_sig) return;
  action_sig = sig;
  _clear_rows(*action_row);
  _animate_row_children(*action_row, 8, 0.025, 0.16, 0.93f);
  if (units.empty()) return;
  const int serial = game->setup_serial;
  const Unit& first = *units.front();
  // A group gets only the basic orders. A single unit the player may not command also comes here,
  // and _append_basic_orders then filters it out, so its row stays empty.
  if (units.size() > 1 || !game->commandable(&first)) {
    _append_basic_orders(units);
    return;
  }
  // The buttons capture the nid and not the pointer, because the unit may be gone by the time of
  // the press.
  const int nid = first.nid;
  const std::string kind = kind_of(first);
  if (first.garrison) {
    _add_action_btn("离开建筑", [this, nid, serial] {
      if (const Unit* unit = _unit_in_setup(nid, serial)) orders->exit_garrison(unit);
    });
    // Leaving the building is the sole order offered inside one: hold and stop are not added.
    return;
  }
  if (kind == "ew") {
    for (std::string_view mode : ElectronicWarfare::MODE_ORDER) {
      const auto def = ElectronicWarfare::MODES.find(mode);
      // A mode listed in MODE_ORDER but absent from MODES still gets a button, captioned with its
      // key.
      const std::string caption = def == ElectronicWarfare::MODES.end() ? std::string(mode) : def->second.short_name;
      const bool current = first.ew_mode == mode;
      Button* button = _add_action_btn((current ? "▶ " : "") + caption,
                                       [this, nid, serial, m = std::string(mode)] { _on_ew_mode_pressed(nid, serial, m); });
      if (current) _set_button_caption(*button, button->text(), C_GOLD);
    }
  } else if (radar_capable(first)) {
    _add_action_btn(first.radar_off ? "雷达开机" : "雷达关机", [this, nid, serial] { _on_radar_toggle(nid, serial); });
  } else if (Game::_is_fire_support_unit(&first)) {
    _add_action_btn("火力任务", [this, nid, serial] {
      if (_unit_in_setup(nid, serial)) _on_unit_fire_mission(nid);
    });
  } else {
    if (kind == "heli") _add_action_btn("回补给点", [this, nid, serial] { _on_heli_rearm(nid, serial); });
    // Unloading is offered only with someone aboard. The return keeps transports from being
    // offered floors or a ride.
    if (Game::is_transport(&first)) {
      if (!first.carry.empty()) {
        _add_action_btn("下车", [this, nid, serial] {
          if (const Unit* unit = _unit_in_setup(nid, serial)) orders->unload_transport(unit);
        });
      }
      _append_basic_orders(units);
      return;
    }
    if (game->nearest_garrison(&first)) {
      const char* floors[] = {"进楼 1F", "进楼 2F", "楼顶"};
      for (int floor = 0; floor < 3; ++floor) {
        // The loop index is both the caption's position and the floor sent with the order, so the
        // captions must stay in floor order.
        _add_action_btn(floors[floor], [this, nid, serial, floor] {
          if (const Unit* unit = _unit_in_setup(nid, serial)) orders->enter_garrison(unit, floor);
        });
      }
    }
    const bool boards = kind == "inf" || kind == "mg" || kind == "atgm" || kind == "sniper";
    if (const Unit* ride = boards ? game->nearby_transport(&first) : nullptr) {
      _add_action_btn("上车", [this, nid, serial, ride_nid = ride->nid] {
        // Both the passenger and the vehicle are looked up again at the press; if either fails to
        // resolve, no order is given.
        const Unit* unit = _unit_in_setup(nid, serial);
        const Unit* vehicle = _unit_in_setup(ride_nid, serial);
        if (unit && vehicle) orders->board_transport(unit, vehicle);
      });
    }
  }
  _append_basic_orders(units);
}

void Hud::_append_basic_orders(const std::vector<const Unit*>& units) {
  std::vector<int> nids;
  // Starts true and turns false at the first commandable unit not on hold. A mixed group is
  // therefore offered hold, and release appears only when all of them hold.
  bool all_hold = true;
  for (const Unit* unit : units) {
    if (!unit || unit->dead || !game->commandable(unit)) continue;
    nids.push_back(unit->nid);
    all_hold = all_hold && unit->hold_pos;
  }
  // Must come before the all_hold test, which would still be true for an empty list and add a
  // release button for nobody.
  if (nids.empty()) return;
  const int serial = game->setup_serial;
  if (all_hold) {
    Button* button = _add_action_btn("解除固守", [this, nids, serial] { _on_hold_toggle(nids, serial, false); });
    _set_button_caption(*button, "解除固守", C_GOLD);
  } else {
    _add_action_btn("固守", [this, nids, serial] { _on_hold_toggle(nids, serial, true); });
  }
  _add_action_btn("停止", [this, nids, serial] { _on_stop_units(nids, serial); });
}

// Shows the effect of an order at once by voiding the signature before the refresh. It is called
// from presses of buttons in this very row, which works because _clear_rows delays the freeing.
void Hud::_rebuild_action_row_now() {
  action_sig.clear();
  if (game) _refresh_action_buttons(_selected_units());
}

// The direction is fixed when the button is built and not toggled here, so the units receive what
// the caption promised even if some have changed since.
void Hud::_on_hold_toggle(const std::vector<int>& nids, int serial, bool on) {
  _snd("ui_click", 0.5);
  if (!game || !orders) return;
  const std::vector<const Unit*> units = _units_in_setup(nids, serial);
  if (units.empty()) return;
  if (orders->set_units_hold(units, on) > 0) _flash(on ? "已设置固守：原地不动，仍会自动开火" : "已解除固守");
  _rebuild_action_row_now();
}

void Hud::_on_stop_units(const std::vector<int>& nids, int serial) {
  _snd("ui_click", 0.5);
  if (!game || !orders) return;
  const std::vector<const Unit*> units = _units_in_setup(nids, serial);
  if (units.empty()) return;
  if (orders->stop_units(units) > 0) _flash("已停止移动");
  _rebuild_action_row_now();
}

void Hud::_on_ew_mode_pressed(int nid, int serial, const std::string& mode) {
  _snd("ui_click", 0.5);
  const Unit* unit = _unit_in_setup(nid, serial);
  if (!orders || !unit || unit->dead) return;
  // A refused switch ends here, after the click sound but without the confirming sound or a
  // rebuild.
  if (!orders->set_ew_mode(unit, mode)) return;
  _snd("ui_ok", 0.4);
  _rebuild_action_row_now();
}

void Hud::_on_heli_rearm(int nid, int serial) {
  _snd("ui_click", 0.5);
  const Unit* unit = _unit_in_setup(nid, serial);
  if (!orders || !unit || unit->dead) return;
  if (orders->order_heli_rearm(unit)) _flash("直升机返回最近补给点重新装填/维修");
}

void Hud::_on_radar_toggle(int nid, int serial) {
  _snd("ui_click", 0.5);
  const Unit* unit = _unit_in_setup(nid, serial);
  if (!orders || !unit || unit->dead) return;
  // The new state is derived from the unit at the press: radar_off true means switch on. It does
  // not depend on the caption the button was built with.
  const bool on = unit->radar_off;
  if (!orders->set_radar_active(unit, on)) return;
  _flash(on ? "雷达已开机" : "雷达已关机（静默，避免被反辐射定位）");
  _rebuild_action_row_now();
}

// The aircraft's state is part of the signature, so the row is rebuilt on each change of state as
// well as for another aircraft.
void Hud::_refresh_air_action_buttons(const Aircraft& plane) {
  const std::string sig = plane.id + "|" + plane.state;
  if (sig == air_action_sig) return;
  air_action_sig = sig;
  _clear_rows(*action_row);
  _animate_row_children(*action_row, 8, 0.025, 0.16, 0.93f);
  _add_action_btn("返航", [this] { _on_air_rtb_selected(); });
  _add_action_btn("取消选中", [this] { _on_air_deselect(); });
}

void Hud::_refresh_skill_buttons(const std::vector<const Unit*>& units) {
  // The first selected unit alone decides which abilities appear. If it is not commandable the row
  // is emptied, even when later units in the list could be commanded.
  const Unit* unit = !units.empty() && game->commandable(units.front()) ? units.front() : nullptr;
  const std::string sig = unit ? fmt::format("{}|{}|{}", unit->type_id, unit->nid, units.size()) : std::string();
  if (sig == skill_sig) return;
  skill_sig = sig;
  _clear_rows(*skill_row);
  // Cleared with the row so that _update_skill_cd cannot reach buttons already queued for freeing.
  skill_btns.clear();
  skill_uid = unit ? unit->nid : 0;
  if (!unit) return;
  _animate_row_children(*skill_row, 6, 0.025, 0.16, 0.93f);
  const int serial = game->setup_serial;
  for (std::string_view key : Game::abilities_of(unit->type)) {
    Button* button = skill_row->add_child(std::make_unique<Button>(abil_name(key)));
    _style_button(*button, {ACTION_W, ACTION_H}, 14);
    // The lambda keeps its own string because it runs long after the loop's view is gone.
    button->pressed.connect(this, [this, serial, k = std::string(key)] { _on_skill_pressed(k, serial); });
    skill_btns[std::string(key)] = button;
  }
  // The new buttons carry plain names; this puts a running cooldown on them at once.
  _update_skill_cd();
}

// Unlike the order buttons, this one carries only the ability and the serial. It acts on whatever
// is selected at the press, passing the ability to each commandable unit.
void Hud::_on_skill_pressed(const std::string& key, int serial) {
  _snd("ui_click", 0.5);
  if (!game || !orders || serial != game->setup_serial) return;
  for (const Unit* unit : _selected_units()) {
    if (game->commandable(unit)) orders->use_ability(unit, key);
  }
  _update_skill_cd();
}

void Hud::_update_skill_cd() {
  const Unit* unit = _unit_in_setup(skill_uid, seen_setup_);
  if (!unit) return;
  for (const auto& [key, button] : skill_btns) {
    const auto cd = unit->abil_cd.find(key);
    const double left = cd == unit->abil_cd.end() ? 0.0 : cd->second;
    const std::string caption = left > 0 ? fmt::format("{} {}", abil_name(key), up(left)) : abil_name(key);
    // Text and disabled state are written only when they differ, so a repeated call changes
    // nothing on the button.
    if (button->text() != caption) button->set_text(caption);
    const bool disabled = left > 0 || unit->dead;
    if (button->disabled() != disabled) button->set_disabled(disabled);
  }
}

}  // namespace quarn
