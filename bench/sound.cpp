// The sound node over the generated data: what mixing costs per second of output with every loop and
// the whole effect pool busy, what a burst of plays costs in one frame, how much memory the decoded
// loops take, and how long the generator that every build runs takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/temporary_user_dir.h"
#include "platform/audio/audio_stream.h"
#include "platform/tree.h"
#include "shell/sound_node.h"

namespace quarn {
namespace {

const char* const EFFECTS[] = {"boom_big",       "boom_mid",   "boom_low", "gun_arty",    "rocket_mlrs",
                               "gun_tank",       "shot_rifle", "shot_mg",  "rocket_atgm", "hit_armor",
                               "missile_launch", "hit_metal",  "hit_soft", "incoming",    "jet",
                               "jet_pass",       "collapse",   "rubble",   "hit_glass",   "radio",
                               "ui_click",       "ui_ok"};

// A scene with a sound node on the generated data, the music and an ambience running.
struct SoundScene {
  Mixer mixer;
  Tree tree;
  double now = 10.0;
  SoundNode* node = nullptr;

  SoundScene() {
    static const TemporaryUserDir folder;  // for the whole run, removed at exit
    auto scene = std::make_unique<Node>("Root");
    node = scene->add_child(std::make_unique<SoundNode>(mixer, [this] { return now; }));
    tree.set_scene(std::move(scene));
    node->update_ambience("manhattan", "golden");
    node->set_music_intensity(0.5);
    tree.step(0.5);
  }
  bool has_data() const {
    return mixer.is_playing(node->music_voice(0)) && mixer.is_playing(node->ambience_voice());
  }
};

void BM_MixOneSecondAllBusy(benchmark::State& state) {
  SoundScene s;
  if (!s.has_data()) {
    state.SkipWithError("generated sounds not found");
    return;
  }
  for (int k = 0; k < SoundNode::POOL; ++k) {
    s.node->play(EFFECTS[k]);
    s.now += 0.03;
  }
  // Every effect voice stays busy: one that ended starts its sound again.
  const auto keep_busy = [&s] {
    for (int k = 0; k < SoundNode::POOL; ++k) {
      if (!s.mixer.is_playing(s.node->effect_voice(k))) s.mixer.play(s.node->effect_voice(k));
    }
  };
  constexpr std::size_t block = 1024;
  std::vector<float> out(block * 2);
  for (auto _ : state) {
    for (std::size_t mixed = 0; mixed < static_cast<std::size_t>(Mixer::kRate); mixed += block) {
      state.PauseTiming();
      keep_busy();
      state.ResumeTiming();
      s.mixer.mix(out.data(), block);
      benchmark::DoNotOptimize(out.data());
    }
  }
  keep_busy();
  int busy = 0;
  for (int k = 0; k < SoundNode::POOL; ++k) busy += s.mixer.is_playing(s.node->effect_voice(k)) ? 1 : 0;
  state.counters["busy_effect_voices"] = busy;
  state.counters["voices"] = static_cast<double>(s.mixer.voice_count());
}
BENCHMARK(BM_MixOneSecondAllBusy)->Unit(benchmark::kMillisecond);

// 1000 calls in one frame: arg 0 keeps one clock time (the throttle drops all but one per name), arg 1
// moves the clock past the throttle between calls so every call takes a voice.
void BM_ThousandPlaysInOneFrame(benchmark::State& state) {
  SoundScene s;
  if (!s.has_data()) {
    state.SkipWithError("generated sounds not found");
    return;
  }
  const bool all_accepted = state.range(0) == 1;
  constexpr int names = static_cast<int>(std::size(EFFECTS));
  for (const char* name : EFFECTS) s.node->play(name);  // every sound loaded once, as after the first shots
  for (auto _ : state) {
    s.now += 1.0;
    for (int call = 0; call < 1000; ++call) {
      if (all_accepted) s.now += 0.023;
      s.node->play_at(EFFECTS[call % names], 1.0, 9800.0 + call, 11800.0);
    }
  }
}
BENCHMARK(BM_ThousandPlaysInOneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DecodeLoops(benchmark::State& state) {
  const char* const loops[] = {"music_calm",          "music_tension",  "music_combat", "amb_manhattan_day",
                               "amb_manhattan_night", "amb_tokyo_city", "amb_sf_fog"};
  double music_bytes = 0.0, ambience_bytes = 0.0;
  for (auto _ : state) {
    music_bytes = ambience_bytes = 0.0;
    for (const char* loop : loops) {
      const AudioStreamPtr stream =
          load_audio_file(data_path(std::string("assets/audio/") + loop + ".wav"), Mixer::kRate);
      if (!stream) {
        state.SkipWithError("generated loops not found");
        return;
      }
      const double bytes = static_cast<double>(stream->samples.size() * sizeof(float));
      (std::string_view(loop).starts_with("music") ? music_bytes : ambience_bytes) += bytes;
    }
  }
  // A scene holds the three music layers and one ambience at a time.
  state.counters["music_MB"] = music_bytes / 1e6;
  state.counters["one_ambience_MB"] = ambience_bytes / 4.0 / 1e6;
  state.counters["scene_loops_MB"] = (music_bytes + ambience_bytes / 4.0) / 1e6;
}
BENCHMARK(BM_DecodeLoops)->Iterations(1)->Unit(benchmark::kMillisecond);

// The generator, as every build runs it: wall time of one run into a fresh folder.
void BM_SoundgenRun(benchmark::State& state) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("quarn_soundgen_bench_" + std::to_string(::getpid()));
  const std::string command =
      std::string("\"") + QUARN_SOUNDGEN_PATH + "\" \"" + out.string() + "\" > /dev/null";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("soundgen failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::filesystem::remove_all(out);
}
BENCHMARK(BM_SoundgenRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
