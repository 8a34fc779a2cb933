// The ground of a city map: the map's ground image, with the mask image telling water (red), paved
// road (green) and vegetation (blue). Water runs from shallow at the shore to deep, with moving waves,
// sun glitter, sky reflections and foam on the shore line; roads and parks take tiling detail; rain
// darkens the ground and leaves puddles; at night the streets glow with their lamps. The sky colours
// come sRGB-encoded, the water colours linear.
uniform sampler2D tGround;
uniform sampler2D tMask;
uniform sampler2D tGrass;
uniform sampler2D tAsph;
uniform vec3 u_water_deep;
uniform vec3 u_water_shallow;
uniform vec3 u_water_foam;
uniform vec3 u_tint;
uniform float u_water_anim;
uniform float u_wetness;
uniform float u_night;
uniform vec3 u_sky_zenith;
uniform vec3 u_sky_horizon;
uniform vec3 u_reflect_col;

//@include noise.glsl

// A tiling texture's detail around its own mean colour (its smallest mip level).
vec3 terrain_detail(sampler2D image, vec2 coords) {
  vec3 mean = textureLod(image, vec2(0.5), 12.0).rgb;
  return texture(image, coords).rgb / max(mean, vec3(0.02));
}

// Slope of the wave field at a point, two swells and a chop crossing each other; waves shorter than a
// few pixels (`pixel` metres) fade out so that far water does not shimmer.
vec2 terrain_waves(vec2 p, float t, float pixel) {
  vec2 slope = vec2(0.0);
  const vec2 dirs[3] = vec2[3](vec2(0.8, 0.6), vec2(-0.45, 0.89), vec2(0.96, -0.28));
  const float lengths[3] = float[3](34.0, 21.0, 9.0);
  const float heights[3] = float[3](0.05, 0.035, 0.02);
  for (int i = 0; i < 3; ++i) {
    float k = 6.2831853 / lengths[i];
    float phase = dot(p, dirs[i]) * k + t * sqrt(9.8 * k);
    float shown = 1.0 - smoothstep(lengths[i] * 0.12, lengths[i] * 0.4, pixel);
    slope += dirs[i] * cos(phase) * heights[i] * k * lengths[i] / 6.2831853 * shown;
  }
  float chop = 1.0 - smoothstep(0.4, 1.4, pixel);
  slope += (vec2(noise_value(p * 0.35 + t * 0.4), noise_value(p.yx * 0.35 - t * 0.35)) - 0.5) * 0.12 * chop;
  return slope;
}

vec3 terrain_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

void surface(inout Surface s) {
  vec3 water_deep = u_water_deep;
  vec3 water_shallow = u_water_shallow;
  vec3 water_foam = u_water_foam;
  vec3 horizon = terrain_linear(u_sky_horizon);
  vec3 zenith = terrain_linear(u_sky_zenith);
  vec3 reflection = terrain_linear(u_reflect_col);
  vec2 uv = v_uv;
  vec2 world = v_world_position.xz;
  float t = u_time * u_water_anim;
  vec3 ground = texture(tGround, uv).rgb * u_tint;
  vec4 mask = texture(tMask, uv);
  float water = smoothstep(0.3, 0.7, mask.r);
  float road = clamp(mask.g, 0.0, 1.0) * (1.0 - water);
  float green = clamp(mask.b, 0.0, 1.0) * (1.0 - water) * (1.0 - road);

  // Land: the picture with tiling detail on roads and vegetation and a little large-scale variation.
  // Two scales of each detail texture keep the repeat from showing.
  vec3 grass = terrain_detail(tGrass, world / 23.0) * 0.5 + terrain_detail(tGrass, world / 97.0) * 0.5;
  vec3 asphalt = terrain_detail(tAsph, world / 15.0) * 0.6 + terrain_detail(tAsph, world / 61.0) * 0.4;
  float broad = 0.9 + 0.2 * noise_value(world / 310.0);
  vec3 land = ground * broad;
  land *= mix(vec3(1.0), grass, green * 0.45);
  land *= mix(vec3(1.0), asphalt, road * 0.55);
  land = mix(land, land * vec3(0.92, 1.06, 0.88), green * 0.4);
  // Woods are near black in the picture; their canopy keeps a little colour of its own.
  land = mix(land, max(land, vec3(0.035, 0.06, 0.025)), green);
  float roughness = mix(0.92, 0.78, road);

  // Rain: darker ground, glossy roads, puddles in the low spots that mirror the sky.
  float wet = clamp(u_wetness, 0.0, 1.0);
  float puddle = smoothstep(0.62, 0.78, noise_value(world / 7.0) * 0.6 + noise_value(world / 29.0) * 0.4);
  puddle *= wet * (0.35 + 0.65 * road) * (1.0 - green * 0.8);
  land *= mix(1.0, 0.7, wet * (0.6 + 0.4 * road));
  roughness = mix(roughness, mix(0.55, 0.3, road), wet);
  land = mix(land, land * 0.35 + reflection * 0.05, puddle);
  roughness = mix(roughness, 0.07, puddle);

  // Water: shallow near the shore, deep away from it, foam on the shore line.
  float far_water = textureLod(tMask, uv, 4.0).r;
  float open_water = textureLod(tMask, uv, 6.5).r;
  float depth = smoothstep(0.55, 1.0, far_water) * 0.45 + smoothstep(0.6, 1.0, open_water) * 0.55;
  vec3 water_color = mix(water_shallow, water_deep, depth);
  // The sky mirrored in the water, the more the flatter the view; the sharp image of the sky comes
  // from the environment's reflections on top.
  vec3 view_dir = normalize(u_camera_position - v_world_position);
  float grazing = pow(1.0 - clamp(view_dir.y, 0.0, 1.0), 4.0);
  // The style's reflection colour carries the city's light at night; under a black sky it fades.
  float sky_light = clamp(dot(u_sky_horizon, vec3(0.2126, 0.7152, 0.0722)) * 12.0, 0.0, 1.0);
  vec3 sky_seen = mix(horizon, zenith, 0.4) * 0.65 + reflection * 0.35 * sky_light;
  vec3 water_glow = sky_seen * (0.07 + 0.3 * grazing);
  float shore = smoothstep(0.12, 0.45, mask.r) * (1.0 - smoothstep(0.55, 0.9, mask.r));
  float froth = smoothstep(0.35, 0.8, noise_value(world / 13.0 + vec2(t * 0.5, -t * 0.3)) * 0.6 +
                                     noise_value(world / 41.0 - vec2(t * 0.2, 0.0)) * 0.4);
  float foam = clamp(shore * (0.25 + 0.45 * froth), 0.0, 1.0);
  vec2 slope = terrain_waves(world, t, length(fwidth(world))) * (0.45 + 0.55 * depth);

  s.albedo = mix(land, water_color, water);
  s.albedo = mix(s.albedo, water_foam * 0.7, foam * (1.0 - road));
  s.roughness = mix(roughness, mix(0.05, 0.6, foam), water);
  vec3 wave_normal = normalize(vec3(-slope.x, 1.0, -slope.y));
  s.normal = normalize(mix(s.normal, wave_normal, water));
  s.emission += water_glow * water * (1.0 - foam);

  // Night: the street lamps light the roads, brighter where they stand closer; the city's light
  // lifts the rest of the land a little.
  if (u_night > 0.0) {
    float lamps = 0.55 + 0.45 * noise_value(world / 26.0);
    vec3 sodium = vec3(1.0, 0.5, 0.18);
    s.emission += sodium * road * lamps * 0.05 * u_night;
    s.emission += ground * 0.012 * u_night * (1.0 - green) * (1.0 - water);
  }
}
