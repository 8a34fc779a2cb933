// What the box city's and the baked city's building shaders share: the window grid per style code, the
// wall and glass, and the rooms lit at night. Include after noise.glsl, in the fragment stage.

// Per style code: storey height, bay width (m), window share of a bay across and up, share of windows
// lit at night. 0 glass tower, 1 office bands, 2 masonry, 3 low brick, 4 works.
const float STOREY[5] = float[5](3.9, 3.8, 3.6, 3.2, 5.0);
const float BAY[5] = float[5](1.7, 3.2, 3.4, 2.8, 5.6);
const float PANE_ACROSS[5] = float[5](0.88, 0.94, 0.46, 0.42, 0.7);
const float PANE_UP[5] = float[5](0.8, 0.52, 0.56, 0.52, 0.42);
const float LIT_SHARE[5] = float[5](0.3, 0.36, 0.34, 0.32, 0.2);

vec3 building_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// 0 in daylight, 1 under a night sky: from the brightest of the scene's directional lights.
float building_darkness() {
  float sun = 0.0;
  for (int i = 0; i < u_directional_count; ++i) {
    sun = max(sun, dot(u_directional_color[i], vec3(0.2126, 0.7152, 0.0722)));
  }
  return 1.0 - smoothstep(0.25, 1.1, sun);
}

// 1 inside a centred rectangle of `half_size` in a unit cell, 0 outside, its edges smoothed over a
// pixel (`pixel` cells).
float building_pane(vec2 f, vec2 centre, vec2 half_size, vec2 pixel) {
  vec2 d = abs(f - centre) - half_size;
  vec2 inside = 1.0 - smoothstep(-pixel, pixel, d);
  return inside.x * inside.y;
}

// Stains and grime over a wall (`wall` in metres up from the base), heavier toward its foot.
float building_weather(vec2 wall, float seed) {
  float weather = 0.9 + 0.1 * noise_value(wall / vec2(7.0, 3.0) + seed * 13.0);
  return weather * mix(0.8, 1.0, smoothstep(0.0, 9.0, wall.y));
}

// Lit rooms behind the panes (`pane` 1 on glass) of a window grid at `grid` (bays across, storeys up):
// a share of the windows, warm homes and cooler offices, brighter once it is dark. `pixel` is the size
// of a pixel in cells, `detail` 1 up close and 0 where a cell shrinks under a pixel or two.
void building_lit_rooms(inout Surface s, int style, vec2 grid, vec2 pixel, float detail, float pane, float seed) {
  vec2 cell = floor(grid);
  float lit = step(1.0 - LIT_SHARE[style], noise_hash(cell * 1.37 + seed * 211.0 + 3.0));
  // Farther off, whole runs of rooms (three bays of a storey) stay lit or dark, until they too shrink
  // under a pixel; the dots of light read brighter than their average would, so the far city dims.
  vec2 runs = grid / vec2(3.0, 1.0);
  float runs_detail = 1.0 - smoothstep(0.3, 0.65, max(pixel.x / 3.0, pixel.y));
  float run_lit = step(1.0 - LIT_SHARE[style], noise_hash(floor(runs) * 1.91 + seed * 53.0));
  lit = mix(mix(LIT_SHARE[style] * 0.25, run_lit * 0.4, runs_detail), lit, detail);
  float warmth = noise_hash(cell.yx * 0.71 + seed * 89.0);
  vec3 lamp = mix(vec3(1.0, 0.72, 0.44), vec3(0.82, 0.9, 1.0), step(style < 2 ? 0.45 : 0.85, warmth));
  lamp *= mix(1.0, 0.55 + 0.9 * noise_hash(cell * 2.3 + seed * 7.0), detail);
  float glow = u_window_glow * mix(0.3, 1.0, building_darkness());
  s.emission += lamp * lit * pane * glow;
}

// A wall in the facade colour with a grid of windows: `wall` is metres along the wall from its left end
// and up from the building's base, `cell_size` one bay by one storey, `to_top` metres up to the roof
// line (the parapet stays wall).
void building_facade(inout Surface s, vec3 facade, int style, vec2 wall, vec2 cell_size, float to_top,
                     float seed) {
  vec2 grid = wall / cell_size;
  vec2 cell = floor(grid);
  vec2 f = grid - cell;
  vec2 pixel = max(fwidth(grid), vec2(1e-4));
  // Far away a cell shrinks under a pixel or two: the pattern gives way to its average.
  float detail = 1.0 - smoothstep(0.3, 0.65, max(pixel.x, pixel.y));
  vec2 half_pane = vec2(PANE_ACROSS[style], PANE_UP[style]) * 0.5;
  float pane = building_pane(f, vec2(0.5, 0.56), half_pane, pixel);
  // The parapet along the top stays wall.
  pane *= step(0.3, to_top);
  float pane_mean = half_pane.x * half_pane.y * 4.0;
  pane = mix(pane_mean, pane, detail);

  float cell_hash = noise_hash(cell + seed * 517.0);
  // The wall: weathered toward the foot of the box, a lighter cornice at the top of masonry.
  float weather = building_weather(wall, seed);
  float cornice = (style == 2 || style == 3) ? 1.0 - smoothstep(1.2, 1.4, to_top) : 0.0;
  vec3 wall_color = facade * weather * (1.0 + 0.18 * cornice);
  // Glass: dark and faintly tinted by the facade, each pane a little different (blinds, rooms).
  float tint = style == 0 ? 0.45 : 0.2;
  vec3 glass = mix(vec3(0.035, 0.045, 0.055), facade * 0.3, tint);
  glass *= mix(1.0, 0.7 + 0.6 * cell_hash, detail);
  s.albedo = mix(wall_color, glass, pane);
  s.roughness = mix(style == 0 ? 0.45 : 0.86, 0.1, pane);
  s.metallic = style == 0 ? 0.25 * (1.0 - pane) : 0.0;

  building_lit_rooms(s, style, grid, pixel, detail, pane, seed);
}
