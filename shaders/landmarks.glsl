// The landmarks' facades: the vertex colour (sRGB-encoded) as wall, with a grid of windows u_win_w
// wide and u_floor_h tall laid by world position along each wall. The style code picks the facade:
// 0 curtain-wall glass, 1 stone with punched windows, 2 dark glass between concrete bands. A share
// u_lit of the rooms light up at night (none under u_emissive 0). Vertex alpha 0 marks plain parts
// (spires, masts, crowns, bands): metal and stone without windows. Glass mirrors the city reflection
// image, else the sky, and catches the sun.
uniform float u_style;
uniform float u_lit;
uniform float u_win_w;
uniform float u_floor_h;
uniform float u_night;
uniform float u_emissive;
uniform vec3 u_sky_zenith;
uniform vec3 u_sky_horizon;
uniform vec3 u_reflect_col;
uniform float u_wetness;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform float u_sun_glint;

//@include noise.glsl
//@include city_reflection.glsl

vec3 landmark_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

void surface(inout Surface s) {
  vec3 base = landmark_linear(v_color.rgb);
  vec3 n = normalize(v_normal);
  int style = int(u_style + 0.5);
  bool plain = v_color.a < 0.5;
  float glass = 0.0;
  s.albedo = base;
  s.roughness = plain ? 0.45 : 0.8;
  s.metallic = plain ? 0.55 : 0.0;
  if (!plain && abs(n.y) < 0.5) {
    vec2 tangent = normalize(vec2(-n.z, n.x));
    vec2 wall = vec2(dot(v_world_position.xz, tangent), v_world_position.y);
    vec2 grid = wall / vec2(max(u_win_w, 0.5), max(u_floor_h, 0.5));
    vec2 cell = floor(grid);
    vec2 f = grid - cell;
    vec2 pixel = max(fwidth(grid), vec2(1e-4));
    float detail = 1.0 - smoothstep(0.3, 0.65, max(pixel.x, pixel.y));
    vec2 half_pane = style == 1 ? vec2(0.26, 0.3) : style == 2 ? vec2(0.46, 0.36) : vec2(0.47, 0.44);
    vec2 d = abs(f - vec2(0.5, 0.55)) - half_pane;
    vec2 inside = 1.0 - smoothstep(-pixel, pixel, d);
    float pane = mix(half_pane.x * half_pane.y * 4.0, inside.x * inside.y, detail);
    float h = noise_hash(cell * 1.37 + floor(v_world_position.xz / 40.0));
    vec3 pane_color = style == 1 ? vec3(0.04, 0.05, 0.06) : base * (0.55 + 0.25 * h * detail);
    vec3 wall_color = style == 2 ? landmark_linear(vec3(0.8, 0.79, 0.76)) * 0.8 : base;
    s.albedo = mix(wall_color, pane_color, pane);
    s.roughness = mix(style == 0 ? 0.35 : 0.85, 0.08, pane);
    s.metallic = style == 0 ? 0.2 : 0.0;
    glass = pane * (style == 1 ? 0.7 : 1.0);
    // Lit rooms at night.
    float lit = step(1.0 - u_lit, noise_hash(cell * 2.11 + 7.0));
    lit = mix(u_lit * 0.6, lit, detail);
    vec3 lamp = mix(vec3(1.0, 0.7, 0.42), vec3(0.85, 0.92, 1.0), step(0.5, noise_hash(cell.yx + 3.0)));
    s.emission += lamp * lit * pane * u_emissive * mix(0.05, 1.4, clamp(u_night, 0.0, 1.0));
  }
  if (plain) {
    // Crown and spire lights at night, from the top down.
    s.emission += base * u_emissive * clamp(u_night, 0.0, 1.0) * 0.35;
  }
  s.albedo *= 1.0 - 0.25 * u_wetness;
  s.roughness = mix(s.roughness, 0.12, 0.5 * u_wetness);
  glass = max(glass, 0.3 * u_wetness * (1.0 - step(0.5, abs(n.y))));
  vec3 view = normalize(u_camera_position - v_world_position);
  vec3 mirrored = reflect(-view, n);
  float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, view), 0.0), 5.0);
  vec3 sky = landmark_linear(mix(u_sky_horizon, u_sky_zenith, clamp(mirrored.y, 0.0, 1.0)));
  vec3 below = landmark_linear(u_reflect_col);
  vec3 seen = city_reflection(mirrored, mix(below, sky, smoothstep(-0.15, 0.1, mirrored.y)));
  s.emission += seen * glass * fresnel * (1.0 - 0.75 * clamp(u_night, 0.0, 1.0));
  float glint = pow(max(dot(mirrored, normalize(u_sun_dir)), 0.0), 220.0);
  s.emission += landmark_linear(u_sun_color) * u_sun_glint * glint * glass * 6.0;
}
