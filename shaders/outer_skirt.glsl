// The land around a city map out to the horizon: the map's own ground continued from its edge, fading
// into fields and suburbs; water that reaches the edge runs on out with wandering banks. At night the
// suburbs show scattered lights in the city's glow; far out the land sinks into the horizon's haze.
// The horizon, sun and city glow colours come sRGB-encoded; the water and land colours are linear.
uniform sampler2D tMask;
uniform sampler2D tGround;
uniform float u_size;
uniform vec3 u_water_deep;
uniform vec3 u_water_shallow;
uniform vec3 u_land_dark;
uniform vec3 u_land_light;
// u_fog_color is the shared fog colour, which the world also sets to the style's.
uniform vec3 u_horizon;
uniform vec3 u_sun_color;
uniform vec3 u_city_glow;
uniform float u_night;
uniform float u_wetness;

//@include noise.glsl

vec3 skirt_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// The map's ground image mirrored at its edges, so that its tones run on past them.
vec2 skirt_mirror(vec2 uv) { return 1.0 - abs(mod(uv, 2.0) - 1.0); }

void surface(inout Surface s) {
  vec3 water_deep = u_water_deep;
  vec3 water_shallow = u_water_shallow;
  vec3 horizon = skirt_linear(u_horizon);
  vec3 sun_color = skirt_linear(u_sun_color);
  vec3 city_glow = skirt_linear(u_city_glow);
  vec2 world = v_world_position.xz;
  vec2 beyond = max(abs(v_uv - 0.5) - 0.5, 0.0) * u_size;
  float out_dist = length(beyond);
  // Banks wander more, and blur, the further they run from the map.
  vec2 wander = (vec2(noise_value(world / 1400.0), noise_value(world.yx / 1400.0)) - 0.5) * min(out_dist, 6000.0) * 0.3;
  // The water at the nearest edge point runs straight out, so the land beyond an edge stays land, as the
  // distant blocks standing on it expect.
  vec2 at_edge = clamp(v_uv + wander / u_size, 0.0, 1.0);
  float blur = clamp(log2(1.0 + out_dist / 400.0), 0.0, 5.0);
  float water = smoothstep(0.35, 0.65, textureLod(tMask, at_edge, blur).r);
  vec3 edge_ground = textureLod(tGround, skirt_mirror(v_uv), 3.0).rgb;

  // Fields and suburbs: patches of dark and light land on a coarse grid of plots, in the tone of the
  // map's own ground so that the edge does not show.
  // Patterns smaller than a few pixels fade to their mean, so that far land does not shimmer.
  float pixel = length(fwidth(world));
  float plots = mix(noise_hash(floor(world / 260.0)), 0.5, smoothstep(40.0, 160.0, pixel));
  float broad = noise_fbm(world / 2200.0);
  vec3 pattern = mix(u_land_dark, u_land_light, clamp(broad * 0.7 + plots * 0.45 - 0.1, 0.0, 1.0));
  pattern *= 1.0 + 0.3 * (noise_value(world / 90.0) - 0.5) * (1.0 - smoothstep(12.0, 50.0, pixel));
  vec3 map_tone = textureLod(tGround, vec2(0.5), 12.0).rgb;
  vec3 land = mix(map_tone * pattern / ((u_land_dark + u_land_light) * 0.5 + 1e-4), pattern, 0.3);
  land = mix(edge_ground, land, smoothstep(40.0, 1600.0, out_dist));

  float depth = smoothstep(0.0, 2500.0, out_dist) * 0.6 + 0.4 * noise_fbm(world / 3000.0);
  vec3 water_color = mix(water_shallow, water_deep, clamp(depth, 0.0, 1.0));
  float wet = clamp(u_wetness, 0.0, 1.0);
  land *= mix(1.0, 0.78, wet);

  s.albedo = mix(land, water_color, water);
  s.roughness = mix(mix(0.95, 0.7, wet), 0.08, water);
  vec2 ripple = vec2(noise_value(world / 18.0 + u_time * 0.3), noise_value(world.yx / 18.0 - u_time * 0.25)) - 0.5;
  s.normal = normalize(s.normal + vec3(ripple.x, 0.0, ripple.y) * 0.12 * water * (1.0 - smoothstep(3.0, 9.0, pixel)));
  vec3 view_dir = normalize(u_camera_position - v_world_position);
  float grazing = pow(1.0 - clamp(view_dir.y, 0.0, 1.0), 4.0);
  s.emission += mix(horizon, u_fog_color, 0.3) * (0.08 + 0.3 * grazing) * water;

  // Night: scattered suburb lights and the glow over them.
  if (u_night > 0.0) {
    vec2 cell = floor(world / 70.0);
    float lit = step(0.9, noise_hash(cell * 1.7 + 3.1)) * (1.0 - water);
    vec2 spot = (cell + 0.5) * 70.0;
    float core = smoothstep(9.0, 0.0, length(world - spot));
    float fade = 1.0 - smoothstep(3000.0, 16000.0, out_dist);
    s.emission += city_glow * (core * lit * 0.8 + 0.01 * (1.0 - water)) * u_night * fade;
  }

  // Far out, into the haze of the horizon.
  vec3 view = -view_dir * length(v_world_position - u_camera_position);
  float far = smoothstep(9000.0, 36000.0, length(view));
  float sun_side = pow(max(dot(normalize(view.xz), normalize(u_fog_sun_direction.xz + 1e-4)), 0.0), 3.0);
  vec3 haze = mix(horizon, u_fog_color, 0.5) * 0.9 + sun_color * sun_side * 0.08;
  s.emission = mix(s.emission, haze, far);
  s.albedo *= 1.0 - far;
}
