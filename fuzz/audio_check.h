#pragma once

#include <optional>
#include <string>

#include "fuzz_check.h"
#include "platform/audio/audio_stream.h"

namespace quarn::fuzzing {

// What every decoder must give the mixer: a refusal with a reason, or stereo at the asked rate with
// every sample in -1..1, no longer than the cap.
inline void check_decoded(const std::optional<AudioStream>& stream, const std::string& error) {
  if (!stream) {
    check(!error.empty(), "a refusal without a reason");
    return;
  }
  check(stream->rate == 48000, "a stream at another rate");
  check(stream->samples.size() % 2 == 0, "not stereo");
  check(stream->samples.size() <= kMaxDecodedSamples, "a sound past the cap");
  for (const float v : stream->samples) check(v >= -1.0f && v <= 1.0f, "a sample outside -1..1 or not a number");
}

}  // namespace quarn::fuzzing
