// The city ambiences: a seamless bed of filtered noise for each map with events scattered over it.
// Beds are filtered in two passes round the loop and their slow swells complete whole cycles per loop;
// events that run past the end continue at the start, so nothing marks the loop's seam.

#include <cmath>

#include "reverb.h"
#include "sound_files.h"
#include "voices.h"

namespace quarn::soundgen {
namespace {

std::ptrdiff_t at(double seconds) {
  return static_cast<std::ptrdiff_t>(frames_of(seconds));
}
constexpr double LOOP_SECONDS = static_cast<double>(AMBIENCE_FRAMES) / RATE;

// A slow swell that completes `cycles` whole periods over the loop.
double swell(std::size_t i, double cycles, double phase) {
  // `cycles` must be a whole number: at 3 the angle advances by exactly 6 pi over the loop and the
  // sine meets its own start, while 3.5 would jump at the seam.
  return std::sin(TAU * cycles * static_cast<double>(i) / static_cast<double>(AMBIENCE_FRAMES) + phase);
}

// White noise on both channels (each its own), then `shape` run round the loop on each channel.
template <typename Shape>
Stereo bed(std::uint64_t seed, Shape shape) {
  Stereo s(AMBIENCE_FRAMES, true);
  Noise noise(seed);
  for (std::size_t i = 0; i < s.frames(); ++i) {
    s.l[i] = static_cast<float>(noise.white());
    s.r[i] = static_cast<float>(noise.white());
  }
  // `shape` is called once per channel, so filters declared inside it start fresh each time and no
  // state leaks from left to right. The channel number lets it offset its swells.
  for (int c = 0; c < 2; ++c) shape(c == 0 ? s.l : s.r, c);
  return s;
}

// The low roar of a city: traffic far off, air handlers, the river of sound between the towers.
Stereo city_roar(std::uint64_t seed, double bright_hz) {
  return bed(seed, [bright_hz](std::vector<float>& ch, int c) {
    Biquad lp1 = Biquad::lowpass(170.0, 0.8), lp2 = Biquad::lowpass(260.0, 0.7);
    Biquad mid = Biquad::bandpass(bright_hz, 0.6);
    const double phase = c * 1.3;
    process(ch, true, [&](double x, std::size_t i) {
      // Two low-passes in series fall twice as steeply as one; the factor of 6 makes up for the
      // level they take from white noise.
      const double low = lp2.run(lp1.run(x)) * 6.0;
      const double hiss = mid.run(x) * 0.35;
      // The two swells keep the level between 0.66 and 1.34, so it never reaches zero or changes
      // sign. The phase offset keeps left and right from swelling in step.
      const double level = 1.0 + 0.22 * swell(i, 3.0, phase) + 0.12 * swell(i, 7.0, 2.0 + phase);
      return (low + hiss) * level;
    });
  });
}

// Wind through the streets: a band of noise whose centre and strength wander, with a thin whistle.
Stereo wind(std::uint64_t seed) {
  return bed(seed, [](std::vector<float>& ch, int c) {
    Svf band, whistle, whistle2;
    const double phase = c * 0.7;
    process(ch, true, [&](double x, std::size_t i) {
      // The weights 0.5, 0.3 and 0.2 keep the gust within 0 to 1, which bounds the band's centre
      // to 240-640 Hz and the whistle's to 650-1550 Hz.
      const double gust = 0.5 + 0.3 * swell(i, 3.0, phase) + 0.2 * swell(i, 8.0, 1.0 + phase);
      // Coefficients are refreshed every 16 frames, 3000 times a second, to save work. Frame 0 is
      // included, so no filter runs on its default settings.
      if (i % 16 == 0) {
        band.set(330.0 + 220.0 * gust + 90.0 * swell(i, 5.0, 0.4), 1.2);
        whistle.set(650.0 + 900.0 * gust * gust, 7.0);
        whistle2.set(650.0 + 900.0 * gust * gust, 7.0);
      }
      // Powers of the gust widen the contrast: at gust 0.5 the band plays at 0.25 and the whistle
      // at 0.5 to the sixth, about 0.016, while at full gust both factors are 1.
      const double g = gust * gust;
      // The whistle round the corners only sings in the strongest gusts.
      const double sing = g * g * g;
      return band.run(x).band * g * 1.2 + whistle2.run(whistle.run(x).peak).peak * sing * 1.5;
    });
  });
}

// A car going by: tyre noise and engine under a swell, its pan crossing the street.
Stereo car_pass(double length, double engine_hz, double direction, std::uint64_t seed) {
  Stereo s(frames_of(length), false);
  Noise noise(seed);
  Svf tyres;
  Saw engine;
  Biquad engine_lp = Biquad::lowpass(500.0, 0.9);
  for (std::size_t i = 0; i < s.frames(); ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(s.frames());
    // Loudness and tyre brightness share this curve, 0 at both ends and 1 halfway, so the pass
    // starts and stops in silence and is brightest when nearest.
    const double near = std::pow(std::sin(PI * u), 2.0);
    const double x = direction * (2.0 * u - 1.0);
    if (i % 16 == 0) tyres.set(450.0 + 2000.0 * near, 0.7);
    // The pitch slides from 4% above to 4% below: an engine at 100 Hz arrives at 104 and leaves at
    // 96.
    const double doppler = 1.0 - 0.04 * (2.0 * u - 1.0);
    const double v =
        tyres.run(noise.white()).low * 1.2 + 0.35 * engine_lp.run(engine.run(engine_hz * doppler));
    // Equal-power pan: x of -1 gives angle 0, left only, 0 gives a quarter pi with 0.707 on each
    // side, and 1 gives right only. The squares always sum to 1, so crossing the street doesn't
    // change the loudness.
    const double angle = (std::clamp(x, -1.0, 1.0) + 1.0) * 0.25 * PI;
    s.l[i] = static_cast<float>(v * near * std::cos(angle));
    s.r[i] = static_cast<float>(v * near * std::sin(angle));
  }
  return s;
}

// A car horn: two reedy tones together, one blast or two.
Mono horn(double low_hz, double high_hz, double blast, bool twice, std::uint64_t seed) {
  const double gap = 0.12;
  // With a blast of 0.3 s, two blasts take 0.72 s and the second starts at 0.42. The extra 0.05 s
  // in the buffer holds the 0.03 s release.
  const double length = twice ? 2.0 * blast + gap : blast;
  Mono out(frames_of(length + 0.05));
  Pulse a(0.0), b(0.3);
  Biquad reed = Biquad::peak(1600.0, 1.2, 8.0), lp = Biquad::lowpass(3500.0);
  Noise noise(seed);
  const double wobble = noise.range(0.995, 1.005);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    double env = gate_env(t, 0.012, blast, 0.03);
    // gate_env is zero for negative times, so this adds nothing before the second blast. The first
    // has faded 0.03 s after its end, well inside the gap, so the two envelopes don't overlap.
    if (twice) env += gate_env(t - blast - gap, 0.012, blast, 0.03);
    const double v = a.run(low_hz * wobble, 0.4) + b.run(high_hz, 0.4);
    out[i] = static_cast<float>(lp.run(reed.run(v * env * 0.5)));
  }
  return out;
}

// A siren far off: a wail rising and falling (or a fast yelp), heard through the buildings.
Mono siren(double length, bool yelp, std::uint64_t seed) {
  Mono out(frames_of(length));
  Pulse tone;
  Sine pure;
  Biquad lp1 = Biquad::lowpass(2200.0), lp2 = Biquad::lowpass(2600.0);
  Noise noise(seed);
  const double period = yelp ? 0.32 : noise.range(4.0, 5.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // The raised cosine starts at its lowest point, so the tone sweeps from 680 Hz up to 1400 Hz
    // and back once per period, before the slight drift.
    const double sweep = 0.5 - 0.5 * std::cos(TAU * t / period);
    const double drift = 1.0 + 0.015 * std::sin(TAU * t / length);  // it drives past
    const double f = (680.0 + 720.0 * sweep) * drift;
    const double v = 0.35 * tone.run(f, 0.5) + 0.7 * pure.run(f);
    // The three parts of the gate scale with the length: a 13 s siren rises for 4.55 s, holds
    // until 5.85 and is silent from 12.35, so it has no audible start or stop.
    out[i] =
        static_cast<float>(lp2.run(lp1.run(v)) * gate_env(t, length * 0.35, length * 0.45, length * 0.5));
  }
  return out;
}

Stereo finished_bed(Stereo s, double rms_db) {
  // The gain is measured on the mix as it stands, so this must come after the last layer is added.
  // Gains inside a scene therefore set the balance between its layers, not the final loudness.
  finish(s, gain_for_rms(s, rms_db), -1.5);
  return s;
}

Stereo amb_manhattan_day() {
  Stereo s = city_roar(301, 900.0);
  s.scale(0.5);
  Stereo events(AMBIENCE_FRAMES, true);
  // Cars, horns and brakes draw from this one generator, so adding or removing a draw changes the
  // random choices that follow it.
  Noise pick(302);
  for (int k = 0; k < 16; ++k) {
    const double length = pick.range(3.5, 6.5);
    const double gain = pick.range(0.15, 0.6);
    // Each car gets one sixteenth of the loop and starts somewhere in the first 80% of it, which
    // spreads the traffic without a regular beat. Odd cars cross from left to right, even ones
    // from right to left.
    events.add(
        car_pass(length, pick.range(60.0, 115.0), k % 2 ? 1.0 : -1.0, 310 + static_cast<std::uint64_t>(k)),
        at(LOOP_SECONDS * (k + pick.uniform() * 0.8) / 16.0), gain);
  }
  const double horn_times[] = {3.2, 9.7, 14.1, 21.5, 27.9, 33.4, 37.2};
  for (std::size_t k = 0; k < std::size(horn_times); ++k) {
    // The horn at 21.5 s is the truck's: lower and longer, with a fixed pitch and blast.
    // Separately, k % 3 == 1 makes the horns at 9.7 s and 27.9 s sound twice.
    const bool truck = k == 3;
    const double low = truck ? 220.0 : pick.range(390.0, 440.0);
    const Mono h = horn(low, low * (truck ? 1.26 : 1.25), truck ? 1.1 : pick.range(0.18, 0.45), k % 3 == 1,
                        320 + static_cast<std::uint64_t>(k));
    events.add(h, at(horn_times[k]), pick.range(0.06, 0.16), pick.range(-0.8, 0.8));
  }
  // The time also supplies the seed, 120 and 305 here, so the two hisses differ. Times within the
  // same tenth of a second would share a seed.
  for (const double when : {12.0, 30.5}) {
    // A bus's air brakes.
    events.add(noise_band(0.8, 4500.0, 0.7, 0.01, 0.55, static_cast<std::uint64_t>(when * 10)), at(when),
               0.05, pick.range(-0.6, 0.6));
  }
  // Reverb goes on the events before they join the roar; the other way round it would smear the
  // bed too.
  add_reverb(events, {1.8, 1.0, 5000.0, 0.02}, 0.35);
  s.add(events, 0, 1.0);
  return finished_bed(s, -24.0);
}

Stereo amb_manhattan_night() {
  Stereo s = city_roar(401, 700.0);
  s.scale(0.3);
  Stereo gusts = wind(402);
  s.add(gusts, 0, 0.55);
  Stereo events(AMBIENCE_FRAMES, true);
  Noise pick(403);
  // The sirens occupy 4-17 s, 17.5-26.5 s and 27-39 s, so no two overlap. Changing a length or a
  // start time has to respect that spacing.
  events.add(siren(13.0, false, 404), at(4.0), 0.14, -0.5);
  events.add(siren(9.0, true, 405), at(17.5), 0.11, 0.6);
  events.add(siren(12.0, false, 406), at(27.0), 0.09, 0.2);
  for (int k = 0; k < 5; ++k) {
    events.add(car_pass(pick.range(4.0, 6.0), pick.range(60.0, 100.0), k % 2 ? 1.0 : -1.0,
                        410 + static_cast<std::uint64_t>(k)),
               at(LOOP_SECONDS * (k + pick.uniform() * 0.6) / 5.0), pick.range(0.08, 0.25));
  }
  events.add(horn(400.0, 500.0, 0.35, false, 420), at(22.3), 0.05, -0.7);
  add_reverb(events, {3.0, 1.3, 3500.0, 0.04}, 0.6);
  s.add(events, 0, 1.0);
  return finished_bed(s, -25.0);
}

// One passer-by's words: a voiced buzz through two moving formants, syllable by syllable.
Mono voice(double length, double pitch, std::uint64_t seed) {
  Mono out(frames_of(length));
  Noise noise(seed);
  Saw glottis;
  Svf f1, f2;
  Biquad soft = Biquad::lowpass(3200.0);
  double syllable_end = 0.0, syllable_start = 0.0, a1 = 500.0, a2 = 1500.0, rise = 1.0;
  double c1 = a1, c2 = a2, p = pitch;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // syllable_end starts at 0, so the very first sample draws a syllable. Each lasts at least
    // 0.12 s, which keeps the division below away from zero.
    if (t >= syllable_end) {
      syllable_start = t;
      syllable_end = t + noise.range(0.12, 0.26);
      a1 = noise.range(300.0, 800.0);
      a2 = noise.range(900.0, 2300.0);
      rise = noise.range(0.92, 1.12);
    }
    const double u = (t - syllable_start) / (syllable_end - syllable_start);
    // The envelope peaks about 42% into the syllable and closes at 83%, leaving a short gap before
    // the next one. The min stops the sine going negative, where a power of 1.5 would give NaN.
    const double env = std::pow(std::sin(PI * std::min(u * 1.2, 1.0)), 1.5);
    // The mouth glides between vowels; the voice sinks a little through the phrase.
    c1 += (a1 - c1) * 0.002;
    c2 += (a2 - c2) * 0.002;
    // At 48 kHz the pitch follows its target with a time constant of about 21 ms, half as fast as
    // the formants' 10 ms. The target sinks 12% over the phrase: 200 Hz ends at 176, apart from
    // the syllable's own rise.
    p += (pitch * rise * (1.0 - 0.12 * t / length) - p) * 0.001;
    if (i % 32 == 0) {
      f1.set(c1, 5.0);
      f2.set(c2, 6.0);
    }
    const double src = glottis.run(p) + 0.3 * noise.white();
    out[i] = static_cast<float>(soft.run((f1.run(src).band + 0.6 * f2.run(src).band) * env) *
                                gate_env(t, 0.05, length - 0.1, 0.1));
  }
  return out;
}

// A train passing: the rumble swells, the wheels click over the rail joints, the motors whine.
Stereo train(double length, double direction, std::uint64_t seed) {
  Stereo s(frames_of(length), false);
  Noise noise(seed);
  Biquad lp1 = Biquad::lowpass(200.0, 0.8), lp2 = Biquad::lowpass(300.0, 0.8);
  // Filters carry state, so each channel needs its own pair. With separate noise as well, the
  // rumble is wide, while the single motor whine is only panned.
  Biquad lp3 = Biquad::lowpass(200.0, 0.8), lp4 = Biquad::lowpass(300.0, 0.8);
  Saw motor;
  Biquad motor_band = Biquad::bandpass(700.0, 2.0);
  for (std::size_t i = 0; i < s.frames(); ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(s.frames());
    const double near = std::pow(std::sin(PI * u), 1.5);
    const double whine = motor_band.run(motor.run(520.0 * (1.02 - 0.04 * u))) * 0.25;
    // The factor 0.8 keeps the train off the extreme sides and the pan angle in range without a
    // clamp.
    const double x = direction * (2.0 * u - 1.0) * 0.8;
    const double angle = (x + 1.0) * 0.25 * PI;
    s.l[i] = static_cast<float>((lp2.run(lp1.run(noise.white())) * 5.0 + whine) * near * std::cos(angle));
    s.r[i] = static_cast<float>((lp4.run(lp3.run(noise.white())) * 5.0 + whine) * near * std::sin(angle));
  }
  // Two axles at each end of a 20 m car at 14 m/s: ta-tak ... ta-tak.
  const double car = 20.0 / 14.0;
  // A car takes about 1.43 s, with clicks at 0, 0.16, 1.17 and 1.33 s, so the rear pair of one car
  // runs closely into the front pair of the next.
  for (double c = 0.3; c < length - 0.5; c += car) {
    for (const double axle : {0.0, 0.16, car * 0.82, car * 0.82 + 0.16}) {
      const double when = c + axle;
      // The last car's rear axles can fall past the end: in a 14 s train the car at 13.16 s would
      // click again at 14.33. There the sine below turns negative and its power would be NaN.
      if (when >= length) continue;
      const double u = when / length;
      // Swell and pan repeat the formulas of the rumble loop at the click's own time; change both
      // together or the clicks will drift away from the train.
      const double near = std::pow(std::sin(PI * u), 1.5);
      const double x = direction * (2.0 * u - 1.0) * 0.8;
      s.add(grit(noise.range(1400.0, 2600.0), 4.0, 0.006, seed + static_cast<std::uint64_t>(when * 100)),
            at(when), 0.25 * near, x);
      s.add(tom(noise.range(110.0, 130.0), 0.6, seed + 7), at(when), 0.12 * near, x);
    }
  }
  return s;
}

// The level crossing's bell: "kan, kan, kan" for as long as the barrier is down.
void add_crossing_bell(Stereo& events, double from, double to, double pan, std::uint64_t seed) {
  const Mono bell = struck(735.0, {1.0, 2.76, 4.07, 5.4}, 0.45, 0.16, 0.75, seed);
  // `to` limits when a stroke may start, not how long it rings. From 3 to 22 s this gives 41
  // strokes, the last at 21.8 s.
  for (double t = from; t < to; t += 0.47) events.add(bell, at(t), 0.2, pan);
}

Stereo amb_tokyo_city() {
  Stereo s = city_roar(501, 1100.0);
  s.scale(0.35);
  Stereo events(AMBIENCE_FRAMES, true);
  Noise pick(502);
  for (int k = 0; k < 120; ++k) {
    // Voices fall evenly into a lower and a higher pitch group, with nothing between 140 and 180
    // Hz.
    const double pitch = pick.uniform() < 0.5 ? pick.range(95.0, 140.0) : pick.range(180.0, 260.0);
    events.add(voice(pick.range(0.8, 2.6), pitch, 510 + static_cast<std::uint64_t>(k)),
               at(pick.range(0.0, LOOP_SECONDS)), pick.range(0.025, 0.08), pick.range(-0.9, 0.9));
  }
  // Each bell brackets its train: it rings from 3 to 22 s around the pass at 7-21 s, and from 24.5
  // to 39.5 s around the one at 27-39 s. Move a train and its bell together.
  events.add(train(14.0, 1.0, 601), at(7.0), 0.3);
  add_crossing_bell(events, 3.0, 22.0, 0.35, 602);
  events.add(train(12.0, -1.0, 603), at(27.0), 0.15);
  add_crossing_bell(events, 24.5, 39.5, -0.4, 604);
  add_reverb(events, {1.6, 1.0, 5000.0, 0.02}, 0.35);
  s.add(events, 0, 1.0);
  return finished_bed(s, -23.0);
}

// A breaker: the roar builds as it rises, crashes, and the foam hisses back down the sand.
Stereo wave(double length, std::uint64_t seed) {
  Stereo s(frames_of(length), false);
  Noise noise(seed);
  Svf body_l, body_r;
  Biquad foam_l = Biquad::highpass(1800.0), foam_r = Biquad::highpass(1800.0);
  Biquad fizz_l = Biquad::lowpass(8000.0), fizz_r = Biquad::lowpass(8000.0);
  const double crest = 0.3 * length;
  for (std::size_t i = 0; i < s.frames(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // smoothstep clamps at 1 after the crest and `fall` stays 1 until then, so their product
    // climbs, peaks at 30% of the length and decays with no jump between.
    const double rise = smoothstep(t / crest);
    const double fall = std::exp(-std::max(0.0, t - crest) / (0.3 * length));
    // The decay alone still leaves about 10% of the level at the end; this closing fade of 0.6 s
    // takes it to zero so the wave doesn't stop with a click.
    const double edge = gate_env(t, 0.01, length - 0.6, 0.6);
    const double level = rise * fall * edge;
    if (i % 16 == 0) {
      const double cutoff = 300.0 + 2200.0 * rise * fall;
      body_l.set(cutoff, 0.7);
      body_r.set(cutoff * 1.05, 0.7);
    }
    // Foam is zero up to the crest, then builds over roughly 0.3 s while its slower decay is
    // already running, so the hiss comes just after the crash.
    const double foam_env =
        t > crest ? std::exp(-(t - crest) / (0.22 * length)) * (1.0 - std::exp(-(t - crest) / 0.3)) : 0.0;
    const double bubbles = 0.6 + 0.4 * std::abs(noise.white());
    s.l[i] = static_cast<float>(body_l.run(noise.white()).low * level +
                                fizz_l.run(foam_l.run(noise.white())) * foam_env * edge * bubbles * 0.3);
    s.r[i] = static_cast<float>(body_r.run(noise.white()).low * level +
                                fizz_r.run(foam_r.run(noise.white())) * foam_env * edge * bubbles * 0.3);
  }
  return s;
}

// A gull: a few "kyow" cries, rising then falling, nasal.
Mono gull(int cries, std::uint64_t seed) {
  Noise noise(seed);
  const double cry = noise.range(0.2, 0.3), gap = noise.range(0.1, 0.16);
  const double length = cries * (cry + gap) + 0.1;
  Mono out(frames_of(length));
  double phase = 0.0;
  Biquad nasal = Biquad::peak(2600.0, 2.0, 9.0), lp = Biquad::lowpass(4500.0);
  const double base = noise.range(1250.0, 1500.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    const int k = static_cast<int>(t / (cry + gap));
    const double local = t - k * (cry + gap);
    // Between cries the filters are fed zeros so that their ringing dies away naturally. Skipping
    // the rest also keeps u at or below 1, where the sine under the fractional power isn't
    // negative.
    if (k >= cries || local > cry) {
      out[i] = static_cast<float>(lp.run(nasal.run(0.0)));
      continue;
    }
    const double u = local / cry;
    // The pitch rises to 1.45 times the base over the first 30% of the cry, then falls to 0.9: a
    // base of 1400 Hz goes to 2030 and ends at 1260.
    const double f = base * (u < 0.3 ? 1.0 + 0.45 * u / 0.3 : 1.45 - 0.55 * (u - 0.3) / 0.7);
    // Phase is accumulated because the frequency changes every sample. Dropping whole cycles is
    // harmless, as the harmonics below are whole multiples. The highest stays under 11 kHz, so
    // none folds back.
    phase += f / RATE;
    phase -= std::floor(phase);
    double v = 0.0;
    for (int h = 1; h <= 5; ++h) v += std::sin(TAU * phase * h) / h;
    const double rough = 1.0 + 0.3 * std::sin(TAU * 70.0 * t);
    out[i] = static_cast<float>(lp.run(nasal.run(v * rough * std::pow(std::sin(PI * u), 0.7))));
  }
  return out;
}

// The fog horn across the bay: a deep two-tone diaphone, "bee-oh".
Mono fog_horn(std::uint64_t seed) {
  const double length = 3.4;
  Mono out(frames_of(length + 1.0));
  Saw saw;
  Pulse pulse;
  Biquad lp = Biquad::lowpass(850.0, 0.8), body = Biquad::peak(420.0, 1.5, 6.0),
         far = Biquad::lowpass(1300.0);
  Noise noise(seed);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // The glide begins at 1.9 s and takes 0.25 s, dropping the tone from 182 to 148 Hz;
    // smoothstep's clamp holds it steady on both sides.
    const double glide = smoothstep((t - 1.9) / 0.25);
    const double f = 182.0 - 34.0 * glide;
    const double v = 0.6 * saw.run(f) + 0.4 * pulse.run(f * 1.001, 0.35) + 0.05 * noise.white();
    out[i] = static_cast<float>(far.run(body.run(lp.run(v))) * gate_env(t, 0.25, length - 0.8, 0.8));
  }
  return out;
}

Stereo amb_sf_fog() {
  Stereo s = bed(701, [](std::vector<float>& ch, int c) {
    Biquad lp1 = Biquad::lowpass(420.0, 0.7), lp2 = Biquad::lowpass(600.0, 0.7);
    process(ch, true, [&](double x, std::size_t i) {
      return lp2.run(lp1.run(x)) * 3.0 * (1.0 + 0.3 * swell(i, 6.0, c * 0.5));
    });
  });
  s.scale(0.4);
  s.add(wind(702), 0, 0.25);
  Stereo events(AMBIENCE_FRAMES, true);
  Noise pick(703);
  for (int k = 0; k < 6; ++k) {
    events.add(wave(pick.range(6.5, 8.5), 710 + static_cast<std::uint64_t>(k)),
               at(LOOP_SECONDS * (k + pick.range(0.0, 0.3)) / 6.0), pick.range(0.5, 0.8));
  }
  const double gull_times[] = {2.5, 8.8, 15.2, 19.6, 31.0, 35.7};
  for (std::size_t k = 0; k < std::size(gull_times); ++k) {
    // The number of cries cycles through 2, 3 and 4.
    events.add(gull(2 + static_cast<int>(k % 3), 720 + k), at(gull_times[k]), pick.range(0.03, 0.07),
               pick.range(-0.9, 0.9));
  }
  // The fog horns have their own buffer so that their reverb settings don't touch the waves and
  // gulls.
  Stereo horn_room(AMBIENCE_FRAMES, true);
  horn_room.add(fog_horn(730), at(5.0), 0.35, -0.3);
  horn_room.add(fog_horn(731), at(25.0), 0.35, -0.3);
  add_reverb(horn_room, {5.0, 1.5, 2000.0, 0.08}, 0.9);
  add_reverb(events, {2.0, 1.2, 4000.0, 0.03}, 0.3);
  s.add(events, 0, 1.0);
  s.add(horn_room, 0, 1.0);
  return finished_bed(s, -23.0);
}

}  // namespace

std::vector<SoundFile> ambience_files() {
  // The list holds the scene functions themselves, not their results; a new scene needs an entry
  // here to be included.
  return {{"assets/audio/amb_manhattan_day.wav", amb_manhattan_day},
          {"assets/audio/amb_manhattan_night.wav", amb_manhattan_night},
          {"assets/audio/amb_tokyo_city.wav", amb_tokyo_city},
          {"assets/audio/amb_sf_fog.wav", amb_sf_fog}};
}

}  // namespace quarn::soundgen
