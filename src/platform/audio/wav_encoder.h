#pragma once

#include <span>
#include <string>

namespace quarn {

// A 16-bit PCM WAV file of `channels` interleaved channels at `rate`: each sample is clamped to -1..1
// and rounded to the nearest step.
std::string encode_wav(std::span<const float> interleaved, int channels, int rate);

}  // namespace quarn
