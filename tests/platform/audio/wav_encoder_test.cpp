/*
 * Encodes float samples as WAV, decodes them again and compares the result, once for mono and once
 * for stereo.
 */
#include "platform/audio/wav_encoder.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/audio/audio_stream.h"

namespace quarn {
namespace {

TEST(WavEncoder, DecodesBackToTheSamplesClampedAndRounded) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Out-of-range values must clamp and NaN must turn into silence: 1.7 comes back as 1.0, -3.0 as
  // -1.0 and nan as 0.0.
  const std::vector<float> mono = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, nan, 0.25f};
  const std::vector<float> expected = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 0.25f};
  std::string error;
  const auto stream = decode_wav(encode_wav(mono, 1, 48000), 48000, &error);
  ASSERT_TRUE(stream) << error;
  ASSERT_EQ(stream->frames(), mono.size());
  for (std::size_t i = 0; i < mono.size(); ++i) {
    // The tolerance of about 0.00003 leaves room for rounding but would still catch a missing
    // clamp.
    EXPECT_NEAR(stream->samples[2 * i], expected[i], 1.0 / 32767.0) << i;  // mono comes back on both sides
    EXPECT_EQ(stream->samples[2 * i + 1], stream->samples[2 * i]);
  }

  const std::vector<float> stereo = {0.1f, -0.2f, 0.3f, -0.4f};
  const auto pair = decode_wav(encode_wav(stereo, 2, 48000), 48000);
  ASSERT_TRUE(pair);
  ASSERT_EQ(pair->frames(), 2u);
  for (std::size_t i = 0; i < stereo.size(); ++i) EXPECT_NEAR(pair->samples[i], stereo[i], 1.0 / 32767.0);
}

}  // namespace
}  // namespace quarn
