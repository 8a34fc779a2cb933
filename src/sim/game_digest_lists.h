/*
 * Divides the fields of Game into two lists for comparing one battle across clients. digested
 * names the fields that make up the shared battle; local names those left out, each with its
 * reason. Both only hand names and member pointers to the visitor they are given and read no Game
 * themselves. The assertion at the end ties the listing to GAME_MEASURED_SIZE at compile time, so
 * a change to Game's layout has to be followed up here.
 */
#pragma once

#include <cstddef>

#include "sim/digest_lists.h"
#include "sim/game.h"

namespace quarn {

// sizeof(Game) where sizes are measured (see size_as_listed): the one number to change with Game's layout.
inline constexpr std::size_t GAME_MEASURED_SIZE = 2608;

// The battle's own fields. Every client digests the same battle alike: purses, used counts and decks by
// team, the outcome by winning team, and no field of the local player.
template <>
struct DigestLists<Game> {
  // Calls field once per entry, in the order listed, with a name and one or more member pointers.
  // A field belongs here when a difference in it would let two clients' battles drift apart.
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("support", &Game::support);
    field("ew", &Game::ew);
    field("air", &Game::air);
    field("bld_damage", &Game::bld_damage);
    field("phase", &Game::phase);
    field("ended", &Game::ended);
    field("clock", &Game::clock);
    field("elapsed", &Game::elapsed);
    field("match_left", &Game::match_left);
    // Cook-offs, spawn points, garrison picks and movement scatter draw from this generator, so
    // one extra draw on one client changes the later results there.
    field("rng", &Game::rng);
    field("stat_shots", &Game::stat_shots);
    field("stat_hits", &Game::stat_hits);
    field("stat_dmg", &Game::stat_dmg);
    field("team_roster_sides", &Game::team_roster_sides);
    // Through can_command this decides whether the computer moves an allied team, so it shapes the
    // battle and not just the display.
    field("share_ctrl", &Game::share_ctrl);
    // Three members make one entry: the values by team, the local player's own value, and the team
    // that value belongs to. war_points differs from client to client, so it cannot be compared
    // without its team. used and decks follow the same pattern.
    field("purses", &Game::team_money, &Game::war_points, &Game::local_team);
    field("used", &Game::team_used, &Game::used_avail, &Game::local_team);
    field("decks", &Game::team_deck, &Game::player_deck, &Game::local_team);
    field("units", &Game::units);
    field("objectives", &Game::objectives);
    // Attackers' reinforcements arrive round this point, and defenders fall back on it when there
    // is no objective.
    field("rally", &Game::rally);
    field("spawn_edges", &Game::spawn_edges);
    field("map_size", &Game::map_size);
    field("unit_scale", &Game::unit_scale);
    // Unit ids must match as well: _ai_move_fighter picks the flanking side by whether nid is odd
    // or even.
    field("_next_nid", &Game::_next_nid);
    field("forts", &Game::forts);
    field("fort_left", &Game::fort_left);
    field("fort_t", &Game::fort_t);
    field("shells", &Game::shells);
    field("bombs", &Game::bombs);
    field("strikes", &Game::strikes);
    field("smoke_clouds", &Game::smoke_clouds);
    field("cover_tick", &Game::cover_tick);
    field("vis_t", &Game::vis_t);
    field("ai_diff", &Game::ai_diff);
    // Holds each computer team's money, cooldowns and place in the build order, which together
    // help settle what it buys and when.
    field("ai_states", &Game::ai_states);
    // Progress towards the next manoeuvre pass; a different value would give the orders on another
    // tick. ai_garrison_t does the same for garrisons.
    field("ai_t", &Game::ai_t);
    field("ai_garrison_t", &Game::ai_garrison_t);
    field("yellow_ordered", &Game::yellow_ordered);
    field("tutorial_mode", &Game::tutorial_mode);
    field("tut_step", &Game::tut_step);
    field("tut_wait", &Game::tut_wait);
    field("tut_done", &Game::tut_done);
    field("cap_flip", &Game::cap_flip);
    field("online", &Game::online);
    field("online_match_id", &Game::online_match_id);
    field("online_seats", &Game::online_seats);
    field("online_human_teams", &Game::online_human_teams);
    field("online_ai_teams", &Game::online_ai_teams);
    field("online_tick_ms", &Game::online_tick_ms);
    field("online_input_delay", &Game::online_input_delay);
    field("online_tick", &Game::online_tick);
    field("online_winner_team", &Game::online_winner_team);
  }
  // Calls field once per entry with a name, one member pointer and the reason it is left out.
  // These entries are not compared, so a difference between clients goes unnoticed here.
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("map_data", &Game::map_data, "a service the owner hands over");
    field("setup_serial", &Game::setup_serial, "counts this program's set-ups");
    field("cover", &Game::cover, "a service the owner hands over");
    field("world_node", &Game::world_node, "a service the owner hands over");
    field("vfx", &Game::vfx, "a service the owner hands over");
    field("audio", &Game::audio, "a service the owner hands over");
    field("main_node", &Game::main_node, "a service the owner hands over");
    field("net", &Game::net, "a service the owner hands over");
    field("unit_models", &Game::unit_models, "a service the owner hands over");
    field("arms_factory", &Game::arms_factory, "a service the owner hands over");
    field("real_time_s", &Game::real_time_s, "this client's real-time clock, for the double tap");
    field("online_clock_offset", &Game::online_clock_offset, "this client's offset to the server's clock");
    field("cam_dist_now", &Game::cam_dist_now, "a copy of the local camera");
    field("cam_yaw_now", &Game::cam_yaw_now, "a copy of the local camera");
    field("cam_pitch_now", &Game::cam_pitch_now, "a copy of the local camera");
    field("cam_tx_now", &Game::cam_tx_now, "a copy of the local camera");
    field("cam_tz_now", &Game::cam_tz_now, "a copy of the local camera");
    field("result_win", &Game::result_win, "the local player's result; online_winner_team is digested");
    field("result_text", &Game::result_text, "the local player's result text");
    field("player_side", &Game::player_side, "the local player's side");
    field("player_team", &Game::player_team, "the local player's team");
    field("local_team", &Game::local_team, "the local player's team");
    field("pending_strike_type", &Game::pending_strike_type, "an armed order of the local player");
    field("pending_air", &Game::pending_air, "an armed order of the local player");
    field("pending_support", &Game::pending_support, "an armed order of the local player");
    field("pending_fort", &Game::pending_fort, "an armed order of the local player");
    field("_trail_id_seq", &Game::_trail_id_seq, "shells take trail ids only where effects are shown");
    field("tracers", &Game::tracers, "marks drawn");
    field("floaters", &Game::floaters, "marks drawn");
    field("booms", &Game::booms, "marks drawn");
    field("move_marks", &Game::move_marks, "marks of the local player's orders");
    field("toast_text", &Game::toast_text, "the local player's toast");
    field("toast_t", &Game::toast_t, "the local player's toast");
    field("music_heat", &Game::music_heat, "the music's intensity");
    field("_last_tap_id", &Game::_last_tap_id, "the local selection's double tap");
    field("_last_tap_time", &Game::_last_tap_time, "the local selection's double tap");
    // Follows from ai_diff, which is digested, so listing it there too would add nothing.
    field("ai_conf", &Game::ai_conf, "the table row of ai_diff");
    field("tut_move_orders", &Game::tut_move_orders, "counts the local player's own orders for the tutorial");
    field("tut_deploys", &Game::tut_deploys, "counts the local player's own deployments for the tutorial");
    field("tut_cam0", &Game::tut_cam0, "the local camera at a tutorial step's start");
    field("online_seat", &Game::online_seat, "this client's seat");
    field("online_start_at", &Game::online_start_at, "when this client starts ticking, by its wall clock");
    field("online_started", &Game::online_started, "this client's lockstep driver");
    field("online_running", &Game::online_running, "this client's lockstep driver");
    field("online_acc", &Game::online_acc, "this client's lockstep driver");
    field("online_frames_in", &Game::online_frames_in,
          "frames in transit, which reach each client at its own time");
    field("online_frame_sent", &Game::online_frame_sent,
          "frames in transit, which reach each client at its own time");
    field("online_send_next", &Game::online_send_next,
          "frames in transit, which reach each client at its own time");
    field("online_local_outbox", &Game::online_local_outbox, "this client's commands not yet sent");
    field("online_net_exec", &Game::online_net_exec, "set only while a received command runs");
    field("online_aborted", &Game::online_aborted, "this client's connection");
    field("online_wait_t", &Game::online_wait_t, "this client's lockstep driver");
    field("wall_clock_ms", &Game::wall_clock_ms, "this client's wall clock");
    field("_mesh_cache", &Game::_mesh_cache, "meshes drawn");
  }
};
// Checked by the compiler, not at run time. After a layout change, put the new field in one of the
// lists first and only then correct GAME_MEASURED_SIZE, or the field could be missed.
static_assert(size_as_listed<Game, GAME_MEASURED_SIZE>());

}  // namespace quarn
