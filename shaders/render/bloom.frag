// Bloom: the bright part of the HDR image (BRIGHT_PASS), then blurred down and added back up.
in vec2 v_uv;
out vec4 frag_color;

uniform sampler2D u_source;
uniform vec2 u_texel;
uniform float u_threshold;
uniform float u_bloom_share;

void main() {
  // 13 bilinear taps: a wide tent that keeps the chain free of flicker.
  vec3 sum = texture(u_source, v_uv).rgb * 0.125;
  sum += (texture(u_source, v_uv + u_texel * vec2(-1, -1)).rgb + texture(u_source, v_uv + u_texel * vec2(1, -1)).rgb +
          texture(u_source, v_uv + u_texel * vec2(-1, 1)).rgb + texture(u_source, v_uv + u_texel * vec2(1, 1)).rgb) * 0.125;
  sum += (texture(u_source, v_uv + u_texel * vec2(-2, 0)).rgb + texture(u_source, v_uv + u_texel * vec2(2, 0)).rgb +
          texture(u_source, v_uv + u_texel * vec2(0, -2)).rgb + texture(u_source, v_uv + u_texel * vec2(0, 2)).rgb) * 0.0625;
  sum += (texture(u_source, v_uv + u_texel * vec2(-2, -2)).rgb + texture(u_source, v_uv + u_texel * vec2(2, -2)).rgb +
          texture(u_source, v_uv + u_texel * vec2(-2, 2)).rgb + texture(u_source, v_uv + u_texel * vec2(2, 2)).rgb) * 0.03125;
#ifdef BRIGHT_PASS
  sum = max(sum - vec3(u_threshold), vec3(0.0)) + sum * u_bloom_share;
#endif
  frag_color = vec4(sum, 1.0);
}
