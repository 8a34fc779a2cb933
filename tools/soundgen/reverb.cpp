/*
 * Turns a dry sound into its wet, reverberated copy with a feedback network of eight delay lines.
 * Fdn holds all the state and advances one frame per run call; reverb feeds it a whole buffer,
 * twice on a loop, and add_reverb mixes the result back into its source. Each reverb call builds
 * its own Fdn, so no tail leaks from one sound into another.
 */
#include "reverb.h"

#include <array>
#include <cmath>
#include <vector>

#include "dsp.h"

namespace quarn::soundgen {
namespace {

constexpr std::array<int, 8> LINE_LENGTHS = {1433, 1601, 1867, 2053, 2251, 2399, 2617, 2797};

class Fdn {
 public:
  explicit Fdn(const ReverbRoom& room) : predelay_(std::max<std::size_t>(1, frames_of(room.predelay))) {
    for (std::size_t k = 0; k < 8; ++k) {
      const auto length = static_cast<std::size_t>(LINE_LENGTHS[k] * room.size * 1.7);
      lines_[k].assign(length, 0.0);
      // Longer lines lose more per trip, so all fall 60 dB in rt60. With rt60 at 3.2 s and 48000
      // frames a second, 3166 frames give 10^-0.062, about 0.87.
      gains_[k] = std::pow(10.0, -3.0 * static_cast<double>(length) / (room.rt60 * RATE));
      damping_[k].set(room.damp_hz);
    }
    pre_.assign(predelay_, 0.0);
  }

  // One frame in (left, right), one frame out.
  void run(double in_l, double in_r, double& out_l, double& out_r) {
    // Reading the slot before overwriting it delays by exactly predelay_ frames.
    const double delayed = pre_[pre_pos_];
    pre_[pre_pos_] = 0.5 * (in_l + in_r);
    if (++pre_pos_ == predelay_) pre_pos_ = 0;
    const double side = 0.5 * (in_l - in_r);
    std::array<double, 8> v{};
    for (std::size_t k = 0; k < 8; ++k) v[k] = damping_[k].run(lines_[k][pos_[k]] * gains_[k]);
    out_l = (v[0] - v[2] + v[4] - v[6]) * 0.5;
    out_r = (v[1] - v[3] + v[5] - v[7]) * 0.5;
    // Fast Hadamard transform: every line feeds every other with equal energy.
    for (std::size_t h = 1; h < 8; h *= 2) {
      for (std::size_t i = 0; i < 8; i += 2 * h) {
        for (std::size_t j = i; j < i + h; ++j) {
          const double a = v[j], b = v[j + h];
          v[j] = a + b;
          v[j + h] = a - b;
        }
      }
    }
    for (std::size_t k = 0; k < 8; ++k) {
      const double input = delayed * ((k & 1) ? 0.35 : -0.35) + side * ((k & 2) ? 0.25 : -0.25);
      // The factor is 1/sqrt(8): it cancels the transform's gain, leaving the decay to gains_ and
      // damping_.
      lines_[k][pos_[k]] = v[k] * 0.35355339059327373 + input;
      if (++pos_[k] == lines_[k].size()) pos_[k] = 0;
    }
  }

 private:
  std::array<std::vector<double>, 8> lines_;
  std::array<std::size_t, 8> pos_{};
  std::array<double, 8> gains_{};
  std::array<OnePole, 8> damping_;
  std::vector<double> pre_;
  std::size_t predelay_;
  std::size_t pre_pos_ = 0;
};

}  // namespace

Stereo reverb(const Stereo& dry, const ReverbRoom& room) {
  Stereo wet(dry.frames(), dry.loop);
  Fdn fdn(room);
  const std::size_t n = dry.frames();
  double l = 0.0, r = 0.0;
  if (dry.loop) {
    // Output is discarded here; this pass leaves the end's tail ringing for the start.
    for (std::size_t i = 0; i < n; ++i) fdn.run(dry.l[i], dry.r[i], l, r);
  }
  for (std::size_t i = 0; i < n; ++i) {
    fdn.run(dry.l[i], dry.r[i], l, r);
    wet.l[i] = static_cast<float>(l);
    wet.r[i] = static_cast<float>(r);
  }
  return wet;
}

void add_reverb(Stereo& sound, const ReverbRoom& room, double wet_gain) {
  sound.add(reverb(sound, room), 0, wet_gain);
}

}  // namespace quarn::soundgen
