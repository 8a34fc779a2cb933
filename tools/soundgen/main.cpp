// soundgen: synthesises the game's sound effects, music and ambience loops into a data folder.
//   soundgen <data folder>
// Every sound comes from fixed seeds, so the output is the same, byte for byte, on every run.

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/files.h"
#include "dsp.h"
#include "platform/audio/wav_encoder.h"
#include "sound_files.h"

namespace fs = std::filesystem;
using namespace quarn;
using namespace quarn::soundgen;

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: soundgen <data folder>\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const fs::path root = argv[1];
  std::vector<SoundFile> files = music_files();
  for (auto* group : {ambience_files, effect_files}) {
    for (SoundFile& f : group()) files.push_back(std::move(f));
  }
  // The files are independent of each other: render them side by side, longest first.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&] {
    for (std::size_t k = next++; k < files.size(); k = next++) {
      const Stereo sound = files[k].render();
      const std::string bytes = encode_wav(sound.interleaved(), 2, RATE);
      const Result written = write_file_atomic(root / files[k].path, bytes);
      if (!written.ok) {
        fmt::print(stderr, "soundgen: cannot write {}: {}\n", files[k].path, written.error);
        failed = true;
      }
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  fmt::print("soundgen: {} files in {:.2f} s\n", files.size(), seconds);
  return failed ? 1 : 0;
}
