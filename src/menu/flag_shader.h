#pragma once

#include <string_view>

namespace quarn {

// The pre-match flags: grey and dimmed until chosen, then in colour under an old-television shimmer
// (wobble, scan lines, coarse stripes, two rolling bands, colour fringes). Uniforms: `saturation`
// (0 grey, 1 colour), `dim` (darkening weight), `tv` (strength of the shimmer), `tv_time` (seconds).
inline constexpr std::string_view FLAG_SHADER = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float saturation;
uniform float dim;
uniform float tv;
uniform float tv_time;
out vec4 o_color;

float band(float v, float centre, float half_width) {
  return 1.0 - smoothstep(0.0, half_width, abs(v - centre));
}

void main() {
  float v = v_uv.y;
  float t = tv_time;
  vec2 uv = vec2(clamp(v_uv.x + 0.0022 * tv * sin(24.0 * v + 5.5 * t), 0.0, 1.0), v_uv.y);
  vec4 tex = texture(u_texture, uv) * v_color;
  vec3 c = tex.rgb;
  float luma = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(0.88 * luma + 0.08), c, saturation);
  c *= 1.0 - 0.38 * dim;
  float s = 0.5 + 0.5 * sin(560.0 * v + 70.0 * t);
  float c1 = 0.5 + 0.5 * sin(46.0 * v + 9.0 * t);
  float c2 = 0.5 + 0.5 * sin(84.0 * v - 13.0 * t);
  float w = smoothstep(0.48, 0.86, 0.62 * c1 + 0.38 * c2);
  c *= 1.0 - tv * (0.11 + 0.15 * s + 0.11 * w);
  c = mix(c, 1.45 * c + vec3(0.055, 0.05, 0.035), tv * 0.68 * w);
  float first = band(v, fract(0.13 * t), 0.12);
  float second = band(v, fract(0.13 * t + 0.43), 0.055);
  c += tv * (0.22 * first + 0.12 * second) * vec3(0.95, 0.86, 0.62);
  float fringe = sin(180.0 * v + 12.0 * t);
  c.r += tv * 0.012 * fringe;
  c.b -= tv * 0.010 * fringe;
  o_color = vec4(clamp(c, 0.0, 1.0), tex.a);
}
)";

}  // namespace quarn
