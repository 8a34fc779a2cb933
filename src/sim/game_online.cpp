/*
 * Drives an online battle in lockstep: a simulation tick runs only once the frame of commands for
 * that tick has arrived. Local orders wait in an outbox under a future tick, leave in a numbered
 * frame, come back through online_frames_in and are carried out by _exec_online_cmd just before
 * the tick. online_step turns elapsed time into fixed ticks, and _online_advance sends, waits and
 * runs one of them. Without a network sender, frames loop straight back into the inbox. The server
 * can also end the battle from outside this cycle.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "sim/battle_time.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "sim/online_command.h"
#include "sim/online_exec_scope.h"

namespace quarn {

namespace {

constexpr int MAX_TICKS_PER_STEP = 4;
constexpr double MAX_BACKLOG_STEPS = 2.0;
constexpr long long MAX_FRAMES_PER_ADVANCE = 32;
constexpr std::size_t SENT_MARKS_KEPT = 96;
constexpr long long SENT_MARKS_AGE = 48;

// A field already checked to be a whole number.
long long whole(const Json& cmd, std::string_view key) {
  return static_cast<long long>(json_number_or(cmd, key, 0.0));
}

}  // namespace

void Game::_reset_online_state() {
  online = false;
  online_match_id.clear();
  online_seat = 0;
  online_seats.clear();
  online_human_teams.clear();
  online_ai_teams.clear();
  // Ticks of 50 ms with a delay of 4 put a local order about 200 ms after it was given.
  online_tick_ms = 50;
  online_input_delay = 4;
  online_start_at = 0.0;
  online_clock_offset = 0.0;
  online_tick = 0;
  online_started = false;
  online_running = false;
  online_acc = 0.0;
  online_frames_in.clear();
  online_frame_sent.clear();
  online_local_outbox.clear();
  online_send_next = 0;
  online_net_exec = false;
  // Neither side: a decided battle stores 0 for the attackers or 1 for the defenders.
  online_winner_team = -1;
  online_aborted = false;
  online_wait_t = 0.0;
  team_money.clear();
  team_deck.clear();
  team_used.clear();
  _next_nid = 1;
}

void Game::_queue_local_cmd(Json cmd) {
  if (!online) return;
  // At tick 10 with delay 4 the order goes into frame 14, while _online_advance at tick 10 sends
  // no further than 13. The two offsets belong together: a smaller one here would file orders
  // under frames that have already left.
  online_local_outbox[online_tick + online_input_delay].push_back(std::move(cmd));
}

// Dropping const is sound here because this overload runs on a non-const Game, which owns the
// units.
Unit* Game::_unit_by_nid(int nid) { return const_cast<Unit*>(std::as_const(*this)._unit_by_nid(nid)); }

const Unit* Game::_unit_by_nid(int nid) const {
  for (const Unit& unit : units) {
    if (unit.nid == nid) return &unit;
  }
  return nullptr;
}

// Turns a read-only pointer into a mutable one by finding the same address in the unit list; null
// or a pointer from elsewhere gives null.
Unit* Game::_own(const Unit* unit) {
  if (!unit) return nullptr;
  for (Unit& mine : units) {
    if (&mine == unit) return &mine;
  }
  return nullptr;
}

// ---- Driver.

void Game::online_step(double dt) {
  if (!online || !online_running || ended) return;
  if (!online_started) {
    // The accumulator is cleared at the start, so time spent waiting for the common start moment
    // does not turn into ticks.
    if (wall_clock_ms() + online_clock_offset < online_start_at) return;
    online_started = true;
    online_acc = 0.0;
  }
  online_acc += dt;
  const double step = online_tick_ms / 1000.0;
  int ran = 0;
  // After a 0.5 s hitch with 50 ms ticks, four ticks run and 0.3 s is left. That exceeds two
  // steps, so the rest is dropped below instead of being chased over many calls.
  for (int i = 0; i < MAX_TICKS_PER_STEP && time_reached(online_acc, step) && online_running && !ended; ++i) {
    // A missing frame leaves the accumulated time in place, so the same tick is tried again on the
    // next call while the wait timer grows.
    if (!_online_advance()) {
      online_wait_t += dt;
      break;
    }
    online_acc -= step;
    ++ran;
  }
  if (ran > 0) online_wait_t = 0.0;
  if (online_acc > MAX_BACKLOG_STEPS * step) online_acc = 0.0;
}

void Game::online_on_frames(long long tick, const Json& frames) {
  if (!online) return;
  // Ticks already run can no longer change; a frame far ahead of the battle would only pile up.
  if (tick < online_tick || tick > online_tick + ONLINE_FRAME_WINDOW) return;
  // Anything but an array is stored as an empty list, which still lets the tick run. A later frame
  // for the same tick replaces the earlier one.
  online_frames_in[tick] = frames.is_array() ? frames : Json::array();
}

bool Game::_online_advance() {
  const long long t = online_tick;
  const bool loopback = !net || !net->offers_send_frame();
  // Frames go out ahead of the battle: at tick 0 with delay 4, frames 0 to 3 leave at once, giving
  // them time to travel.
  const long long last = t + online_input_delay - 1;
  // When more than 32 frames are due, online_send_next remembers where to go on at the next call.
  for (long long sent = 0; online_send_next <= last && sent < MAX_FRAMES_PER_ADVANCE; ++sent) {
    const long long k = online_send_next++;
    Json cmds = Json::array();
    // A frame is sent even with no orders in it, since a tick cannot run without its frame.
    if (const auto queued = online_local_outbox.find(k); queued != online_local_outbox.end()) {
      for (Json& cmd : queued->second) cmds.push_back(std::move(cmd));
      online_local_outbox.erase(queued);
    }
    online_frame_sent[k] = true;
    if (loopback) {
      // operator[] creates a null entry for a new tick, which must become an array before the
      // push; an existing array is extended.
      Json& own = online_frames_in[k];
      if (!own.is_array()) own = Json::array();
      own.push_back({{"seat", online_seat}, {"cmds", std::move(cmds)}});
    } else {
      net->send_frame(online_match_id, k, cmds);
    }
  }

  const auto arrived = online_frames_in.find(t);
  // Returns before the tick counter changes. Frames sent above are not sent again on the retry, as
  // online_send_next has moved on.
  if (arrived == online_frames_in.end()) return false;
  const Json frames = std::move(arrived->second);
  online_frames_in.erase(arrived);
  if (online_frame_sent.size() > SENT_MARKS_KEPT) {
    // Trimmed in batches: at tick 200, once more than 96 marks exist, those below 152 go.
    online_frame_sent.erase(online_frame_sent.begin(), online_frame_sent.lower_bound(t - SENT_MARKS_AGE));
  }

  for (const Json& entry : frames) {
    if (!entry.is_object()) continue;
    const Json* seat_field = json_field(entry, "seat");
    const auto seat = seat_field ? json_finite(*seat_field) : std::nullopt;
    // The seat must be a whole number and belong to a human; entries for AI or unknown seats are
    // skipped, as are malformed ones.
    if (!seat || std::floor(*seat) != *seat || !_is_human_seat(static_cast<long long>(*seat))) continue;
    const Json* cmds = json_field(entry, "cmds");
    if (!cmds || !cmds->is_array()) continue;
    const long long seat_number = static_cast<long long>(*seat);
    const int team = _online_team_of_seat(seat_number);
    // Orders run in the sequence the frame lists them, all before the tick they belong to.
    for (const Json& cmd : *cmds) {
      if (cmd.is_object()) _exec_online_cmd(seat_number, team, cmd);
    }
  }

  // Advanced before the tick runs, so an order queued during the simulation is stamped relative to
  // the next tick. The time step is the fixed tick length, not the caller's dt.
  online_tick = t + 1;
  tick(online_tick_ms / 1000.0);
  return true;
}

int Game::_online_team_of_seat(long long seat) const {
  for (const OnlineSeat& entry : online_seats) {
    if (entry.seat && *entry.seat == seat) return entry.team;
  }
  // Unknown seats fall back to team 0; _online_advance has already excluded them through
  // _is_human_seat.
  return 0;
}

bool Game::_is_human_seat(long long seat) const {
  return std::any_of(online_seats.begin(), online_seats.end(),
                     [seat](const OnlineSeat& entry) { return !entry.ai && entry.seat && *entry.seat == seat; });
}

// ---- Applying a received command.

void Game::_exec_online_cmd(long long /*seat*/, int team, const Json& cmd) {
  if (ended) return;
  const auto kind = online_command_kind(cmd);
  if (!kind) return;
  const OnlineCommandBounds bounds{map_size, units.size(), map_data};
  // Validation comes before the lookups below, which convert fields to int and read the unit list
  // without checks of their own.
  if (!online_command_valid(cmd, *kind, bounds)) return;
  // A named object, so it lives until the function returns and covers the whole switch.
  const OnlineExecScope scope(player_team, online_net_exec, team);

  // The unit named by key when it exists, belongs to the seat's team and (when asked) is alive.
  const auto own_unit = [&](std::string_view key, bool alive) -> Unit* {
    Unit* unit = _unit_by_nid(static_cast<int>(whole(cmd, key)));
    if (!unit || unit->team != team || (alive && unit->dead)) return nullptr;
    return unit;
  };
  // Dead, unknown and foreign units drop out quietly, and the order still goes to the rest. Built
  // only in the cases that call it, because at() throws when the command has no u.
  const auto own_living_list = [&] {
    std::vector<Unit*> list;
    for (const Json& nid : cmd.at("u")) {
      Unit* unit = _unit_by_nid(static_cast<int>(nid.get<double>()));
      if (unit && unit->team == team && !unit->dead) list.push_back(unit);
    }
    return list;
  };
  // A vector of Unit* does not convert to a vector of const Unit*, hence the copy.
  const auto own_living_views = [&] {
    const std::vector<Unit*> list = own_living_list();
    return std::vector<const Unit*>(list.begin(), list.end());
  };
  const auto text = [&](std::string_view key, std::string_view fallback) {
    return json_string_or(cmd, key, std::string(fallback));
  };
  const double x = json_number_or(cmd, "x", 0.0);
  const double z = json_number_or(cmd, "z", 0.0);
  // A missing team field reads as 0, which would shut out team 1, so absence is accepted
  // separately.
  const bool for_own_team = whole(cmd, "team") == team || !json_field(cmd, "team");

  switch (*kind) {
    case OnlineCommandKind::deploy: _deploy_unit_team(text("id", ""), team); break;
    case OnlineCommandKind::move: {
      std::vector<Unit*> movers = own_living_list();
      // _tick_movement would not carry out a move for these units, so they also stay out of the
      // group.
      std::erase_if(movers, [](const Unit* unit) { return unit->garrison || unit->riding || unit->hold_pos; });
      if (!movers.empty()) _group_move(movers, x, z);
      break;
    }
    case OnlineCommandKind::hold: set_units_hold(own_living_views(), json_bool_or(cmd, "on", true)); break;
    case OnlineCommandKind::stop: stop_units(own_living_views()); break;
    case OnlineCommandKind::ability:
      if (Unit* unit = own_unit("u", true)) use_ability(unit, text("k", ""));
      break;
    case OnlineCommandKind::garrison:
      if (Unit* unit = own_unit("u", true)) enter_garrison(unit, static_cast<int>(whole(cmd, "floor")));
      break;
    case OnlineCommandKind::exit_garrison:
      if (Unit* unit = own_unit("u", true)) exit_garrison(unit);
      break;
    case OnlineCommandKind::board: {
      Unit* squad = own_unit("u", false);
      Unit* vehicle = own_unit("v", false);
      if (squad && vehicle) board_transport(squad, vehicle);
      break;
    }
    case OnlineCommandKind::unload:
      if (Unit* vehicle = own_unit("v", false)) unload_transport(vehicle);
      break;
    case OnlineCommandKind::ew:
      if (Unit* unit = own_unit("u", true); unit && ew) set_ew_mode(unit, text("mode", "comm"));
      break;
    case OnlineCommandKind::radar:
      if (Unit* unit = own_unit("u", true)) set_radar_active(unit, json_bool_or(cmd, "on", true));
      break;
    case OnlineCommandKind::rearm:
      if (Unit* unit = own_unit("u", true)) order_heli_rearm(unit);
      break;
    case OnlineCommandKind::airstrike: _do_airstrike_team(team, text("id", ""), x, z); break;
    case OnlineCommandKind::air_sortie:
      if (for_own_team && air) air->launch(team, text("type", ""), text("loadout", ""), x, z);
      break;
    case OnlineCommandKind::air_order:
      // The aircraft's team must match the seat's, so a player cannot steer the other side's
      // planes.
      if (air && air->aircraft_team(text("id", "")) == team) air->order_move(text("id", ""), x, z);
      break;
    case OnlineCommandKind::air_rtb:
      if (air && air->aircraft_team(text("id", "")) == team) air->order_rtb(text("id", ""));
      break;
    case OnlineCommandKind::support: {
      if (!for_own_team || !support) break;
      Unit* gun = json_field(cmd, "u") ? _unit_by_nid(static_cast<int>(whole(cmd, "u"))) : nullptr;
      // The target may belong to any team, so it is not looked up through own_unit.
      Unit* target = json_field(cmd, "tgt") ? _unit_by_nid(static_cast<int>(whole(cmd, "tgt"))) : nullptr;
      if (text("kind", "") == "unit" && !gun) break;  // never looked up by an object id
      support->request_mission(team, text("kind", ""), text("id", ""), gun, text("mun", "HE"),
                                    text("mode", "ffe"), x, z, target);
      break;
    }
  }
}

bool Game::_do_airstrike_team(int team, std::string_view type_id, double x, double z) {
  if (ended) return false;
  const UnitType* type = _type_of(type_id);
  // Only a strike plane of the team's own side may be called in.
  if (!type || type->category() != "plane" || type->side_key() != team_roster_sides[side_code(team)]) return false;
  // Payment is the last condition, so a strike with no copies left is refused before _team_spend
  // is called.
  if (remaining_avail(type_id, team) <= 0 || !_team_spend(team, type->deploy_cost())) return false;
  _team_mark_used(team, type->id);
  _call_airstrike(*type, x, z, team);
  return true;
}

// ---- Ends from the server.

void Game::online_finish_from_server(int winner_team, std::string_view message) {
  if (!online || ended) return;
  online_running = false;
  online_winner_team = winner_team;
  // Team 0 in winner_team means the attackers: a local defender wins when it is 1, as both sides
  // of the comparison are then false.
  const bool win = (winner_team == 0) == _is_attacker(local_team);
  std::string text = win ? "胜利" : "战败";
  if (!message.empty()) text += " · " + std::string(message);
  _end(win, text);
}

void Game::online_abort(std::string_view reason) {
  if (!online || ended) return;
  online_aborted = true;
  online_running = false;
  // An aborted battle counts as a local loss, but online_winner_team keeps its value, so no side
  // is recorded as the winner.
  _end(false, "对局中断 · " + std::string(reason));
}

}  // namespace quarn
