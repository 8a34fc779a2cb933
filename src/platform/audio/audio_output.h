#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"

namespace quarn {

// Feeds a mixer to the sound device. When no device opens (no sound hardware, SDL_AUDIODRIVER naming
// none that works), it runs as a null output: `update` pulls the mixer at the frame's pace and drops
// the samples, so voices still end and the game runs silent, never fails.
class AudioOutput {
 public:
  explicit AudioOutput(Mixer& mixer) : mixer_(mixer) {}
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Tries the device; returns whether one opened. `force_null` skips it (tests).
  bool open(bool force_null = false);
  bool has_device() const { return device_ != 0; }
  // Once per frame: on the null output, mixes dt seconds of sound into nothing.
  void update(double dt);

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);

  Mixer& mixer_;
  std::uint32_t device_ = 0;
  bool sdl_audio_started_ = false;
  double pending_frames_ = 0.0;
  std::vector<float> scratch_;
};

}  // namespace quarn
