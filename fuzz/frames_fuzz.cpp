// Two clients of one lockstep match, seats 0 and 1 on teams 0 and 1, each with the supporting arms, fed
// the same records from the server (one JSON record a line): their battles must stay equal, digest by
// digest, whatever the records hold.
#include <fmt/format.h>

#include "core/json_util.h"
#include "frames_match.h"
#include "scratch_dir.h"
#include "sim/frames_message.h"

namespace quarn {
namespace {

using fuzzing::check;

constexpr std::size_t kMaxRecords = 256;
constexpr int kMaxTicks = 600;  // 30 s of battle

}  // namespace
}  // namespace quarn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarn;
  fuzzing::use_scratch_user_dir();
  ArmsFactory arms;
  fuzzing::SilentServer server;
  const auto first = fuzzing::frames_client(0, arms, server);
  const auto second = fuzzing::frames_client(1, arms, server);
  check(first->state_hash() == second->state_hash(), "digests differ after set-up");

  std::string_view text = fuzzing::text_of(data, size);
  int ticks = 0;
  for (std::size_t record = 0; record < kMaxRecords && !text.empty() && ticks < kMaxTicks; ++record) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const auto json = parse_json(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    const auto message = json ? FramesMessage::parse(*json) : std::nullopt;
    if (!message || message->match != first->online_match_id) continue;
    first->online_on_frames(message->tick, message->frames);
    second->online_on_frames(message->tick, message->frames);
    for (; ticks < kMaxTicks; ++ticks) {
      const bool ran = first->_online_advance();
      check(second->_online_advance() == ran, "one client ran a tick the other could not");
      if (!ran) break;
      if (first->state_hash() != second->state_hash()) {
        check(false, fmt::format("digests differ at tick {}", first->online_tick));
      }
    }
  }
  return 0;
}
