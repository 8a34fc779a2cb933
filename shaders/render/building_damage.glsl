// A building's damage stage from the damage texture, one texel a building (code - 1 at x = i % 512,
// y = i / 512): 0 intact, 0.5 damaged, 1 destroyed. 0 while damage is off and for code 0 (no building).
uniform float u_damage_on;
uniform sampler2D tDamage;

float building_damage_stage(float code) {
  if (u_damage_on < 0.5 || code < 0.5) return 0.0;
  int i = int(code + 0.5) - 1;
  if (i >= 512 * 256) return 0.0;
  return texelFetch(tDamage, ivec2(i % 512, i / 512), 0).r;
}
