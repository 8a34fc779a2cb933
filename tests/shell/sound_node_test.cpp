#include "shell/sound_node.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/wav_encoder.h"
#include "platform/tree.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

constexpr double MUSIC_FRAMES = 48000 * 2 + 17;  // an odd length: block edges fall anywhere in it

double gain_of(const Mixer& m, Mixer::VoiceId v) {
  return db_to_linear(m.voice_volume_db(v));
}

// A small data folder of short sounds and loops, a settings file in a temporary user folder, the null
// output and a clock the test moves by hand.
class SoundNodeTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    data_ = dir_ / "data";
    for (const char* name : {"ui_click", "ui_ok", "shot_mg", "boom_mid", "radio"}) put_sound(name, 0.5);
    for (int k = 0; k < 18; ++k) put_sound(fmt::format("s{}", k), 0.5);
    for (std::string_view loop : MUSIC_FILES) put_loop(loop, static_cast<std::size_t>(MUSIC_FRAMES));
    put_loop("amb_manhattan_day", 48000);
    put_loop("amb_tokyo_city", 36000);
    output_.open(/*force_null=*/true);
  }

  void put_wav(const fs::path& path, std::size_t frames) {
    std::vector<float> samples(frames * 2, 0.25f);
    ASSERT_TRUE(write_file_atomic(path, encode_wav(samples, 2, Mixer::kRate)).ok);
  }
  void put_sound(const std::string& name, double seconds) {
    put_wav(data_ / "assets" / "sfx" / (name + ".wav"), static_cast<std::size_t>(seconds * Mixer::kRate));
  }
  void put_loop(std::string_view name, std::size_t frames) {
    put_wav(data_ / "assets" / "audio" / (std::string(name) + ".wav"), frames);
  }

  // A scene holding a fresh sound node, as the root makes one at every start-up.
  SoundNode& start_scene() {
    auto scene = std::make_unique<Node>("Root");
    node_ = scene->add_child(std::make_unique<SoundNode>(
        mixer_, [this] { return now_; }, data_));
    tree_.set_scene(std::move(scene));
    return *node_.get();
  }
  // A scene reload: the old scene (and its node) is freed at the end of the frame.
  SoundNode& reload_scene() {
    tree_.reload_scene([this] {
      auto scene = std::make_unique<Node>("Root");
      node_ = scene->add_child(std::make_unique<SoundNode>(
          mixer_, [this] { return now_; }, data_));
      return scene;
    });
    tree_.step(0.0);
    return *node_.get();
  }
  // One frame: the node's fades, then the null output mixes the frame's sound.
  void frame(double dt) {
    now_ += dt;
    tree_.step(dt);
    output_.update(dt);
  }
  std::vector<std::size_t> music_positions() const {
    std::vector<std::size_t> p;
    for (int k = 0; k < 3; ++k) p.push_back(mixer_.voice_position(node_->music_voice(k)));
    return p;
  }
  Json settings_file() { return parse_json(read_file(settings_file_path()).value_or("")).value_or(Json()); }

  fs::path data_;
  Mixer mixer_;
  AudioOutput output_{mixer_};
  Tree tree_;
  Ref<SoundNode> node_;
  double now_ = 100.0;
};

// The voice a play has just started (playing at its first frame), or -1 when none did.
int started_voice(const Mixer& m, const SoundNode& node) {
  for (int k = 0; k < SoundNode::POOL; ++k) {
    const Mixer::VoiceId v = node.effect_voice(k);
    if (m.is_playing(v) && m.voice_position(v) == 0) return k;
  }
  return -1;
}

TEST_F(SoundNodeTest, PlayThrottleFalloffAndVoiceChoice) {
  struct Call {
    double at;  // seconds after the case starts
    std::string name;
    double volume;
    std::optional<GroundPoint> where;
    int voice;    // expected voice, -1 for dropped
    double gain;  // expected voice gain when played
  };
  struct Case {
    const char* what;
    std::vector<Call> calls;
  };
  const GroundPoint l{9800.0, 11800.0};  // the listener before the root moves it
  const auto east = [l](double d) { return GroundPoint{l.x + d, l.z}; };
  std::vector<Call> five_mg;
  for (int k = 0; k < 4; ++k) five_mg.push_back({0.4 * k, "shot_mg", 1.0, {}, k, 1.0});
  five_mg.push_back({1.6, "shot_mg", 1.0, {}, 0, 1.0});  // the oldest of the four, though 14 are idle
  std::vector<Call> all_busy;
  for (int k = 0; k < 18; ++k) all_busy.push_back({0.0, fmt::format("s{}", k), 1.0, {}, k, 1.0});
  all_busy.push_back({0.0, "ui_ok", 1.0, {}, 0, 1.0});  // every voice busy: stolen in turn
  all_busy.push_back({0.0, "radio", 1.0, {}, 1, 1.0});
  const std::vector<Case> cases = {
      {"same name within 0.022 s",
       {{0.0, "ui_click", 1.0, {}, 0, 1.0}, {0.021, "ui_click", 1.0, {}, -1, 0.0}}},
      {"throttled even after a drop for distance",
       {{0.0, "ui_click", 1.0, east(4000.0), -1, 0.0}, {0.01, "ui_click", 1.0, {}, -1, 0.0}}},
      {"two names in one frame", {{0.0, "ui_click", 1.0, {}, 0, 1.0}, {0.0, "ui_ok", 1.0, {}, 1, 1.0}}},
      {"falloff at 1650 m", {{0.0, "ui_click", 1.0, east(1650.0), 0, 0.5}}},
      {"falloff at 3201 m", {{0.0, "ui_click", 1.0, GroundPoint{l.x, l.z - 3201.0}, 0, 0.03}}},
      {"dropped beyond 3201 m", {{0.0, "ui_click", 1.0, east(3202.0), -1, 0.0}}},
      {"volume clamped to 1.5", {{0.0, "ui_click", 2.0, {}, 0, 1.5}}},
      {"recent voice restarted", {{0.0, "boom_mid", 1.0, {}, 0, 1.0}, {0.2, "boom_mid", 0.6, {}, 0, 0.6}}},
      {"four voices per name", five_mg},
      {"round robin when all are busy", all_busy},
      {"missing sound", {{0.0, "no_such_sound", 1.0, {}, -1, 0.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundNode& node = reload_scene();  // a fresh node: all voices idle, no throttle history
    const double start = now_;
    for (const Call& call : c.calls) {
      now_ = start + call.at;
      output_.update(0.002);  // moves every playing voice off its first frame, so a restart shows
      if (call.where) {
        node.play_at(call.name, call.volume, call.where->x, call.where->z);
      } else {
        node.play(call.name, call.volume);
      }
      const int landed = started_voice(mixer_, node);
      EXPECT_EQ(landed, call.voice) << call.name << " at " << call.at;
      if (landed >= 0 && call.voice >= 0) {
        EXPECT_NEAR(gain_of(mixer_, node.effect_voice(landed)), call.gain, 1e-4) << call.name;
      }
    }
  }
}

TEST_F(SoundNodeTest, MusicWeightsAndApproach) {
  struct Case {
    double intensity, calm, tension, combat;
  };
  const Case cases[] = {
      {0.0, 1.0, 0.0, 0.0},  {0.35, 0.3, 0.7, 0.0}, {0.5, 0.0, 1.0, 0.0},
      {0.75, 0.0, 0.5, 0.5}, {1.0, 0.0, 0.0, 1.0},  {-1.0, 1.0, 0.0, 0.0},  // outside 0..1: calm alone
  };
  for (const Case& c : cases) {
    const MusicWeights w = music_weights(c.intensity);
    EXPECT_NEAR(w.calm, c.calm, 1e-9) << c.intensity;
    EXPECT_NEAR(w.tension, c.tension, 1e-9) << c.intensity;
    EXPECT_NEAR(w.combat, c.combat, 1e-9) << c.intensity;
  }

  SoundNode& node = start_scene();
  frame(0.016);
  // At intensity 0 calm plays alone at 0.9; the others sit at the loop floor.
  EXPECT_NEAR(gain_of(mixer_, node.music_voice(0)), 0.9, 1e-4);
  EXPECT_NEAR(mixer_.voice_volume_db(node.music_voice(1)), linear_to_db(0.0f, 0.0005f), 1e-3);

  node.set_music_intensity(0.35);
  frame(0.1);  // one step of the approach: 0.35 x 1.1 x 0.1
  EXPECT_NEAR(node.music_intensity(), 0.0385, 1e-9);
  frame(5.0);  // a long frame goes all the way
  EXPECT_DOUBLE_EQ(node.music_intensity(), 0.35);
  EXPECT_NEAR(gain_of(mixer_, node.music_voice(0)), 0.27, 1e-4);
  EXPECT_NEAR(gain_of(mixer_, node.music_voice(1)), 0.63, 1e-4);

  node.set_music_intensity(3.0);
  EXPECT_EQ(node.music_target(), 1.0);
  double previous = node.music_intensity();
  for (int f = 0; f < 60; ++f) {
    frame(0.05);
    ASSERT_GT(node.music_intensity(), previous);  // rises toward the target without overshooting
    ASSERT_LE(node.music_intensity(), 1.0);
    previous = node.music_intensity();
  }
  EXPECT_NEAR(node.music_intensity(), 1.0 - 0.65 * std::pow(1.0 - 0.055, 60), 1e-9);
}

TEST_F(SoundNodeTest, SoundOffMutesAndStopsAndOnRestartsTheLoopsTogether) {
  SoundNode& node = start_scene();
  node.update_ambience("manhattan", "golden");
  for (int f = 0; f < 10; ++f) frame(0.033);
  const auto running = music_positions();
  EXPECT_GT(running[0], 0u);
  EXPECT_EQ(running[1], running[0]);
  EXPECT_EQ(running[2], running[0]);

  node.set_enabled(false);
  EXPECT_TRUE(mixer_.bus_mute("Master"));
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(mixer_.is_playing(node.music_voice(k)));
  EXPECT_FALSE(mixer_.is_playing(node.ambience_voice()));
  node.play("ui_click");
  for (int k = 0; k < SoundNode::POOL; ++k) EXPECT_FALSE(mixer_.is_playing(node.effect_voice(k)));

  frame(0.05);
  node.set_enabled(true);
  EXPECT_FALSE(mixer_.bus_mute("Master"));
  EXPECT_EQ(music_positions(), (std::vector<std::size_t>{0, 0, 0}));  // from the beginning, together
  EXPECT_TRUE(mixer_.is_playing(node.ambience_voice()));
  for (int f = 0; f < 40; ++f) {
    frame(0.037);
    const auto p = music_positions();
    ASSERT_EQ(p[1], p[0]);
    ASSERT_EQ(p[2], p[0]);
  }

  // The menu's direct write only closes `play`.
  node.enabled = false;
  EXPECT_FALSE(mixer_.bus_mute("Master"));
  EXPECT_TRUE(mixer_.is_playing(node.music_voice(0)));
  node.play("ui_ok");
  for (int k = 0; k < SoundNode::POOL; ++k) EXPECT_FALSE(mixer_.is_playing(node.effect_voice(k)));
}

TEST_F(SoundNodeTest, ReloadsFreeTheVoicesAndStartTheLoopsInStep) {
  start_scene();
  const std::size_t per_node = SoundNode::POOL + 3 + 1;
  EXPECT_EQ(mixer_.voice_count(), per_node);
  for (int reload = 0; reload < 4; ++reload) {
    frame(0.021 * (reload + 1));
    reload_scene();
    EXPECT_EQ(mixer_.voice_count(), per_node);
    for (int f = 0; f < 25; ++f) {
      frame(0.029);
      const auto p = music_positions();
      ASSERT_EQ(p[1], p[0]);
      ASSERT_EQ(p[2], p[0]);
    }
  }
  EXPECT_TRUE(mixer_.has_bus("Music") && mixer_.has_bus("SFX") && mixer_.has_bus("Ambience"));
}

TEST_F(SoundNodeTest, AmbienceByKeyFadesInAndKeepsPlayingForTheSameKey) {
  SoundNode& node = start_scene();
  node.update_ambience("manhattan", "golden");
  EXPECT_EQ(node.amb_cur(), "manhattan_golden");
  EXPECT_TRUE(mixer_.is_playing(node.ambience_voice()));
  frame(0.5);
  EXPECT_NEAR(node.amb_fade(), 0.45, 1e-9);
  EXPECT_NEAR(gain_of(mixer_, node.ambience_voice()), 0.45, 1e-4);
  frame(0.7);
  EXPECT_EQ(node.amb_fade(), 1.0);

  const std::size_t position = mixer_.voice_position(node.ambience_voice());
  node.update_ambience("manhattan", "golden");  // unchanged: not restarted
  EXPECT_EQ(mixer_.voice_position(node.ambience_voice()), position);
  EXPECT_EQ(node.amb_fade(), 1.0);

  node.update_ambience("tokyo", "night");  // a new loop fades in from silence
  EXPECT_EQ(node.amb_fade(), 0.0);
  EXPECT_EQ(mixer_.voice_position(node.ambience_voice()), 0u);
  EXPECT_NEAR(mixer_.voice_volume_db(node.ambience_voice()), linear_to_db(0.0f, 0.0005f), 1e-3);

  for (const auto& [map, preset] : {std::pair{"legacy", "golden"}, std::pair{"tokyo", "dawn"},
                                    std::pair{"sanfrancisco", "night"}}) {  // the last: its file is missing
    node.update_ambience(map, preset);
    EXPECT_FALSE(mixer_.is_playing(node.ambience_voice())) << map << "_" << preset;
  }

  // While sound is off a new key stays silent until sound comes back.
  node.set_enabled(false);
  node.update_ambience("manhattan", "golden");
  EXPECT_FALSE(mixer_.is_playing(node.ambience_voice()));
  node.set_enabled(true);
  EXPECT_TRUE(mixer_.is_playing(node.ambience_voice()));
}

TEST_F(SoundNodeTest, VolumesAreAppliedInDecibelsAndStoredTogether) {
  ASSERT_TRUE(write_file_atomic(settings_file_path(), R"({"share_ctrl": true, "vol_sfx": 0.4})").ok);
  SoundNode& node = start_scene();
  EXPECT_NEAR(mixer_.bus_volume_db("SFX"), linear_to_db(0.4f, 0.0001f), 1e-4);
  EXPECT_NEAR(mixer_.bus_volume_db("Master"), linear_to_db(0.85f, 0.0001f), 1e-4);

  node.set_volume("loudness", 0.2);  // not one of the four: nothing applied, nothing written
  EXPECT_EQ(settings_file(), parse_json(R"({"share_ctrl": true, "vol_sfx": 0.4})").value());

  node.set_volume("music", 1.7);
  EXPECT_EQ(node.vols().music, 1.0);
  EXPECT_NEAR(mixer_.bus_volume_db("Music"), 0.0, 1e-6);
  const Json written = settings_file();
  EXPECT_EQ(written, parse_json(R"({"share_ctrl": true, "vol_master": 0.85, "vol_music": 1.0,
                                   "vol_sfx": 0.4, "vol_ambience": 0.55})")
                         .value());

  // A volume of 0 is the -80 dB floor, not a mute; only sound off mutes, and only "Master".
  node.set_volume("ambience", 0.0);
  EXPECT_NEAR(mixer_.bus_volume_db("Ambience"), -80.0, 1e-4);
  EXPECT_FALSE(mixer_.bus_mute("Ambience"));
  EXPECT_FALSE(mixer_.bus_mute("Master"));

  // A file that cannot be written keeps the new volume for this run.
  make_user_dir_unwritable();
  node.set_volume("sfx", 0.3);
  EXPECT_EQ(node.vols().sfx, 0.3);
  EXPECT_NEAR(mixer_.bus_volume_db("SFX"), linear_to_db(0.3f, 0.0001f), 1e-4);
}

TEST_F(SoundNodeTest, StartReadsTheSettingsFile) {
  struct Case {
    const char* file;  // nullptr: no file
    SoundVolumes vols;
    bool enabled;
  };
  const Case cases[] = {
      {nullptr, {}, true},
      {"[1, 2]", {}, true},  // not an object: defaults
      {R"({"vol_master": 1.4, "vol_music": -0.2, "vol_sfx": "loud", "vol_ambience": 0.3, "sound": false})",
       {1.0, 0.0, 0.95, 0.3},
       false},
      {R"({"sound": true, "vol_master": 0.5})", {0.5, 0.65, 0.95, 0.55}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    std::filesystem::remove(settings_file_path());
    if (c.file) {
      ASSERT_TRUE(write_file_atomic(settings_file_path(), c.file).ok);
    }
    SoundNode& node = reload_scene();
    EXPECT_EQ(node.vols().master, c.vols.master);
    EXPECT_EQ(node.vols().music, c.vols.music);
    EXPECT_EQ(node.vols().sfx, c.vols.sfx);
    EXPECT_EQ(node.vols().ambience, c.vols.ambience);
    EXPECT_EQ(node.enabled, c.enabled);
    EXPECT_EQ(mixer_.bus_mute("Master"), !c.enabled);
    EXPECT_EQ(mixer_.is_playing(node.music_voice(0)), c.enabled);
  }
}

TEST_F(SoundNodeTest, MissingFilesLeaveOnlyTheirOwnSoundSilent) {
  fs::remove(data_ / "assets" / "audio" / "music_tension.wav");
  SoundNode& node = start_scene();
  EXPECT_TRUE(mixer_.is_playing(node.music_voice(0)));
  EXPECT_FALSE(mixer_.is_playing(node.music_voice(1)));
  EXPECT_TRUE(mixer_.is_playing(node.music_voice(2)));
  node.set_enabled(false);
  node.set_enabled(true);
  EXPECT_EQ(mixer_.voice_position(node.music_voice(0)), mixer_.voice_position(node.music_voice(2)));

  // A name without a file is looked for once: a file that appears later is not seen by this node.
  node.play("late");
  put_sound("late", 1.0);
  now_ += 1.0;
  node.play("late");
  for (int k = 0; k < SoundNode::POOL; ++k) EXPECT_FALSE(mixer_.is_playing(node.effect_voice(k)));
  // The first extension that exists wins, in the order .ogg, .wav, .mp3; an .mp3 is never decoded.
  put_sound("both", 1.0);
  ASSERT_TRUE(write_file_atomic(data_ / "assets" / "sfx" / "both.mp3", "ID3").ok);
  ASSERT_TRUE(write_file_atomic(data_ / "assets" / "sfx" / "only.mp3", "ID3").ok);
  node.play("both");
  node.play("only");
  int playing = 0;
  for (int k = 0; k < SoundNode::POOL; ++k) playing += mixer_.is_playing(node.effect_voice(k)) ? 1 : 0;
  EXPECT_EQ(playing, 1);
}

}  // namespace
}  // namespace quarn
