#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn {

// The seven pooled particle presets of the effects node.
enum class EmitterKind { Fire, Smoke, Puff, Sparks, Debris, Dust, Water };
inline constexpr std::array<EmitterKind, 7> EMITTER_KINDS = {EmitterKind::Fire,   EmitterKind::Smoke,
                                                             EmitterKind::Puff,   EmitterKind::Sparks,
                                                             EmitterKind::Debris, EmitterKind::Dust,
                                                             EmitterKind::Water};

// One pooled emitter kind: its look, particle count, pool cap, timing and motion.
struct EmitterPreset {
  std::string_view image;
  bool additive = false;
  float alpha = 1.0f;
  int base_count = 0;
  int min_count = 0;
  std::size_t pool_cap = 14;
  float lifetime = 1.0f;
  float explosiveness = 0.0f;
  float randomness = 0.0f;
  float lifetime_randomness = 0.0f;
  float spread = 0.0f;
  float acceleration = 0.0f;  // m/s², positive upward
  float speed_min = 0.0f;
  float speed_max = 0.0f;
  float scale_min = 1.0f;
  float scale_max = 1.0f;
  std::vector<std::pair<float, float>> scale_curve;
  std::vector<float> ramp_offsets;
  std::vector<glm::vec4> ramp_colors;
  bool burst_scales_speed = true;  // a burst's size scales the speed too, not only the scale
  bool burst_sets_lifetime = false;  // lifetime 2.6 + 1.1 x size per burst
  bool random_angle = false;
  float spin = 0.0f;  // degrees per second either way
};

const EmitterPreset& emitter_preset(EmitterKind kind);

// The larger of the minimum and the whole part of base times the quality scale.
int scaled_count(double base, int minimum, double quality);

// Colours and widths of one trail kind.
struct TrailStyle {
  glm::vec4 add{1.0f};    // core colour
  glm::vec4 smoke{1.0f};  // smoke colour
  double w_add = 4.0;
  double w_smoke = 11.0;
  double life = 2.6;  // seconds a point lives

  // Most points a trail keeps: life / 0.027 + 8, within 48..140.
  int max_pts() const;
};

// The style of a trail kind; unknown kinds get the default style.
TrailStyle trail_style(std::string_view kind);

}  // namespace quarn
