#pragma once

#include <cstddef>
#include <vector>

namespace quarn::soundgen {

// Two channels of samples. A loop is a buffer whose end runs on into its start: sounds placed past
// its end wrap round, and stateful processing runs over it twice so the second pass starts in the
// state the first one ended in.
struct Stereo {
  std::vector<float> l, r;
  bool loop = false;

  Stereo() = default;
  Stereo(std::size_t frames, bool looping) : l(frames, 0.0f), r(frames, 0.0f), loop(looping) {}
  std::size_t frames() const { return l.size(); }

  // Adds a mono sound at frame `at`, equal-power panned (-1 left .. 1 right).
  void add(const std::vector<float>& mono, std::ptrdiff_t at, double gain, double pan = 0.0);
  // Adds a stereo sound at frame `at`.
  void add(const Stereo& sound, std::ptrdiff_t at, double gain);
  void scale(double gain);
  double peak() const;
  double rms() const;
  // Interleaved left, right, left, right, ...
  std::vector<float> interleaved() const;
};

// Runs `step` (sample and frame in, sample out, with state) over a channel; on a loop a first pass only
// warms the state up, so the output joins its end to its start.
template <typename Step>
void process(std::vector<float>& channel, bool loop, Step&& step) {
  if (loop) {
    for (std::size_t i = 0; i < channel.size(); ++i) step(static_cast<double>(channel[i]), i);
  }
  for (std::size_t i = 0; i < channel.size(); ++i)
    channel[i] = static_cast<float>(step(static_cast<double>(channel[i]), i));
}

// Gain, then the soft limiter to `ceiling_db`, then a short fade at the edges of a one-shot sound.
void finish(Stereo& sound, double gain, double ceiling_db);

// A gain that brings the sound's RMS to `rms_db`.
double gain_for_rms(const Stereo& sound, double rms_db);
// A gain that brings the sound's peak to `peak_db`.
double gain_for_peak(const Stereo& sound, double peak_db);

}  // namespace quarn::soundgen
