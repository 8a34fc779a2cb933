// The game's colour grade over the finished frame: contrast and saturation, tints pushed into the
// shadows and the highlights, a vignette and a fine film grain, all blended in by u_strength.
uniform float u_strength;
uniform float u_contrast;
uniform float u_saturation;
uniform float u_vignette;
uniform float u_grain;
uniform vec3 u_shadow_tint;
uniform vec3 u_highlight_tint;

float post_luma(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

// A noise value in 0..1 that changes every frame and from pixel to pixel.
float post_noise(vec2 pixel, float t) {
  return fract(sin(dot(pixel + fract(t * 13.1) * 97.0, vec2(12.9898, 78.233))) * 43758.5453);
}

vec4 post(vec2 uv) {
  vec3 source = texture(u_screen, uv).rgb;
  vec3 c = source;
  c = (c - 0.5) * u_contrast + 0.5;
  float luma = post_luma(c);
  c = mix(vec3(luma), c, u_saturation);
  // Split toning: shadows lean toward one tint, highlights toward the other.
  float lift = smoothstep(0.0, 0.55, luma);
  vec3 tint = mix(u_shadow_tint, u_highlight_tint, lift);
  c *= tint;
  c = clamp(c, 0.0, 1.0);
  vec3 graded = mix(source, c, clamp(u_strength, 0.0, 1.0));
  // The vignette darkens the corners on its own strength, so it shows without the grade too.
  vec2 centred = uv - 0.5;
  centred.x *= u_screen_size.x / max(u_screen_size.y, 1.0);
  float edge = smoothstep(0.35, 1.05, length(centred));
  graded *= 1.0 - clamp(u_vignette, 0.0, 1.0) * edge;
  float grain = (post_noise(uv * u_screen_size, u_time) - 0.5) * u_grain * 0.12;
  graded += grain * (1.0 - 0.5 * post_luma(graded));
  return vec4(clamp(graded, 0.0, 1.0), 1.0);
}
