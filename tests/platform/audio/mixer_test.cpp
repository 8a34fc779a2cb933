#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"

namespace quarn {
namespace {

// A constant-valued stream: every sample is `value`, so a mixed sample reads back the applied gain.
AudioStreamPtr constant_stream(std::size_t frames, float value = 1.0f) {
  auto s = std::make_shared<AudioStream>();
  s->rate = Mixer::kRate;
  s->samples.assign(frames * 2, value);
  return s;
}

// A ramp: sample i of the loop holds i, so a mixed value tells the position of the voice.
AudioStreamPtr ramp_stream(std::size_t frames) {
  auto s = std::make_shared<AudioStream>();
  s->rate = Mixer::kRate;
  s->samples.resize(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) s->samples[2 * i] = s->samples[2 * i + 1] = static_cast<float>(i);
  return s;
}

float mix_one(Mixer& m) {
  float out[2];
  m.mix(out, 1);
  return out[0];
}

TEST(Decibels, FloorsMatchTheirLevels) {
  struct Case {
    float gain, floor, db;
  };
  const Case cases[] = {
      {0.0f, 0.0001f, -80.0f}, {0.0f, 0.001f, -60.0f},   {0.0f, 0.0005f, -66.0206f},
      {1.0f, 0.0001f, 0.0f},   {0.5f, 0.001f, -6.0206f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(linear_to_db(c.gain, c.floor), c.db, 1e-3) << c.gain << " " << c.floor;
  EXPECT_NEAR(db_to_linear(-6.0206f), 0.5f, 1e-5);
}

TEST(Mixer, BusAndVoiceGainsMultiplyAlongTheSends) {
  Mixer m;
  ASSERT_TRUE(m.add_bus("SFX"));
  EXPECT_FALSE(m.add_bus("Orphan", "Nowhere"));
  const auto v = m.create_voice("SFX");
  m.set_stream(v, constant_stream(100), false);
  m.play(v);
  m.set_bus_volume_db("Master", linear_to_db(0.5f, 0.0001f));
  m.set_bus_volume_db("SFX", linear_to_db(0.5f, 0.0001f));
  m.set_voice_volume_db(v, linear_to_db(0.8f, 0.001f));
  EXPECT_NEAR(mix_one(m), 0.2f, 1e-5);

  // A volume of 0 sits at the floor (-80 dB), which is quiet but not muted.
  m.set_bus_volume_db("SFX", linear_to_db(0.0f, 0.0001f));
  EXPECT_NEAR(mix_one(m), 0.5f * 0.0001f * 0.8f, 1e-8);

  m.set_bus_volume_db("SFX", 0.0f);
  m.set_bus_mute("Master", true);
  EXPECT_EQ(mix_one(m), 0.0f);
  EXPECT_TRUE(m.is_playing(v));  // a muted bus still advances its voices
  m.set_bus_mute("Master", false);
  EXPECT_NEAR(mix_one(m), 0.4f, 1e-5);
}

TEST(Mixer, LoopsStartedTogetherStaySampleAligned) {
  Mixer m;
  m.add_bus("Music");
  const std::size_t loop = 48000 * 3 + 17;  // an odd length crosses block edges at different points
  Mixer::VoiceId voices[3];
  for (auto& v : voices) {
    v = m.create_voice("Music");
    m.set_stream(v, ramp_stream(loop), true);
  }
  std::vector<float> block(2 * 941);
  m.mix(block.data(), 300);  // the mixer was already running before the loops start
  for (auto v : voices) m.play(v);
  std::size_t mixed = 0;
  while (mixed < 48000 * 10) {
    m.mix(block.data(), 941);
    mixed += 941;
    const std::size_t p = m.voice_position(voices[0]);
    ASSERT_EQ(m.voice_position(voices[1]), p);
    ASSERT_EQ(m.voice_position(voices[2]), p);
  }
  EXPECT_EQ(m.voice_position(voices[0]), mixed % loop);
  // The last mixed frame is three equal ramps: 3 x its position in the loop.
  EXPECT_FLOAT_EQ(block[2 * 940], 3.0f * static_cast<float>((mixed - 1) % loop));
}

TEST(Mixer, VoiceStopsAtTheEndOfItsStreamAndRestartsFromTheStart) {
  Mixer m;
  const auto v = m.create_voice("Master");
  m.set_stream(v, ramp_stream(10), false);
  m.play(v);
  std::vector<float> block(2 * 16, -1.0f);
  m.mix(block.data(), 16);
  EXPECT_FALSE(m.is_playing(v));
  EXPECT_EQ(block[2 * 9], 9.0f);
  EXPECT_EQ(block[2 * 10], 0.0f);  // silence after the end, not a wrap
  m.play(v);
  m.mix(block.data(), 4);
  EXPECT_TRUE(m.is_playing(v));
  EXPECT_EQ(block[2 * 3], 3.0f);
  m.play(v);  // restarting cuts what it played
  EXPECT_EQ(m.voice_position(v), 0u);
}

TEST(Mixer, PlayStreamStartsAtItsVolumeAndAnEmptyStreamStopsTheVoice) {
  Mixer m;
  const auto v = m.create_voice("Master");
  m.set_stream(v, ramp_stream(100), true);
  m.play(v);
  mix_one(m);
  m.play_stream(v, constant_stream(10), linear_to_db(0.5f, 0.001f));
  EXPECT_EQ(m.voice_position(v), 0u);
  EXPECT_NEAR(mix_one(m), 0.5f, 1e-5);
  std::vector<float> block(2 * 20);
  m.mix(block.data(), 20);
  EXPECT_FALSE(m.is_playing(v));  // one-shot: it ends with its stream
  m.play_stream(v, constant_stream(0), 0.0f);
  EXPECT_FALSE(m.is_playing(v));
  EXPECT_EQ(mix_one(m), 0.0f);
}

TEST(Mixer, VoiceWithoutStreamOrUnknownIdIsHarmless) {
  Mixer m;
  const auto v = m.create_voice("NoSuchBus");  // falls back to Master
  m.play(v);
  EXPECT_FALSE(m.is_playing(v));
  m.play(99);
  m.stop(-1);
  EXPECT_FALSE(m.is_playing(99));
  EXPECT_EQ(mix_one(m), 0.0f);
}

TEST(Mixer, ReleasedVoicesAreReusedAndForgetTheirStream) {
  Mixer m;
  m.add_bus("SFX");
  std::vector<Mixer::VoiceId> first;
  for (int k = 0; k < 22; ++k) {
    first.push_back(m.create_voice("SFX"));
    m.set_stream(first.back(), constant_stream(100), true);
    m.play(first.back());
  }
  // A scene's node gives its voices back; the next scene's node takes the same slots.
  for (int round = 0; round < 3; ++round) {
    for (auto v : first) m.release_voice(v);
    EXPECT_EQ(m.voice_count(), 0u);
    EXPECT_EQ(mix_one(m), 0.0f);
    std::vector<Mixer::VoiceId> again;
    for (int k = 0; k < 22; ++k) again.push_back(m.create_voice("Master"));
    EXPECT_EQ(m.voice_count(), 22u);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, first);
  }
  m.play(first[0]);  // a reused slot has no stream until it is given one
  EXPECT_FALSE(m.is_playing(first[0]));
  m.release_voice(first[0]);
  m.release_voice(first[0]);  // twice, or an unknown id: harmless
  m.release_voice(-3);
  m.set_stream(first[0], constant_stream(10), false);  // a released id takes nothing
  m.play(first[0]);
  EXPECT_FALSE(m.is_playing(first[0]));
  EXPECT_EQ(m.voice_count(), 21u);
}

TEST(AudioOutput, NullOutputStillAdvancesVoices) {
  Mixer m;
  const auto v = m.create_voice("Master");
  m.set_stream(v, constant_stream(Mixer::kRate / 10), false);  // 0.1 s
  m.play(v);
  AudioOutput out(m);
  EXPECT_FALSE(out.open(/*force_null=*/true));
  out.update(0.05);
  EXPECT_TRUE(m.is_playing(v));
  out.update(0.06);
  EXPECT_FALSE(m.is_playing(v));
}

TEST(AudioOutput, OpensOrRunsSilentWithoutFailing) {
  // Whatever SDL_AUDIODRIVER says on this machine, opening either works or leaves a null output.
  Mixer m;
  AudioOutput out(m);
  const bool device = out.open();
  EXPECT_EQ(device, out.has_device());
  out.update(0.016);
}

}  // namespace
}  // namespace quarn
