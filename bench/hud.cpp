// The HUD's 0.08 s poll on a battle of the older map topped up to 300 units with the deploy panel open:
// once with the battle moving on between polls, once with nothing changed. Reports the time and the
// heap allocations of one poll. Then the fire-support list's rebuild over a full set of sources,
// contacts, missions and log lines (with the texts shaped afresh per rebuild after the first), and the
// air picture of 24 enemy aircraft over the 300 units. Last, one frame's drawing over the battlefield
// (300 units, 24 aircraft, 40 missiles, 60 shells, 20 smoke clouds, ten units selected) recorded through
// a camera over the battle, and one minimap redraw of the same battle.
#include "hud/hud.h"
#include "hud/air_visible.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "arms/arms_factory.h"
#include "core/files.h"
#include "core/temporary_user_dir.h"
#include "hud/hud_root.h"
#include "platform/render/camera3d.h"
#include "platform/text/font.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/vbox.h"
#include "support/legacy_battle.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

using quarn::Game;
using quarn::Hud;
using quarn::testing_battle::LegacyField;

LegacyField& field() {
  static const quarn::TemporaryUserDir folder;  // never a player's settings; removed at exit
  static LegacyField f;
  return f;
}

// A battle of 300 advancing units with its arms and a HUD on the game's UI layer, deploy panel open.
struct HudScene {
  quarn::ArmsFactory arms;
  Game game;
  quarn::Tree tree;
  Hud* hud = nullptr;

  HudScene() {
    game.arms_factory = &arms;
    quarn::testing_battle::start_advancing_battle(game, field(), 20261215, 300);
    tree.set_viewport_size({1280.0f, 720.0f});
    auto scene = std::make_unique<quarn::Node>("Scene");
    auto* layer = scene->add_child(std::make_unique<quarn::CanvasLayer>(1, "UiLayer"));
    layer->set_reference_height(quarn::CanvasLayer::kReferenceHeight);
    auto made = std::make_unique<Hud>();
    made->game = &game;
    made->orders = &game;
    made->map_data = &field().map;
    hud = layer->add_child(std::move(made));
    tree.set_scene(std::move(scene));
    quarn::CanvasScene::layout(*tree.root(), tree.viewport_size());
    hud->_on_deploy_toggle();
    hud->_poll();
  }
};

void report(benchmark::State& state, long long allocations, long long polls) {
  state.counters["allocs_per_poll"] = static_cast<double>(allocations) / static_cast<double>(polls);
}

void BM_PollWhileTheBattleMoves(benchmark::State& state) {
  if (!field().loaded) {
    state.SkipWithError(field().loaded.error.c_str());
    return;
  }
  HudScene s;
  long long allocations = 0;
  long long polls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.game.tick(0.08);  // the clock, points and objectives move on
    s.game.war_points += 30.0;
    const long long before = g_allocations.load();
    state.ResumeTiming();
    s.hud->_poll();
    state.PauseTiming();
    allocations += g_allocations.load() - before;
    ++polls;
    state.ResumeTiming();
  }
  report(state, allocations, polls);
  state.counters["units"] = static_cast<double>(s.game.units.size());
}
BENCHMARK(BM_PollWhileTheBattleMoves)->Unit(benchmark::kMicrosecond);

void BM_PollWithNothingChanged(benchmark::State& state) {
  if (!field().loaded) {
    state.SkipWithError(field().loaded.error.c_str());
    return;
  }
  HudScene s;
  s.hud->_poll();
  const long long before = g_allocations.load();
  long long polls = 0;
  for (auto _ : state) {
    s.hud->_poll();
    ++polls;
  }
  report(state, g_allocations.load() - before, polls);
}
BENCHMARK(BM_PollWithNothingChanged)->Unit(benchmark::kMicrosecond);

// Fire support with 3 batteries, 20 guns, 10 counter-battery contacts, 8 missions and 6 log lines.
class FullSupport : public quarn::FireSupportArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  std::vector<const quarn::OffmapAsset*> get_offmap_assets(int /*team*/) const override {
    return {&batteries[0], &batteries[1], &batteries[2]};
  }
  std::vector<quarn::UnitAsset> get_unit_assets(int /*team*/) const override { return guns; }
  std::vector<quarn::CbContact> get_cb_contacts(int /*team*/) const override { return contacts; }
  std::vector<const quarn::FireMission*> get_missions(int /*team*/) const override {
    std::vector<const quarn::FireMission*> list;
    for (const quarn::FireMission& mission : missions) list.push_back(&mission);
    return list;
  }
  std::vector<quarn::RadioLogEntry> get_log(int /*team*/, int /*limit*/) const override { return log; }
  std::array<quarn::OffmapAsset, 3> batteries;
  std::vector<quarn::UnitAsset> guns;
  std::vector<quarn::CbContact> contacts;
  std::vector<quarn::FireMission> missions;
  std::vector<quarn::RadioLogEntry> log;
};

// Electronic warfare with 10 intelligence contacts.
class FullIntel : public quarn::EwArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  std::vector<const quarn::IntelContact*> get_intel_contacts(int /*team*/) const override {
    std::vector<const quarn::IntelContact*> list;
    for (const quarn::IntelContact& contact : contacts) list.push_back(&contact);
    return list;
  }
  std::vector<quarn::IntelContact> contacts;
};

void BM_SupportListRebuild(benchmark::State& state) {
  if (!field().loaded) {
    state.SkipWithError(field().loaded.error.c_str());
    return;
  }
  HudScene s;
  auto support = std::make_unique<FullSupport>();
  const char* kinds[] = {"tube", "rocket", "missile"};
  for (int i = 0; i < 3; ++i) {
    quarn::OffmapAsset& battery = support->batteries[static_cast<std::size_t>(i)];
    battery.id = fmt::format("bty{}", i);
    battery.short_name = fmt::format("炮兵连 {}", i + 1);
    battery.kind = kinds[i];
    battery.cooldown = 4.0 * i;
    battery.munitions = i == 0 ? std::vector<std::string>{"HE", "FRAG", "SMOKE", "GUIDED", "ILLUM"}
                        : i == 1 ? std::vector<std::string>{"AREA", "GMLRS"}
                                 : std::vector<std::string>{"MISSILE"};
  }
  for (int i = 0; i < 20; ++i) {
    quarn::Unit& gun = *s.game.spawn_unit("us_arty", 9000.0 + 20.0 * i, 12000.0, 0);
    quarn::UnitAsset asset;
    asset.id = fmt::format("gun{}", i);
    asset.unit = &gun;
    asset.short_name = "M109A7 自行榴弹炮";
    asset.kind = "tube";
    asset.munitions = {"HE", "FRAG", "SMOKE", "ILLUM"};
    asset.unit_rounds = 24;
    asset.deployed = i % 2 == 0;
    asset.deploy_pct = 0.4;
    asset.ready = i % 3 == 0;
    support->guns.push_back(asset);
  }
  for (int i = 0; i < 10; ++i) {
    quarn::CbContact contact;
    contact.x = 8000.0 + 37 * i;
    contact.z = 9000.0 - 11 * i;
    contact.ttl = 9.0;
    support->contacts.push_back(contact);
  }
  for (int i = 0; i < 8; ++i) {
    quarn::FireMission mission;
    mission.short_name = "155 榴弹炮连";
    mission.mun_short = "高爆";
    mission.mode_name = "急促射";
    mission.phase_txt = i % 2 ? "射击中" : "指挥所处理";
    mission.end_t = 40.0 + i;
    mission.danger_close = i == 3;
    support->missions.push_back(mission);
  }
  for (int i = 0; i < 6; ++i) {
    quarn::RadioLogEntry entry;
    entry.t = 1.0 * i;
    entry.text = fmt::format("呼叫 155 榴弹炮连 高爆 急促射 ({}, 9000)", 8000 + i);
    support->log.push_back(entry);
  }
  s.game.support = std::move(support);
  auto intel = std::make_unique<FullIntel>();
  for (int i = 0; i < 10; ++i) {
    quarn::IntelContact contact;
    contact.source = "电子战车·通信干扰";
    contact.x = 7000.0 + 41 * i;
    contact.z = 9500.0;
    contact.ttl = 12.0;
    contact.sigma = 40.0;
    intel->contacts.push_back(contact);
  }
  s.game.ew = std::move(intel);
  s.hud->_on_support_toggle();
  s.hud->_rebuild_support_list(true);
  const std::uint64_t shaped_before = s.hud->font->shapes_made();
  long long rebuilds = 0;
  for (auto _ : state) {
    s.hud->_rebuild_support_list(true);
    quarn::CanvasScene::layout(*s.tree.root(), s.tree.viewport_size());
    state.PauseTiming();
    s.tree.step(0.0);  // frees the rows the rebuild replaced
    state.ResumeTiming();
    ++rebuilds;
  }
  state.counters["shapes_per_rebuild"] =
      static_cast<double>(s.hud->font->shapes_made() - shaped_before) / static_cast<double>(rebuilds);
  state.counters["rows"] = static_cast<double>(s.hud->support_list->children().size());
}
BENCHMARK(BM_SupportListRebuild)->Unit(benchmark::kMicrosecond);

// Air with 24 enemy aircraft in the air, none of them near a sensor: every one walks all units.
class EnemySkies : public quarn::AirArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  std::vector<const quarn::Aircraft*> get_aircraft(int team) const override {
    std::vector<const quarn::Aircraft*> list;
    for (const quarn::Aircraft& plane : fleet) {
      if (team < 0 || plane.team == team) list.push_back(&plane);
    }
    return list;
  }
  std::vector<quarn::Aircraft> fleet;
};

void BM_AirVisible24Aircraft(benchmark::State& state) {
  if (!field().loaded) {
    state.SkipWithError(field().loaded.error.c_str());
    return;
  }
  HudScene s;
  auto skies = std::make_unique<EnemySkies>();
  for (int i = 0; i < 24; ++i) {
    quarn::Aircraft plane;
    plane.id = fmt::format("AIR{}", i);
    plane.team = 1;
    plane.x = 200.0 + 50.0 * i;
    plane.z = 200.0;
    skies->fleet.push_back(plane);
  }
  const EnemySkies& held = *skies;
  s.game.air = std::move(skies);
  int seen = 0;
  for (auto _ : state) {
    for (const quarn::Aircraft& plane : held.fleet) seen += quarn::air_visible(&s.game, plane) ? 1 : 0;
  }
  benchmark::DoNotOptimize(seen);
  state.counters["units"] = static_cast<double>(s.game.units.size());
}
BENCHMARK(BM_AirVisible24Aircraft)->Unit(benchmark::kMicrosecond);

// The root as the overlay needs it: present, with a camera target.
class StillRoot : public quarn::HudRoot {
 public:
  void restart_battle() override {}
  void return_to_menu() override {}
  bool box_mode() const override { return false; }
  void set_box_mode(bool /*on*/) override {}
  const std::map<int, glm::vec2>& touches() const override { return fingers_; }
  void reset_camera_view() override {}
  double cam_tx() const override { return 10000.0; }
  double cam_tz() const override { return 11500.0; }
  void set_camera_focus(double /*x*/, double /*z*/) override {}
  void cam_apply_btn(int /*index*/) override {}

 private:
  std::map<int, glm::vec2> fingers_;
};

// Air with 24 aircraft of both sides over the battle and 40 missiles flying at them.
class BusySkies : public EnemySkies {
 public:
  const quarn::Aircraft* aircraft_by_id(std::string_view id) const override {
    for (const quarn::Aircraft& plane : fleet) {
      if (plane.id == id) return &plane;
    }
    return nullptr;
  }
  std::vector<const quarn::AirMissile*> missiles() const override {
    std::vector<const quarn::AirMissile*> list;
    for (const quarn::AirMissile& missile : flying) list.push_back(&missile);
    return list;
  }
  std::vector<quarn::AirMissile> flying;
};

// The 300-unit battle with a busy sky, shells and smoke, ten units selected and the camera over it.
struct OverlayScene {
  HudScene s;
  StillRoot root;
  quarn::Camera3D camera;

  OverlayScene() {
    auto skies = std::make_unique<BusySkies>();
    for (int i = 0; i < 24; ++i) {
      quarn::Aircraft plane;
      plane.id = fmt::format("AIR{}", i);
      plane.name = "F-35A";
      plane.team = i % 2;
      plane.x = 9000.0 + 90.0 * i;
      plane.y = 700.0;
      plane.z = 11000.0 + 40.0 * i;
      plane.hp = plane.max_hp = 100.0;
      plane.fuel = plane.max_fuel = 90.0;
      plane.flare_t = i % 3 == 0 ? 0.6 : 0.0;
      skies->fleet.push_back(plane);
    }
    for (int i = 0; i < 40; ++i) {
      quarn::AirMissile missile;
      missile.kind = i % 4 == 0 ? "arm" : "sam";
      missile.target_kind = "air";
      missile.target_id = fmt::format("AIR{}", i % 24);
      missile.x = 9500.0 + 30.0 * i;
      missile.z = 12000.0;
      missile.y0 = 60.0;
      missile.t = 0.1 * i;
      missile.T = 5.0;
      skies->flying.push_back(missile);
    }
    s.game.air = std::move(skies);
    for (int i = 0; i < 60; ++i) {
      quarn::Shell shell;
      shell.from = {8800.0 + 25.0 * i, 80.0, 12500.0};
      shell.to = {9800.0 + 10.0 * i, 11200.0};
      shell.y1 = 40.0;
      shell.age = 0.05 * i;
      shell.T = 4.0;
      shell.apex = 300.0;
      s.game.shells.push_back(shell);
    }
    for (int i = 0; i < 20; ++i) s.game.add_smoke_at(9200.0 + 80.0 * i, 11600.0, 230.0, 20.0);
    int selected = 0;
    for (quarn::Unit& unit : s.game.units) {
      if (unit.dead || unit.team != s.game.player_team || selected == 10) continue;
      unit.selected = true;
      ++selected;
    }
    s.hud->main_node = &root;
    s.hud->camera = &camera;
    const double ground = field().map.gy(10000.0, 11500.0);
    camera.look_at_from({10000.0f, static_cast<float>(ground + 1400.0), 13000.0f},
                        {10000.0f, static_cast<float>(ground), 11500.0f});
  }
};

// One HUD drawing of the busy battle recorded per iteration, as the control records it on a redraw.
void record_each(benchmark::State& state, void (Hud::*draw)(quarn::Canvas&)) {
  if (!field().loaded) {
    state.SkipWithError(field().loaded.error.c_str());
    return;
  }
  OverlayScene o;
  quarn::RecordingCanvas canvas;
  for (auto _ : state) {
    canvas.clear();
    (o.s.hud->*draw)(canvas);
  }
  state.counters["commands"] = static_cast<double>(canvas.commands().size());
  state.counters["units"] = static_cast<double>(o.s.game.units.size());
}

void BM_OverlayFrame(benchmark::State& state) { record_each(state, &Hud::_draw_overlay); }
BENCHMARK(BM_OverlayFrame)->Unit(benchmark::kMicrosecond);

void BM_MinimapRedraw(benchmark::State& state) { record_each(state, &Hud::_draw_minimap); }
BENCHMARK(BM_MinimapRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
