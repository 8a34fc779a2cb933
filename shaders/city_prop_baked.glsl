// The baked city's trims, roof gear and street life: vertex colours, lit plainly. Trims and roof gear
// carry their building's code and go dark with soot when it is damaged and vanish when it is
// destroyed (casting no shadow then); street life (code 0) never changes. Colours come sRGB-encoded.
uniform float u_damage_on;
uniform sampler2D tDamage;

//@include baked_damage.glsl

#ifndef VERTEX_STAGE
void surface(inout Surface s) {
  float stage = baked_damage_stage(v_uv2.x);
  if (stage > 0.9) discard;
  s.albedo = pow(max(v_color.rgb, vec3(0.0)), vec3(2.2)) * (stage > 0.25 ? 0.4 : 1.0);
  s.roughness = 0.85;
  s.metallic = 0.12;
}
#endif
