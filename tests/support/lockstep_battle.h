#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "online/net.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "sim/online_match_config.h"

namespace quarn::testing_net {

// One client's battle of an online match without a shell: set up from the server's match record and
// fed the lockstep messages of its match as the shell feeds them. It reports the end the simulation
// reached once, as the shell does; it keeps the state digest after every tick.
struct LockstepBattle {
  Net* net = nullptr;
  CoverGrid grid;
  Game game;
  std::map<long long, std::uint64_t> hashes;
  bool reported = false;

  // The side is the seat's team's; `match_left` shortens the match alike on every client.
  bool begin(Net& client, const Json& match, const MapData& map, double match_left, std::string* error) {
    net = &client;
    grid.build_for_map(map);
    game.map_data = &map;
    game.cover = &grid;
    Json record = match;
    const Json* id = json_field(match, "id");
    record["match_id"] = id && id->is_string() ? id->get<std::string>() : std::string();
    auto config = parse_online_match_config(record, error);
    if (!config) return false;
    bool defends = false;
    for (const OnlineSeat& seat : config->seats) defends = defends || (seat.seat == config->you_seat && seat.team == 1);
    game.net = &client;
    const Result set_up =
        game.setup_match(static_cast<std::uint64_t>(config->seed.value_or(1)), defends ? "ru" : "us", false, {"us", "ru"},
                         config);
    if (!set_up) {
      if (error) *error = set_up.error;
      return false;
    }
    game.online_clock_offset = client.clock_offset_ms;
    game.match_left = match_left;
    client.ws_message.connect([this](const Json& m) {
      const Json* for_match = json_field(m, "match");
      if (!for_match || !for_match->is_string() || *for_match != game.online_match_id) return;
      const std::string type = json_string_or(m, "t", "");
      const Json* frames = json_field(m, "frames");
      if (type == "frames" && frames) game.online_on_frames(json_number_or<long long>(m, "tick", -1), *frames);
      if (type == "match_peer_lost") game.online_abort(json_string_or(m, "message", ""));
    });
    return true;
  }

  // One rendered frame: the lockstep step, the digest of the last tick it ran (a frame that catches up
  // runs several), and the end report.
  void frame(double dt) {
    const long long before = game.online_tick;
    game.online_step(dt);
    if (game.online_tick != before) hashes[game.online_tick - 1] = game.state_hash();
    if (game.ended && !reported && !game.online_aborted && game.online_winner_team >= 0) {
      reported = true;
      net->send_match_end(game.online_match_id, game.online_winner_team, game.elapsed);
    }
  }

  // Orders every own unit toward the point.
  void advance_own_units(double x, double z) {
    std::vector<const Unit*> own;
    for (const Unit& unit : game.units) {
      if (unit.team == game.local_team && !unit.dead) own.push_back(&unit);
    }
    game.select_units(own);
    game.order_move_selected(x, z);
  }
};

}  // namespace quarn::testing_net
