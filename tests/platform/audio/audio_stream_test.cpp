#include "platform/audio/audio_stream.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "core/files.h"

namespace quarn {
namespace {

// A minimal RIFF/WAVE file in memory.
std::string make_wav(int channels, int rate, int bits, int format, const std::vector<std::int32_t>& samples) {
  auto u32 = [](std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  std::string data;
  for (auto s : samples) {
    for (int b = 0; b < bits / 8; ++b) data += static_cast<char>((static_cast<std::uint32_t>(s) >> (8 * b)) & 0xFF);
  }
  std::string fmt = u16(static_cast<std::uint16_t>(format)) + u16(static_cast<std::uint16_t>(channels)) +
                    u32(static_cast<std::uint32_t>(rate)) +
                    u32(static_cast<std::uint32_t>(rate * channels * bits / 8)) +
                    u16(static_cast<std::uint16_t>(channels * bits / 8)) + u16(static_cast<std::uint16_t>(bits));
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" +
                     u32(static_cast<std::uint32_t>(data.size())) + data;
  return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(DecodeWav, SampleFormatsBecomeStereoFloats) {
  struct Case {
    const char* name;
    int channels, bits, format;
    std::vector<std::int32_t> raw;
    float left0, right0;
  };
  const Case cases[] = {
      {"mono 16", 1, 16, 1, {16384, -32768}, 0.5f, 0.5f},
      {"stereo 16", 2, 16, 1, {16384, -16384, 0, 0}, 0.5f, -0.5f},
      {"mono 8", 1, 8, 1, {192, 64}, 0.5f, 0.5f},
      {"mono 24", 1, 24, 1, {0x400000, 0}, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    const auto s = decode_wav(make_wav(c.channels, 48000, c.bits, c.format, c.raw), 48000);
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(s->rate, 48000);
    EXPECT_FLOAT_EQ(s->samples[0], c.left0) << c.name;
    EXPECT_FLOAT_EQ(s->samples[1], c.right0) << c.name;
  }
}

TEST(DecodeWav, ResamplesToTheMixerRate) {
  std::vector<std::int32_t> raw(24000, 1000);
  const auto s = decode_wav(make_wav(1, 24000, 16, 1, raw), 48000);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->frames(), 48000u);
}

TEST(DecodeWav, MalformedFilesAreRefused) {
  const std::string good = make_wav(1, 48000, 16, 1, {1, 2, 3});
  std::string bad_format = good;
  bad_format[20] = 2;  // ADPCM
  std::string zero_channels = good;
  zero_channels[22] = 0;
  const std::string cases[] = {"", "RIFF", good.substr(0, 30), bad_format, zero_channels, "RIFF0000WAVX"};
  for (const auto& c : cases) EXPECT_FALSE(decode_wav(c, 48000)) << c.size();
  // A data chunk cut short still plays what is there.
  const auto cut = decode_wav(good.substr(0, good.size() - 2), 48000);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->frames(), 2u);
}

TEST(DecodeOgg, DecodesAToneAndRefusesGarbage) {
  const auto s = load_audio_file(std::string(QUARN_TEST_FIXTURES) + "/audio/tone_440hz_100ms.ogg", 48000);
  ASSERT_TRUE(s);
  EXPECT_NEAR(static_cast<double>(s->frames()), 4800.0, 60.0);
  float peak = 0;
  for (float v : s->samples) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.2f);
  EXPECT_FALSE(decode_ogg("OggS not really", 48000));
  EXPECT_FALSE(load_audio_file("/nonexistent/x.ogg", 48000));
}

}  // namespace
}  // namespace quarn
