#pragma once

// The building blocks of every generated sound: filters, oscillators, noise and envelopes. Everything
// runs at 48 kHz in plain double arithmetic, so the same program writes the same bytes on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/rng.h"

namespace quarn::soundgen {

inline constexpr int RATE = 48000;
inline constexpr double PI = std::numbers::pi;
inline constexpr double TAU = 2.0 * std::numbers::pi;

inline double midi_hz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline double db_gain(double db) {
  return std::pow(10.0, db / 20.0);
}
inline std::size_t frames_of(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * RATE));
}
inline double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}
inline double smoothstep(double v) {
  v = clamp01(v);
  return v * v * (3.0 - 2.0 * v);
}

// Below `knee` the signal passes untouched; above it bends smoothly toward `ceiling`, never reaching it.
// Value and slope are continuous at the knee, so it leaves no edge in a loop.
inline double soft_limit(double x, double knee, double ceiling) {
  const double a = std::abs(x);
  if (a <= knee) return x;
  const double room = ceiling - knee;
  return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

// Second-order sections after the well-known audio cookbook formulas (transposed direct form II).
class Biquad {
 public:
  static Biquad lowpass(double hz, double q = 0.7071) { return make(hz, q, 0.0, Kind::lowpass); }
  static Biquad highpass(double hz, double q = 0.7071) { return make(hz, q, 0.0, Kind::highpass); }
  // Unity gain at the centre.
  static Biquad bandpass(double hz, double q) { return make(hz, q, 0.0, Kind::bandpass); }
  static Biquad peak(double hz, double q, double gain_db) { return make(hz, q, gain_db, Kind::peak); }
  static Biquad low_shelf(double hz, double gain_db) { return make(hz, 0.7071, gain_db, Kind::low_shelf); }
  static Biquad high_shelf(double hz, double gain_db) { return make(hz, 0.7071, gain_db, Kind::high_shelf); }

  double run(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  enum class Kind { lowpass, highpass, bandpass, peak, low_shelf, high_shelf };
  static Biquad make(double hz, double q, double gain_db, Kind kind);

  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double z1_ = 0.0, z2_ = 0.0;
};

inline Biquad Biquad::make(double hz, double q, double gain_db, Kind kind) {
  const double w = TAU * std::clamp(hz, 5.0, 0.49 * RATE) / RATE;
  const double cw = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * q);
  const double amp = std::pow(10.0, gain_db / 40.0);
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
  switch (kind) {
    case Kind::lowpass:
      b0 = b2 = (1.0 - cw) / 2.0;
      b1 = 1.0 - cw;
      a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
      break;
    case Kind::highpass:
      b0 = b2 = (1.0 + cw) / 2.0;
      b1 = -(1.0 + cw);
      a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
      break;
    case Kind::bandpass:
      b0 = alpha, b1 = 0.0, b2 = -alpha;
      a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
      break;
    case Kind::peak:
      b0 = 1.0 + alpha * amp, b1 = -2.0 * cw, b2 = 1.0 - alpha * amp;
      a0 = 1.0 + alpha / amp, a1 = -2.0 * cw, a2 = 1.0 - alpha / amp;
      break;
    case Kind::low_shelf:
    case Kind::high_shelf: {
      const double sign = kind == Kind::low_shelf ? 1.0 : -1.0;
      const double sq = 2.0 * std::sqrt(amp) * alpha;
      b0 = amp * ((amp + 1.0) - sign * (amp - 1.0) * cw + sq);
      b1 = sign * 2.0 * amp * ((amp - 1.0) - sign * (amp + 1.0) * cw);
      b2 = amp * ((amp + 1.0) - sign * (amp - 1.0) * cw - sq);
      a0 = (amp + 1.0) + sign * (amp - 1.0) * cw + sq;
      a1 = -sign * 2.0 * ((amp - 1.0) + sign * (amp + 1.0) * cw);
      a2 = (amp + 1.0) + sign * (amp - 1.0) * cw - sq;
      break;
    }
  }
  Biquad f;
  f.b0_ = b0 / a0, f.b1_ = b1 / a0, f.b2_ = b2 / a0, f.a1_ = a1 / a0, f.a2_ = a2 / a0;
  return f;
}

// A state-variable filter whose cutoff may move every sample (trapezoidal integrators stay stable
// under fast sweeps). `set` is cheap enough to call per sample.
class Svf {
 public:
  struct Out {
    double low, band, high;
    double peak;  // band-pass with unity gain at the centre
  };
  void set(double hz, double q) {
    g_ = std::tan(PI * std::clamp(hz, 10.0, 0.45 * RATE) / RATE);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  }
  Out run(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * (ic1_ + g_ * v3);
    const double v2 = ic2_ + g_ * v1;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2, k_ * v1};
  }

 private:
  double g_ = 0.1, k_ = 1.4, a1_ = 0.9;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole smoothing low-pass.
class OnePole {
 public:
  explicit OnePole(double hz = 1000.0) { set(hz); }
  void set(double hz) { k_ = 1.0 - std::exp(-TAU * hz / RATE); }
  double run(double x) { return y_ += k_ * (x - y_); }

 private:
  double k_ = 0.1;
  double y_ = 0.0;
};

// First-order high-pass that takes out any offset (about 20 Hz).
class DcBlock {
 public:
  double run(double x) {
    const double y = x - x1_ + 0.9974 * y1_;
    x1_ = x;
    y1_ = y;
    return y;
  }

 private:
  double x1_ = 0.0, y1_ = 0.0;
};

// Noise colours from one seeded generator.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : rng_(seed) {}
  double white() { return 2.0 * rng_.randf() - 1.0; }
  double uniform() { return rng_.randf(); }
  double range(double from, double to) { return from + (to - from) * rng_.randf(); }
  // -3 dB per octave (the usual three-pole approximation).
  double pink() {
    const double w = white();
    p0_ = 0.99765 * p0_ + w * 0.0990460;
    p1_ = 0.96300 * p1_ + w * 0.2965164;
    p2_ = 0.57000 * p2_ + w * 1.0526913;
    return (p0_ + p1_ + p2_ + w * 0.1848) * 0.2;
  }
  // -6 dB per octave, kept from drifting away.
  double brown() {
    brown_ = 0.996 * brown_ + 0.06 * white();
    return brown_;
  }

 private:
  Rng rng_;
  double p0_ = 0.0, p1_ = 0.0, p2_ = 0.0, brown_ = 0.0;
};

// Correction of a sawtooth's jump with a two-sample polynomial (fewer aliased partials).
inline double poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A band-limited sawtooth, its phase in cycles.
class Saw {
 public:
  explicit Saw(double phase = 0.0) : phase_(phase) {}
  double run(double hz) {
    const double dt = hz / RATE;
    const double y = 2.0 * phase_ - 1.0 - poly_blep(phase_, dt);
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return y;
  }

 private:
  double phase_;
};

// A band-limited pulse wave of duty `width`.
class Pulse {
 public:
  explicit Pulse(double phase = 0.0) : phase_(phase) {}
  double run(double hz, double width = 0.5) {
    const double dt = hz / RATE;
    double shifted = phase_ + width;
    if (shifted >= 1.0) shifted -= 1.0;
    const double y = (phase_ < width ? 1.0 : -1.0) + poly_blep(phase_, dt) - poly_blep(shifted, dt);
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return y;
  }

 private:
  double phase_;
};

// A sine oscillator driven by a frequency that may change each sample.
class Sine {
 public:
  explicit Sine(double phase = 0.0) : phase_(phase) {}
  double run(double hz, double phase_mod = 0.0) {
    const double y = std::sin(TAU * phase_ + phase_mod);
    phase_ += hz / RATE;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return y;
  }

 private:
  double phase_;
};

// A sine of fixed frequency by the two-term recurrence: one multiply per sample instead of a sine.
class FixedSine {
 public:
  FixedSine(double hz, double phase_cycles) : k_(2.0 * std::cos(TAU * hz / RATE)) {
    y1_ = std::sin(TAU * phase_cycles - TAU * hz / RATE);
    y2_ = std::sin(TAU * phase_cycles - 2.0 * TAU * hz / RATE);
  }
  double run() {
    const double y = k_ * y1_ - y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double k_, y1_, y2_;
};

// Envelope shapes over time t in seconds.
inline double exp_decay(double t, double tau) {
  return t < 0.0 ? 0.0 : std::exp(-t / tau);
}
// A quick rise over `attack`, then an exponential fall with time constant `tau`.
inline double hit_env(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return std::sin(0.5 * PI * t / attack);
  return std::exp(-(t - attack) / tau);
}
// Attack, hold at 1 until `length`, then a release; raised-cosine edges.
inline double gate_env(double t, double attack, double length, double release) {
  if (t < 0.0 || t >= length + release) return 0.0;
  const double rise = t < attack ? 0.5 - 0.5 * std::cos(PI * t / attack) : 1.0;
  const double fall = t > length ? 0.5 + 0.5 * std::cos(PI * (t - length) / release) : 1.0;
  return rise * fall;
}

}  // namespace quarn::soundgen
