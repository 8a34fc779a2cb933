// The distant low blocks around a city map: plain walls and darker roofs, rows of windows that light up
// at night in the city's glow, and haze toward the horizon. The glow and horizon colours come
// sRGB-encoded; the wall colour is linear.
uniform float u_size;  // the map's width; the blocks stand around it
uniform vec3 u_color;
uniform vec3 u_glow;
uniform vec3 u_horizon;
// u_fog_color is the shared fog colour, which the world also sets to the style's.
uniform float u_night;

//@include noise.glsl

void surface(inout Surface s) {
  vec3 glow = pow(max(u_glow, vec3(0.0)), vec3(2.2));
  vec3 horizon = pow(max(u_horizon, vec3(0.0)), vec3(2.2));
  vec3 p = v_world_position;
  vec3 n = normalize(v_normal);
  float shade = 0.82 + 0.36 * noise_hash(floor(p.xz / 85.0));
  bool roof = n.y > 0.5;
  s.albedo = u_color * shade * (roof ? 0.72 : 1.0);
  s.roughness = 0.88;
  if (!roof && u_night > 0.0) {
    // Window cells on the wall: 4.2 m across, 3.6 m a floor.
    vec2 wall = vec2(dot(p.xz, vec2(-n.z, n.x)), p.y);
    vec2 cell = floor(wall / vec2(4.2, 3.6));
    vec2 inside = fract(wall / vec2(4.2, 3.6));
    float pane = step(0.25, inside.x) * step(inside.x, 0.75) * step(0.3, inside.y) * step(inside.y, 0.75);
    float lit = step(0.62, noise_hash(cell + floor(p.xz / 85.0) * 13.0));
    float warmth = noise_hash(cell.yx + 5.0);
    vec3 light = mix(glow, vec3(1.0, 0.7, 0.35), warmth * 0.5);
    s.emission += light * pane * lit * 0.9 * u_night;
  }
  float far = smoothstep(6000.0, 30000.0, length(p - u_camera_position));
  s.albedo = mix(s.albedo, horizon * 0.3 + u_fog_color * 0.2, far * 0.6);
}
