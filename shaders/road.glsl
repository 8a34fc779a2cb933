// The roads: pavement, asphalt and lane paint from the vertex colours (sRGB-encoded), with tiling
// asphalt detail laid by world position (the road mesh has no UVs). Rain darkens the surface, makes it
// glossy and mirrors the sky's reflection colour in puddles; at night the street lamps leave warm pools.
uniform sampler2D tAsphColor;
uniform sampler2D tAsphNormal;
uniform sampler2D tAsphRough;
uniform float u_wetness;
uniform float u_night;
uniform vec3 u_reflect_col;
uniform float u_detail_strength;

//@include noise.glsl

vec3 road_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

void surface(inout Surface s) {
  vec2 p = v_world_position.xz;
  vec2 uv = p / 6.0;
  vec3 base = road_linear(v_color.rgb);
  // Lane paint is the bright, warm or white mark colour; it takes less of the asphalt's grain.
  float paint = smoothstep(0.45, 0.6, max(v_color.r, v_color.g));
  float k = clamp(u_detail_strength, 0.0, 1.0);
  vec3 detail = texture(tAsphColor, uv).rgb;
  vec3 mean = textureLod(tAsphColor, vec2(0.5), 12.0).rgb;
  vec3 grain = detail / max(mean, vec3(0.02));
  s.albedo = base * mix(vec3(1.0), grain, k * (1.0 - 0.6 * paint));
  // Patches of newer and older tar over a few metres.
  float patches = noise_value(p * 0.045) * 0.5 + noise_value(p * 0.11) * 0.5;
  s.albedo *= mix(1.0, 0.82 + 0.3 * patches, k * (1.0 - paint));
  vec3 n = texture(tAsphNormal, uv).xyz * 2.0 - 1.0;
  s.normal = normalize(vec3(0.0, 1.0, 0.0) + vec3(n.x, 0.0, -n.y) * 0.35 * k);
  float rough = texture(tAsphRough, uv).r;
  s.roughness = mix(0.92, 0.6 + 0.35 * rough, k) - 0.25 * paint;
  s.metallic = 0.0;
  // Wet: darker, glossier, puddles in the low patches mirror the sky.
  float wet = clamp(u_wetness, 0.0, 1.0);
  float puddle = wet * smoothstep(0.55, 0.7, noise_value(p * 0.07 + 3.1));
  s.albedo *= 1.0 - 0.35 * wet;
  s.roughness = mix(s.roughness, 0.18, wet * 0.7);
  s.roughness = mix(s.roughness, 0.04, puddle);
  s.normal = normalize(mix(s.normal, vec3(0.0, 1.0, 0.0), puddle));
  s.emission += road_linear(u_reflect_col) * (0.05 * wet + 0.25 * puddle);
  // Night: lamp pools every 30 m or so along the streets, warm and uneven.
  float night = clamp(u_night, 0.0, 1.0);
  vec2 cell = fract(p / 32.0) - 0.5;
  float pool = exp(-dot(cell, cell) * 14.0) * (0.6 + 0.4 * noise_value(floor(p / 32.0) * 1.7));
  s.emission += night * pool * vec3(1.0, 0.72, 0.42) * base * 1.6 * (1.0 + 2.0 * wet);
}
