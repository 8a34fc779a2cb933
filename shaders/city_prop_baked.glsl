// The baked city's trims, roof gear and street life: vertex colours, lit plainly. Trims and roof gear
// carry their building's code and go dark with soot when it is damaged and vanish when it is
// destroyed; street life (code 0) never changes. Colours come sRGB-encoded.
uniform float u_damage_on;
uniform sampler2D tDamage;

void surface(inout Surface s) {
  float code = v_uv2.x;
  float stage = 0.0;
  if (u_damage_on > 0.5 && code > 0.5) {
    int i = int(code + 0.5) - 1;
    if (i < 512 * 256) stage = texelFetch(tDamage, ivec2(i % 512, i / 512), 0).r;
  }
  if (stage > 0.9) discard;
  s.albedo = pow(max(v_color.rgb, vec3(0.0)), vec3(2.2)) * (stage > 0.25 ? 0.4 : 1.0);
  s.roughness = 0.85;
  s.metallic = 0.12;
}
