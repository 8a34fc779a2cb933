#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/mixer.h"
#include "platform/node.h"
#include "sim/battle_services.h"
#include "sim/footprint.h"

namespace quarn {

// The four volumes, linear 0 to 1.
struct SoundVolumes {
  double master = 0.85;
  double music = 0.65;
  double sfx = 0.95;
  double ambience = 0.55;
};

// The ambience loop of each map and time of day ("map_preset").
struct AmbienceRow {
  std::string_view key;
  std::string_view loop;
};
inline constexpr std::array<AmbienceRow, 9> AMB_FILES = {{
    {"manhattan_golden", "amb_manhattan_day"},
    {"manhattan_night", "amb_manhattan_night"},
    {"manhattan_terminal", "amb_manhattan_night"},
    {"tokyo_golden", "amb_tokyo_city"},
    {"tokyo_night", "amb_tokyo_city"},
    {"tokyo_terminal", "amb_tokyo_city"},
    {"sanfrancisco_golden", "amb_sf_fog"},
    {"sanfrancisco_night", "amb_sf_fog"},
    {"sanfrancisco_terminal", "amb_sf_fog"},
}};

// The three layers of the music, played in step and blended by intensity.
inline constexpr std::array<std::string_view, 3> MUSIC_FILES = {"music_calm", "music_tension",
                                                                "music_combat"};

// How loud each music layer plays at an intensity of 0 to 1 (they add up to 1).
struct MusicWeights {
  double calm = 1.0;
  double tension = 0.0;
  double combat = 0.0;
};
MusicWeights music_weights(double intensity);

// The program's one sound node: effects by name (placed on the map or not) on a pool of voices,
// three music loops cross-faded by intensity, one ambience loop by map and time of day, and the
// volumes and the sound switch kept in the settings file. The mixer belongs to the process and
// outlives every scene; the node gives its voices back when it is freed.
class SoundNode : public Node, public SoundService {
 public:
  static constexpr int POOL = 18;
  // Seconds of a monotonic clock; the throttle and the voice choice read it.
  using Clock = std::function<double()>;

  // `clock` defaults to the program's millisecond clock; `data_root` to the packaged data folder.
  explicit SoundNode(Mixer& mixer, Clock clock = {}, std::filesystem::path data_root = {});
  ~SoundNode() override;

  // Plays an effect once; positional when both x and z are given, fading with distance from
  // `listener` (ref: how far it carries, m).
  void play(std::string_view name, double volume, bool has_position, double x, double z, double ref) override;
  void play(std::string_view name, double volume = 1.0) { play(name, volume, false, 0.0, 0.0, 1500.0); }
  void play_at(std::string_view name, double volume, double x, double z, double ref = 1500.0) {
    play(name, volume, true, x, z, ref);
  }
  bool offers_music_intensity() const override { return true; }
  void set_music_intensity(double level) override;
  // Chooses the ambience loop for the map and time preset; the same key again changes nothing.
  void update_ambience(std::string_view map_id, std::string_view time_preset);
  // key: "master", "music", "sfx" or "ambience"; applies and stores all four volumes.
  void set_volume(std::string_view key, double value);
  // Applies one volume at once and stores nothing (a slider being dragged); false for another key or a
  // value that is not a number, which change nothing.
  bool apply_volume(std::string_view key, double value);
  // Stores all four volumes in the settings file (read-modify-write).
  void save_volumes();
  // Sound on or off: mutes "Master" and starts or stops the loops; stores nothing.
  void set_enabled(bool on);

  // The camera's target on the ground (m), written by the root every frame.
  GroundPoint listener{9800.0, 11800.0};
  // While false `play` does nothing. The menu may write it directly: that only opens or closes
  // `play`, buses and loops stay as they are.
  bool enabled = true;

  const SoundVolumes& vols() const { return vols_; }
  double music_intensity() const { return music_intensity_; }
  double music_target() const { return music_target_; }
  const std::string& amb_cur() const { return amb_cur_; }
  double amb_fade() const { return amb_fade_; }
  // The mixer voices, for tests and measurements.
  Mixer::VoiceId effect_voice(int index) const { return players_[static_cast<std::size_t>(index)]; }
  Mixer::VoiceId music_voice(int index) const { return music_players_[static_cast<std::size_t>(index)]; }
  Mixer::VoiceId ambience_voice() const { return amb_player_; }

  void ready() override;
  void process(double delta) override;

 private:
  AudioStreamPtr find_sound(std::string_view name);
  AudioStreamPtr load_loop(std::string_view loop_name) const;
  int choose_voice(std::string_view name, double now);
  void apply_volumes();
  void start_loops();

  Mixer& mixer_;
  Clock clock_;
  std::filesystem::path data_root_;
  SoundVolumes vols_;

  std::array<Mixer::VoiceId, POOL> players_{};
  std::array<std::string, POOL> player_names_;
  std::array<double, POOL> player_ts_{};
  int next_i_ = 0;
  std::map<std::string, AudioStreamPtr, std::less<>> streams_;
  std::map<std::string, double, std::less<>> last_play_;

  std::array<Mixer::VoiceId, MUSIC_FILES.size()> music_players_{};
  std::array<bool, MUSIC_FILES.size()> music_has_loop_{};
  double music_intensity_ = 0.0;
  double music_target_ = 0.0;

  Mixer::VoiceId amb_player_ = -1;
  std::string amb_cur_;
  std::string amb_loop_name_;
  AudioStreamPtr amb_stream_;
  double amb_fade_ = 0.0;

  bool voices_made_ = false;
};

}  // namespace quarn
