/*
 * Turns a relayed JSON record into a typed tick message or nothing, checking the outer fields but
 * not the entries inside the list.
 */
#include "sim/frames_message.h"

#include <cmath>

namespace quarn {

std::optional<FramesMessage> FramesMessage::parse(const Json& record) {
  if (!record.is_object() || json_string_or(record, "t", "") != "frames") return std::nullopt;
  const auto match = json_string(record, "match");
  const Json* tick = json_field(record, "tick");
  const Json* frames = json_field(record, "frames");
  if (!match || !tick || !frames || !frames->is_array()) return std::nullopt;
  const auto number = json_finite(*tick);
  // 12.5 fails because its floor is 12; the cap stays below 2^53 (about 9.007e15), where doubles
  // hold whole numbers exactly and the cast cannot overflow.
  if (!number || std::floor(*number) != *number || *number < 0.0 || *number > 9.0e15) return std::nullopt;
  return FramesMessage{*match, static_cast<long long>(*number), *frames};
}

}  // namespace quarn
