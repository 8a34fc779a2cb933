#pragma once

#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_stream.h"

namespace quarn {

// Linear gain to decibels with a floor on the gain (e.g. 0.0001 gives -80 dB for silence).
float linear_to_db(float gain, float floor_gain);
float db_to_linear(float db);

// Our software mixer: named buses in decibels with mute, each sending into another bus ("Master" is
// the root), and a fixed set of voices that play shared streams on a bus. Every call is thread-safe;
// `mix` is what the audio device (or the null output) pulls. Changes made between two `mix` calls
// take effect together at the start of the next block; `play_together` makes sure that no block falls
// between the starts of loops that must stay sample-aligned.
class Mixer {
 public:
  using VoiceId = int;
  static constexpr int kRate = 48000;

  Mixer();

  // Adds a bus at the end of the list; an existing name is left as it is. Returns false for an
  // unknown send bus.
  bool add_bus(std::string_view name, std::string_view send = "Master");
  bool has_bus(std::string_view name) const;
  void set_bus_volume_db(std::string_view name, float db);
  float bus_volume_db(std::string_view name) const;
  void set_bus_mute(std::string_view name, bool mute);
  bool bus_mute(std::string_view name) const;

  // A voice on `bus` (Master when unknown); a released slot is used again before the list grows.
  VoiceId create_voice(std::string_view bus);
  // Stops the voice and frees its slot with its stream: a scene's sound node gives its voices back
  // when it is freed, so reloading scenes does not grow the mixer.
  void release_voice(VoiceId voice);
  // Voices created and not released.
  std::size_t voice_count() const;
  void set_stream(VoiceId voice, AudioStreamPtr stream, bool loop);
  // Starts the voice's stream from its first sample (cutting what it played).
  void play(VoiceId voice);
  // Gives the voice a one-shot stream at a volume and starts it from its first sample, in one step.
  void play_stream(VoiceId voice, AudioStreamPtr stream, float volume_db);
  // Starts several voices in one step, so no block of sound falls between them: loops started
  // together stay sample-aligned.
  void play_together(std::span<const VoiceId> voices);
  void stop(VoiceId voice);
  bool is_playing(VoiceId voice) const;
  void set_voice_volume_db(VoiceId voice, float db);
  float voice_volume_db(VoiceId voice) const;
  // Frames played since the voice last started (wrapped for loops).
  std::size_t voice_position(VoiceId voice) const;

  // Mixes `frames` interleaved stereo frames into `out` (overwriting it).
  void mix(float* out, std::size_t frames);

 private:
  struct Bus {
    std::string name;
    int send = -1;  // index of the bus it feeds, -1 for the root
    float volume_db = 0.0f;
    bool mute = false;
  };
  struct Voice {
    int bus = 0;
    AudioStreamPtr stream;
    bool loop = false;
    bool playing = false;
    std::size_t position = 0;
    float volume_db = 0.0f;
    bool in_use = true;
  };

  int find_bus(std::string_view name) const;
  float bus_gain(int bus) const;
  void start(VoiceId id);
  Voice* voice(VoiceId id);
  const Voice* voice(VoiceId id) const;

  mutable std::mutex mutex_;
  std::vector<Bus> buses_;
  std::vector<Voice> voices_;
};

}  // namespace quarn
