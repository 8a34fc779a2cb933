#pragma once

#include "stereo.h"

namespace quarn::soundgen {

// A room: eight delay lines mixed by a Hadamard matrix, each damped above `damp_hz`, decaying by 60 dB
// in `rt60` seconds. `size` scales the line lengths (1 is a large hall).
struct ReverbRoom {
  double rt60 = 2.0;
  double size = 1.0;
  double damp_hz = 6000.0;
  double predelay = 0.02;
};

// The reverberated copy of `dry` (wet signal only), as long as `dry`; on a loop the tail wraps round.
Stereo reverb(const Stereo& dry, const ReverbRoom& room);

// Mixes `wet_gain` of the room's reverberation into `sound`.
void add_reverb(Stereo& sound, const ReverbRoom& room, double wet_gain);

}  // namespace quarn::soundgen
