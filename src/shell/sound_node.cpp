/*
 * Plays one-shot effects, three layered music loops and an ambience loop through voices of a
 * shared mixer. ready() creates the voices and loads the settings, and has to run before anything
 * is played. play() picks a voice from a fixed pool, while process() moves the music mix toward
 * its target and fades the ambience in each frame. Volumes act on the buses, and switching the
 * sound off mutes Master and stops the loops.
 */
#include "shell/sound_node.h"

#include <algorithm>
#include <cmath>

#include "core/files.h"
#include "core/log.h"
#include "platform/audio/audio_stream.h"
#include "platform/os.h"
#include "sim/settings_file.h"

namespace quarn {
namespace {

// Linear gains to decibels: each kind of player has its own floor.
constexpr float BUS_FLOOR = 0.0001f;   // -80 dB
constexpr float VOICE_FLOOR = 0.001f;  // -60 dB
constexpr float LOOP_FLOOR = 0.0005f;  // about -66 dB

constexpr double THROTTLE = 0.022;  // s between two plays of one name
constexpr double RECENT = 0.35;     // a name played again this soon restarts its voice
constexpr int MAX_VOICES_PER_NAME = 4;
constexpr double AUDIBLE = 0.03;            // quieter positional sounds are dropped
constexpr double AMBIENCE_FADE_RATE = 0.9;  // per second
constexpr double MUSIC_APPROACH = 1.1;      // per second
constexpr double MUSIC_LEVEL = 0.9;

// Effects may come in any of these, the first that exists wins.
constexpr std::array<std::string_view, 3> EFFECT_EXTENSIONS = {".ogg", ".wav", ".mp3"};

float db(double gain, float floor) {
  return linear_to_db(static_cast<float>(gain), floor);
}

double program_clock() {
  return static_cast<double>(ticks_msec()) / 1000.0;
}

}  // namespace

// Crossfades calm to tension over the lower half of the range and tension to combat over the upper
// half: 0.25 gives 0.5, 0.5, 0 and 0.75 gives 0, 0.5, 0.5.
MusicWeights music_weights(double i) {
  MusicWeights w;
  w.calm = std::clamp(1.0 - 2.0 * i, 0.0, 1.0);
  w.tension = std::clamp(1.0 - 2.0 * std::abs(i - 0.5), 0.0, 1.0);
  w.combat = std::clamp(2.0 * (i - 0.5), 0.0, 1.0);
  const double sum = w.calm + w.tension + w.combat;
  // Written as a negation so that a NaN intensity, which passes through the clamps, also ends
  // here.
  if (!(sum >= 0.001)) return MusicWeights{};
  w.calm /= sum;
  w.tension /= sum;
  w.combat /= sum;
  return w;
}

SoundNode::SoundNode(Mixer& mixer, Clock clock, std::filesystem::path data_root)
    : Node("Audio"),
      mixer_(mixer),
      clock_(clock ? std::move(clock) : Clock(program_clock)),
      data_root_(data_root.empty() ? data_dir() : std::move(data_root)) {
  // Far enough back that an unused voice does not count as recent, even with a clock that starts
  // at 0.
  player_ts_.fill(-10.0);
  music_players_.fill(-1);
  players_.fill(-1);
}

SoundNode::~SoundNode() {
  // Without ready() the ids are still placeholders and there is nothing to release.
  if (!voices_made_) return;
  for (const Mixer::VoiceId v : players_) mixer_.release_voice(v);
  for (const Mixer::VoiceId v : music_players_) mixer_.release_voice(v);
  mixer_.release_voice(amb_player_);
}

void SoundNode::ready() {
  for (const char* bus : {"Music", "SFX", "Ambience"}) mixer_.add_bus(bus, "Master");

  const Json settings = read_settings();
  vols_.master = read_setting(settings, SETTING_VOL_MASTER);
  vols_.music = read_setting(settings, SETTING_VOL_MUSIC);
  vols_.sfx = read_setting(settings, SETTING_VOL_SFX);
  vols_.ambience = read_setting(settings, SETTING_VOL_AMBIENCE);

  const float silent = db(0.0, BUS_FLOOR);  // every player starts at -80 dB
  for (Mixer::VoiceId& v : players_) {
    v = mixer_.create_voice("SFX");
    mixer_.set_voice_volume_db(v, silent);
  }
  amb_player_ = mixer_.create_voice("Ambience");
  mixer_.set_voice_volume_db(amb_player_, silent);
  for (std::size_t k = 0; k < MUSIC_FILES.size(); ++k) {
    music_players_[k] = mixer_.create_voice("Music");
    mixer_.set_voice_volume_db(music_players_[k], silent);
    const AudioStreamPtr loop = load_loop(MUSIC_FILES[k]);
    // A missing loop still gets a voice; this flag keeps start_loops() from trying to play it.
    music_has_loop_[k] = loop != nullptr;
    mixer_.set_stream(music_players_[k], loop, true);
  }
  voices_made_ = true;
  if (enabled) mixer_.play_together(music_players_);  // one step: the layers run in step from the start

  // Needed even though set_enabled() applies the volumes too, as the settings may hold no sound
  // switch.
  apply_volumes();
  if (const auto sound = setting_bool(settings, SETTING_SOUND.key)) set_enabled(*sound);
}

AudioStreamPtr SoundNode::load_loop(std::string_view loop_name) const {
  const std::filesystem::path path = data_root_ / "assets" / "audio" / (std::string(loop_name) + ".wav");
  if (!std::filesystem::exists(path)) return nullptr;
  AudioStreamPtr stream = load_audio_file(path, Mixer::kRate);
  if (!stream) log_warn("sound: cannot decode {}", path.string());
  return stream;
}

AudioStreamPtr SoundNode::find_sound(std::string_view name) {
  // A cached null is returned as well, so a missing or undecodable effect costs one search per run
  // of this node.
  if (const auto cached = streams_.find(name); cached != streams_.end()) return cached->second;
  AudioStreamPtr stream;
  for (const std::string_view extension : EFFECT_EXTENSIONS) {
    const std::filesystem::path path =
        data_root_ / "assets" / "sfx" / (std::string(name) + std::string(extension));
    if (!std::filesystem::exists(path)) continue;
    stream = load_audio_file(path, Mixer::kRate);
    if (!stream) log_warn("sound: cannot decode {}", path.string());
    // The first file that exists ends the search even when it cannot be decoded: a broken .ogg
    // hides a good .wav.
    break;
  }
  // A missing sound is looked for once.
  streams_.emplace(std::string(name), stream);
  return stream;
}

void SoundNode::play(std::string_view name, double volume, bool has_position, double x, double z,
                     double ref) {
  if (!enabled) return;
  const double now = clock_();
  // The throttle counts every call that gets this far, even one dropped below for distance.
  if (const auto last = last_play_.find(name); last != last_play_.end()) {
    // A dropped call leaves the stored time alone, so steady calls still get through: at 0, 10, 20
    // and 30 ms, those at 0 and 30 play.
    if (now - last->second < THROTTLE) return;
    last->second = now;
  } else {
    last_play_.emplace(std::string(name), now);
  }
  const AudioStreamPtr stream = find_sound(name);
  if (!stream) return;
  if (has_position) {
    const double d = std::hypot(x - listener.x, z - listener.z);
    // Falls off linearly to zero at 2.2 times `ref`: with ref 10, a sound at distance 11 plays at
    // half volume and one at 22 is silent.
    volume *= std::clamp(1.0 - d / (2.2 * ref), 0.0, 1.0);
    if (!(volume >= AUDIBLE)) return;
  }
  // Clamping would let a NaN through and turn an infinite volume into the loudest one, so both are
  // dropped first.
  if (!std::isfinite(volume)) return;
  volume = std::clamp(volume, 0.0, 1.5);

  const int index = choose_voice(name, now);
  const auto slot = static_cast<std::size_t>(index);
  mixer_.play_stream(players_[slot], stream, db(volume, VOICE_FLOOR));
  player_names_[slot] = std::string(name);
  player_ts_[slot] = now;
}

// Tries in order: the oldest voice of this name once four carry it, a voice that started it within
// RECENT, an idle voice, then one taken in turn. Names stay on a slot after its sound ends, so
// finished voices count toward the four until another name takes the slot.
int SoundNode::choose_voice(std::string_view name, double now) {
  int carrying = 0;
  int recent = -1;
  int oldest = -1;
  for (int k = 0; k < POOL; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    if (player_names_[slot] != name) continue;
    ++carrying;
    if (recent < 0 && player_ts_[slot] >= now - RECENT) recent = k;
    if (oldest < 0 || player_ts_[slot] < player_ts_[static_cast<std::size_t>(oldest)]) oldest = k;
  }
  if (carrying >= MAX_VOICES_PER_NAME) return oldest;
  if (recent >= 0) return recent;
  for (int k = 0; k < POOL; ++k) {
    if (!mixer_.is_playing(players_[static_cast<std::size_t>(k)])) return k;
  }
  // With the whole pool busy, the cursor spreads the cuts over the voices instead of hitting the
  // same one each time.
  const int stolen = next_i_;
  next_i_ = (next_i_ + 1) % POOL;
  return stolen;
}

void SoundNode::set_music_intensity(double level) {
  if (std::isfinite(level)) music_target_ = std::clamp(level, 0.0, 1.0);
}

void SoundNode::process(double delta) {
  // Closes a share of the remaining gap: a 0.1 s step covers 11% of it. The clamp keeps a very
  // long frame from overshooting the target.
  music_intensity_ += (music_target_ - music_intensity_) * std::clamp(MUSIC_APPROACH * delta, 0.0, 1.0);
  const MusicWeights w = music_weights(music_intensity_);
  const double weights[] = {w.calm, w.tension, w.combat};
  for (std::size_t k = 0; k < MUSIC_FILES.size(); ++k) {
    mixer_.set_voice_volume_db(music_players_[k], db(MUSIC_LEVEL * weights[k], LOOP_FLOOR));
  }
  if (mixer_.is_playing(amb_player_)) {
    // A full fade-in takes about 1.1 s, and the fade holds still while the voice is not playing.
    amb_fade_ = std::min(1.0, amb_fade_ + AMBIENCE_FADE_RATE * delta);
    mixer_.set_voice_volume_db(amb_player_, db(amb_fade_, LOOP_FLOOR));
  }
}

void SoundNode::update_ambience(std::string_view map_id, std::string_view time_preset) {
  std::string key = std::string(map_id) + "_" + std::string(time_preset);
  // Repeating the current key must not restart the loop or its fade.
  if (key == amb_cur_) return;
  amb_cur_ = std::move(key);
  const auto row = std::find_if(AMB_FILES.begin(), AMB_FILES.end(),
                                [this](const AmbienceRow& r) { return r.key == amb_cur_; });
  // A key without a row gives an empty name, which clears the stream below and leaves the ambience
  // silent.
  const std::string_view loop_name = row != AMB_FILES.end() ? row->loop : std::string_view{};
  // Two keys often share a loop (tokyo's three): keep it decoded rather than read it again.
  if (loop_name != amb_loop_name_) {
    amb_loop_name_ = std::string(loop_name);
    amb_stream_ = loop_name.empty() ? nullptr : load_loop(loop_name);
  }
  mixer_.set_stream(amb_player_, amb_stream_, true);
  // The level drops to the floor before the voice starts, so the new loop does not begin at the
  // old one's volume; process() raises it from there.
  amb_fade_ = 0.0;
  mixer_.set_voice_volume_db(amb_player_, db(0.0, LOOP_FLOOR));
  // With the sound off the stream is only set; start_loops() plays it when the sound comes back.
  if (amb_stream_ && enabled) mixer_.play(amb_player_);
}

void SoundNode::set_volume(std::string_view key, double value) {
  // An unknown key or a non-finite value changes nothing, so the settings file is not written
  // either.
  if (apply_volume(key, value)) save_volumes();
}

bool SoundNode::apply_volume(std::string_view key, double value) {
  if (!std::isfinite(value)) return false;
  double* target = key == "master"     ? &vols_.master
                   : key == "music"    ? &vols_.music
                   : key == "sfx"      ? &vols_.sfx
                   : key == "ambience" ? &vols_.ambience
                                       : nullptr;
  if (!target) return false;
  *target = std::clamp(value, 0.0, 1.0);
  apply_volumes();
  return true;
}

void SoundNode::save_volumes() {
  Json patch = Json::object();
  put_setting(patch, SETTING_VOL_MASTER, vols_.master);
  put_setting(patch, SETTING_VOL_MUSIC, vols_.music);
  put_setting(patch, SETTING_VOL_SFX, vols_.sfx);
  put_setting(patch, SETTING_VOL_AMBIENCE, vols_.ambience);
  merge_settings(patch);  // a file that cannot be written leaves the volume for this run only
}

void SoundNode::apply_volumes() {
  mixer_.set_bus_volume_db("Music", db(vols_.music, BUS_FLOOR));
  mixer_.set_bus_volume_db("SFX", db(vols_.sfx, BUS_FLOOR));
  mixer_.set_bus_volume_db("Ambience", db(vols_.ambience, BUS_FLOOR));
  mixer_.set_bus_volume_db("Master", db(vols_.master, BUS_FLOOR));
  // Muting is separate from the levels, so switching the sound back on restores the chosen
  // volumes.
  mixer_.set_bus_mute("Master", !enabled);
}

void SoundNode::start_loops() {
  std::vector<Mixer::VoiceId> stopped;
  for (std::size_t k = 0; k < MUSIC_FILES.size(); ++k) {
    // Running layers are left alone, so enabling twice does not restart them; the stopped ones
    // start in a single call to stay in step.
    if (music_has_loop_[k] && !mixer_.is_playing(music_players_[k])) stopped.push_back(music_players_[k]);
  }
  mixer_.play_together(stopped);
  if (amb_stream_ && !mixer_.is_playing(amb_player_)) mixer_.play(amb_player_);
}

void SoundNode::set_enabled(bool on) {
  enabled = on;
  // Has to follow the assignment, since the Master mute is read from `enabled`.
  apply_volumes();
  // Before ready() only the flag and the buses change; ready() then uses the flag to decide
  // whether the music starts.
  if (!voices_made_) return;
  if (on) {
    start_loops();
    return;
  }
  // Only the loops are stopped; effects already playing run out under the muted Master bus.
  mixer_.stop(amb_player_);
  for (const Mixer::VoiceId v : music_players_) mixer_.stop(v);
}

}  // namespace quarn
