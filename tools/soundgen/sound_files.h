#pragma once

#include <string>
#include <vector>

#include "stereo.h"

namespace quarn::soundgen {

// One file the generator writes: its path under the data folder and the function that makes it.
struct SoundFile {
  std::string path;
  Stereo (*render)();
};

// The 22 effects under assets/sfx/.
std::vector<SoundFile> effect_files();
// The three music layers and the four ambience beds under assets/audio/.
std::vector<SoundFile> music_files();
std::vector<SoundFile> ambience_files();

// The music loops' shared length: 16 bars of 4/4 at 120 beats per minute.
inline constexpr std::size_t MUSIC_FRAMES = 1536000;
// Each ambience bed loops over 40 s.
inline constexpr std::size_t AMBIENCE_FRAMES = 1920000;

}  // namespace quarn::soundgen
