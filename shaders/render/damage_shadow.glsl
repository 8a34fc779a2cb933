// The shadow pass runs no surface code, so there a destroyed building's geometry folds into one point
// and casts nothing (the main pass discards it per fragment). Include after building_damage.glsl, at
// the top level of a material for baked geometry (building code in the second UV's x).
#ifdef VERTEX_STAGE
void vertex(inout vec3 position, inout vec3 normal) {
#ifdef SHADOW_PASS
  if (building_damage_stage(a_uv2.x) > 0.9) position = vec3(0.0);
#endif
}
#endif
