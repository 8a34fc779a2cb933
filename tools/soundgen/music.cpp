// The battle music: one 16-bar piece in D minor at 120 beats per minute, written out as three layers of
// the same length that the game cross-fades by the fighting's intensity. Every layer is made from the
// same parts (pad, melody, bass, rhythm), so any blend of them is in key and in time:
//   calm    - pads, the melody on a soft electric piano, a sparse arpeggio;
//   tension - the pads and melody held back, an eighth-note pulse, bass and light percussion;
//   combat  - full drums, driving bass, brass stabs and the melody on brass.

#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

#include "reverb.h"
#include "sound_files.h"
#include "voices.h"

namespace quarn::soundgen {
namespace {

constexpr double BEAT_SECONDS = 0.5;
constexpr int BARS = 16;

struct Chord {
  std::array<int, 5> notes;  // the voicing, low to high (MIDI)
  int bass;                  // the bass root (MIDI)
};

// Two bars each: Dm Bb F C | Dm Bb Gm A.
constexpr std::array<Chord, 8> CHORDS = {{
    {{50, 57, 62, 65, 69}, 38},
    {{46, 53, 58, 62, 65}, 34},
    {{48, 53, 57, 60, 65}, 41},
    {{48, 55, 60, 64, 67}, 36},
    {{50, 57, 62, 65, 69}, 38},
    {{46, 53, 58, 62, 65}, 34},
    {{43, 50, 55, 58, 62}, 31},
    {{45, 52, 57, 61, 64}, 33},
}};

struct Note {
  double beat;    // from the start of the piece
  int pitch;      // MIDI
  double length;  // beats
};

// The melody: (bar, beat in the bar, pitch, length in beats).
constexpr std::array<std::array<double, 4>, 45> MELODY = {{
    {0, 0, 69, 1.5}, {0, 1.5, 67, 0.5}, {0, 2, 65, 1},      {0, 3, 64, 1},      {1, 0, 62, 3},
    {2, 0, 74, 1.5}, {2, 1.5, 72, 0.5}, {2, 2, 70, 1},      {2, 3, 69, 1},      {3, 0, 65, 3},
    {4, 0, 72, 1.5}, {4, 1.5, 69, 0.5}, {4, 2, 65, 1},      {4, 3, 69, 1},      {5, 0, 67, 2},
    {5, 2, 69, 1},   {5, 3, 72, 1},     {6, 0, 76, 2},      {6, 2, 74, 1},      {6, 3, 72, 1},
    {7, 0, 67, 3},   {8, 0, 69, 1.5},   {8, 1.5, 67, 0.5},  {8, 2, 65, 1},      {8, 3, 69, 1},
    {9, 0, 74, 3},   {10, 0, 77, 1.5},  {10, 1.5, 76, 0.5}, {10, 2, 74, 1},     {10, 3, 72, 1},
    {11, 0, 74, 3},  {12, 0, 70, 1.5},  {12, 1.5, 69, 0.5}, {12, 2, 67, 1},     {12, 3, 70, 1},
    {13, 0, 74, 2},  {13, 2, 72, 1},    {13, 3, 70, 1},     {14, 0, 69, 2},     {14, 2, 73, 1},
    {14, 3, 76, 1},  {15, 0, 69, 2},    {15, 2, 73, 1.5},   {15, 3.5, 76, 0.5}, {15, 3.75, 74, 0.25},
}};

std::ptrdiff_t beat_frame(double beat) {
  return static_cast<std::ptrdiff_t>(std::llround(beat * BEAT_SECONDS * RATE));
}
const Chord& chord_at_bar(int bar) {
  return CHORDS[static_cast<std::size_t>(bar / 2) % CHORDS.size()];
}
double hz(int midi) {
  return midi_hz(midi);
}

Stereo loop_buffer() {
  return Stereo(MUSIC_FRAMES, true);
}

// The parts every layer mixes, made once.
struct Stems {
  Stereo pad = loop_buffer();
  Stereo drone = loop_buffer();
  Stereo melody_piano = loop_buffer();
  Stereo melody_brass = loop_buffer();
  Stereo arpeggio = loop_buffer();
  Stereo pulse = loop_buffer();
  Stereo bass_eighths = loop_buffer();
  Stereo percussion = loop_buffer();
  Stereo drums = loop_buffer();
  Stereo drive_bass = loop_buffer();
  Stereo stabs = loop_buffer();
  Stereo strings = loop_buffer();
};

// One chord of the pad: its five notes, each a left and a right voice, from just before the section.
Stereo pad_section(const Chord& chord, std::size_t section, double held) {
  Stereo out(frames_of(held + 1.8) + 2000, false);
  for (std::size_t k = 0; k < chord.notes.size(); ++k) {
    const double f = hz(chord.notes[k]);
    const auto seed = static_cast<std::uint64_t>(1000 + section * 10 + k);
    out.add(saw_stack(f, held, 1.1, 1.8, 7.0, 6.0, 1.5, seed), 0, 0.22, -0.75);
    out.add(saw_stack(f * 1.001, held, 1.3, 1.8, 7.0, 6.0, 1.5, seed + 5), 0, 0.22, 0.75);
  }
  return out;
}

void make_pad(Stereo& pad, Stereo& drone) {
  const double held = 8.0 * BEAT_SECONDS + 0.2;
  // The chords are the heaviest part of the piece: made side by side, then laid in order.
  std::vector<std::future<Stereo>> sections;
  for (std::size_t section = 0; section < CHORDS.size(); ++section) {
    sections.push_back(
        std::async(std::launch::async, pad_section, std::cref(CHORDS[section]), section, held));
  }
  for (std::size_t section = 0; section < CHORDS.size(); ++section) {
    const double start = static_cast<double>(section) * 8.0;
    pad.add(sections[section].get(), beat_frame(start) - 2000, 1.0);
    Mono sub(frames_of(held + 1.2));
    Sine osc;
    for (std::size_t i = 0; i < sub.size(); ++i) {
      const double t = static_cast<double>(i) / RATE;
      sub[i] = static_cast<float>(osc.run(hz(CHORDS[section].bass)) * gate_env(t, 0.4, held, 1.2));
    }
    drone.add(sub, beat_frame(start), 0.5);
  }
}

std::vector<Note> melody_notes() {
  std::vector<Note> notes;
  for (const auto& m : MELODY) notes.push_back({m[0] * 4.0 + m[1], static_cast<int>(m[2]), m[3]});
  return notes;
}

void make_melodies(Stereo& piano, Stereo& brass) {
  for (const Note& n : melody_notes()) {
    const double seconds = n.length * BEAT_SECONDS;
    piano.add(epiano(hz(n.pitch), seconds * 0.95, 0.8), beat_frame(n.beat), 0.5, 0.1);
    // Brass an octave down, doubled for width.
    const double f = hz(n.pitch - 12);
    const auto seed = static_cast<std::uint64_t>(n.beat * 8.0) + 3000;
    brass.add(saw_stack(f, seconds * 0.92, 0.04, 0.18, 2.5, 6.0, 0.25, seed), beat_frame(n.beat), 0.5, -0.35);
    brass.add(saw_stack(f * 1.003, seconds * 0.92, 0.05, 0.18, 2.5, 6.0, 0.25, seed + 1), beat_frame(n.beat),
              0.5, 0.35);
  }
}

void make_arpeggio(Stereo& arp) {
  // Chord tones on off-beat eighths, an octave above the pads, echoing left and right.
  const int steps[8] = {0, -1, -1, 2, 4, -1, 3, -1};
  for (int bar = 0; bar < BARS; ++bar) {
    const Chord& chord = chord_at_bar(bar);
    for (int e = 0; e < 8; ++e) {
      if (steps[e] < 0) continue;
      const double beat = bar * 4.0 + e * 0.5;
      const Mono note = epiano(hz(chord.notes[static_cast<std::size_t>(steps[e])] + 12), 0.3, 0.45);
      arp.add(note, beat_frame(beat), 0.3, 0.0);
      arp.add(note, beat_frame(beat + 0.75), 0.14, -0.7);
      arp.add(note, beat_frame(beat + 1.5), 0.07, 0.7);
    }
  }
}

void make_pulse(Stereo& pulse, Stereo& bass) {
  // Root, root, fifth, root, octave, root, fifth, root: the ostinato under the tension layer.
  const int offsets[8] = {0, 0, 7, 0, 12, 0, 7, 0};
  for (int bar = 0; bar < BARS; ++bar) {
    const Chord& chord = chord_at_bar(bar);
    for (int e = 0; e < 8; ++e) {
      const double beat = bar * 4.0 + e * 0.5;
      const double accent = (e == 0 || e == 3 || e == 6) ? 1.0 : 0.7;
      pulse.add(pluck(hz(chord.bass + 24 + offsets[e]), 0.2, accent, 0.6), beat_frame(beat), 0.35,
                e % 2 ? 0.3 : -0.3);
      bass.add(saw_bass(hz(chord.bass + 12), 0.19, accent, 0.25), beat_frame(beat), 0.45, 0.0);
    }
  }
}

void make_percussion(Stereo& perc) {
  std::uint64_t seed = 4000;
  for (int bar = 0; bar < BARS; ++bar) {
    const double b0 = bar * 4.0;
    for (int s = 0; s < 16; ++s) {
      const double velocity = (s % 4 == 2) ? 0.3 : (s % 2 ? 0.12 : 0.2);
      perc.add(hat(velocity, false, ++seed), beat_frame(b0 + s * 0.25), 0.5, 0.35);
    }
    perc.add(rim(0.6, ++seed), beat_frame(b0 + 1.5), 0.35, -0.3);
    perc.add(rim(0.5, ++seed), beat_frame(b0 + 3.0), 0.3, -0.3);
    perc.add(tom(hz(38), 0.8, ++seed), beat_frame(b0), 0.5, 0.1);
    perc.add(tom(hz(38), 0.55, ++seed), beat_frame(b0 + 2.5), 0.45, 0.1);
    if (bar % 2 == 0) perc.add(taiko(0.9, ++seed), beat_frame(b0), 0.55, 0.0);
    if (bar % 8 == 7) {
      // A snare roll and a rising wash into the next phrase.
      for (int r = 0; r < 16; ++r) {
        const double v = 0.15 + 0.5 * r / 16.0;
        perc.add(snare(v, ++seed), beat_frame(b0 + 2.0 + r * 0.125), 0.45, 0.0);
      }
      Mono riser(frames_of(2.0 * 4 * BEAT_SECONDS / 2));
      Noise noise(++seed);
      Svf band;
      for (std::size_t i = 0; i < riser.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(riser.size());
        if (i % 16 == 0) band.set(400.0 + 5000.0 * u * u, 2.0);
        riser[i] = static_cast<float>(band.run(noise.white()).band * u * u * (1.0 - std::pow(u, 30.0)));
      }
      perc.add(riser, beat_frame(b0), 0.35, 0.0);
    }
  }
}

void make_drums(Stereo& drums) {
  std::uint64_t seed = 5000;
  const double kicks[] = {0.0, 0.75, 1.5, 2.0, 2.75};
  for (int bar = 0; bar < BARS; ++bar) {
    const double b0 = bar * 4.0;
    for (const double k : kicks) drums.add(kick(1.0, ++seed), beat_frame(b0 + k), 0.8, 0.0);
    drums.add(snare(1.0, ++seed), beat_frame(b0 + 1.0), 0.55, 0.05);
    drums.add(snare(1.0, ++seed), beat_frame(b0 + 3.0), 0.55, 0.05);
    for (int e = 0; e < 8; ++e) {
      const bool open = e == 7;
      drums.add(hat(e % 2 ? 0.45 : 0.7, open, ++seed), beat_frame(b0 + e * 0.5), 0.55, 0.4);
    }
    if (bar % 8 == 0) drums.add(crash(1.0, ++seed), beat_frame(b0), 0.45, -0.3);
    if (bar % 2 == 0) drums.add(taiko(1.0, ++seed), beat_frame(b0), 0.55, 0.0);
    if (bar % 4 == 3) {
      // A tom fill over the last beat (two beats at the end of each half).
      const double from = bar % 8 == 7 ? 2.0 : 3.0;
      const int hits = bar % 8 == 7 ? 8 : 4;
      for (int h = 0; h < hits; ++h) {
        const double pitch = hz(50 - 3 * (h * 4 / hits) * 2);
        drums.add(tom(pitch, 0.9, ++seed), beat_frame(b0 + from + h * 0.25), 0.55, 0.5 - 1.0 * h / hits);
      }
    }
  }
}

void make_drive(Stereo& bass, Stereo& stabs, Stereo& strings) {
  const int octaves[16] = {0, 0, 12, 0, 0, 12, 0, 0, 0, 0, 12, 0, 0, 12, 0, 12};
  // Stabs on the first bar of each chord; a long one on the second.
  const double stab_beats[] = {0.0, 1.5, 2.5, 3.5};
  const double stab_lengths[] = {0.35, 0.18, 0.18, 0.3};
  const int string_steps[4] = {2, 3, 4, 3};
  std::uint64_t seed = 6000;
  for (int bar = 0; bar < BARS; ++bar) {
    const Chord& chord = chord_at_bar(bar);
    const double b0 = bar * 4.0;
    for (int s = 0; s < 16; ++s) {
      bass.add(saw_bass(hz(chord.bass + 12 + octaves[s]), 0.1, s % 4 == 0 ? 1.0 : 0.75, 0.55),
               beat_frame(b0 + s * 0.25), 0.45, 0.0);
      const int step = string_steps[s % 4];
      strings.add(pluck(hz(chord.notes[static_cast<std::size_t>(step)] + 12), 0.09, 0.6, 0.9),
                  beat_frame(b0 + s * 0.25), 0.2, s % 2 ? 0.5 : -0.5);
    }
    const bool first = bar % 2 == 0;
    for (std::size_t k = 0; k < (first ? 4u : 1u); ++k) {
      const double length = first ? stab_lengths[k] : 1.2;
      for (std::size_t v = 1; v < chord.notes.size(); ++v) {
        const double f = hz(chord.notes[v]);
        stabs.add(saw_stack(f, length, 0.008, 0.12, 1.5, 9.0, 0.09, ++seed), beat_frame(b0 + stab_beats[k]),
                  0.3, v % 2 ? -0.4 : 0.4);
      }
    }
  }
}

const Stems& stems() {
  static const Stems made = [] {
    Stems s;
    // Each part writes only its own stems: they are made side by side.
    std::thread parts[] = {
        std::thread(make_pad, std::ref(s.pad), std::ref(s.drone)),
        std::thread(make_melodies, std::ref(s.melody_piano), std::ref(s.melody_brass)),
        std::thread(make_arpeggio, std::ref(s.arpeggio)),
        std::thread(make_pulse, std::ref(s.pulse), std::ref(s.bass_eighths)),
        std::thread(make_percussion, std::ref(s.percussion)),
        std::thread(make_drums, std::ref(s.drums)),
        std::thread(make_drive, std::ref(s.drive_bass), std::ref(s.stabs), std::ref(s.strings)),
    };
    for (std::thread& t : parts) t.join();
    return s;
  }();
  return made;
}

struct Part {
  const Stereo* stem;
  double gain;
  double send;  // share sent to the room
};

Stereo layer(std::initializer_list<Part> parts, const ReverbRoom& room, double wet, double rms_db) {
  Stereo dry = loop_buffer();
  Stereo send = loop_buffer();
  for (const Part& p : parts) {
    dry.add(*p.stem, 0, p.gain);
    send.add(*p.stem, 0, p.gain * p.send);
  }
  dry.add(reverb(send, room), 0, wet);
  finish(dry, gain_for_rms(dry, rms_db), -1.2);
  return dry;
}

Stereo music_calm() {
  const Stems& s = stems();
  return layer(
      {{&s.pad, 1.0, 1.0}, {&s.drone, 0.55, 0.0}, {&s.melody_piano, 0.6, 1.0}, {&s.arpeggio, 0.45, 1.0}},
      {3.2, 1.3, 5000.0, 0.03}, 0.45, -21.0);
}

Stereo music_tension() {
  const Stems& s = stems();
  return layer({{&s.pad, 0.75, 1.0},
                {&s.drone, 0.45, 0.0},
                {&s.melody_piano, 0.35, 1.0},
                {&s.pulse, 0.7, 0.6},
                {&s.bass_eighths, 0.55, 0.0},
                {&s.percussion, 0.8, 0.5}},
               {2.6, 1.2, 5000.0, 0.025}, 0.35, -19.5);
}

Stereo music_combat() {
  const Stems& s = stems();
  return layer({{&s.pad, 0.6, 1.0},
                {&s.melody_brass, 0.65, 0.8},
                {&s.stabs, 0.6, 0.7},
                {&s.drums, 1.0, 0.35},
                {&s.drive_bass, 0.6, 0.0},
                {&s.strings, 0.4, 0.6},
                {&s.pulse, 0.3, 0.5}},
               {2.2, 1.1, 5500.0, 0.02}, 0.28, -17.5);
}

}  // namespace

std::vector<SoundFile> music_files() {
  return {{"assets/audio/music_calm.wav", music_calm},
          {"assets/audio/music_tension.wav", music_tension},
          {"assets/audio/music_combat.wav", music_combat}};
}

}  // namespace quarn::soundgen
