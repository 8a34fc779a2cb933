/*
 * Supplies the fixed look and motion numbers that the effects code reads by kind. Both tables are
 * function-local statics, built on the first call and constant afterwards. Emitter presets come
 * back by reference and cover the whole enum, while trail styles come back as copies that a caller
 * may recolour. Particle counts and trail lengths are then derived from these numbers by two small
 * functions that clamp their results.
 */
#include "world/vfx_tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace quarn {

// The reference points into the static table, so it stays valid for the rest of the program and
// callers may keep it.
const EmitterPreset& emitter_preset(EmitterKind kind) {
  static const std::map<EmitterKind, EmitterPreset> presets = [] {
    std::map<EmitterKind, EmitterPreset> table;
    // The values fill EmitterPreset by position, so reordering its fields would silently shift the
    // numbers. Here 16 is the base count, 4 the minimum, 14 the pool cap, 0.8 the lifetime, 42 the
    // spread, 36 the acceleration, 30 to 92 the speed and 26 to 60 the scale. Each row needs as
    // many ramp colours as ramp offsets, five of each here.
    table[EmitterKind::Fire] = {"fire", true, 1.0f, 16, 4, 14, 0.8f, 0.93f, 0.45f, 0.25f, 42, 36, 30, 92, 26, 60,
                                {{0.0f, 0.32f}, {0.22f, 1.0f}, {1.0f, 0.12f}},
                                {0.0f, 0.25f, 0.55f, 0.82f, 1.0f},
                                {{1.0f, 0.98f, 0.85f, 1.0f}, {1.0f, 0.85f, 0.45f, 0.95f}, {1.0f, 0.48f, 0.14f, 0.72f},
                                 {0.6f, 0.16f, 0.04f, 0.3f}, {0.1f, 0.02f, 0.0f, 0.0f}}};
    table[EmitterKind::Smoke] = {"smoke", false, 0.9f, 12, 4, 12, 3.2f, 0.82f, 0.55f, 0.35f, 32, 4, 9, 34, 32, 78,
                                 {{0.0f, 0.3f}, {0.3f, 1.0f}, {1.0f, 1.7f}},
                                 {0.0f, 0.12f, 0.45f, 0.78f, 1.0f},
                                 {{0.35f, 0.33f, 0.31f, 0.0f}, {0.34f, 0.32f, 0.3f, 0.78f}, {0.42f, 0.4f, 0.38f, 0.62f},
                                  {0.55f, 0.54f, 0.52f, 0.36f}, {0.68f, 0.67f, 0.65f, 0.0f}}};
    // The positional list ends at the ramp colours, so the fields after them keep their defaults
    // unless set by name like this.
    table[EmitterKind::Smoke].burst_sets_lifetime = true;
    table[EmitterKind::Smoke].random_angle = true;
    // Puff shares the "smoke" image with Smoke, so the image name does not identify a preset.
    table[EmitterKind::Puff] = {"smoke", false, 0.85f, 5, 2, 12, 1.0f, 0.85f, 0.5f, 0.3f, 38, 8, 5, 18, 4, 11,
                                {{0.0f, 0.4f}, {0.35f, 1.0f}, {1.0f, 1.8f}},
                                {0.0f, 0.25f, 1.0f},
                                {{0.55f, 0.52f, 0.48f, 0.0f}, {0.5f, 0.48f, 0.45f, 0.55f}, {0.64f, 0.62f, 0.6f, 0.0f}}};
    // The negative acceleration pulls the sparks down; Debris and Water fall in the same way.
    table[EmitterKind::Sparks] = {"spark", true, 1.0f, 18, 4, 12, 0.55f, 1.0f, 0.6f, 0.35f, 68, -220, 80, 280, 1.4f, 3.6f,
                                  {{0.0f, 1.0f}, {1.0f, 0.2f}},
                                  {0.0f, 0.4f, 1.0f},
                                  {{1.0f, 0.95f, 0.72f, 1.0f}, {1.0f, 0.66f, 0.24f, 0.95f}, {0.5f, 0.16f, 0.04f, 0.0f}}};
    table[EmitterKind::Debris] = {"debris", false, 1.0f, 12, 3, 8, 1.5f, 0.96f, 0.6f, 0.3f, 62, -300, 40, 125, 1.2f, 3.8f,
                                  {{0.0f, 1.0f}, {1.0f, 0.6f}},
                                  {0.0f, 0.75f, 1.0f},
                                  {{0.55f, 0.48f, 0.4f, 0.0f}, {0.42f, 0.36f, 0.3f, 1.0f}, {0.3f, 0.26f, 0.22f, 0.0f}}};
    // One and a half turns a second; the other presets keep a spin of zero.
    table[EmitterKind::Debris].spin = 540.0f;
    table[EmitterKind::Dust] = {"dust", false, 0.85f, 8, 3, 8, 2.0f, 0.85f, 0.55f, 0.4f, 78, 5, 8, 34, 18, 48,
                                {{0.0f, 0.35f}, {0.35f, 1.0f}, {1.0f, 1.7f}},
                                {0.0f, 0.25f, 0.7f, 1.0f},
                                {{0.72f, 0.6f, 0.46f, 0.0f}, {0.72f, 0.6f, 0.46f, 0.55f}, {0.66f, 0.56f, 0.44f, 0.32f},
                                 {0.6f, 0.52f, 0.42f, 0.0f}}};
    table[EmitterKind::Dust].burst_scales_speed = false;
    table[EmitterKind::Water] = {"water", false, 0.95f, 14, 4, 6, 1.0f, 0.96f, 0.5f, 0.3f, 34, -180, 28, 86, 5, 15,
                                 {{0.0f, 0.5f}, {0.3f, 1.0f}, {1.0f, 1.5f}},
                                 {0.0f, 0.3f, 1.0f},
                                 {{0.85f, 0.94f, 1.0f, 0.0f}, {0.82f, 0.92f, 1.0f, 0.8f}, {0.7f, 0.82f, 0.95f, 0.0f}}};
    table[EmitterKind::Water].burst_scales_speed = false;
    return table;
  }();
  // Throws std::out_of_range for a kind with no row, so a new enum value needs a row above.
  return presets.at(kind);
}

// With a base of 16 and a minimum of 4, quality 0.5 gives 8, while quality 0.2 gives 3.2, cut to 3
// and raised to 4. A quality of zero still yields the minimum.
int scaled_count(double base, int minimum, double quality) {
  return std::max(minimum, static_cast<int>(std::floor(base * quality)));
}

// A life of 2.6 gives 96 + 8 = 104 points. A life of 4.4 gives 162 + 8 = 170, held to 140, so a
// long trail fed at the closest spacing loses its tail before its points reach full age.
int TrailStyle::max_pts() const {
  return std::clamp(static_cast<int>(std::floor(life / 0.027)) + 8, 48, 140);
}

TrailStyle trail_style(std::string_view kind) {
  // The transparent comparator lets find take a string_view without building a string. Each row
  // gives the core colour, smoke colour, core width, smoke width and life; a colour alpha of zero,
  // as in the core of "heli", switches that ribbon off.
  static const std::map<std::string, TrailStyle, std::less<>> styles = {
      {"shell", {{1.0f, 0.86f, 0.55f, 1.0f}, {0.84f, 0.81f, 0.76f, 0.52f}, 4.6, 13.0, 2.8}},
      {"rocket", {{1.0f, 0.64f, 0.3f, 1.0f}, {0.86f, 0.76f, 0.66f, 0.62f}, 5.6, 16.0, 2.7}},
      {"missile_heavy", {{1.0f, 0.74f, 0.4f, 1.0f}, {0.9f, 0.87f, 0.82f, 0.72f}, 7.2, 24.0, 4.4}},
      {"aam", {{0.8f, 0.91f, 1.0f, 1.0f}, {0.93f, 0.95f, 0.99f, 0.55f}, 4.2, 11.0, 2.8}},
      {"sam", {{1.0f, 0.78f, 0.44f, 1.0f}, {0.92f, 0.92f, 0.94f, 0.64f}, 5.0, 14.0, 3.2}},
      {"arm", {{1.0f, 0.57f, 0.28f, 1.0f}, {0.48f, 0.46f, 0.44f, 0.55f}, 4.6, 12.0, 2.8}},
      {"jet", {{0.74f, 0.85f, 1.0f, 0.42f}, {0.94f, 0.96f, 1.0f, 0.52f}, 2.4, 20.0, 5.2}},
      {"strike_jet", {{0.78f, 0.88f, 1.0f, 0.5f}, {0.94f, 0.96f, 1.0f, 0.58f}, 3.2, 26.0, 5.8}},
      {"heli", {{1.0f, 0.8f, 0.5f, 0.0f}, {0.66f, 0.66f, 0.64f, 0.34f}, 0.8, 5.5, 1.8}},
      {"bomb", {{1.0f, 0.8f, 0.48f, 0.85f}, {0.4f, 0.38f, 0.36f, 0.5f}, 2.4, 7.0, 1.8}},
      {"smoke_shell", {{1.0f, 1.0f, 1.0f, 0.0f}, {0.88f, 0.88f, 0.88f, 0.55f}, 0.6, 12.0, 2.2}},
      {"illum", {{1.0f, 0.96f, 0.8f, 1.0f}, {0.96f, 0.94f, 0.88f, 0.36f}, 4.6, 10.0, 3.0}},
  };
  const auto found = styles.find(kind);
  if (found != styles.end()) return found->second;
  // Widths and life equal the TrailStyle member defaults; only the colours differ from its plain
  // white.
  return {{1.0f, 0.8f, 0.5f, 1.0f}, {0.86f, 0.83f, 0.78f, 0.52f}, 4.0, 11.0, 2.6};
}

}  // namespace quarn
