// The baked city's building shells. Each vertex carries its building's facade or roof colour with the
// style code in alpha, metres along the wall and up from the building's base (metres across a roof),
// and the building code with the height fraction. Walls take the facade atlas, one tile per bay and
// storey counted from the street: a shop front at street level, above it one of two storey designs
// per building, in the style's column (5 styles by 3 rows); glass mirrors the city (its reflection
// image, else the sky) and catches the sun, more so when wet; rooms light up at night.
// A damaged building (its damage texel) darkens with soot toward the top and loses its lit rooms; a
// destroyed one is not drawn and casts no shadow, its ruin stands in its place. Colours come
// sRGB-encoded.
//@include building_damage.glsl
//@include damage_shadow.glsl

#ifndef VERTEX_STAGE
uniform float u_window_glow;
uniform float u_night;
uniform float u_wetness;
uniform vec3 u_sky_zenith;
uniform vec3 u_sky_horizon;
uniform vec3 u_reflect_col;
uniform float u_facade_bright;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform float u_sun_glint;
uniform float u_normal_strength;
uniform float u_quality;
uniform sampler2D tFacadeColor;
uniform sampler2D tFacadeNormal;
uniform sampler2D tFacadeOrm;

//@include noise.glsl
//@include building_common.glsl
//@include city_reflection.glsl

const vec2 ATLAS_TILES = vec2(5.0, 3.0);
// The shells stand 2.5 m in the ground: storeys count from the street.
const float SHELL_SINK = 2.5;

// A wall from the atlas: `wall` metres along it and up from the base, `to_top` metres up to the roof.
void baked_facade(inout Surface s, vec3 facade, int style, vec2 wall, float to_top, float seed, vec3 n) {
  vec2 grid = vec2(wall.x, wall.y - SHELL_SINK) / vec2(BAY[style], STOREY[style]);
  vec2 cell = floor(grid);
  vec2 f = grid - cell;
  vec2 pixel = max(fwidth(grid), vec2(1e-4));
  float detail = 1.0 - smoothstep(0.3, 0.65, max(pixel.x, pixel.y));
  float row = cell.y < 0.5 ? 2.0 : step(0.5, seed);
  // Image rows run down the atlas, storeys up; gradients of the grid keep the tile seams clean.
  vec2 uv = (vec2(float(style), row) + vec2(f.x, 1.0 - f.y)) / ATLAS_TILES;
  vec2 dx = dFdx(grid) * vec2(1.0, -1.0) / ATLAS_TILES;
  vec2 dy = dFdy(grid) * vec2(1.0, -1.0) / ATLAS_TILES;
  vec3 tone = textureGrad(tFacadeColor, uv, dx, dy).rgb;
  vec3 orm = textureGrad(tFacadeOrm, uv, dx, dy).rgb;
  // Glass is what the atlas paints mirror-smooth; far off the pattern gives way to its average.
  float pane_mean = PANE_ACROSS[style] * PANE_UP[style];
  float pane = mix(pane_mean, 1.0 - smoothstep(0.1, 0.2, orm.g), detail);
  // The parapet along the top stays wall.
  float parapet = 1.0 - step(0.6, to_top);
  pane *= 1.0 - parapet;
  float cell_hash = noise_hash(cell + seed * 517.0);
  vec3 wall_tone = mix(tone * 1.6, vec3(0.96), parapet);
  vec3 wall_color = facade * wall_tone * building_weather(wall, seed);
  vec3 glass = mix(tone, facade * 0.1, style == 0 ? 0.3 : 0.1) * mix(1.0, 0.7 + 0.6 * cell_hash, detail);
  s.albedo = mix(wall_color, glass, pane);
  s.roughness = mix(mix(orm.g, 0.86, parapet), 0.06, pane);
  s.metallic = orm.b * (1.0 - parapet);
  s.occlusion = mix(orm.r, 1.0, parapet);
  if (u_quality > 0.5 && detail > 0.0 && parapet < 0.5) {
    // Frames, sills and reveals from the normal tile: x along the wall, y up.
    vec3 t = textureGrad(tFacadeNormal, uv, dx, dy).rgb * 2.0 - 1.0;
    vec3 along = normalize(cross(vec3(0.0, 1.0, 0.0), n));
    vec3 bent = normalize(along * t.x + vec3(0.0, t.y, 0.0) + n * max(t.z, 0.05));
    s.normal = normalize(mix(n, bent, clamp(u_normal_strength * 4.0, 0.0, 1.0) * detail));
  }
  building_lit_rooms(s, style, grid, pixel, detail, pane, seed);
}

void surface(inout Surface s) {
  float code = v_uv2.x;
  float fraction = v_uv2.y;
  float stage = building_damage_stage(code);
  if (stage > 0.9) discard;
  int style = clamp(int(floor(v_color.a * 5.0)), 0, 4);
  vec3 base = building_linear(v_color.rgb) * u_facade_bright;
  vec3 n = normalize(v_normal);
  float seed = noise_hash(vec2(code * 0.618, code * 0.0137));
  float glass = 0.0;
  if (n.y > 0.5) {
    vec2 q = v_uv;
    float patches = 0.84 + 0.32 * noise_value(q / 6.0 + seed * 40.0);
    s.albedo = base * patches;
    s.roughness = 0.9;
  } else {
    // The building's height from the map file: metres up over the height fraction.
    float h = v_uv.y / max(fraction, 1e-3);
    baked_facade(s, base, style, v_uv, h * (1.0 - fraction), seed, n);
    glass = 1.0 - smoothstep(0.12, 0.4, s.roughness);
  }
  // Rain darkens the walls and lays a film on everything.
  s.albedo *= 1.0 - 0.28 * u_wetness;
  s.roughness = mix(s.roughness, 0.12, 0.55 * u_wetness);
  glass = max(glass, 0.35 * u_wetness * (1.0 - step(0.5, n.y)));
  // Glass mirrors the city's reflection image, else the sky, and glints in the sun.
  vec3 view = normalize(u_camera_position - v_world_position);
  vec3 mirrored = reflect(-view, s.normal);
  float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, view), 0.0), 5.0);
  vec3 sky = building_linear(mix(u_sky_horizon, u_sky_zenith, clamp(mirrored.y, 0.0, 1.0)));
  vec3 below = building_linear(u_reflect_col);
  vec3 seen = city_reflection(mirrored, mix(below, sky, smoothstep(-0.15, 0.1, mirrored.y)));
  s.emission += seen * glass * fresnel * (1.0 - 0.75 * u_night);
  float glint = pow(max(dot(mirrored, normalize(u_sun_dir)), 0.0), 220.0);
  s.emission += building_linear(u_sun_color) * u_sun_glint * glint * glass * 6.0;
  if (stage > 0.25) {
    // Soot climbs from the fire high on the building; the rooms go dark.
    float soot = smoothstep(0.25, 0.95, fraction + 0.25 * noise_value(v_uv / 5.0 + seed * 31.0));
    s.albedo *= 1.0 - 0.7 * soot;
    s.roughness = mix(s.roughness, 0.95, soot);
    s.emission *= 0.15;
  }
}
#endif
