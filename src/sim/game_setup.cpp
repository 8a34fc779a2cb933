/*
 * Builds a new battle from a seed, a side and, for online play, a match configuration. setup_match
 * validates first, then seeds the rng, fixes teams and decks, clears the old battle, reads the map
 * and places units. The order matters: team setup and spawning draw from the seeded rng,
 * objectives need the map size, and spawning needs objectives, the rally and the computer states.
 * Support arms are set up once the units stand. An online battle finally resets its tick counters
 * and goes straight into the fight.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "sim/battle_settings.h"
#include "sim/deck_presets.h"
#include "sim/fort_def.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr double BUILT_IN_CITY_R = 1400.0;
constexpr double BUILT_IN_HIGHWAY_R = 800.0;
constexpr double DEFAULT_OBJECTIVE_R = 800.0;

}  // namespace

Game::Game() : real_time_s(steady_seconds) {}

Game::~Game() = default;

Result Game::setup_match(std::uint64_t seed_value, std::string_view side, bool tutorial,
                         const std::vector<std::string>& team_sides,
                         const std::optional<OnlineMatchConfig>& online_cfg) {
  // Lockstep clients must share a seed; an entropy seed would split them at once.
  if (online_cfg && seed_value == 0 && !online_cfg->seed) {
    return Result::failure("联机对局缺少随机种子");
  }
  if (online_cfg) {
    // Both online checks run before any member is changed, so a failed setup leaves the current
    // battle as it was. An empty string means the timing is accepted.
    if (std::string timing = online_timing_error(online_cfg->tick_ms, online_cfg->input_delay); !timing.empty()) {
      return Result::failure(timing);
    }
  }
  _reset_online_state();
  ++setup_serial;
  online = online_cfg.has_value();
  // A non-zero argument wins over the configured seed, and 0 means not given. The configured seed
  // may itself be 0, since it is its presence that was checked above.
  if (seed_value != 0) {
    rng.seed(seed_value);
  } else if (online_cfg) {
    rng.seed(static_cast<std::uint64_t>(*online_cfg->seed));
  } else {
    rng.randomize();
  }
  player_side = std::string(side);
  player_team = side == "ru" ? 1 : 0;

  // The first two entries name the roster sides for attackers and non-attackers; an optional third
  // picks the side of the player's deck.
  if (team_sides.size() >= 2) {
    team_roster_sides = {team_sides[0], team_sides[1]};
  } else {
    team_roster_sides = {"us", "ru"};
  }
  const std::string deck_side = team_sides.size() >= 3 ? team_sides[2] : std::string(side);
  player_deck = _active_deck(deck_side);

  tutorial_mode = tutorial;
  tut_step = 0;
  tut_wait = 0.0;
  tut_move_orders = 0;
  tut_deploys = 0;
  tut_done = false;
  tut_cam0 = Json::object();
  cap_flip = tutorial ? 8.0 : 75.0;

  // Online play ignores locally stored settings, since clients with different preferences would
  // otherwise simulate different battles.
  if (online) {
    share_ctrl = false;
    ai_diff = "normal";
  } else {
    share_ctrl = BattleSettings::_load_bool_setting("share_ctrl", false);
    ai_diff = BattleSettings::_load_string_setting("ai_diff", "normal");
  }
  // Must be set before _setup_teams, which reads the starting money from it, and before spawning,
  // which reads the aim factor.
  ai_conf = &ai_config_of(ai_diff);
  ai_states.clear();
  ai_garrison_t = 0.0;

  _setup_teams(online_cfg, deck_side);
  _reset_battle();
  _remove_previous_battle();

  // Comes before _load_objectives, which places an objective without coordinates at the middle of
  // the map.
  map_size = map_data ? map_data->size_m : 20000.0;
  unit_scale = map_data ? map_data->meta.unit_scale : 3.2;
  if (unit_models) unit_models->set_scale(unit_scale);

  _load_objectives();
  rally = map_data && map_data->meta.rally ? *map_data->meta.rally : RALLY;
  spawn_edges = map_data ? map_data->meta.spawn_edges : std::vector<GroundPoint>{};
  if (spawn_edges.empty()) spawn_edges = {rally};

  if (tutorial && !objectives.empty()) {
    // Tutorial zones are shrunk and kept within bounds: a radius of 1400 gives 1148 and ends at
    // 700, while a second one of 800 gives 480 and ends at 450. This happens before world_node
    // builds them, so the view shows the reduced size.
    objectives[0].r = std::clamp(objectives[0].r * 0.82, 420.0, 700.0);
    if (objectives.size() > 1) objectives[1].r = std::clamp(objectives[1].r * 0.6, 300.0, 450.0);
  }
  if (world_node) {
    world_node->build_objectives(objectives);
    for (const Objective& objective : objectives) {
      world_node->set_objective_owner(objective.id, objective.owner, side_code(local_team));
    }
  }

  if (tutorial) {
    _spawn_tutorial();
  } else {
    _spawn_initial();
  }
  _setup_arms();

  if (online) {
    online_tick = 0;
    online_started = false;
    online_running = true;
    online_acc = 0.0;
    online_frames_in.clear();
    online_frame_sent.clear();
    online_send_next = 0;
    online_local_outbox.clear();
    online_winner_team = -1;
    online_aborted = false;
    // Needs the deploy phase that _reset_battle has set, and the placed units, because it gives
    // computer-run attackers their first targets.
    start_fight();
  }
  return Result::success();
}

void Game::_setup_teams(const std::optional<OnlineMatchConfig>& online_cfg, const std::string& deck_side) {
  // Each call draws once from the rng, so the number and order of calls must be the same on every
  // client.
  const auto fresh_ai_state = [this] {
    AiTeamState state;
    state.money = ai_conf->money0;
    state.order_i = static_cast<int>(rng.randi() % 4);
    return state;
  };
  if (!online_cfg) {
    local_team = player_team;
    // The tutorial creates no computer states, so its enemy team has no purse and no aim factor
    // from ai_conf.
    if (!tutorial_mode) {
      for (int team : {0, 1, 2}) {
        if (team != player_team) ai_states[team] = fresh_ai_state();
      }
    }
    return;
  }
  const OnlineMatchConfig& cfg = *online_cfg;
  online_match_id = cfg.match_id;
  online_seat = cfg.you_seat;
  online_seats = cfg.seats;
  std::optional<int> own_team;
  for (const OnlineSeat& seat : online_seats) {
    (seat.ai ? online_ai_teams : online_human_teams).push_back(seat.team);
    // The first seat matching online_seat decides the player's team; if none matches, team 0 is
    // used.
    if (!own_team && seat.seat && *seat.seat == online_seat) own_team = seat.team;
  }
  player_team = own_team.value_or(0);
  local_team = player_team;
  player_side = player_team == 1 ? "ru" : "us";
  online_tick_ms = cfg.tick_ms;
  online_input_delay = cfg.input_delay;
  online_start_at = cfg.start_at;
  for (const OnlineSeat& seat : online_seats) {
    if (seat.ai) continue;
    // Every human seat starts from the default deck and replaces it when its stored deck can be
    // read against the map's roster. An unreadable stored deck is not an error.
    Deck deck = _active_deck(deck_side);
    if (seat.deck.is_object() && !seat.deck.empty() && map_data) {
      const std::string& seat_side = team_roster_sides[_is_attacker(seat.team) ? 0 : 1];
      if (auto stored = read_stored_deck(seat.deck, seat_side, {map_data->roster, map_data->roster_by_id})) {
        deck = std::move(*stored);
      }
    }
    // The local player's deck is kept in both places, and player_deck is filled before the move
    // empties the local variable. Money and usage are not created here, because the local team
    // keeps those in war_points and used_avail.
    if (seat.seat && *seat.seat == online_seat) {
      player_deck = deck;
      team_deck[seat.team] = std::move(deck);
    } else {
      team_deck[seat.team] = std::move(deck);
      team_money[seat.team] = POINTS_START;
      team_used[seat.team] = {};
    }
  }
  // Walking the fixed team numbers instead of the seats gives a team one state even if several
  // computer seats share it, and keeps the rng draws in team order.
  for (int team : {0, 1, 2}) {
    if (std::find(online_ai_teams.begin(), online_ai_teams.end(), team) != online_ai_teams.end()) {
      ai_states[team] = fresh_ai_state();
    }
  }
}

Deck Game::_active_deck(const std::string& side) const {
  if (!map_data) return Deck{};
  return load_deck(side, {map_data->roster, map_data->roster_by_id});
}

// Returns the counters of a battle to their starting values. It relies on tutorial_mode being set
// already, since that chooses the opening phase.
void Game::_reset_battle() {
  phase = tutorial_mode ? BattlePhase::fight : BattlePhase::deploy;
  war_points = POINTS_START;
  match_left = MATCH_TIME;
  elapsed = 0.0;
  ended = false;
  result_win = false;
  result_text.clear();
  used_avail.clear();
  yellow_ordered = false;
  cover_tick = 0.0;
  ai_t = 0.0;
  clock = 0.0;
  vis_t = 0.0;
  toast_text.clear();
  toast_t = 0.0;
  _disarm_orders();
  fort_t = 0.0;
  fort_left.clear();
  for (const FortDef& def : FORT_DEF) fort_left[std::string(def.type)] = def.limit;
}

void Game::_remove_previous_battle() {
  // The mesh handles live inside the elements, so they have to be released before the containers
  // are cleared.
  for (Fort& fort : forts) _free_mesh(fort.mesh);
  for (PlaneStrike& strike : strikes) _free_mesh(strike.mesh);
  forts.clear();
  strikes.clear();
  units.clear();
  shells.clear();
  bombs.clear();
  smoke_clouds.clear();
  tracers.clear();
  floaters.clear();
  booms.clear();
  music_heat = 0.0;
  if (vfx) vfx->clear_transients();
  move_marks.clear();
  // Keeps a tap from the previous battle from pairing with the first tap of this one.
  _last_tap_id.clear();
  _last_tap_time = -10.0;
}

void Game::_load_objectives() {
  objectives.clear();
  const auto& entries = map_data ? map_data->meta.objectives : std::nullopt;
  // An empty list reads as none, so a battle always has an objective 0.
  if (!entries || entries->empty()) {
    objectives.push_back({"city", "主城区", 10430, 11758, BUILT_IN_CITY_R, 1, -1, std::nullopt, std::nullopt});
    objectives.push_back({"hwy", "杭瑞高速", 8200, 12250, BUILT_IN_HIGHWAY_R, 1, -1, std::nullopt, std::nullopt});
    return;
  }
  for (const MapObjective& entry : *entries) {
    Objective objective;
    // Each missing field gets its own default, so a partly filled map entry still yields a usable
    // objective.
    objective.id = entry.id.value_or("obj");
    objective.name = entry.name.value_or("据点");
    objective.x = entry.x.value_or(map_size / 2.0);
    objective.z = entry.z.value_or(map_size / 2.0);
    objective.r = entry.r.value_or(DEFAULT_OBJECTIVE_R);
    if (entry.zone) {
      ObjectiveZone zone;
      // A zone without its own centre or extents takes the objective's position and radius, which
      // gives a square around it.
      zone.cx = entry.zone->cx.value_or(objective.x);
      zone.cz = entry.zone->cz.value_or(objective.z);
      zone.hw = entry.zone->hw.value_or(objective.r);
      zone.hd = entry.zone->hd.value_or(objective.r);
      zone.rot = entry.zone->rot.value_or(0.0);
      // Rotation is given in degrees; sine and cosine are stored once so that later tests need no
      // trigonometry. A rotation of 90 gives c near 0 and s = 1.
      zone.c = std::cos(zone.rot * std::numbers::pi / 180.0);
      zone.s = std::sin(zone.rot * std::numbers::pi / 180.0);
      objective.zone = zone;
    }
    if (entry.buff) objective.buff = ObjectiveBuff{entry.buff->name, entry.buff->effects};
    objectives.push_back(std::move(objective));
  }
}

// An arm is created on first need and kept for later battles, where setup alone prepares it again.
// Without a factory a missing arm stays null, which tick allows for.
void Game::_setup_arms() {
  if (!support && arms_factory) support = arms_factory->make_fire_support();
  if (support) support->setup(*this);
  if (!ew && arms_factory) ew = arms_factory->make_ew();
  if (ew) ew->setup(*this);
  if (!air && arms_factory) air = arms_factory->make_air();
  if (air) air->setup(*this);
  if (!bld_damage && arms_factory) bld_damage = arms_factory->make_building_damage();
  if (bld_damage) bld_damage->setup(*this);
}

}  // namespace quarn
