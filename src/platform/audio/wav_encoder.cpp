/*
 * Builds the whole file in memory, a 44-byte header and then the samples, written byte by byte in
 * little-endian order whatever the host uses.
 */
#include "platform/audio/wav_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quarn {
namespace {

void put_u16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put_u32(std::string& out, std::uint32_t v) {
  put_u16(out, v & 0xffff);
  put_u16(out, v >> 16);
}

}  // namespace

std::string encode_wav(std::span<const float> interleaved, int channels, int rate) {
  const auto data_bytes = static_cast<std::uint32_t>(interleaved.size() * 2);
  const auto block = static_cast<std::uint32_t>(channels * 2);
  std::string out;
  out += "RIFF";
  // The RIFF size leaves out its own first eight bytes, which makes it the other 36 header bytes
  // plus the samples.
  put_u32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  put_u32(out, 16);
  put_u16(out, 1);  // integer PCM
  put_u16(out, static_cast<std::uint32_t>(channels));
  put_u32(out, static_cast<std::uint32_t>(rate));
  put_u32(out, static_cast<std::uint32_t>(rate) * block);
  put_u16(out, block);
  put_u16(out, 16);
  out += "data";
  put_u32(out, data_bytes);
  std::size_t at = out.size();
  out.resize(at + data_bytes);
  for (const float sample : interleaved) {
    // NaN would pass through clamp and give lround no defined result, so non-finite samples become
    // silence.
    const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    // 0.5 scales to 16383.5 and rounds to 16384, stored as 00 40; -1 gives -32767.
    const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
    out[at++] = static_cast<char>(value & 0xff);
    out[at++] = static_cast<char>(value >> 8);
  }
  return out;
}

}  // namespace quarn
