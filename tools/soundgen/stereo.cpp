/*
 * Places sounds in a stereo buffer, measures the mix and brings it to its final level. Both add
 * overloads hand their placement to for_each_stretch, which decides between wrapping and cutting
 * by the target's loop flag, not the source's. The gain_for functions measure a mix and return a
 * factor; finish then applies such a factor together with DC removal and limiting. The two
 * channels must stay the same length, since frames() looks at the left one only.
 */
#include "stereo.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace quarn::soundgen {
namespace {

// Calls `run(from, to, offset)` for each stretch of the sound's frames [0, length) that lands on the
// buffer: on a loop, frame f of the sound lands on (at + f) wrapped round; otherwise past the edges
// is dropped. `offset` is the buffer frame of the stretch's first sound frame.
template <typename Run>
void for_each_stretch(std::ptrdiff_t at, std::size_t length, std::size_t frames, bool loop, Run run) {
  const auto n = static_cast<std::ptrdiff_t>(frames);
  // An empty loop would otherwise divide by zero in the modulo below.
  if (n == 0) return;
  if (!loop) {
    // A negative `at` skips the sound's opening: at -2000, its frame 2000 is the first to land, on
    // buffer frame 0.
    const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, -at);
    const std::ptrdiff_t last = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(length), n - at);
    if (first < last) {
      run(static_cast<std::size_t>(first), static_cast<std::size_t>(last),
          static_cast<std::size_t>(at + first));
    }
    return;
  }
  // C++ keeps the sign of the dividend in %, hence the added n: -2000 in a loop of 1536000 becomes
  // 1534000. A sound longer than the loop laps it and sums with itself.
  auto target = static_cast<std::size_t>(((at % n) + n) % n);
  std::size_t done = 0;
  while (done < length) {
    const std::size_t take = std::min(length - done, frames - target);
    run(done, done + take, target);
    done += take;
    target = 0;
  }
}

}  // namespace

void Stereo::add(const std::vector<float>& mono, std::ptrdiff_t at, double gain, double pan) {
  // The sqrt(2) below makes the centre unity: pan 0 gives both sides `gain`, and a hard pan gives
  // one side 1.41 times it and the other nothing.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * PI;
  const auto gl = static_cast<float>(gain * std::cos(angle) * std::sqrt(2.0));
  const auto gr = static_cast<float>(gain * std::sin(angle) * std::sqrt(2.0));
  for_each_stretch(at, mono.size(), frames(), loop,
                   [&](std::size_t from, std::size_t to, std::size_t offset) {
                     float* dl = l.data() + offset;
                     float* dr = r.data() + offset;
                     for (std::size_t i = from; i < to; ++i) {
                       dl[i - from] += gl * mono[i];
                       dr[i - from] += gr * mono[i];
                     }
                   });
}

void Stereo::add(const Stereo& sound, std::ptrdiff_t at, double gain) {
  const auto g = static_cast<float>(gain);
  for_each_stretch(at, sound.frames(), frames(), loop,
                   [&](std::size_t from, std::size_t to, std::size_t offset) {
                     float* dl = l.data() + offset;
                     float* dr = r.data() + offset;
                     for (std::size_t i = from; i < to; ++i) {
                       dl[i - from] += g * sound.l[i];
                       dr[i - from] += g * sound.r[i];
                     }
                   });
}

void Stereo::scale(double gain) {
  for (auto* channel : {&l, &r}) {
    for (float& s : *channel) s = static_cast<float>(s * gain);
  }
}

double Stereo::peak() const {
  double p = 0.0;
  for (const auto* channel : {&l, &r}) {
    for (const float s : *channel) p = std::max(p, static_cast<double>(std::abs(s)));
  }
  return p;
}

double Stereo::rms() const {
  double sum = 0.0;
  for (std::size_t i = 0; i < frames(); ++i) sum += double(l[i]) * l[i] + double(r[i]) * r[i];
  return frames() ? std::sqrt(sum / (2.0 * static_cast<double>(frames()))) : 0.0;
}

std::vector<float> Stereo::interleaved() const {
  std::vector<float> out(frames() * 2);
  for (std::size_t i = 0; i < frames(); ++i) {
    out[2 * i] = l[i];
    out[2 * i + 1] = r[i];
  }
  return out;
}

void finish(Stereo& sound, double gain, double ceiling_db) {
  const double ceiling = db_gain(ceiling_db);
  const double knee = 0.6 * ceiling;
  const std::size_t n = sound.frames();
  // Loops get no fades, which would dip the level at the seam. A quarter of the length at most
  // keeps the two fades of a short sound apart, and below four frames both are zero and never
  // divide.
  const std::size_t fade_in = sound.loop ? 0 : std::min<std::size_t>(n / 4, 24);
  const std::size_t fade_out = sound.loop ? 0 : std::min<std::size_t>(n / 4, frames_of(0.03));
  for (auto* channel : {&sound.l, &sound.r}) {
    // A fresh filter per channel keeps the left side's state out of the right.
    DcBlock dc;
    process(*channel, sound.loop, [&](double x, std::size_t i) {
      double y = soft_limit(dc.run(x) * gain, knee, ceiling);
      if (i < fade_in) y *= static_cast<double>(i) / static_cast<double>(fade_in);
      if (i + fade_out >= n) y *= static_cast<double>(n - 1 - i) / static_cast<double>(fade_out);
      return y;
    });
  }
}

double gain_for_rms(const Stereo& sound, double rms_db) {
  // Silence has no level to scale from, so it keeps a gain of 1.
  const double rms = sound.rms();
  return rms > 0.0 ? db_gain(rms_db) / rms : 1.0;
}

double gain_for_peak(const Stereo& sound, double peak_db) {
  const double peak = sound.peak();
  return peak > 0.0 ? db_gain(peak_db) / peak : 1.0;
}

}  // namespace quarn::soundgen
