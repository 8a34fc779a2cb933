#pragma once

#include <memory>

#include "arms/arms_factory.h"
#include "fuzz_check.h"
#include "sim/deck.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn::fuzzing {

// The lockstep match of the frames target and its seeds: "fuzz" on a flat, empty 20 km map with the
// packaged roster, seat 0 attacking as team 0 with an American deck and seat 1 defending as team 1 with
// a Russian one, each deck using every supporting arm.
inline const MapData& frames_battle_map() {
  static const MapData map = [] {
    MapData m;
    auto roster = read_roster(source_path("data/roster.json"));
    check(roster.has_value(), "the packaged roster did not load");
    m.map_id = "legacy";
    m.is_legacy = true;
    m.roster = std::move(*roster);
    m.roster_by_id = index_roster(m.roster);
    return m;
  }();
  return map;
}

inline OnlineMatchConfig frames_match_config() {
  const MapData& map = frames_battle_map();
  const RosterView roster{map.roster, map.roster_by_id};
  const auto deck = [&](std::initializer_list<std::pair<const char*, int>> cards) {
    Deck d;
    for (const auto& [id, n] : cards) {
      const UnitType* type = roster.find(id);
      check(type != nullptr, "a deck card missing from the roster");
      DeckCard card = fill_card({}, *type);
      card.n = n;
      d.lists[type->category()].push_back(card);
    }
    check(valid_deck(d, roster), "a deck over a cap");
    return deck_to_json(d);
  };
  OnlineMatchConfig config;
  config.match_id = "fuzz";
  config.seed = 4242;
  config.seats = {
      {0, 0, false,
       deck({{"us_inf", 3}, {"us_tank", 1}, {"us_ifv", 1}, {"us_arty", 1}, {"us_aa", 1}, {"us_ew", 1},
             {"us_heli", 1}, {"us_a10", 1}, {"us_f35", 1}}),
       "p0"},
      {1, 1, false,
       deck({{"ru_inf", 3}, {"ru_tank", 1}, {"ru_apc", 1}, {"ru_spg", 1}, {"ru_spaa", 1}, {"ru_ew", 1},
             {"ru_heli", 1}, {"ru_su25", 1}, {"ru_su34", 1}}),
       "p1"},
  };
  return config;
}

// Sends nowhere: every frame the battles run comes from the records they are handed.
class SilentServer : public OnlineClient {
 public:
  bool offers_send_frame() const override { return true; }
};

// One seat's client, its clocks stopped (lockstep battles never read them), sending through `server`.
inline std::unique_ptr<Game> frames_client(long long seat, ArmsFactory& arms, OnlineClient& server) {
  auto game = std::make_unique<Game>();
  game->map_data = &frames_battle_map();
  game->arms_factory = &arms;
  game->net = &server;
  game->wall_clock_ms = [] { return 0.0; };
  game->real_time_s = [] { return 0.0; };
  OnlineMatchConfig config = frames_match_config();
  config.you_seat = seat;
  check(game->setup_match(0, seat == 0 ? "us" : "ru", false, {}, config).ok, "set-up failed");
  return game;
}

}  // namespace quarn::fuzzing
