// Wall signs and billboards: boxes whose faces glow in the instance colour (sRGB-encoded) behind a
// dark frame, with rows of brighter "lettering" blocks, a slow flicker per sign, and more glow at night.
// Each instance carries its building's code (+1) in v_instance_custom.x: once damage is on, a damaged
// building's signs flicker out and scorch, a destroyed one's vanish.
uniform float u_night;
uniform float u_emissive;

//@include noise.glsl
//@include building_damage.glsl

void surface(inout Surface s) {
  float code = v_instance_custom.x;
  float stage = building_damage_stage(code);
  if (stage > 0.9) discard;
  vec3 color = pow(max(v_instance_color.rgb, vec3(0.0)), vec3(2.2));
  vec2 uv = v_uv;
  // Frame: a dark border around every face.
  float border = step(0.06, uv.x) * step(uv.x, 0.94) * step(0.08, uv.y) * step(uv.y, 0.92);
  // Lettering: two or three rows of blocks, different on each sign.
  float seed = code * 7.31 + floor(v_instance_color.r * 31.0);
  float rows = 2.0 + floor(noise_hash(vec2(seed, 1.7)) * 2.0);
  float row = floor(uv.y * rows * 2.0);
  float in_row = step(0.5, fract(uv.y * rows * 2.0 * 0.5 + 0.25));
  float block = step(0.35, noise_hash(vec2(floor(uv.x * 9.0), row + seed)));
  float letters = in_row * block;
  float flicker = 0.9 + 0.1 * sin(u_time * (1.3 + noise_hash(vec2(seed, 3.1)) * 2.0) + seed);
  float glow = border * mix(0.55, 1.0, letters) * flicker;
  float night = clamp(u_night, 0.0, 1.0);
  float strength = u_emissive * mix(0.45, 1.6, night);
  if (stage > 0.25) {
    // Damaged: the panel mostly dark, a tube still stuttering now and then.
    strength *= step(0.93, noise_hash(vec2(floor(u_time * 6.0), seed))) * 0.6;
    color *= 0.5;
  }
  s.albedo = mix(vec3(0.03), color * 0.25, border);
  s.roughness = 0.4;
  s.metallic = 0.0;
  s.emission = color * glow * strength;
}
