// The game's sound effects, one recipe each. Weapons share the blast model and differ in calibre:
// a rifle round is all crack and slap, an autocannon adds a thick thump and the action's clatter, a
// tank gun and artillery are booms with long rolling echoes.

#include <algorithm>
#include <cmath>

#include "reverb.h"
#include "sound_files.h"
#include "voices.h"

namespace quarn::soundgen {
namespace {

// Each effect is built by summing layers into a stereo buffer: synthesised blasts, struck modes,
// grit and noise from the voice helpers, plus sounds computed sample by sample in the recipes. A
// layer is rendered in mono, then placed by start frame, gain and pan; reverb usually follows, and
// finished() comes last because it sets the final level. Helpers such as boom, gun and rubble_fall
// return unfinished buffers so that a caller can still add layers. effect_files pairs each recipe
// with its output path and renders nothing itself. Noise sources, oscillators and filters are
// local to each call, so recipes share no state and a fixed seed fixes the result.
struct Echo {
  double delay, gain, pan, lowpass_hz;
};

// Signed, because the add calls and add_moving take their start as a signed frame offset.
std::ptrdiff_t at(double seconds) {
  return static_cast<std::ptrdiff_t>(frames_of(seconds));
}

// Two filters in series give twice the slope of one. Both start fresh on each call and the result
// keeps the source's length, so any ringing past the last sample is cut.
Mono lowpassed(const Mono& m, double hz) {
  Mono out(m);
  Biquad a = Biquad::lowpass(hz), b = Biquad::lowpass(hz);
  for (float& s : out) s = static_cast<float>(b.run(a.run(s)));
  return out;
}

// A single pass, so its slope is gentler than the one lowpassed() gives.
Mono highpassed(const Mono& m, double hz) {
  Mono out(m);
  Biquad a = Biquad::highpass(hz);
  for (float& s : out) s = static_cast<float>(a.run(s));
  return out;
}

// Late copies of a sound off buildings and hills, duller the further they travelled.
void add_echoes(Stereo& s, const Mono& source, std::initializer_list<Echo> echoes) {
  // Every echo is filtered from the dry source, not from what is already in s, so echoes never
  // feed each other and their order in the list does not matter.
  for (const Echo& e : echoes) s.add(lowpassed(source, e.lowpass_hz), at(e.delay), e.gain, e.pan);
}

// Adds a mono sound whose pan follows `pan(t)` (t from the sound's start, in seconds).
template <typename Pan>
void add_moving(Stereo& s, const Mono& m, std::ptrdiff_t start, double gain, Pan pan) {
  for (std::size_t i = 0; i < m.size(); ++i) {
    // A negative start would wrap to a huge index here, and the test below would end the loop
    // before anything is added.
    const auto f = static_cast<std::size_t>(start) + i;
    if (f >= s.frames()) break;
    // Constant-power panning: -1 maps to angle 0 (left only), 0 to a quarter of PI, and 1 to half
    // of PI (right only). The factor sqrt(2) below makes the centre unity, 0.707 * 1.414 = 1 in
    // each channel, so a sound fully to one side reaches 1.414 times its gain there.
    const double angle = (std::clamp(pan(static_cast<double>(i) / RATE), -1.0, 1.0) + 1.0) * 0.25 * PI;
    s.l[f] += static_cast<float>(gain * m[i] * std::cos(angle) * std::sqrt(2.0));
    s.r[f] += static_cast<float>(gain * m[i] * std::sin(angle) * std::sqrt(2.0));
  }
}

// Peak to `level_db` before the limiter (above -1 dB it drives the limiter for weight), under -1 dBFS.
Stereo finished(Stereo s, double level_db) {
  // The gain is measured on the complete mix, so layers and reverb must be in place before this
  // call. A level of 2.5 asks for peaks 3.7 dB over the -1.2 ceiling, which the limiter has to
  // take off, while -7 stays 5.8 dB below it.
  finish(s, gain_for_peak(s, level_db), -1.2);
  return s;
}

// Debris: `count` grains spread over `spread` seconds, denser at the start.
void add_debris(Stereo& s, double start, double spread, int count, double lo_hz, double hi_hz, double gain,
                std::uint64_t seed) {
  // All random choices for the grains come from this one generator, so adding or removing a draw
  // changes every grain after it.
  Noise pick(seed);
  for (int k = 0; k < count; ++k) {
    // The power crowds grains towards the start: a draw of 0.5 gives 0.287, so about half of them
    // land in the first 29% of the spread.
    const double when = start + spread * std::pow(pick.uniform(), 1.8);
    // Spaces pitches evenly by ratio rather than by hertz: with 700 to 5000, a draw of 0.5 gives
    // about 1871 Hz, not 2850. Both limits must be above zero.
    const double hz = lo_hz * std::pow(hi_hz / lo_hz, pick.uniform());
    const Mono g =
        grit(hz, pick.range(1.5, 5.0), pick.range(0.002, 0.012), seed * 131 + static_cast<std::uint64_t>(k));
    // Falls from 1.0 for a grain at the start to 0.3 for one at the very end. It divides by
    // spread, which therefore must not be zero.
    const double fade = 1.0 - 0.7 * (when - start) / spread;
    s.add(g, at(when), gain * fade * pick.range(0.3, 1.0), pick.range(-0.8, 0.8));
  }
}

// A bright tone, a lower tone with a longer decay and a tiny burst of high-passed noise share one
// start and fuse into a single tick. It gets no reverb, so it stays short and dry.
Stereo ui_click() {
  Stereo s(frames_of(0.07), false);
  Mono tick(frames_of(0.07));
  Sine hi, body;
  Noise noise(11);
  Biquad hp = Biquad::highpass(4000.0);
  for (std::size_t i = 0; i < tick.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    tick[i] = static_cast<float>(0.6 * hi.run(2350.0) * hit_env(t, 0.0004, 0.006) +
                                 0.5 * body.run(720.0) * hit_env(t, 0.0008, 0.011) +
                                 0.3 * hp.run(noise.white()) * exp_decay(t, 0.0015));
  }
  s.add(tick, 0, 1.0);
  return finished(s, -7.0);
}

Stereo ui_ok() {
  Stereo s(frames_of(0.75), false);
  // A rising fifth on a soft bell: A5 then E6, the second a little brighter.
  s.add(struck(880.0, {1.0, 2.0, 3.0, 4.2}, 0.6, 0.22, 0.55, 21), 0, 0.8, -0.15);
  // An equal-tempered fifth above the first note: 880 * 2^(7/12) = 1318.5. It enters 85 ms later,
  // while the first bell is still sounding, and mirrors that bell's pan.
  s.add(struck(1318.5, {1.0, 2.0, 3.0, 4.2}, 0.62, 0.26, 0.55, 22), at(0.085), 0.9, 0.15);
  // Same pitch and start as the second bell, at a low gain, so it thickens that note instead of
  // being heard as a third.
  s.add(epiano(1318.5, 0.1, 0.5), at(0.085), 0.25, 0.0);
  add_reverb(s, {0.9, 0.35, 7000.0, 0.01}, 0.25);
  return finished(s, -5.0);
}

Stereo radio() {
  Stereo s(frames_of(0.72), false);
  const std::size_t n = s.frames();
  Mono burst(n, 0.0f);
  Noise noise(31);
  Biquad hp = Biquad::highpass(350.0), lp = Biquad::lowpass(2800.0);
  // Filters carry state from sample to sample, so the squelch tail needs its own pair; sending
  // both noise streams through one pair would mix them.
  Biquad hp2 = Biquad::highpass(350.0), lp2 = Biquad::lowpass(2800.0);
  Sine beep;
  Biquad speaker_hp1 = Biquad::highpass(320.0), speaker_hp2 = Biquad::highpass(320.0);
  Biquad speaker_lp1 = Biquad::lowpass(3300.0), speaker_lp2 = Biquad::lowpass(3300.0);
  // A random level between 0.4 and 1.0, held for 240 samples at a time. The first sample already
  // draws one, so the starting zero is never used.
  double crackle = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / RATE;
    // Key-up click, static with crackle, a short roger tone, then the squelch tail.
    if (i % 240 == 0) crackle = 0.4 + 0.6 * noise.uniform();
    double v = 0.0;
    // One square cycle, 2 ms up and 2 ms down at the same height, so the click adds no net offset.
    if (t < 0.004) v += (t < 0.002 ? 1.0 : -1.0) * 0.8;
    // The noise and filters run on every sample, even while the gate is shut. Skipping them would
    // shift the random sequence for the rest of the sound.
    const double hiss = lp.run(hp.run(noise.white()));
    v += hiss * crackle * gate_env(t - 0.005, 0.01, 0.17, 0.04) * 1.4;
    // Driving the sine into tanh flattens its peaks and adds odd harmonics, for a harsher tone.
    // The subtracted offsets place the parts in time: hiss from 5 ms, tone from 210 ms, tail from
    // 450 ms.
    v += 0.5 * std::tanh(3.0 * beep.run(1150.0)) * gate_env(t - 0.21, 0.004, 0.17, 0.01);
    v += lp2.run(hp2.run(noise.white())) * gate_env(t - 0.45, 0.005, 0.16, 0.015) * 1.6;
    // The set's overdriven little speaker passes only the voice band.
    const double driven = std::tanh(2.2 * v);
    // The band limiting comes after the tanh, so it also trims the harmonics that the overdrive
    // creates. Doubling each filter steepens both edges of the band, 320 and 3300 Hz.
    burst[i] = static_cast<float>(speaker_lp2.run(speaker_lp1.run(speaker_hp2.run(speaker_hp1.run(driven)))));
  }
  s.add(burst, 0, 1.0);
  return finished(s, -3.0);
}

// A larger scale stretches the times and lowers the thump's starting pitch: 1.6 gives a start of
// 68.75 Hz and a decay of 0.352 s, against 110 Hz and 0.22 s at 1.0. The end pitch stays at 32 Hz,
// so the thump only falls while scale is below about 3.4. Scale must not be zero, and length is
// left for the caller to set.
BlastSpec boom_spec(double scale, std::uint64_t seed) {
  BlastSpec b;
  b.seed = seed;
  b.crack_gain = 0.5;
  b.crack_ms = 1.2 * scale;
  b.crack_tau = 0.006;
  b.thump_gain = 1.0;
  b.thump_from = 110.0 / scale, b.thump_to = 32.0, b.thump_sweep = 0.05 * scale, b.thump_tau = 0.22 * scale;
  b.body_gain = 0.9;
  b.body_attack = 0.004;
  b.body_from = 4500.0, b.body_to = 160.0, b.body_sweep = 0.25 * scale, b.body_tau = 0.45 * scale;
  b.rumble_gain = 0.55;
  b.rumble_hz = 140.0, b.rumble_attack = 0.08, b.rumble_tau = 1.1 * scale;
  b.drive = 2.0;
  return b;
}

// Uses seed to seed + 3, so calls meant to sound different need seeds at least four apart. The
// result is unfinished; the callers set the level.
Stereo boom(double scale, double length, int debris, std::uint64_t seed) {
  Stereo s(frames_of(length), false);
  BlastSpec b = boom_spec(scale, seed);
  b.length = length;
  const Mono core = blast(b);
  s.add(core, 0, 1.0, -0.05);
  // A second, decorrelated body makes the blast wide.
  b.seed = seed + 1;
  // The crack and thump stay in the near-central core alone. Repeating them 3 and 7 ms later at
  // the sides would blur the attack and colour the low end.
  b.crack_gain = 0.0;
  b.thump_gain = 0.0;
  s.add(blast(b), at(0.003), 0.45, 0.6);
  // A fresh seed gives this side different noise from the other. With the same noise on both, the
  // short offsets would be heard as comb filtering rather than width.
  b.seed = seed + 2;
  s.add(blast(b), at(0.007), 0.45, -0.6);
  add_debris(s, 0.05, 1.6 * scale, debris, 700.0, 5000.0, 0.22, seed + 3);
  // Only the core is echoed, not the side bodies or the debris. Delays grow with scale: the first
  // echo comes at 0.32 s for scale 1.0 and at 0.512 s for 1.6.
  add_echoes(s, core, {{0.32 * scale, 0.35, 0.5, 900.0}, {0.75 * scale, 0.22, -0.6, 600.0}});
  add_reverb(s, {3.2, 1.3, 3500.0, 0.03}, 0.35);
  return s;
}

// At scale 1.6 the debris is spread over 2.56 s and the second echo starts at 1.2 s, so the length
// has to grow along with the scale.
Stereo boom_big() {
  return finished(boom(1.6, 5.2, 90, 41), 2.5);
}
Stereo boom_mid() {
  return finished(boom(1.0, 3.0, 45, 51), 1.5);
}

// Fields not set here, the crack's among them, keep BlastSpec's defaults, so a change to those
// defaults alters this sound. The same goes for the other recipes that fill in only part of a
// spec.
Stereo boom_low() {
  Stereo s(frames_of(3.6), false);
  BlastSpec b;
  b.length = 3.6;
  b.seed = 61;
  b.thump_gain = 1.0, b.thump_from = 80.0, b.thump_to = 26.0, b.thump_sweep = 0.08, b.thump_tau = 0.45;
  b.body_gain = 0.7, b.body_from = 1100.0, b.body_to = 110.0, b.body_sweep = 0.3, b.body_tau = 0.6;
  b.body_attack = 0.01;
  b.rumble_gain = 0.7, b.rumble_hz = 90.0, b.rumble_attack = 0.1, b.rumble_tau = 1.3;
  b.drive = 2.2;
  const Mono core = blast(b);
  s.add(core, 0, 1.0);
  // The hull's ammunition goes up a moment later, muffled inside the armour.
  BlastSpec second = b;
  // The copy keeps the first blast's length, body and drive. The new seed stops it repeating the
  // same noise, and the lower rumble gain avoids doubling the long tail.
  second.seed = 62;
  second.thump_from = 95.0, second.thump_tau = 0.3, second.rumble_gain = 0.3;
  s.add(lowpassed(blast(second), 700.0), at(0.19), 0.7, 0.25);
  // The uneven ratios put the modes near 190, 279, 397 and 500 Hz, which is heard as clanking
  // metal rather than as a note.
  s.add(struck(190.0, {1.0, 1.47, 2.09, 2.63}, 1.2, 0.25, 0.7, 63), at(0.02), 0.12, -0.3);
  add_reverb(s, {2.6, 1.1, 2500.0, 0.03}, 0.3);
  return finished(s, 2.0);
}

// A gun's report: the blast, a rolling echo, the room.
Stereo gun(const BlastSpec& spec, std::initializer_list<Echo> echoes, const ReverbRoom& room, double wet) {
  // The blast's length is also the length of the whole effect, so it must leave room for the
  // echoes. Artillery's last echo starts at 2.3 s of 4.2, leaving 1.9 s for it to die away.
  Stereo s(frames_of(spec.length), false);
  const Mono core = blast(spec);
  s.add(core, 0, 1.0);
  add_echoes(s, core, echoes);
  // Runs after the echoes so that they get the room too. Anything a caller adds to the returned
  // buffer stays dry, as the tank's breech and the autocannon's clatter do.
  add_reverb(s, room, wet);
  return s;
}

// The echoes alternate sides, each later, quieter and duller than the one before, from 0.45 below
// 1200 Hz down to 0.16 below 450 Hz, so the report seems to roll away.
Stereo gun_arty() {
  BlastSpec b;
  b.length = 4.2;
  b.seed = 71;
  b.crack_gain = 0.8, b.crack_ms = 1.6, b.crack_tau = 0.008;
  b.thump_gain = 1.0, b.thump_from = 95.0, b.thump_to = 30.0, b.thump_sweep = 0.05, b.thump_tau = 0.26;
  b.body_gain = 0.9, b.body_from = 3000.0, b.body_to = 170.0, b.body_sweep = 0.12, b.body_tau = 0.45;
  b.rumble_gain = 0.6, b.rumble_hz = 120.0, b.rumble_attack = 0.1, b.rumble_tau = 1.4;
  b.drive = 2.0;
  Stereo s = gun(b,
                 {{0.42, 0.45, -0.5, 1200.0},
                  {0.95, 0.35, 0.6, 800.0},
                  {1.55, 0.25, -0.3, 600.0},
                  {2.3, 0.16, 0.4, 450.0}},
                 {3.4, 1.4, 3000.0, 0.04}, 0.35);
  return finished(s, 2.0);
}

// The breech clank at 0.55 s sits in the gap between the echoes at 0.33 and 0.8 s, where its low
// gain of 0.1 can still be heard.
Stereo gun_tank() {
  BlastSpec b;
  b.length = 3.2;
  b.seed = 81;
  b.crack_gain = 1.0, b.crack_ms = 1.3, b.crack_tau = 0.006;
  b.thump_gain = 0.9, b.thump_from = 130.0, b.thump_to = 38.0, b.thump_sweep = 0.03, b.thump_tau = 0.17;
  b.body_gain = 1.0, b.body_from = 5000.0, b.body_to = 260.0, b.body_sweep = 0.08, b.body_tau = 0.3;
  b.rumble_gain = 0.45, b.rumble_hz = 160.0, b.rumble_attack = 0.06, b.rumble_tau = 0.9;
  b.drive = 2.4;
  Stereo s = gun(b, {{0.33, 0.4, 0.5, 1500.0}, {0.8, 0.25, -0.5, 900.0}, {1.4, 0.14, 0.3, 600.0}},
                 {2.5, 1.2, 4000.0, 0.03}, 0.3);
  // The breech opening and the spent case.
  s.add(struck(520.0, {1.0, 2.31, 3.12, 4.7}, 0.5, 0.07, 0.6, 82), at(0.55), 0.1, 0.25);
  return finished(s, 2.5);
}

// The thump has about a third of the autocannon's gain and dies away faster. The echoes, 45 to 190
// ms after the shot, are close enough to merge into a slap instead of separate repeats.
Stereo shot_rifle() {
  BlastSpec b;
  b.length = 0.65;
  b.seed = 91;
  b.crack_gain = 1.0, b.crack_ms = 0.4, b.crack_tau = 0.004;
  b.thump_gain = 0.35, b.thump_from = 260.0, b.thump_to = 110.0, b.thump_sweep = 0.01, b.thump_tau = 0.02;
  b.body_gain = 0.6, b.body_from = 6000.0, b.body_to = 900.0, b.body_sweep = 0.015, b.body_tau = 0.025;
  b.drive = 1.6;
  Stereo s = gun(b, {{0.045, 0.3, -0.6, 3500.0}, {0.11, 0.2, 0.6, 2500.0}, {0.19, 0.12, -0.3, 1800.0}},
                 {0.9, 0.45, 6000.0, 0.008}, 0.22);
  return finished(s, 3.0);
}

Stereo shot_mg() {
  BlastSpec b;
  b.length = 0.9;
  b.seed = 101;
  b.crack_gain = 0.8, b.crack_ms = 0.8, b.crack_tau = 0.005;
  b.thump_gain = 1.0, b.thump_from = 160.0, b.thump_to = 58.0, b.thump_sweep = 0.015, b.thump_tau = 0.06;
  b.body_gain = 0.8, b.body_from = 3500.0, b.body_to = 420.0, b.body_sweep = 0.03, b.body_tau = 0.07;
  b.rumble_gain = 0.2, b.rumble_hz = 180.0, b.rumble_attack = 0.02, b.rumble_tau = 0.25;
  b.drive = 2.0;
  Stereo s = gun(b, {{0.07, 0.28, 0.5, 2500.0}, {0.16, 0.18, -0.5, 1500.0}}, {1.3, 0.7, 4500.0, 0.01}, 0.25);
  // The feed and bolt of the autocannon.
  s.add(grit(950.0, 3.0, 0.012, 102), at(0.03), 0.18, 0.2);
  s.add(grit(2400.0, 4.0, 0.006, 103), at(0.075), 0.12, -0.2);
  return finished(s, 1.5);
}

// A motor's roar: band-passed noise whose centre follows `centre(t)`, under `env(t)`, with flutter.
template <typename Centre, typename Env>
Mono motor(double length, Centre centre, Env env, double flutter, std::uint64_t seed) {
  const std::size_t n = frames_of(length);
  Mono out(n);
  Noise noise(seed);
  Svf band;
  // Smooths white noise into a slow random wobble. The factor of 6 where it is used makes up for
  // the level lost in the smoothing.
  OnePole wobble(40.0);
  Biquad hiss_hp = Biquad::highpass(4500.0), hiss_lp = Biquad::lowpass(10000.0);
  Biquad air_lp = Biquad::lowpass(9000.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / RATE;
    // Retuned every 16 samples, which saves work while the centre moves slowly. Sample 0 is
    // included, so the filter is tuned before its first run.
    if (i % 16 == 0) band.set(centre(t), 1.4);
    const double f = 1.0 + flutter * wobble.run(noise.white() * 6.0);
    const double v = band.run(noise.white()).band * 1.6 + 0.12 * hiss_lp.run(hiss_hp.run(noise.white()));
    // The gate closes over the last 0.3 s, so the roar ends in silence even if env(t) has not
    // decayed by then. The length must therefore be more than 0.3 s.
    out[i] = static_cast<float>(air_lp.run(v * f) * env(t) * gate_env(t, 0.0, length - 0.3, 0.3));
  }
  return out;
}

Stereo rocket_mlrs() {
  Stereo s(frames_of(3.8), false);
  // One entry for each pass of the loop below. The gaps vary between 0.16 and 0.19 s, so the salvo
  // does not sound mechanical. The last roar ends at 0.91 + 2.6 = 3.51 s, inside the 3.8 s buffer.
  const double starts[] = {0.0, 0.17, 0.36, 0.52, 0.71, 0.9};
  for (int k = 0; k < 6; ++k) {
    // Steps of 7 leave room for the pop's seed and the roar's seed + 1 without overlap between
    // rockets.
    const std::uint64_t seed = 111 + static_cast<std::uint64_t>(k) * 7;
    BlastSpec pop;
    pop.length = 0.5, pop.seed = seed;
    pop.crack_gain = 0.4, pop.crack_ms = 0.6;
    pop.thump_gain = 1.0, pop.thump_from = 140.0, pop.thump_to = 60.0, pop.thump_tau = 0.05;
    pop.body_gain = 0.5, pop.body_from = 3000.0, pop.body_to = 500.0, pop.body_tau = 0.05;
    const Mono roar = motor(
        2.6, [](double t) { return 600.0 + 1500.0 * std::exp(-t / 0.5); },
        [](double t) { return hit_env(t, 0.04, 0.7); }, 0.5, seed + 1);
    // Rockets alternate sides, and each roar sits closer to the centre than its pop, at 0.27
    // against 0.45.
    const double pan = (k % 2 ? 0.45 : -0.45);
    s.add(blast(pop), at(starts[k]), 0.6, pan);
    s.add(roar, at(starts[k] + 0.01), 0.8, pan * 0.6);
  }
  add_reverb(s, {2.8, 1.3, 3500.0, 0.03}, 0.35);
  return finished(s, 1.5);
}

Stereo rocket_atgm() {
  Stereo s(frames_of(2.3), false);
  BlastSpec pop;
  pop.length = 0.4, pop.seed = 121;
  pop.crack_gain = 0.5, pop.crack_ms = 0.5;
  pop.thump_gain = 1.0, pop.thump_from = 180.0, pop.thump_to = 80.0, pop.thump_tau = 0.035;
  pop.body_gain = 0.4, pop.body_from = 4000.0, pop.body_to = 800.0, pop.body_tau = 0.04;
  s.add(blast(pop), 0, 0.8);
  // The motor lights, then the missile flies off: its note and brightness sink as it recedes.
  const Mono roar = motor(
      2.1, [](double t) { return 1200.0 + 1900.0 * std::exp(-t / 0.7); },
      [](double t) { return hit_env(t, 0.03, 0.8); }, 0.7, 122);
  s.add(roar, at(0.11), 0.9, 0.1);
  Mono whine(frames_of(2.0));
  Sine osc;
  for (std::size_t i = 0; i < whine.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // The sine is given a new frequency for each sample and carries its phase along, so the glide
    // has no clicks. The pitch starts at 1150 Hz, passes about 941 Hz at 0.6 s and settles towards
    // 820.
    whine[i] = static_cast<float>(osc.run(820.0 + 330.0 * std::exp(-t / 0.6)) * hit_env(t, 0.05, 0.6));
  }
  // Takes the last 0.2 s down to silence, so the buffer does not stop on a step that would click.
  fade_end(whine, 0.2);
  s.add(whine, at(0.11), 0.08, 0.2);
  add_reverb(s, {2.0, 1.0, 4500.0, 0.02}, 0.3);
  return finished(s, 0.5);
}

Stereo missile_launch() {
  Stereo s(frames_of(2.7), false);
  BlastSpec ignition;
  ignition.length = 0.5, ignition.seed = 131;
  ignition.crack_gain = 0.7, ignition.crack_ms = 0.5;
  ignition.thump_gain = 0.6, ignition.thump_from = 200.0, ignition.thump_to = 90.0, ignition.thump_tau = 0.03;
  ignition.body_gain = 0.7, ignition.body_from = 7000.0, ignition.body_to = 1200.0, ignition.body_tau = 0.06;
  s.add(blast(ignition), 0, 0.7, -0.2);
  // Boost roar sweeping from left to right as the missile streaks away.
  const Mono roar = motor(
      2.5, [](double t) { return 1800.0 + 2600.0 * std::exp(-t / 0.45); },
      [](double t) { return hit_env(t, 0.05, 0.6); }, 0.4, 132);
  // The pan uses the roar's own time, from -0.3 at its start to 0.7 at 2.5 s. The ignition sits at
  // -0.2, close to where the sweep begins.
  add_moving(s, roar, at(0.02), 1.0, [](double t) { return -0.3 + 0.4 * t; });
  add_reverb(s, {2.2, 1.1, 5000.0, 0.02}, 0.3);
  return finished(s, 0.5);
}

// The blast, the ring and the crunch all start at frame 0 so that they are heard as one impact.
// The debris follows 10 ms later, and the ring outlasts the 0.6 s blast.
Stereo hit_armor() {
  Stereo s(frames_of(1.5), false);
  BlastSpec b;
  b.length = 0.6, b.seed = 141;
  b.crack_gain = 0.8, b.crack_ms = 0.4;
  b.thump_gain = 0.8, b.thump_from = 150.0, b.thump_to = 55.0, b.thump_tau = 0.09;
  b.body_gain = 0.6, b.body_from = 2500.0, b.body_to = 600.0, b.body_tau = 0.06;
  b.drive = 1.8;
  s.add(blast(b), 0, 0.9);
  // The hull rings: inharmonic modes of a thick steel plate.
  s.add(struck(310.0, {1.0, 1.59, 2.14, 2.3, 2.65, 3.16, 3.87, 4.3}, 1.3, 0.45, 0.8, 142), 0, 0.45, 0.15);
  s.add(noise_band(0.12, 1800.0, 1.5, 0.001, 0.1, 143), 0, 0.35, -0.1);  // the crunch of penetration
  add_debris(s, 0.01, 0.25, 12, 1500.0, 6000.0, 0.15, 144);
  add_reverb(s, {1.6, 0.8, 5000.0, 0.01}, 0.25);
  return finished(s, 1.0);
}

Stereo hit_metal() {
  Stereo s(frames_of(1.1), false);
  s.add(struck(1900.0, {1.0, 2.76, 5.4, 8.9}, 0.8, 0.25, 0.6, 151), 0, 0.6, -0.2);
  // The ricochet's whine: a falling whistle, tumbling.
  Mono whine(frames_of(0.8));
  Sine osc;
  Noise noise(152);
  Svf band, band2;
  for (std::size_t i = 0; i < whine.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // Falls from 3650 Hz towards 1350, passing about 2196 Hz at 0.22 s. The 31 Hz sine shifts the
    // pitch by up to 2% either way, which gives the tumbling.
    const double f = (1350.0 + 2300.0 * std::exp(-t / 0.22)) * (1.0 + 0.02 * std::sin(TAU * 31.0 * t));
    if (i % 16 == 0) {
      band.set(f, 6.0);
      band2.set(f, 6.0);
    }
    // Two resonant filters in series at the whistle's pitch narrow the noise to a breathy band
    // that follows the tone. Both are retuned together, since drifting apart would weaken the
    // band.
    const double v = 0.7 * osc.run(f) + 2.0 * band2.run(band.run(noise.white()).peak).peak;
    whine[i] = static_cast<float>(v * hit_env(t, 0.015, 0.25));
  }
  fade_end(whine, 0.15);
  s.add(whine, at(0.01), 0.55, 0.35);
  BlastSpec tick;
  tick.length = 0.1, tick.seed = 153, tick.crack_gain = 1.0, tick.crack_ms = 0.25;
  s.add(blast(tick), 0, 0.5);
  add_reverb(s, {1.2, 0.7, 7000.0, 0.01}, 0.2);
  return finished(s, -0.5);
}

Stereo hit_soft() {
  Stereo s(frames_of(0.5), false);
  BlastSpec b;
  b.length = 0.35, b.seed = 161;
  b.thump_gain = 1.0, b.thump_from = 150.0, b.thump_to = 70.0, b.thump_sweep = 0.01, b.thump_tau = 0.035;
  b.body_gain = 0.8, b.body_from = 1500.0, b.body_to = 400.0, b.body_sweep = 0.02, b.body_tau = 0.045;
  s.add(blast(b), 0, 1.0);
  add_debris(s, 0.005, 0.22, 16, 1800.0, 5000.0, 0.2, 162);  // dirt thrown up
  add_reverb(s, {0.7, 0.4, 5000.0, 0.005}, 0.15);
  return finished(s, -1.0);
}

Stereo incoming() {
  Stereo s(frames_of(2.5), false);
  const double length = 2.4;
  Mono whistle(frames_of(length));
  Sine osc, second;
  Noise noise(171);
  Svf band, band2;
  for (std::size_t i = 0; i < whistle.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // Runs from 0 to 1 over the whistle. Squaring it below makes the change speed up: halfway, the
    // pitch has dropped only from 1950 to about 1638 Hz, though it ends at 700, and the level has
    // risen from 0.15 to about 0.36.
    const double u = t / length;
    // The shell falls: its note sinks and it grows louder as it nears.
    const double f = (1950.0 - 1250.0 * u * u) * (1.0 + 0.004 * std::sin(TAU * 7.0 * t));
    if (i % 16 == 0) {
      band.set(f, 5.0);
      band2.set(f, 5.0);
    }
    const double tone = osc.run(f) + 0.12 * second.run(2.0 * f);
    const double air = 3.0 * band2.run(band.run(noise.white()).peak).peak;
    // The gate closes only in the last 40 ms, so the whistle breaks off near its loudest, as if
    // the shell had arrived.
    const double env = (0.15 + 0.85 * u * u) * gate_env(t, 0.25, length - 0.04, 0.04);
    whistle[i] = static_cast<float>((0.55 * tone + 0.9 * air) * env);
  }
  s.add(whistle, 0, 1.0, 0.0);
  add_reverb(s, {1.5, 0.9, 6000.0, 0.02}, 0.18);
  return finished(s, -2.0);
}

// A jet: turbine whine over a roar, heard through the ground's reflection (a moving comb). `doppler(t)`
// scales the pitch, `gain(t)` the level, `pan(t)` the place, `dark(t)` closes the roar's filter.
template <typename Doppler, typename Gain, typename Pan, typename Comb>
Stereo jet_sound(double length, Doppler doppler, Gain gain, Pan pan, Comb comb_ms, std::uint64_t seed) {
  Stereo s(frames_of(length), false);
  const std::size_t n = s.frames();
  Noise noise(seed);
  // Each channel has its own filter, tuned slightly apart, so left and right differ a little even
  // when the jet is in the centre.
  Svf roar_l, roar_r;
  Sine whine, whine2;
  // A ring of past samples for the reflection. comb_ms(t), converted to samples, must stay between
  // 0 and 4095, or the read position wraps onto the wrong sound. It starts as zeros, so there is
  // no reflection until the first delay has passed.
  std::vector<double> history(4096, 0.0);
  std::size_t head = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / RATE;
    const double d = doppler(t);
    const double g = gain(t);
    if (i % 16 == 0) {
      roar_l.set(900.0 + 2600.0 * d * g, 0.6);
      roar_r.set(950.0 + 2500.0 * d * g, 0.6);
    }
    const double tone = 0.25 * whine.run(2300.0 * d) + 0.12 * whine2.run(1180.0 * d);
    // The tone is scaled by g here and again with the whole mix below, so it fades with the square
    // of the gain: at g = 0.5 the whine is at a quarter while the noise is at half. A distant jet
    // is therefore mostly roar.
    const double source = tone * g + noise.pink() * 2.5;
    // Stored before the read below, because a delay shorter than one sample interpolates towards
    // this newest value.
    history[head] = source;
    // The ground's reflection arrives a few milliseconds late.
    const double delay = comb_ms(t) * RATE / 1000.0;
    // Adding 4096 keeps the position positive for the unsigned cast. With head 10 and a delay of
    // 3.25 it is 4102.75, which reads slot 6 at weight 0.25 and slot 7 at 0.75. Interpolating lets
    // the delay glide without steps.
    const double back = static_cast<double>(head) - delay + 4096.0;
    const auto k = static_cast<std::size_t>(back);
    const double frac = back - std::floor(back);
    const double reflected = history[k % 4096] * (1.0 - frac) + history[(k + 1) % 4096] * frac;
    head = (head + 1) % 4096;
    const double mixed = source + 0.8 * reflected;
    const double p = pan(t);
    // Equal-power panning with 0.707 in each channel at the centre, unlike add_moving, which gives
    // 1. Nothing clamps p here, so pan(t) must stay within -1 to 1 or the square root gives NaN.
    const double l = roar_l.run(mixed).low * g * std::sqrt(0.5 * (1.0 - p));
    const double r = roar_r.run(mixed).low * g * std::sqrt(0.5 * (1.0 + p));
    s.l[i] = static_cast<float>(l);
    s.r[i] = static_cast<float>(r);
  }
  return s;
}

Stereo jet() {
  const double length = 3.4;
  // A steady flyover: pitch varies by only 1%, the pan drifts from -0.5 to 0.52 over the 3.4 s,
  // and the reflection's delay moves between 0.5 and 3.5 ms to keep the comb shifting.
  Stereo s = jet_sound(
      length, [](double t) { return 1.0 + 0.01 * std::sin(TAU * 0.3 * t); },
      [length](double t) { return gate_env(t, 0.9, length - 1.3, 1.3) * 0.7; },
      [](double t) { return -0.5 + 0.3 * t; }, [](double t) { return 2.0 + 1.5 * std::sin(TAU * 0.21 * t); },
      181);
  add_reverb(s, {2.5, 1.2, 5000.0, 0.03}, 0.25);
  return finished(s, -1.5);
}

Stereo jet_pass() {
  // A jet at 190 m/s passes 160 m overhead; closest at 2.4 s.
  constexpr double speed = 190.0, height = 160.0, closest = 2.4, sound = 343.0, ear = 1.7;
  // Signed distance along the track: negative on approach, zero at the closest point, positive
  // afterwards. Both the Doppler shift and the pan depend on that sign.
  const auto along = [](double t) { return speed * (t - closest); };
  // Never less than the height, so dividing by it is fine. The gain below reaches its cap of 1
  // within 260 m, which lasts for about 1.1 s on either side of the closest point.
  const auto range = [along](double t) { return std::hypot(along(t), height); };
  Stereo s = jet_sound(
      5.6,
      [along, range](double t) {
        // The part of the speed that points along the line to the listener. At t = 0 it is about
        // -179 m/s, which raises the pitch about 2.1 times; at 5.6 s it is about 184 m/s, which
        // lowers it to 0.65. The speed must stay below that of sound, or the divisor can reach
        // zero.
        const double radial = speed * along(t) / range(t);  // positive: moving away
        return 1.0 / (1.0 + radial / sound);
      },
      [range](double t) { return std::min(1.0, 260.0 / range(t)) * gate_env(t, 0.3, 5.3, 0.3); },
      [along, range](double t) { return std::clamp(along(t) / range(t), -0.9, 0.9); },
      [along](double t) {
        // Path difference between the direct sound and its reflection off the ground.
        const double x = along(t);
        // The reflected path equals a straight line to the listener mirrored below the ground,
        // hence height + ear. The delay grows from about 3.3 ms at the start to 9.9 ms overhead,
        // then shrinks again, which makes the comb sweep.
        return (std::hypot(x, height + ear) - std::hypot(x, height - ear)) / sound * 1000.0;
      },
      191);
  add_reverb(s, {3.0, 1.4, 4500.0, 0.04}, 0.3);
  return finished(s, 0.0);
}

// Returned without reverb or levelling, so that collapse() can mix it in as one layer under its
// own room.
Stereo rubble_fall(double length, int grains, std::uint64_t seed) {
  Stereo s(frames_of(length), false);
  add_debris(s, 0.0, length * 0.75, grains, 500.0, 4500.0, 0.5, seed);
  Noise pick(seed + 1);
  // Integer division: 140 grains give 11 chunks, 320 give 26, and fewer than 12 give none.
  for (int k = 0; k < grains / 12; ++k) {
    // Larger chunks: a dull knock each.
    BlastSpec chunk;
    // Chunk seeds start at seed + 10, clear of seed, seed + 1 and seed + 2, which the debris, the
    // picks and the sliding grit use.
    chunk.length = 0.25, chunk.seed = seed + 10 + static_cast<std::uint64_t>(k);
    chunk.thump_gain = 1.0, chunk.thump_from = pick.range(160.0, 260.0), chunk.thump_to = 90.0,
    chunk.thump_tau = 0.03;
    chunk.body_gain = 0.6, chunk.body_from = 2500.0, chunk.body_to = 600.0, chunk.body_tau = 0.03;
    s.add(blast(chunk), at(length * 0.6 * std::pow(pick.uniform(), 1.5)), pick.range(0.3, 0.7),
          pick.range(-0.7, 0.7));
  }
  // Grit sliding down the heap.
  s.add(noise_band(length * 0.8, 1300.0, 0.8, 0.05, length * 0.6, seed + 2), 0, 0.12, 0.0);
  return s;
}

Stereo rubble() {
  Stereo s = rubble_fall(2.6, 140, 201);
  add_reverb(s, {1.2, 0.6, 5000.0, 0.01}, 0.2);
  return finished(s, 0.0);
}

Stereo collapse() {
  Stereo s(frames_of(5.8), false);
  // The frame gives: a few hard snaps, then the roar of the floors coming down.
  Noise pick(211);
  for (int k = 0; k < 5; ++k) {
    BlastSpec snap;
    snap.length = 0.4, snap.seed = 212 + static_cast<std::uint64_t>(k);
    snap.crack_gain = 1.0, snap.crack_ms = 0.8;
    snap.body_gain = 0.6, snap.body_from = 3000.0, snap.body_to = 500.0, snap.body_tau = 0.05;
    s.add(lowpassed(blast(snap), 2500.0), at(0.05 + 0.09 * k + 0.03 * pick.uniform()), 0.5,
          pick.range(-0.5, 0.5));
  }
  Mono roar(frames_of(5.6));
  Noise noise(220);
  Biquad lp1 = Biquad::lowpass(260.0, 0.8), lp2 = Biquad::lowpass(320.0, 0.7);
  OnePole grumble(3.0);
  for (std::size_t i = 0; i < roar.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // Slow noise, made positive by abs, lifts the level from a floor of 0.6, so the roar surges
    // without ever dropping out.
    const double wobble = 0.6 + 0.8 * std::abs(grumble.run(noise.white() * 40.0));
    roar[i] = static_cast<float>(lp2.run(lp1.run(noise.white())) * wobble * gate_env(t, 0.6, 2.2, 3.2));
  }
  s.add(roar, at(0.2), 0.9, -0.1);
  // The same roar again, 30 ms later and on the other side, widens it without a second render.
  s.add(roar, at(0.23), 0.7, 0.3);
  for (const double when : {0.6, 1.3, 2.1}) {
    // The start time sets the seed: 0.6, 1.3 and 2.1 s give 236, 243 and 251. Two hits within the
    // same tenth of a second would get identical noise.
    BlastSpec floor_hit = boom_spec(1.2, 230 + static_cast<std::uint64_t>(when * 10));
    // boom_spec leaves the length unset, so it is given here. Dropping the crack and starting the
    // body at 1500 Hz instead of 4500 makes the hits dull, as falling floors rather than
    // explosions.
    floor_hit.length = 2.0, floor_hit.crack_gain = 0.0, floor_hit.body_from = 1500.0;
    s.add(blast(floor_hit), at(when), 0.6, pick.range(-0.3, 0.3));
  }
  s.add(rubble_fall(4.5, 320, 240), at(0.4), 0.7);
  s.add(highpassed(noise_band(3.2, 900.0, 0.7, 0.4, 2.0, 241), 400.0), at(0.5), 0.25, 0.2);  // dust and grit
  add_reverb(s, {3.5, 1.4, 3000.0, 0.03}, 0.4);
  return finished(s, 2.0);
}

Stereo hit_glass() {
  Stereo s(frames_of(1.8), false);
  BlastSpec crack;
  crack.length = 0.3, crack.seed = 251;
  crack.crack_gain = 1.0, crack.crack_ms = 0.3, crack.crack_tau = 0.02;
  crack.body_gain = 0.4, crack.body_from = 8000.0, crack.body_to = 2500.0, crack.body_tau = 0.04;
  // Removes the blast's low end, so that it reads as a brittle snap instead of a small explosion.
  s.add(highpassed(blast(crack), 1500.0), 0, 0.8);
  Noise pick(252);
  for (int k = 0; k < 110; ++k) {
    // Shards: each rings at its own high, inharmonic pitches, falling and bouncing.
    const double when = 1.3 * std::pow(pick.uniform(), 1.7);
    // The highest mode is 3.95 times the base, so 5200 Hz already reaches 20540 Hz, at the edge of
    // hearing.
    const double base = pick.range(1900.0, 5200.0);
    const Mono shard = struck(base, {1.0, 2.32, 3.95}, 0.3, pick.range(0.015, 0.07), 0.6,
                              253 + static_cast<std::uint64_t>(k));
    // Later shards are quieter, down to 0.4 of their drawn level at 1.3 s. Each lasts 0.3 s, so
    // the last ends by 1.6 s, within the 1.8 s buffer.
    s.add(shard, at(when), pick.range(0.1, 0.35) * (1.0 - 0.6 * when / 1.3), pick.range(-0.9, 0.9));
  }
  s.add(highpassed(noise_band(0.5, 6000.0, 0.8, 0.002, 0.45, 254), 3000.0), 0, 0.35, 0.0);
  add_reverb(s, {1.3, 0.7, 9000.0, 0.01}, 0.25);
  return finished(s, -1.0);
}

}  // namespace

// Holds the functions themselves; main calls them later from several threads at once, so a recipe
// must not use shared mutable state. Each path must be unique, or two of those threads would write
// the same file.
std::vector<SoundFile> effect_files() {
  return {
      {"assets/sfx/ui_click.wav", ui_click},
      {"assets/sfx/ui_ok.wav", ui_ok},
      {"assets/sfx/radio.wav", radio},
      {"assets/sfx/boom_big.wav", boom_big},
      {"assets/sfx/boom_mid.wav", boom_mid},
      {"assets/sfx/boom_low.wav", boom_low},
      {"assets/sfx/gun_arty.wav", gun_arty},
      {"assets/sfx/rocket_mlrs.wav", rocket_mlrs},
      {"assets/sfx/gun_tank.wav", gun_tank},
      {"assets/sfx/shot_rifle.wav", shot_rifle},
      {"assets/sfx/shot_mg.wav", shot_mg},
      {"assets/sfx/rocket_atgm.wav", rocket_atgm},
      {"assets/sfx/missile_launch.wav", missile_launch},
      {"assets/sfx/hit_armor.wav", hit_armor},
      {"assets/sfx/hit_metal.wav", hit_metal},
      {"assets/sfx/hit_soft.wav", hit_soft},
      {"assets/sfx/incoming.wav", incoming},
      {"assets/sfx/jet.wav", jet},
      {"assets/sfx/jet_pass.wav", jet_pass},
      {"assets/sfx/collapse.wav", collapse},
      {"assets/sfx/rubble.wav", rubble},
      {"assets/sfx/hit_glass.wav", hit_glass},
  };
}

}  // namespace quarn::soundgen
