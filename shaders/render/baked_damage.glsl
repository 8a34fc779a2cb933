// A building's damage stage from its texel of tDamage: 0 intact, 0.5 damaged, 1 destroyed. `code` is
// the building index + 1 (0 for none, which never changes). Declare u_damage_on and tDamage first;
// usable in both stages.
float baked_damage_stage(float code) {
  if (u_damage_on < 0.5 || code < 0.5) return 0.0;
  int i = int(code + 0.5) - 1;
  if (i >= 512 * 256) return 0.0;
  return texelFetch(tDamage, ivec2(i % 512, i / 512), 0).r;
}

#ifdef VERTEX_STAGE
// The shadow pass runs no surface code, so a destroyed building's geometry folds into one point there
// and casts nothing; the main pass discards it per fragment.
void vertex(inout vec3 position, inout vec3 normal) {
#ifdef SHADOW_PASS
  if (baked_damage_stage(a_uv2.x) > 0.9) position = vec3(0.0);
#endif
}
#endif
