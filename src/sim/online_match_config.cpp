/*
 * Turns a loosely typed JSON match record into an OnlineMatchConfig, stopping at the first value
 * it refuses. The local readers report through a bool and an optional error text, and the parser
 * turns a false into nullopt, so no half-filled configuration gets out. Absent and null values
 * keep the struct's defaults.
 */
#include "sim/online_match_config.h"

#include <cmath>

#include <fmt/format.h>

namespace quarn {

namespace {

// Gives back false so that a reader can report and refuse in one return statement; with a null
// error the message is dropped.
bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// A whole number, when the key is present; refuses other types and fractions.
bool read_integer(const Json& record, std::string_view key, std::optional<long long>& out, std::string* error) {
  const Json* value = json_field(record, key);
  // Success with `out` untouched: the caller sees an empty optional and picks the default itself.
  if (!value || value->is_null()) return true;
  const auto number = json_finite(*value);
  // Up to 9.0e15 a double still holds every whole number exactly, so the cast below loses nothing.
  // 4.0 is read as 4, while 4.5 is refused.
  if (!number || std::floor(*number) != *number || std::abs(*number) > 9.0e15) {
    return fail(error, fmt::format("{} is not a whole number", key));
  }
  out = static_cast<long long>(*number);
  return true;
}

bool read_seat(const Json& entry, OnlineSeat& seat, std::string* error) {
  if (!entry.is_object()) return fail(error, "a seat is not an object");
  if (!read_integer(entry, "seat", seat.seat, error)) return false;
  std::optional<long long> team;
  if (!read_integer(entry, "team", team, error)) return false;
  // Tested while still a long long, so a huge value cannot wrap into 0..2 when narrowed.
  if (team && (*team < 0 || *team > 2)) return fail(error, fmt::format("seat team {} is not 0, 1 or 2", *team));
  seat.team = static_cast<int>(team.value_or(0));
  if (const Json* ai = json_field(entry, "ai"); ai && !ai->is_null()) {
    if (!ai->is_boolean()) return fail(error, "seat ai is not a boolean");
    seat.ai = ai->get<bool>();
  }
  // Unlike a wrong ai or team, a deck that is not an object is passed over without an error and
  // leaves seat.deck as it was.
  if (const Json* deck = json_field(entry, "deck"); deck && deck->is_object()) seat.deck = *deck;
  seat.name = json_string_or(entry, "name", "");
  return true;
}

}  // namespace

std::string online_timing_error(long long tick_ms, long long input_delay) {
  if (tick_ms < 10 || tick_ms > 1000) return fmt::format("tick_ms {} is outside 10..1000", tick_ms);
  if (input_delay < 1 || input_delay > 64) return fmt::format("input_delay {} is outside 1..64", input_delay);
  return {};
}

std::optional<OnlineMatchConfig> parse_online_match_config(const Json& record, std::string* error) {
  if (!record.is_object()) {
    fail(error, "the match record is not an object");
    return std::nullopt;
  }
  OnlineMatchConfig config;
  if (const Json* id = json_field(record, "match_id"); id && !id->is_null()) {
    if (!id->is_string()) {
      fail(error, "match_id is not a text");
      return std::nullopt;
    }
    config.match_id = id->get<std::string>();
  }
  std::optional<long long> you_seat;
  std::optional<long long> tick_ms;
  std::optional<long long> input_delay;
  if (!read_integer(record, "you_seat", you_seat, error) || !read_integer(record, "tick_ms", tick_ms, error) ||
      !read_integer(record, "input_delay", input_delay, error) || !read_integer(record, "seed", config.seed, error)) {
    return std::nullopt;
  }
  config.you_seat = you_seat.value_or(0);
  // Checked with defaults filled in and before the narrowing to int: cast first, 4294967346 would
  // become 50 on a 32-bit int and pass.
  if (std::string timing = online_timing_error(tick_ms.value_or(50), input_delay.value_or(4)); !timing.empty()) {
    fail(error, std::move(timing));
    return std::nullopt;
  }
  config.tick_ms = static_cast<int>(tick_ms.value_or(50));
  config.input_delay = static_cast<int>(input_delay.value_or(4));
  if (const Json* start = json_field(record, "start_at"); start && !start->is_null()) {
    const auto value = json_finite(*start);
    if (!value) {
      fail(error, "start_at is not a number");
      return std::nullopt;
    }
    config.start_at = *value;
  }
  if (const Json* seats = json_field(record, "seats"); seats && !seats->is_null()) {
    if (!seats->is_array()) {
      fail(error, "seats is not a list");
      return std::nullopt;
    }
    for (const Json& entry : *seats) {
      OnlineSeat seat;
      // One refused seat refuses the whole record; accepted seats keep the order of the list.
      if (!read_seat(entry, seat, error)) return std::nullopt;
      config.seats.push_back(std::move(seat));
    }
  }
  return config;
}

}  // namespace quarn
