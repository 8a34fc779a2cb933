/*
 * Synthesises the percussion, impact and pitched voices, each as a mono buffer filled frame by
 * frame from oscillators, filtered noise and envelopes. Every oscillator, filter and noise source
 * is local to its call, so voices can be rendered on several threads at once, and the caller's
 * seed picks the noise. Impact sounds are normalised so that the caller's gains set their level,
 * while drums and most pitched voices scale by a velocity instead. Pitched voices add their
 * release after `length`; the other voices fit their decay inside the buffer.
 */
#include "voices.h"

#include <algorithm>
#include <cmath>

namespace quarn::soundgen {
namespace {

// Filter settings move every few samples: fast enough for any sweep here, and cheap.
constexpr std::size_t CONTROL_STEP = 16;

double time_of(std::size_t i) {
  return static_cast<double>(i) / RATE;
}

void normalize_peak(Mono& m) {
  double p = 0.0;
  for (const float s : m) p = std::max(p, static_cast<double>(std::abs(s)));
  // Leaves silence alone instead of dividing by zero.
  if (p <= 0.0) return;
  for (float& s : m) s = static_cast<float>(s / p);
}

void mix_into(Mono& out, const Mono& part, double gain) {
  for (std::size_t i = 0; i < std::min(out.size(), part.size()); ++i)
    out[i] += static_cast<float>(gain * part[i]);
}

}  // namespace

// Fades with a raised cosine counted back from the last sample, which becomes exactly 0; halfway
// through the fade the factor is 0.5. A fade longer than the sound is cut to its length.
void fade_end(Mono& m, double seconds) {
  const std::size_t n = std::min(m.size(), frames_of(seconds));
  for (std::size_t k = 0; k < n; ++k) {
    const double u = static_cast<double>(k) / static_cast<double>(n);  // 0 at the very end
    m[m.size() - 1 - k] = static_cast<float>(m[m.size() - 1 - k] * (0.5 - 0.5 * std::cos(PI * u)));
  }
}

// Renders four layers side by side, brings each to a peak of 1, then sums them by their gains, so
// a gain is that layer's own peak in the mix. The sweep and rumble time constants must be above
// zero, as t is 0 on the first frame.
Mono blast(const BlastSpec& s) {
  const std::size_t n = frames_of(s.length);
  Mono crack(n, 0.0f), thump(n, 0.0f), body(n, 0.0f), rumble(n, 0.0f);
  // One noise stream feeds three layers, drawn in a fixed order each frame. Muted layers still
  // draw, so setting a gain to 0 leaves the noise of the others unchanged.
  Noise noise(s.seed);
  Biquad crack_hp = Biquad::highpass(1800.0);
  Sine thump_osc;
  Svf body_filter;
  Biquad rumble_a = Biquad::lowpass(s.rumble_hz, 0.9);
  Biquad rumble_b = Biquad::lowpass(s.rumble_hz * 1.4, 0.6);
  const double crack_len = s.crack_ms / 1000.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    // A straight fall from 1 to -1 across crack_len: for 4 ms it is 0.5 at 1 ms and 0 at 2 ms. A
    // length of 0 skips it without dividing.
    double c = t < crack_len ? 1.0 - 2.0 * t / crack_len : 0.0;
    c += 0.7 * crack_hp.run(noise.white()) * exp_decay(t, s.crack_tau);
    crack[i] = static_cast<float>(c);
    // After thump_sweep seconds about 37% of the distance to thump_to is left.
    const double f = s.thump_to + (s.thump_from - s.thump_to) * std::exp(-t / s.thump_sweep);
    thump[i] = static_cast<float>(thump_osc.run(f) * hit_env(t, 0.0015, s.thump_tau));
    if (i % CONTROL_STEP == 0) {
      body_filter.set(s.body_to + (s.body_from - s.body_to) * std::exp(-t / s.body_sweep), 0.9);
    }
    body[i] = static_cast<float>(body_filter.run(noise.white()).low * hit_env(t, s.body_attack, s.body_tau));
    const double swell = (1.0 - std::exp(-t / s.rumble_attack)) * std::exp(-t / s.rumble_tau);
    rumble[i] = static_cast<float>(rumble_b.run(rumble_a.run(noise.white())) * swell);
  }
  Mono out(n, 0.0f);
  const std::pair<Mono*, double> parts[] = {
      {&crack, s.crack_gain}, {&thump, s.thump_gain}, {&body, s.body_gain}, {&rumble, s.rumble_gain}};
  for (const auto& [part, gain] : parts) {
    if (gain <= 0.0) continue;
    normalize_peak(*part);
    mix_into(out, *part, gain);
  }
  if (s.drive > 1.0) {
    // Dividing by tanh(drive) keeps 1 at 1 while raising quieter samples: with a drive of 2, 0.5
    // becomes about 0.79.
    for (float& v : out) v = static_cast<float>(std::tanh(v * s.drive) / std::tanh(s.drive));
  }
  fade_end(out, std::min(0.25, 0.1 * s.length));
  return out;
}

// Sums one decaying sine per ratio. Amplitude falls with the ratio's index, so the fourth has
// 1/sqrt(4) = 0.5, and the order of `ratios` matters as well as their values.
Mono struck(double base, const std::vector<double>& ratios, double length, double tau, double decay_scale,
            std::uint64_t seed) {
  const std::size_t n = frames_of(length);
  Mono out(n, 0.0f);
  Noise noise(seed);
  double partial_tau = tau;
  for (std::size_t k = 0; k < ratios.size(); ++k) {
    const double hz = base * ratios[k] * (1.0 + 0.004 * noise.white());
    // Skipping here also skips the tau step below, so a dropped partial does not shorten the next
    // one's decay.
    if (hz >= 15000.0) continue;  // above it, only harshness
    const double amp = 1.0 / std::sqrt(static_cast<double>(k) + 1.0);
    FixedSine osc(hz, noise.uniform());
    for (std::size_t i = 0; i < n; ++i) {
      out[i] += static_cast<float>(amp * osc.run() * hit_env(time_of(i), 0.0008, partial_tau));
    }
    // With a tau of 1 s and a scale of 0.8, successive partials decay over 1, 0.8 and 0.64 s.
    partial_tau *= decay_scale;
  }
  normalize_peak(out);
  fade_end(out, std::min(0.08, 0.25 * length));
  return out;
}

Mono grit(double hz, double q, double tau, std::uint64_t seed) {
  // Six time constants bring an exponential down to about 0.25%, so the end needs no fade. The
  // extra frame keeps the buffer from being empty.
  const std::size_t n = frames_of(6.0 * tau) + 1;
  Mono out(n);
  Noise noise(seed);
  Biquad band = Biquad::bandpass(hz, q);
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<float>(band.run(noise.white()) * exp_decay(time_of(i), tau));
  normalize_peak(out);
  return out;
}

Mono noise_band(double length, double hz, double q, double attack, double release, std::uint64_t seed) {
  const std::size_t n = frames_of(length);
  Mono out(n);
  Noise noise(seed);
  Biquad band = Biquad::bandpass(hz, q);
  for (std::size_t i = 0; i < n; ++i) {
    // Here the release lies inside `length`, so it must not be longer than `length`.
    out[i] =
        static_cast<float>(band.run(noise.white()) * gate_env(time_of(i), attack, length - release, release));
  }
  normalize_peak(out);
  return out;
}

Mono kick(double velocity, std::uint64_t seed) {
  const std::size_t n = frames_of(0.6);
  Mono out(n);
  Sine osc;
  Noise noise(seed);
  Biquad click_hp = Biquad::highpass(2500.0), click_lp = Biquad::lowpass(8000.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    // The pitch drops from 166 Hz to about 90 Hz after 30 ms, then settles at 46 Hz.
    const double f = 46.0 + 120.0 * std::exp(-t / 0.03);
    double v = osc.run(f) * hit_env(t, 0.001, 0.26);
    v += 0.35 * click_lp.run(click_hp.run(noise.white()) * exp_decay(t, 0.002));  // the beater
    // Velocity acts outside the tanh, so a softer kick is quieter but equally saturated.
    out[i] = static_cast<float>(velocity * std::tanh(1.6 * v));
  }
  fade_end(out, 0.05);
  return out;
}

Mono snare(double velocity, std::uint64_t seed) {
  const std::size_t n = frames_of(0.5);
  Mono out(n);
  Sine a, b;
  Noise noise(seed);
  Biquad hp = Biquad::highpass(1100.0);
  Biquad band = Biquad::peak(4500.0, 1.0, 5.0);
  Biquad top = Biquad::lowpass(9000.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    // The first sine falls from 247 Hz to 190 Hz within a few hundredths of a second; the second
    // stays put.
    const double tone = 0.55 * a.run(190.0 * (1.0 + 0.3 * std::exp(-t / 0.01))) + 0.3 * b.run(330.0);
    const double body = tone * hit_env(t, 0.001, 0.06);
    // The noise has the longer decay, 0.13 against 0.06, and so outlasts the tone.
    const double wires = top.run(band.run(hp.run(noise.white()))) * hit_env(t, 0.001, 0.13);
    out[i] = static_cast<float>(velocity * (0.8 * body + 0.75 * wires));
  }
  fade_end(out, 0.05);
  return out;
}

Mono hat(double velocity, bool open, std::uint64_t seed) {
  const std::size_t n = frames_of(open ? 0.5 : 0.12);
  Mono out(n);
  Noise noise(seed);
  Biquad hp = Biquad::highpass(7000.0, 0.8);
  Biquad sheen = Biquad::peak(9500.0, 1.5, 5.0);
  Biquad top = Biquad::lowpass(12500.0);
  // The open hat rings about seven times longer, which is why its buffer is longer too.
  const double tau = open ? 0.16 : 0.022;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = static_cast<float>(velocity * top.run(sheen.run(hp.run(noise.white()))) *
                                hit_env(time_of(i), 0.0005, tau));
  }
  fade_end(out, 0.05);
  return out;
}

Mono tom(double hz, double velocity, std::uint64_t seed) {
  const std::size_t n = frames_of(0.8);
  Mono out(n);
  Sine osc;
  Noise noise(seed);
  Biquad skin = Biquad::bandpass(hz * 3.0, 1.2);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    // The pitch starts at one and a half times `hz`, so a 73 Hz tom begins near 110 Hz. The noise
    // burst, centred on three times `hz`, marks the hit.
    const double v = osc.run(hz * (1.0 + 0.5 * std::exp(-t / 0.04))) * hit_env(t, 0.001, 0.3) +
                     0.25 * skin.run(noise.white()) * exp_decay(t, 0.02);
    out[i] = static_cast<float>(velocity * v);
  }
  fade_end(out, 0.05);
  return out;
}

Mono taiko(double velocity, std::uint64_t seed) {
  const std::size_t n = frames_of(1.4);
  Mono out(n);
  Sine osc, over;
  Noise noise(seed);
  Biquad slap = Biquad::lowpass(700.0, 0.9);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    const double f = 58.0 + 45.0 * std::exp(-t / 0.05);
    // The overtone follows the same pitch drop at 2.3 times the frequency, off the harmonic
    // series, and fades sooner than the main tone.
    const double v = osc.run(f) * hit_env(t, 0.002, 0.45) + 0.25 * over.run(f * 2.3) * exp_decay(t, 0.12) +
                     0.6 * slap.run(noise.white()) * hit_env(t, 0.001, 0.05);
    out[i] = static_cast<float>(velocity * std::tanh(1.3 * v));
  }
  fade_end(out, 0.05);
  return out;
}

Mono crash(double velocity, std::uint64_t seed) {
  const std::size_t n = frames_of(2.6);
  Mono out(n);
  Noise noise(seed);
  // Six square waves at inharmonic pitches make the metallic shimmer; noise makes the wash.
  const double pitches[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  double phases[6] = {};
  Biquad hp = Biquad::highpass(3500.0, 0.8);
  Biquad hp2 = Biquad::highpass(5000.0, 0.7);
  Biquad top = Biquad::lowpass(11000.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    double metal = 0.0;
    for (int k = 0; k < 6; ++k) {
      // Scaled by 3.1, the pitches run from about 636 to 2480 Hz. They lie below both high-pass
      // filters, so mainly their upper harmonics are heard.
      phases[k] += pitches[k] * 3.1 / RATE;
      phases[k] -= std::floor(phases[k]);
      metal += phases[k] < 0.5 ? 1.0 : -1.0;
    }
    const double v = hp.run(0.12 * metal + 0.8 * noise.white());
    out[i] = static_cast<float>(velocity * top.run(hp2.run(v)) * hit_env(t, 0.002, 0.75));
  }
  fade_end(out, 0.05);
  return out;
}

Mono rim(double velocity, std::uint64_t seed) {
  const std::size_t n = frames_of(0.08);
  Mono out(n);
  Sine osc;
  Noise noise(seed);
  Biquad band = Biquad::bandpass(2200.0, 3.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    // Both parts die within a few hundredths of a second, well inside the 80 ms buffer.
    out[i] = static_cast<float>(velocity * (0.7 * osc.run(1650.0) * exp_decay(t, 0.008) +
                                            0.5 * band.run(noise.white()) * exp_decay(t, 0.006)));
  }
  fade_end(out, 0.05);
  return out;
}

// A sine carrier is phase-modulated by a sine of its own frequency plus a brief high tine. `hz`
// must be above zero.
Mono epiano(double hz, double length, double velocity) {
  const double release = 0.35;
  const std::size_t n = frames_of(length + release);
  Mono out(n);
  // Higher notes ring shorter: 440 Hz gives 1.54 s, and the limits hold below about 133 Hz and
  // above 1000 Hz.
  const double tau = std::clamp(2.2 - 0.0015 * hz, 0.7, 2.0);
  // At 440 Hz the ratio is 14, or 6160 Hz; at 880 Hz it drops to about 11.4.
  const double tine_ratio = std::min(14.0, 10000.0 / hz);  // the tine's bite, kept below 10 kHz
  FixedSine base(hz, 0.0), bite(tine_ratio * hz, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    // Harder notes start brighter: at velocity 0.8 the index falls from 1.58 towards 0.3 as the
    // note rings.
    const double index = 0.3 + 1.6 * velocity * std::exp(-t / 0.35);
    const double tine = 0.25 * velocity * bite.run() * std::exp(-t / 0.02);
    const double modulator = index * base.run() + tine;
    const double env = hit_env(t, 0.003, tau) * gate_env(t, 0.0, length, release);
    out[i] = static_cast<float>(velocity * env * std::sin(TAU * hz * t + modulator));
  }
  return out;
}

Mono pluck(double hz, double length, double velocity, double brightness) {
  const double release = 0.06;
  const std::size_t n = frames_of(length + release);
  Mono out(n);
  Saw saw;
  Pulse pulse(0.25);
  Svf filter;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    // At 220 Hz and brightness 0.6 the cutoff falls from 2850 Hz towards 330 Hz, which gives the
    // plucked attack.
    if (i % CONTROL_STEP == 0) filter.set(hz * 1.5 + brightness * 4200.0 * std::exp(-t / 0.06), 1.3);
    // The slight detune makes the two oscillators beat slowly, about 0.44 times a second at 220
    // Hz.
    const double v = filter.run(0.6 * saw.run(hz) + 0.4 * pulse.run(hz * 1.002, 0.3)).low;
    out[i] = static_cast<float>(velocity * v * hit_env(t, 0.002, 0.18) * gate_env(t, 0.0, length, release));
  }
  return out;
}

Mono saw_bass(double hz, double length, double velocity, double brightness) {
  const double release = 0.05;
  const std::size_t n = frames_of(length + release);
  Mono out(n);
  Saw saw;
  Sine sub;
  Svf filter;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    if (i % CONTROL_STEP == 0) filter.set(hz * 2.0 + brightness * 2600.0 * std::exp(-t / 0.07), 1.1);
    // The sine an octave down joins after the filter, so the cutoff sweep never thins it.
    const double v = filter.run(saw.run(hz)).low + 0.7 * sub.run(hz * 0.5);
    out[i] = static_cast<float>(velocity * std::tanh(1.4 * v) * gate_env(t, 0.003, length, release));
  }
  return out;
}

// Averages three detuned saws through a falling low-pass. There is no velocity, so the caller sets
// the level when mixing.
Mono saw_stack(double hz, double length, double attack, double release, double cutoff_mul, double env_mul,
               double env_tau, std::uint64_t seed) {
  const std::size_t n = frames_of(length + release);
  Mono out(n);
  Noise noise(seed);
  // Braced initialisers are evaluated left to right, so a seed gives the same three draws in the
  // same order.
  Saw saws[3] = {Saw(noise.uniform()), Saw(noise.uniform()), Saw(noise.uniform())};
  // About 9 cents flat and 8 cents sharp: at 440 Hz the outer saws run near 437.7 and 442 Hz.
  const double detune[3] = {0.9948, 1.0, 1.0046};
  Svf filter;
  const double drift_rate = noise.range(0.15, 0.35);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = time_of(i);
    const double drift = 1.0 + 0.0015 * std::sin(TAU * drift_rate * t);
    if (i % CONTROL_STEP == 0) {
      // With multipliers of 7 and 6, a 440 Hz note opens at 5720 Hz and settles towards 3080 Hz;
      // the cap matters for high notes.
      filter.set(std::min(hz * cutoff_mul + hz * env_mul * std::exp(-t / env_tau), 16000.0), 0.75);
    }
    double v = 0.0;
    for (int k = 0; k < 3; ++k) v += saws[k].run(hz * detune[k] * drift);
    out[i] = static_cast<float>(filter.run(v / 3.0).low * gate_env(t, attack, length, release));
  }
  return out;
}

}  // namespace quarn::soundgen
