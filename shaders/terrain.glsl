// The ground of the older map: grass, asphalt and dirt blended by a large tiling mask (red dirt, green
// asphalt, blue grass), bare dirt showing on steep slopes.
uniform sampler2D tGrass;
uniform sampler2D tAsph;
uniform sampler2D tDirt;
uniform sampler2D tMask;

void surface(inout Surface s) {
  vec2 world = v_world_position.xz;
  vec3 weights = texture(tMask, world / 2600.0).rgb + vec3(0.02, 0.0, 0.06);
  float steep = smoothstep(0.82, 0.62, s.normal.y);
  weights = mix(weights, vec3(1.0, 0.0, 0.0), steep);
  weights /= weights.r + weights.g + weights.b;
  vec3 grass = texture(tGrass, world / 26.0).rgb;
  vec3 asphalt = texture(tAsph, world / 19.0).rgb;
  vec3 dirt = texture(tDirt, world / 22.0).rgb;
  // A broad second sample keeps the tiling from showing from high up.
  vec3 broad = mix(vec3(1.0), texture(tGrass, world / 410.0).rgb * 1.6, 0.35);
  s.albedo = (dirt * weights.r + asphalt * weights.g + grass * weights.b) * broad;
  s.roughness = mix(0.95, 0.82, weights.g);
}
