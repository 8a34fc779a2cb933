#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/json_util.h"
#include "core/result.h"
#include "sim/digest_lists.h"

namespace quarn {

// A seat of an online match as the battle takes it.
struct OnlineSeat {
  std::optional<long long> seat;  // a seat without a number matches none
  int team = 0;
  bool ai = false;
  Json deck;  // absent or empty: the local active preset
  std::string name;
};

// The online match configuration handed to set-up.
struct OnlineMatchConfig {
  std::string match_id;
  long long you_seat = 0;
  std::vector<OnlineSeat> seats;
  int tick_ms = 50;
  int input_delay = 4;
  double start_at = 0;
  std::optional<long long> seed;
};

// Reads the configuration from the server's match record. Refuses values of the wrong type, teams
// outside 0..2 and the timings online_timing_error refuses.
std::optional<OnlineMatchConfig> parse_online_match_config(const Json& record, std::string* error = nullptr);

// Why a tick length or input delay cannot run a lockstep battle (ticks of 10..1000 ms, a delay of
// 1..64 ticks); empty when both can.
std::string online_timing_error(long long tick_ms, long long input_delay);

template <>
struct DigestLists<OnlineSeat> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("seat", &OnlineSeat::seat);
    field("team", &OnlineSeat::team);
    field("ai", &OnlineSeat::ai);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("deck", &OnlineSeat::deck, "the deck as the seat sent it; the deck each team plays is digested");
    field("name", &OnlineSeat::name, "the player's shown name");
  }
};
static_assert(every_field_listed<OnlineSeat>());

}  // namespace quarn
