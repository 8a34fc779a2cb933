/*
 * Mixes voices, each playing one shared stream, into interleaved stereo through a tree of volume
 * buses. Game code creates voices, gives them streams and starts them; `mix` then advances each
 * playing voice and adds it to the output. Buses and voices are shared with the audio thread under
 * `mutex_`. The helpers find_bus, voice, start and bus_gain take no lock themselves and count on
 * the caller holding it.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarn {

// The floor keeps log10 away from zero: a gain of 0 with a floor of 0.0001 gives -80 dB, not minus
// infinity.
float linear_to_db(float gain, float floor_gain) {
  return 20.0f * std::log10(std::max(gain, floor_gain));
}

float db_to_linear(float db) {
  return std::pow(10.0f, db / 20.0f);
}

Mixer::Mixer() {
  // Master must stay at index 0: create_voice falls back to that index. Its send of -1 ends the
  // walk in bus_gain.
  buses_.push_back(Bus{"Master", -1, 0.0f, false});
}

int Mixer::find_bus(std::string_view name) const {
  for (std::size_t i = 0; i < buses_.size(); ++i) {
    if (buses_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The target of `send` has to exist already, which gives it a lower index than the new bus. A name
// already in use counts as success and leaves that bus with its old send and volume.
bool Mixer::add_bus(std::string_view name, std::string_view send) {
  std::lock_guard lock(mutex_);
  if (find_bus(name) >= 0) return true;
  const int target = find_bus(send);
  if (target < 0) return false;
  buses_.push_back(Bus{std::string(name), target, 0.0f, false});
  return true;
}

bool Mixer::has_bus(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return find_bus(name) >= 0;
}

void Mixer::set_bus_volume_db(std::string_view name, float db) {
  std::lock_guard lock(mutex_);
  if (const int b = find_bus(name); b >= 0) buses_[static_cast<std::size_t>(b)].volume_db = db;
}

float Mixer::bus_volume_db(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const int b = find_bus(name);
  return b >= 0 ? buses_[static_cast<std::size_t>(b)].volume_db : 0.0f;
}

void Mixer::set_bus_mute(std::string_view name, bool mute) {
  std::lock_guard lock(mutex_);
  if (const int b = find_bus(name); b >= 0) buses_[static_cast<std::size_t>(b)].mute = mute;
}

bool Mixer::bus_mute(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const int b = find_bus(name);
  return b >= 0 && buses_[static_cast<std::size_t>(b)].mute;
}

Mixer::VoiceId Mixer::create_voice(std::string_view bus) {
  std::lock_guard lock(mutex_);
  Voice v;
  // An unknown bus gives -1, which max turns into 0, the Master bus.
  v.bus = std::max(0, find_bus(bus));
  const auto free_slot =
      std::find_if(voices_.begin(), voices_.end(), [](const Voice& slot) { return !slot.in_use; });
  if (free_slot != voices_.end()) {
    *free_slot = std::move(v);
    return static_cast<VoiceId>(free_slot - voices_.begin());
  }
  voices_.push_back(std::move(v));
  return static_cast<VoiceId>(voices_.size() - 1);
}

// Drop the id after this call: create_voice reuses free slots, so the same number may soon name
// another voice. An id that is not in use is ignored.
void Mixer::release_voice(VoiceId id) {
  AudioStreamPtr dropped;  // freed after the lock: the audio thread never waits on a large free
  std::lock_guard lock(mutex_);
  if (Voice* v = voice(id)) {
    dropped = std::move(v->stream);
    *v = Voice{};
    v->in_use = false;
  }
}

std::size_t Mixer::voice_count() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.in_use; }));
}

// Null for an id that is negative, out of range or released. The pointer holds only under the
// lock, since create_voice may grow the vector and move the voices.
const Mixer::Voice* Mixer::voice(VoiceId id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= voices_.size()) return nullptr;
  const Voice& v = voices_[static_cast<std::size_t>(id)];
  return v.in_use ? &v : nullptr;
}
Mixer::Voice* Mixer::voice(VoiceId id) {
  return const_cast<Voice*>(std::as_const(*this).voice(id));
}

// Leaves the voice stopped at the beginning; play has to follow.
void Mixer::set_stream(VoiceId id, AudioStreamPtr stream, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = voice(id)) {
    v->stream.swap(stream);  // the old stream is freed with the argument, after the lock
    v->loop = loop;
    v->playing = false;
    v->position = 0;
  }
}

// Starts from the first frame even if the voice is already playing. Empty streams are refused
// because `mix` relies on it: a looped voice of length 0 would never fill the output and its loop
// would not end.
void Mixer::start(VoiceId id) {
  if (Voice* v = voice(id); v && v->stream && v->stream->frames() > 0) {
    v->playing = true;
    v->position = 0;
  }
}

void Mixer::play(VoiceId id) {
  std::lock_guard lock(mutex_);
  start(id);
}

void Mixer::play_stream(VoiceId id, AudioStreamPtr stream, float volume_db) {
  std::lock_guard lock(mutex_);
  if (Voice* v = voice(id)) {
    v->stream.swap(stream);
    v->loop = false;
    // Cleared first, so that when `start` refuses a null or empty stream the voice ends up
    // stopped.
    v->playing = false;
    v->volume_db = volume_db;
    start(id);
  }
}

// One lock covers all the starts, so no `mix` can fall between them and the voices begin on the
// same frame.
void Mixer::play_together(std::span<const VoiceId> voices) {
  std::lock_guard lock(mutex_);
  for (const VoiceId id : voices) start(id);
}

void Mixer::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = voice(id)) v->playing = false;
}

bool Mixer::is_playing(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = voice(id);
  return v && v->playing;
}

void Mixer::set_voice_volume_db(VoiceId id, float db) {
  std::lock_guard lock(mutex_);
  if (Voice* v = voice(id)) v->volume_db = db;
}

float Mixer::voice_volume_db(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = voice(id);
  return v ? v->volume_db : 0.0f;
}

std::size_t Mixer::voice_position(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = voice(id);
  return v ? v->position : 0;
}

// Gains multiply as decibels add: a bus at -6 dB sending to Master at -4 dB gives -10 dB, about
// 0.316. A mute anywhere on the way silences the voice.
float Mixer::bus_gain(int bus) const {
  float gain = 1.0f;
  // Walk up the sends; the list only ever links to earlier buses, so this ends.
  for (int b = bus; b >= 0; b = buses_[static_cast<std::size_t>(b)].send) {
    const Bus& info = buses_[static_cast<std::size_t>(b)];
    if (info.mute) return 0.0f;
    gain *= db_to_linear(info.volume_db);
  }
  return gain;
}

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.playing || !v.stream) continue;
    const float gain = bus_gain(v.bus) * db_to_linear(v.volume_db);
    const std::vector<float>& s = v.stream->samples;
    const std::size_t length = v.stream->frames();
    std::size_t written = 0;
    // Each pass copies up to the end of the stream or of the buffer. With length 100, position 90
    // and 30 frames wanted, a looped voice takes 10, wraps, takes 20 and stops at position 20; a
    // one-shot ends after 10 and the rest keeps what other voices wrote.
    while (written < frames && v.playing) {
      const std::size_t run = std::min(frames - written, length - v.position);
      // Only the adding is skipped at zero gain. The position still moves on, so a muted voice
      // keeps time and ends when it should.
      if (gain > 0.0f) {
        const float* src = s.data() + v.position * 2;
        float* dst = out + written * 2;
        for (std::size_t i = 0; i < run * 2; ++i) dst[i] += src[i] * gain;
      }
      written += run;
      v.position += run;
      if (v.position >= length) {
        v.position = 0;
        if (!v.loop) v.playing = false;
      }
    }
  }
}

}  // namespace quarn
