#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// Decoded sound: interleaved stereo float samples at the mixer's rate, immutable once made, shared by
// every voice that plays it.
struct AudioStream {
  int rate = 0;
  std::vector<float> samples;  // left, right, left, right, ...

  std::size_t frames() const { return samples.size() / 2; }
};

using AudioStreamPtr = std::shared_ptr<const AudioStream>;

// What a decoder accepts: a file's own sample rate and channel count, and the longest sound it
// returns, ten minutes of stereo at 48 kHz in samples (a file's own samples count too, before they
// are converted), so that no small file can fill memory.
inline constexpr int kMinSourceRate = 1000;
inline constexpr int kMaxSourceRate = 384000;
inline constexpr int kMaxSourceChannels = 8;
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{600} * 48000 * 2;

// Decoders; each converts to stereo at `target_rate`, with samples that are not numbers made 0 and
// the rest clamped to -1..1. Nothing for a malformed, unsupported or too long file, with the reason
// in `error`.
std::optional<AudioStream> decode_wav(std::string_view bytes, int target_rate, std::string* error = nullptr);
std::optional<AudioStream> decode_ogg(std::string_view bytes, int target_rate, std::string* error = nullptr);
// Picks the decoder by the file's extension (".wav", ".ogg").
AudioStreamPtr load_audio_file(const std::filesystem::path& path, int target_rate);

// Linear resampling of interleaved stereo frames from one rate to another.
std::vector<float> resample_stereo(const std::vector<float>& stereo, int from_rate, int to_rate);

}  // namespace quarn
