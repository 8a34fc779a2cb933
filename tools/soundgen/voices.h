#pragma once

// Short sound events shared by the effects and the loops: blasts, impacts, metal, debris, drums and
// tuned notes. Each returns a mono buffer starting at its onset.

#include <cstdint>
#include <vector>

#include "dsp.h"

namespace quarn::soundgen {

using Mono = std::vector<float>;

// Fades the last `seconds` of a sound to silence, so a tail cut by its buffer's end leaves no click.
void fade_end(Mono& m, double seconds);

// A blast: a supersonic crack, a pitched thump sweeping down, a noise body whose low-pass closes, and
// a long low rumble. Gains of 0 leave a part out.
struct BlastSpec {
  double length = 1.0;
  double crack_gain = 0.0;
  double crack_ms = 0.5;  // width of the N-wave
  double crack_tau = 0.004;
  double thump_gain = 0.0;
  double thump_from = 120.0, thump_to = 45.0, thump_sweep = 0.04, thump_tau = 0.2;
  double body_gain = 0.0;
  double body_attack = 0.002;
  double body_from = 4000.0, body_to = 300.0, body_sweep = 0.2, body_tau = 0.3;
  double rumble_gain = 0.0;
  double rumble_hz = 150.0, rumble_attack = 0.05, rumble_tau = 1.0;
  double drive = 1.0;  // saturation of the sum (1 is clean)
  std::uint64_t seed = 1;
};
Mono blast(const BlastSpec& spec);

// Decaying partials at `base` times each ratio (struck metal, glass, bells): partial k rings for
// tau * decay_scale^k seconds.
Mono struck(double base, const std::vector<double>& ratios, double length, double tau, double decay_scale,
            std::uint64_t seed);

// A grain of debris: a few milliseconds of band-passed noise.
Mono grit(double hz, double q, double tau, std::uint64_t seed);

// Band-passed noise of `length` seconds under a gate envelope.
Mono noise_band(double length, double hz, double q, double attack, double release, std::uint64_t seed);

// Drum kit.
Mono kick(double velocity, std::uint64_t seed);
Mono snare(double velocity, std::uint64_t seed);
Mono hat(double velocity, bool open, std::uint64_t seed);
Mono tom(double hz, double velocity, std::uint64_t seed);
Mono taiko(double velocity, std::uint64_t seed);
Mono crash(double velocity, std::uint64_t seed);
Mono rim(double velocity, std::uint64_t seed);

// Tuned notes; `length` is how long the key is held.
Mono epiano(double hz, double length, double velocity);
Mono pluck(double hz, double length, double velocity, double brightness);
Mono saw_bass(double hz, double length, double velocity, double brightness);
// Detuned sawtooths under a slow filter: one channel's voice of a pad or a brass chord.
Mono saw_stack(double hz, double length, double attack, double release, double cutoff_mul, double env_mul,
               double env_tau, std::uint64_t seed);

}  // namespace quarn::soundgen
