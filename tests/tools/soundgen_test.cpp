// The sounds are synthesised at build time: check what the build wrote, and that a fresh run of the
// generator writes the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/files.h"
#include "generator_run.h"
#include "platform/audio/audio_stream.h"

namespace quarn {
namespace {

const char* const EFFECTS[] = {
    "ui_click",       "ui_ok",       "radio",     "boom_big",   "boom_mid", "boom_low",
    "gun_arty",       "rocket_mlrs", "gun_tank",  "shot_rifle", "shot_mg",  "rocket_atgm",
    "missile_launch", "hit_armor",   "hit_metal", "hit_soft",   "incoming", "jet",
    "jet_pass",       "collapse",    "rubble",    "hit_glass"};
const char* const MUSIC[] = {"music_calm", "music_tension", "music_combat"};
const char* const AMBIENCES[] = {"amb_manhattan_day", "amb_manhattan_night", "amb_tokyo_city", "amb_sf_fog"};

constexpr int RATE = 48000;
// About 0.891 of full scale, the highest peak an effect may reach.
const double MINUS_ONE_DB = std::pow(10.0, -1.0 / 20.0);

std::string effect_path(const char* name) {
  return std::string("assets/sfx/") + name + ".wav";
}
std::string loop_path(const char* name) {
  return std::string("assets/audio/") + name + ".wav";
}

// Reads from the build's data folder at 48 kHz. The tests assert the pointer before using it, so a
// missing file fails under its own name.
AudioStreamPtr load(const std::string& relative) {
  return load_audio_file(data_dir() / relative, RATE);
}

// Samples are interleaved in pairs, so channel 1 of frame 3 is sample 7.
double channel_value(const AudioStream& s, std::size_t frame, int channel) {
  return s.samples[2 * frame + static_cast<std::size_t>(channel)];
}

TEST(SoundgenTest, EffectsAreShortLoudEnoughUnclippedAndCentred) {
  for (const char* name : EFFECTS) {
    SCOPED_TRACE(name);
    const AudioStreamPtr s = load(effect_path(name));
    ASSERT_TRUE(s);
    const double seconds = static_cast<double>(s->frames()) / RATE;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 6.0);
    double peak = 0.0, energy = 0.0;
    for (const float v : s->samples) {
      peak = std::max(peak, static_cast<double>(std::abs(v)));
      energy += double(v) * v;
    }
    EXPECT_LE(peak, MINUS_ONE_DB);
    EXPECT_GE(peak, 0.1);  // not silent
    // A single click could satisfy the peak check; the root mean square also asks for energy over
    // the whole length.
    EXPECT_GE(std::sqrt(energy / static_cast<double>(s->samples.size())), 0.01);
    // Each channel is averaged alone, because opposite offsets in the two would cancel in a joint
    // mean.
    for (int c = 0; c < 2; ++c) {
      double sum = 0.0;
      for (std::size_t f = 0; f < s->frames(); ++f) sum += channel_value(*s, f, c);
      EXPECT_LE(std::abs(sum / static_cast<double>(s->frames())), 0.002) << "offset of channel " << c;
    }
  }
}

// A loop's seam is as smooth as the sound on either side of it: the step and the change of slope across
// the seam are no larger than those within 10 ms of it.
void expect_seamless(const AudioStream& s) {
  // The sound must hold at least `near` frames (480, or 10 ms), since the unsigned `n - near`
  // below would otherwise wrap round.
  const std::size_t n = s.frames();
  const std::size_t near = RATE / 100;
  // Two steps of a 16-bit sample, about 0.00006. It leaves room for rounding where the sound near
  // the seam is almost still and the local maxima are close to zero.
  const double lsb = 2.0 / 32768.0;
  for (int c = 0; c < 2; ++c) {
    // The index wraps, so `at(n)` is the first frame again, as it is when the loop repeats.
    const auto at = [&](std::size_t f) { return channel_value(s, f % n, c); };
    double local_step = 0.0, local_bend = 0.0;
    for (std::size_t f = n - near; f < n + near; ++f) {
      // Both measures look ahead: from n - 1 the step runs from the last frame to the first, and
      // from n - 2 the bend already reaches the first frame. Counting them would measure the seam
      // against itself, and a click would raise its own limit.
      if (f == n - 1 || f == n - 2) continue;  // the steps that cross the seam
      local_step = std::max(local_step, std::abs(at(f + 1) - at(f)));
      local_bend = std::max(local_bend, std::abs(at(f + 2) - 2.0 * at(f + 1) + at(f)));
    }
    const double step = std::abs(at(n) - at(n - 1));
    // The second difference around the last frame: it is zero on a straight line and grows where
    // the slope breaks, which the step alone can miss.
    const double bend = std::abs(at(n) - 2.0 * at(n - 1) + at(n - 2));
    EXPECT_LE(step, 1.5 * local_step + lsb) << "channel " << c;
    EXPECT_LE(bend, 1.5 * local_bend + lsb) << "channel " << c;
  }
}

TEST(SoundgenTest, LoopsJoinTheirEndToTheirStartAndTheMusicLayersShareOneLength) {
  for (const char* name : MUSIC) {
    SCOPED_TRACE(name);
    const AudioStreamPtr s = load(loop_path(name));
    ASSERT_TRUE(s);
    // With four beats to a bar, 64 beats of half a second make 32 s, times 48000 frames. Layers of
    // unequal length would drift apart when looped together.
    EXPECT_EQ(s->frames(), 1536000u);  // 16 bars at 120 beats per minute
    expect_seamless(*s);
  }
  for (const char* name : AMBIENCES) {
    SCOPED_TRACE(name);
    const AudioStreamPtr s = load(loop_path(name));
    ASSERT_TRUE(s);
    EXPECT_GE(s->frames(), static_cast<std::size_t>(20 * RATE));
    expect_seamless(*s);
  }
}

TEST(SoundgenTest, FreshRunEqualsTheBuildsFilesByteForByte) {
  std::vector<std::string> files;
  for (const char* name : EFFECTS) files.push_back(effect_path(name));
  for (const char* name : MUSIC) files.push_back(loop_path(name));
  for (const char* name : AMBIENCES) files.push_back(loop_path(name));
  // 22 effects, 3 music layers and 4 ambiences. A sound added to or dropped from the lists must
  // change this number too.
  EXPECT_EQ(files.size(), 29u);
  expect_fresh_run_equals_build(QUARN_SOUNDGEN_PATH, "", files);
}

TEST(SoundgenTest, RefusesAMissingArgument) { expect_refuses_no_arguments(QUARN_SOUNDGEN_PATH); }

}  // namespace
}  // namespace quarn
