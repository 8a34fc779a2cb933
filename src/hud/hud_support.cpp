// The fire-support panel's rows and handlers: the list of sources with their quick-fire rows, radars,
// contacts, missions, results and radio log; the detail view of a chosen source; and the fire-plot
// panel. Guns are named by nid and resolved at each use, never kept as records.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "arms/fire_support.h"
#include "arms/fire_support_tables.h"
#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "hud/hud_tables.h"
#include "hud/row_button.h"
#include "platform/ui/button.h"
#include "platform/ui/flow_box.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"
#include "shell/ui_motion.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr Color C_INTEL{0.45f, 0.85f, 1.0f, 1.0f};
constexpr double RADAR_JAMMED_SHARE = 0.95;
constexpr double RADAR_MIN_RANGE = 1200.0;
constexpr double RADAR_MAX_RANGE = 4200.0;
constexpr double SUPPRESSED = 70.0;

// Rounds up so that a countdown reads 1 until it has really run out: 0.2 gives 1 and 0.0 gives 0.
int up(double value) { return static_cast<int>(std::ceil(value)); }

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Returns a pointer into the MUNITIONS table, or null for an unknown id, so a caller must test it
// before use.
const MunitionDef* munition(std::string_view id) {
  const auto it = MUNITIONS.find(id);
  return it == MUNITIONS.end() ? nullptr : &it->second;
}

// A battery's stock of a munition, under its stock key, else under its id; 0 when missing.
double stock_of(const OffmapAsset& asset, const std::string& mun) {
  const MunitionDef* def = munition(mun);
  const std::string key = def && !def->stock_key.empty() ? def->stock_key : mun;
  const auto it = asset.stocks.find(key);
  return it == asset.stocks.end() ? 0.0 : it->second;
}

// The order of the tests matters: movement hides every other state, a deployed radar that is
// switched off comes before a working one, and whatever is left is still setting up.
std::string radar_state(const Game& game, const Unit& radar) {
  if (radar.moving) return "机动中（停机）";
  if (radar.deployed && radar.radar_off) return "关机静默（不探测/不预警）";
  if (radar.deployed) {
    const double range = game.support->_radar_range(&radar);
    // The undisturbed range to compare with, held between 1200 and 4200 m. For a type range of
    // 4000 m the jammed note appears once the current range drops below 3800 m.
    const double clear = std::clamp(radar.type->radar_range(), RADAR_MIN_RANGE, RADAR_MAX_RANGE);
    return fmt::format("运作中 · 探测 {} m{}", static_cast<int>(range),
                       range < RADAR_JAMMED_SHARE * clear ? "（雷达受扰）" : "");
  }
  // The lower bound of 0.1 avoids a division by zero. The result stops at 99, so a radar not yet
  // marked as deployed does not read as 100%; with a setup time of 20, a deploy_t of 5 gives 25%.
  const double share = radar.deploy_t / std::max(0.1, FireSupport::RADAR_SETUP_TIME) * 100.0;
  return fmt::format("展开中 {}%", static_cast<int>(std::clamp(share, 0.0, 99.0)));
}

// Cooldown wins over deployment, so a gun that is both cooling down and still deploying shows only
// its seconds. deploy_pct is a fraction: 0.4 shows as 40%.
std::string gun_state(const UnitAsset& gun) {
  if (gun.cooldown > 0) return fmt::format("冷却 {}s", up(gun.cooldown));
  if (!gun.deployed) return fmt::format("展开 {}%", static_cast<int>(gun.deploy_pct * 100.0));
  return "已展开";
}

}  // namespace

// Nids start above 0 here; 0 is what an off-map source carries and resolves to null, as does any
// nid while there is no game.
const Unit* Hud::_unit_of_nid(int nid) const {
  return game && nid > 0 ? game->_unit_by_nid(nid) : nullptr;
}

// Matches the stored selection against the assets just fetched. It gives nothing when no source is
// chosen, when the battle has been set up again since the choice, or when the source has left the
// list. `game` must not be null.
std::optional<SupportSource> Hud::_sup_current_source(const SupportAssets& assets) const {
  if (sup_sel.empty() || sup_sel.setup_serial != game->setup_serial) return std::nullopt;
  SupportSource source;
  source.kind = sup_sel.kind;
  if (sup_sel.kind == "offmap") {
    for (const OffmapAsset* asset : assets.offmap) {
      if (asset->id != sup_sel.id) continue;
      source.id = asset->id;
      source.asset = asset;
      source.munitions = asset->munitions;
      source.short_name = asset->short_name.empty() ? asset->id : asset->short_name;
      source.platform = asset->platform;
      source.gun_kind = asset->kind.empty() ? "tube" : asset->kind;
      source.ready = asset->cooldown <= 0;
      return source;
    }
    return std::nullopt;
  }
  // Guns are matched by nid, not by the stored id, and the id is then taken from the matching
  // asset.
  for (const UnitAsset& gun : assets.units) {
    if (!gun.unit || gun.unit->nid != sup_sel.unit_nid) continue;
    source.id = gun.id;
    source.unit_nid = gun.unit->nid;
    // Points into the caller's `assets.units`, so the source must not outlive that SupportAssets.
    // _rebuild_support_list keeps both for the length of the rebuild.
    source.gun = &gun;
    source.munitions = gun.munitions;
    source.short_name = gun.short_name;
    source.gun_kind = gun.kind;
    source.ready = gun.ready;
    return source;
  }
  return std::nullopt;
}

void Hud::_sup_add_label(std::string text, int size, Color color) {
  _add_list_label(*support_list, std::move(text), size, color);
}

// Adds a button for each preset that fits the gun kind and whose munition the source carries. A
// "tube" source with HE and SMOKE gets three: two for HE and one for SMOKE.
void Hud::_sup_add_quick_row(const std::string& kind, const std::string& id, int unit_nid,
                             const std::string& gun_kind, const std::vector<std::string>& munitions,
                             bool disabled) {
  FlowBox* row = nullptr;
  const int serial = game->setup_serial;
  for (const PresetDef& preset : PRESET_DEFS) {
    if (preset.gun_kind != gun_kind || !contains(munitions, std::string(preset.mun))) continue;
    // The row is made at the first match, so a source without a fitting preset leaves no empty row
    // in the list.
    if (!row) row = _add_list_row(*support_list);
    Button* button = _add_row_button(*row, std::string(preset.label));
    button->set_disabled(disabled);
    // The handler keeps ids, nid and serial by value because a press comes after this rebuild's
    // asset lists are gone. The serial lets _request_fire drop a press that belongs to an earlier
    // set-up.
    button->pressed.connect(this, [this, kind, id, unit_nid, serial, mun = std::string(preset.mun),
                                   mode = std::string(preset.mode)] {
      _on_sup_quick(kind, id, unit_nid, serial, mun, mode);
    });
  }
}

// Clears the panel and fills it again from current data, with either the detail view or the list
// of sources. It does nothing until the list, the game and its support arm all exist.
void Hud::_rebuild_support_list(bool keep_scroll) {
  if (!support_list || !game || !game->support) return;
  // Read before the rows are cleared, since the old position belongs to the old content. It is
  // handed back once the new rows are in place.
  const float offset = keep_scroll ? support_scroll->scroll() : 0.0f;
  _clear_rows(*support_list);
  const int team = game->player_team;
  const SupportAssets assets = game->get_support_assets(team);
  const std::vector<const FireMission*> missions = game->support->get_missions(team);
  support_status_label->set_text(
      fmt::format("点数 {} · 任务 {}", static_cast<int>(std::floor(game->war_points)), missions.size()));
  _sup_add_label("快捷：点下方「弹药/模式」按钮 → 点地图标定 → 确认射击。校射需侦察/无人机等前沿观察；雷达提供定位/预警。",
                 12, C_DIM);
  // A selection that no longer resolves shows the list of sources instead. sup_sel itself is not
  // cleared here.
  if (const std::optional<SupportSource> source = _sup_current_source(assets)) {
    _build_support_detail(*source);
  } else {
    _build_support_sources(assets, missions);
  }
  _restore_scroll_later(*support_scroll, offset);
}

void Hud::_build_support_detail(const SupportSource& source) {
  // Settles the selection before anything is drawn, because the captions, the preview and the
  // confirm handler all read sup_sel. A munition the source lacks is replaced by its first one,
  // and the mode is dropped with it.
  if (!contains(source.munitions, sup_sel.mun)) {
    sup_sel.mun = source.munitions.empty() ? std::string() : source.munitions.front();
    sup_sel.mode.clear();
  }
  // Looked up only after the munition is settled, so the mode is checked against the right list. A
  // fresh selection has both fields empty and so ends up with the first munition and that
  // munition's first mode.
  const MunitionDef* chosen = munition(sup_sel.mun);
  if (!chosen || !contains(chosen->modes, sup_sel.mode)) {
    sup_sel.mode = chosen && !chosen->modes.empty() ? chosen->modes.front() : std::string();
  }

  auto* head = support_list->add_child(std::make_unique<HBox>());
  head->set_separation(6.0f);
  head->set_mouse_filter(MouseFilter::Ignore);
  Button* back = _add_row_button(*head, "← 返回火力列表");
  back->pressed.connect(this, [this] { _on_support_back(); });
  Label* picked = head->add_child(_mk_label(
      "已选：" + source.short_name + (source.platform.empty() ? "" : "  " + source.platform), 13, C_GOLD));
  picked->set_clip_text(true);
  picked->size_flags_horizontal.expand = true;
  picked->size_flags_vertical.align = SizeAlign::center;

  _sup_add_label("快捷射击（一键进入标定）", 13, C_GOLD_DIM);
  _sup_add_quick_row(source.kind, source.id, source.unit_nid, source.gun_kind, source.munitions, !source.ready);

  _sup_add_label("详细配置", 13, C_GOLD_DIM);
  _sup_add_label("弹药", 13, C_GOLD_DIM);
  FlowBox* muns = _add_list_row(*support_list);
  for (const std::string& id : source.munitions) {
    const MunitionDef* def = munition(id);
    std::string caption = (id == sup_sel.mun ? "▶ " : "") + (def && !def->short_name.empty() ? def->short_name : id);
    // Only an off-map battery shows a stock per munition; a gun's rounds appear in the list of
    // sources. The figure is rounded down, so 3.7 reads as 3 and a part of a round is not
    // promised.
    if (source.asset) caption += fmt::format(" {}", static_cast<int>(std::floor(stock_of(*source.asset, id))));
    Button* button = _add_row_button(*muns, std::move(caption));
    if (def) button->set_tooltip(def->desc);
    button->pressed.connect(this, [this, id] { _on_sup_mun(id); });
  }

  _sup_add_label("射击模式", 13, C_GOLD_DIM);
  FlowBox* modes = _add_list_row(*support_list);
  // A munition without a definition gives an empty list here, so the row has no buttons and no
  // null pointer is followed.
  for (const std::string& mode : chosen ? munition(sup_sel.mun)->modes : std::vector<std::string>{}) {
    Button* button = _add_row_button(*modes, (mode == sup_sel.mode ? "▶ " : "") + mode_short_of(mode));
    button->pressed.connect(this, [this, mode] { _on_sup_mode(mode); });
  }

  // Asks the order layer about the settled selection, with the gun resolved again from its nid and
  // serial. This one answer both fills the line below and decides whether the target button can be
  // pressed.
  const SourcePreview preview = orders ? orders->preview_support(game->player_team, sup_sel.kind, source.id,
                                                                 _unit_in_setup(source.unit_nid, sup_sel.setup_serial), sup_sel.mun,
                                                                 sup_sel.mode)
                                       : SourcePreview{};
  const MunitionDef* def = munition(sup_sel.mun);
  if (preview.ok && def) {
    _sup_add_label(fmt::format("{}：{}\n单次 {} 发 · 点数 {} · 基础准备 {} 秒 · 有观察可校射/更新目标", def->name,
                               def->desc, preview.rounds, static_cast<int>(preview.cost), up(preview.delay)),
                   13, C_TEXT);
  } else {
    _sup_add_label("不可用：" + (preview.error.empty() ? std::string("未知原因") : preview.error), 13, C_ENEMY);
  }
  auto* target = support_list->add_child(std::make_unique<RowButton>("选择目标（点击地图）"));
  _style_button(*target, {0.0f, 36.0f}, 14);
  target->set_disabled(!(preview.ok && def));
  target->pressed.connect(this, [this] { _on_sup_confirm(); });
}

// Adds the sections from top to bottom. Past the off-map batteries, a section's heading appears
// only if it has something to list. The caller must have checked `game` and `game->support`, as
// both are used here without a test.
void Hud::_build_support_sources(const SupportAssets& assets, const std::vector<const FireMission*>& missions) {
  const int team = game->player_team;
  const FireSupportArm& support = *game->support;
  const auto add_source = [this](std::string text, std::function<void()> press) {
    auto* button = support_list->add_child(std::make_unique<RowButton>(std::move(text)));
    _style_button(*button, {0.0f, 32.0f}, 13);
    button->set_text_align(HAlign::left);
    button->pressed.connect(this, std::move(press));
  };

  _sup_add_label("战区支援资产（点弹药直接呼叫 / 点名称详细配置）", 13, C_GOLD_DIM);
  for (const OffmapAsset* asset : assets.offmap) {
    const std::string name = asset->short_name.empty() ? asset->id : asset->short_name;
    // An off-map battery has no unit on the map, so its handlers carry nid 0 and find it by id
    // alone.
    add_source(name + (asset->cooldown > 0 ? fmt::format("  冷却 {}s", up(asset->cooldown)) : "  就绪"),
               [this, id = asset->id, serial = game->setup_serial] { _on_sup_select("offmap", id, 0, serial); });
    _sup_add_quick_row("offmap", asset->id, 0, asset->kind.empty() ? "tube" : asset->kind, asset->munitions,
                       asset->cooldown > 0);
  }

  if (!assets.units.empty()) {
    _sup_add_label("在场地炮 / 火箭炮", 13, C_GOLD_DIM);
    for (const UnitAsset& gun : assets.units) {
      if (!gun.unit) continue;
      // The resupply note needs both a supply source nearby and missing rounds, so a full gun
      // parked beside supplies does not show it.
      const bool resupplied = support.is_near_supply(gun.unit) && gun.unit->rounds < gun.unit->rounds_max;
      add_source(fmt::format("{}  {}  弹 {}{}", gun.short_name, gun_state(gun),
                             static_cast<int>(std::floor(gun.unit_rounds)), resupplied ? " 补给中" : ""),
                 [this, id = gun.id, nid = gun.unit->nid, serial = game->setup_serial] {
                   _on_sup_select("unit", id, nid, serial);
                 });
      _sup_add_quick_row("unit", gun.id, gun.unit->nid, gun.kind, gun.munitions, !gun.ready);
    }
  }

  bool radar_heading = false;
  for (const Unit& unit : game->units) {
    if (unit.dead || unit.team != team || !unit.type || unit.type->kind_key() != "radar") continue;
    // std::exchange returns the old flag and sets it, so the heading is added just before the
    // first radar that passes the filter and not again.
    if (!std::exchange(radar_heading, true)) _sup_add_label("反炮兵雷达", 13, C_GOLD_DIM);
    _sup_add_label(unit.type->name_or_role("雷达") + " · " + radar_state(*game, unit), 13, C_TEXT);
  }

  if (const std::vector<CbContact> contacts = support.get_cb_contacts(team); !contacts.empty()) {
    _sup_add_label("反炮兵定位（坐标射击散布 -22%）", 13, C_GOLD_DIM);
    for (const CbContact& contact : contacts) {
      _sup_add_label(fmt::format("{} → 坐标 {:.0f}, {:.0f} · 剩余 {}s", contact.source, contact.x, contact.z,
                                 up(contact.ttl)),
                     13, C_GOLD);
    }
  }

  if (game->ew) {
    if (const std::vector<const IntelContact*> intel = game->ew->get_intel_contacts(team); !intel.empty()) {
      _sup_add_label("电子侦察（敌方辐射源坐标 · 可被炮火/空袭打击）", 13, C_GOLD_DIM);
      for (const IntelContact* contact : intel) {
        // The position error is rounded to the nearest metre, while the remaining time is rounded
        // up: a sigma of 42.4 reads 42 and a ttl of 8.1 reads 9.
        _sup_add_label(fmt::format("{} → 坐标 {:.0f}, {:.0f} · 误差±{}m · 剩余 {}s", contact->source, contact->x,
                                   contact->z, std::lround(contact->sigma), up(contact->ttl)),
                       13, C_INTEL);
      }
    }
  }

  if (!missions.empty()) {
    _sup_add_label("进行中任务", 13, C_GOLD_DIM);
    for (const FireMission* mission : missions) {
      // The time left is end_t minus the battle clock, held at 0 once the end has passed: end_t
      // 130.0 at clock 118.4 shows 12 s. The gold colour hangs on the exact phase text, so
      // rewording that phase means changing the comparison too.
      _sup_add_label(fmt::format("{} · {} · {} · {} · ETA {}s{}", mission->short_name, mission->mun_short,
                                 mission->mode_name, mission->phase_txt,
                                 up(std::max(0.0, mission->end_t - game->clock)),
                                 mission->danger_close ? " · 危险距离!" : ""),
                     13, mission->phase_txt == "射击中" ? C_GOLD : C_TEXT);
    }
  }

  if (const std::vector<const FireMission*> history = support.get_history(team, 2); !history.empty()) {
    _sup_add_label("最近战果", 13, C_GOLD_DIM);
    for (const FireMission* mission : history) {
      // Hits and kills are shown only when the result was observed. Otherwise the line says it is
      // unconfirmed and the counts stay hidden from the player.
      const std::string result = mission->bda_observed
                                     ? fmt::format(" · 命中 {} / 毁伤 {}", mission->hits_so_far, mission->kills_so_far)
                                     : std::string(" · 战果未确认");
      _sup_add_label(fmt::format("{} · {} · {}{}", mission->short_name, mission->mun_short, mission->mode_name,
                                 result),
                     12, C_DIM);
    }
  }

  if (const std::vector<RadioLogEntry> log = support.get_log(team, 6); !log.empty()) {
    _sup_add_label("无线电日志", 13, C_GOLD_DIM);
    for (const RadioLogEntry& entry : log) _sup_add_label(entry.text, 12, C_DIM);
  }
}

// A press from an earlier set-up is dropped, since its ids may name something else now. Munition
// and mode start empty for _build_support_detail to fill in, and the new view starts at the top.
void Hud::_on_sup_select(const std::string& kind, const std::string& id, int unit_nid, int serial) {
  if (!game || serial != game->setup_serial) return;
  sup_sel = {kind, id, unit_nid, serial, {}, {}};
  _rebuild_support_list(false);
}

// The mode is cleared because the new munition may not offer it; the rebuild then picks that
// munition's first mode. The scroll position is kept, as the player stays in the same view.
void Hud::_on_sup_mun(const std::string& mun) {
  sup_sel.mun = mun;
  sup_sel.mode.clear();
  _rebuild_support_list(true);
}

void Hud::_on_sup_mode(const std::string& mode) {
  sup_sel.mode = mode;
  _rebuild_support_list(true);
}

// The common end of the quick buttons and the detail view's target button. An off-map source
// passes a null gun, while a gun that cannot be resolved ends the request. The panel closes only
// once targeting has been accepted, so a refusal leaves the player's choice on screen.
void Hud::_request_fire(const std::string& kind, const std::string& id, int unit_nid, int serial,
                        const std::string& mun, const std::string& mode) {
  if (!game || !orders || serial != game->setup_serial) return;
  const Unit* gun = kind == "offmap" ? nullptr : _unit_in_setup(unit_nid, serial);
  if (kind != "offmap" && !gun) return;
  if (!orders->request_support_targeting(game->player_team, kind, id, gun, mun, mode)) return;
  _snd("ui_ok", 0.6);
  _close_side_panel(*support_panel);
}

void Hud::_on_sup_quick(const std::string& kind, const std::string& id, int unit_nid, int serial,
                        const std::string& mun, const std::string& mode) {
  _snd("ui_click", 0.5);
  _request_fire(kind, id, unit_nid, serial, mun, mode);
}

void Hud::_on_sup_confirm() {
  if (sup_sel.empty()) return;
  // A copy, because _request_fire takes its strings by reference and must not see them change if
  // sup_sel is altered during the call.
  const SupportSelection chosen = sup_sel;
  _request_fire(chosen.kind, chosen.id, chosen.unit_nid, chosen.setup_serial, chosen.mun, chosen.mode);
}

// Starts from a unit instead of the panel: it makes that gun the current selection and opens the
// panel, passing over the list of sources. A dead or unknown gun, or a battle that has ended, does
// nothing.
void Hud::_on_unit_fire_mission(int unit_nid) {
  if (!game || !orders || game->ended) return;
  const Unit* gun = _unit_of_nid(unit_nid);
  if (!gun || gun->dead) return;
  _snd("ui_click", 0.5);
  // Pending strike, fort and support orders are dropped before the new selection is made, so an
  // earlier one does not stay active behind the panel.
  orders->cancel_pending_strike();
  orders->cancel_pending_fort();
  orders->cancel_pending_support();
  std::string id;
  // The id stays empty if the gun is not among the team's assets. _sup_current_source then finds
  // no match for its nid either, and a rebuild shows the list of sources.
  for (const UnitAsset& asset : game->get_support_assets(game->player_team).units) {
    if (asset.unit == gun) id = asset.id;
  }
  sup_sel = {"unit", id, unit_nid, game->setup_serial, {}, {}};
  _open_side_panel(*support_panel, true);
}

// Writes the text for the plotted target from its preview. Without a plot, or with a preview that
// is not ok, it returns early and leaves the label and button as they were.
void Hud::_update_support_plot_ui() {
  if (!game || !game->pending_support || !game->pending_support->plot) return;
  const SupportPlot& plot = *game->pending_support->plot;
  const FirePreview& p = plot.preview;
  if (!p.ok) return;
  std::string text = fmt::format("目标标定：坐标 {:.0f}, {:.0f} · {} · {}", plot.x, plot.z, p.mun_name, p.mode_name);
  // Each time is rounded up by itself, so the parts can add up to more than the total: 10.2 and
  // 5.3 show as 11 and 6, while an eta of 15.5 shows as 16. The salvo is shown as at least one
  // round.
  text += fmt::format("\n准备 {}s + 飞行 {}s → 首弹约 {}s 后落地 · 齐射 {} 发 · 点数 {}", up(p.delay), up(p.flight),
                      up(p.eta), p.rounds > 0 ? p.rounds : 1, static_cast<int>(p.cost));
  // Observation quality is a fraction, and below 0.05 it counts as none: 0.04 gives the warning,
  // while 0.6 reads 60% with its source.
  text += p.obs_q < 0.05 ? std::string("\n无前沿观察（校射不可用，散布大）")
                         : fmt::format("\n观察 {:.0f}% · {}", p.obs_q * 100.0, p.obs_source);
  if (p.cb_bonus) text += " · 反炮兵定位修正";
  if (p.comm_jam > 0.05) text += " · 通信受扰（观察/回传下降）";
  if (p.comm_jam > 0.05) {
    // The added delay is the full gap between the two preview delays: 14.0 against a base of 10.0
    // reads +4 s.
    text += fmt::format("\n通信受扰（强度 {}%）：指挥延迟 +{}s", std::lround(p.comm_jam * 100.0),
                        std::lround(p.delay - p.delay_base));
  }
  // Navigation jamming is mentioned only for guided munitions, however strong it is.
  if (p.guided && p.nav_jam > 0.05) {
    text += fmt::format("\n导航受扰（强度 {}%）：制导散布 ×{:.2f}{}", std::lround(p.nav_jam * 100.0), p.nav_mul,
                        p.track_jam ? " · 可能丢失移动目标更新" : "");
  }
  if (p.danger_close) {
    text += fmt::format("\n危险距离：落点约 {} m 内有友军，可能误伤！", std::lround(p.friendly_dist));
  }
  // The swap animation runs only when the text differs from what is shown; otherwise each refresh
  // with the same text would start it again.
  if (support_plot_label->text() != text) {
    support_plot_label->set_text(text);
    UIMotion::content_swap(support_plot_label, 0.16);
  }
  const Color color = p.danger_close ? C_ENEMY : C_TEXT;
  if (support_plot_label->color() != color) support_plot_label->set_color(color);
  // The button's caption carries the same warning and colour as the label, so the danger is also
  // seen at the point of confirming.
  _set_button_caption(*support_plot_confirm_btn, p.danger_close ? "危险距离 · 确认射击" : "确认射击", color);
}

void Hud::_on_support_plot_confirm() {
  if (!game || !orders) return;
  _snd("ui_click", 0.5);
  const double x = game->pending_support && game->pending_support->plot ? game->pending_support->plot->x : 0.0;
  const double z = game->pending_support && game->pending_support->plot ? game->pending_support->plot->z : 0.0;
  // On a refusal the panel stays open with its plot text, and the confirming sound is not played.
  if (!orders->confirm_support_at(x, z, nullptr)) return;
  _snd("ui_ok", 0.6);
  support_plot_panel->hide();
}

// Clears the plotted point and hides the panel, without calling cancel_pending_support as
// _on_unit_fire_mission does.
void Hud::_on_support_plot_replot() {
  if (!orders) return;
  _snd("ui_click", 0.5);
  orders->clear_support_plot();
  support_plot_panel->hide();
}

}  // namespace quarn
