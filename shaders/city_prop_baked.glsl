// The baked city's trims, roof gear and street life: vertex colours, lit plainly. Trims and roof gear
// carry their building's code and go dark with soot when it is damaged and vanish when it is
// destroyed (casting no shadow then); street life (code 0) never changes. Colours come sRGB-encoded.
//@include building_damage.glsl
//@include damage_shadow.glsl

#ifndef VERTEX_STAGE
void surface(inout Surface s) {
  float code = v_uv2.x;
  float stage = building_damage_stage(code);
  if (stage > 0.9) discard;
  s.albedo = pow(max(v_color.rgb, vec3(0.0)), vec3(2.2)) * (stage > 0.25 ? 0.4 : 1.0);
  s.roughness = 0.85;
  s.metallic = 0.12;
}
#endif
