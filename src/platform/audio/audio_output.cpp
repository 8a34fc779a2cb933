/*
 * Moves sound out of the mixer along one of two paths: with a device open, SDL calls `callback` on
 * its own thread; without one, `update` pulls from the game's frame, and it returns early when a
 * device exists so that the two never both advance the voices.
 */
#include "platform/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>

namespace quarn {

AudioOutput::~AudioOutput() {
  // Closing comes first: it ends the callbacks that still use this object.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (sdl_audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open(bool force_null) {
  if (force_null || device_ != 0) return device_ != 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  sdl_audio_started_ = true;
  SDL_AudioSpec want{};
  want.freq = Mixer::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* output = static_cast<AudioOutput*>(self);
  // A stereo float frame takes 8 bytes, so 8192 bytes ask for 1024 frames.
  output->mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

void AudioOutput::update(double dt) {
  if (device_ != 0 || !(dt > 0.0)) return;
  // The cap bounds the mix after a long stall; the fraction of a frame left over waits for the
  // next call.
  pending_frames_ += std::min(dt, 0.25) * Mixer::kRate;
  const auto frames = static_cast<std::size_t>(pending_frames_);
  if (frames == 0) return;
  pending_frames_ -= static_cast<double>(frames);
  scratch_.resize(frames * 2);
  mixer_.mix(scratch_.data(), frames);
}

}  // namespace quarn
