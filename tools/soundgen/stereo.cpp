#include "stereo.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace quarn::soundgen {
namespace {

// The frame a sound's sample lands on: wrapped on a loop, nothing past the edges otherwise.
bool target_frame(std::ptrdiff_t frame, std::size_t length, bool loop, std::size_t& out) {
  const auto n = static_cast<std::ptrdiff_t>(length);
  if (loop) {
    out = static_cast<std::size_t>(((frame % n) + n) % n);
    return true;
  }
  if (frame < 0 || frame >= n) return false;
  out = static_cast<std::size_t>(frame);
  return true;
}

}  // namespace

void Stereo::add(const std::vector<float>& mono, std::ptrdiff_t at, double gain, double pan) {
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * PI;
  const auto gl = static_cast<float>(gain * std::cos(angle) * std::sqrt(2.0));
  const auto gr = static_cast<float>(gain * std::sin(angle) * std::sqrt(2.0));
  for (std::size_t i = 0; i < mono.size(); ++i) {
    std::size_t f = 0;
    if (!target_frame(at + static_cast<std::ptrdiff_t>(i), frames(), loop, f)) continue;
    l[f] += gl * mono[i];
    r[f] += gr * mono[i];
  }
}

void Stereo::add(const Stereo& sound, std::ptrdiff_t at, double gain) {
  const auto g = static_cast<float>(gain);
  for (std::size_t i = 0; i < sound.frames(); ++i) {
    std::size_t f = 0;
    if (!target_frame(at + static_cast<std::ptrdiff_t>(i), frames(), loop, f)) continue;
    l[f] += g * sound.l[i];
    r[f] += g * sound.r[i];
  }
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
  const std::size_t fade_in = sound.loop ? 0 : std::min<std::size_t>(n / 4, 24);
  const std::size_t fade_out = sound.loop ? 0 : std::min<std::size_t>(n / 4, frames_of(0.03));
  for (auto* channel : {&sound.l, &sound.r}) {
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
  const double rms = sound.rms();
  return rms > 0.0 ? db_gain(rms_db) / rms : 1.0;
}

double gain_for_peak(const Stereo& sound, double peak_db) {
  const double peak = sound.peak();
  return peak > 0.0 ? db_gain(peak_db) / peak : 1.0;
}

}  // namespace quarn::soundgen
