// The box city's buildings, one instance per tier box: walls in the facade colour (instance colour)
// with storeys and a grid of windows laid out per wall from the box's own size and the style code
// (custom alpha, 0..4), roofs in the roof colour (custom rgb) with a parapet. Windows are dark glass
// that mirrors the sky by day; some of them light up once the sun is low, as bright as the style's
// window glow allows. Colours come sRGB-encoded.
uniform float u_window_glow;

//@include noise.glsl

#ifdef VERTEX_STAGE
out vec3 v_box_local;  // metres from the box's lower corner, along its own axes
flat out vec3 v_box_size;
flat out vec3 v_box_axis;    // the box's own x axis in the world
flat out vec3 v_box_centre;  // what tells one box's windows from another's

void vertex(inout vec3 position, inout vec3 normal) {
#ifdef INSTANCED
  v_box_size = vec3(length(a_instance_column0.xyz), length(a_instance_column1.xyz),
                    length(a_instance_column2.xyz));
  v_box_axis = a_instance_column0.xyz / max(v_box_size.x, 1e-6);
  v_box_centre = a_instance_column3.xyz;
#else
  v_box_size = vec3(1.0);
  v_box_axis = vec3(1.0, 0.0, 0.0);
  v_box_centre = vec3(0.0);
#endif
  v_box_local = (position + 0.5) * v_box_size;
}
#else
//@include building_common.glsl

in vec3 v_box_local;
flat in vec3 v_box_size;
flat in vec3 v_box_axis;
flat in vec3 v_box_centre;

void building_roof(inout Surface s, vec3 roof, vec3 facade, float seed) {
  vec2 q = v_box_local.xz;
  vec2 size = v_box_size.xz;
  float edge = min(min(q.x, size.x - q.x), min(q.y, size.y - q.y));
  float pixel = max(fwidth(edge), 1e-4);
  float parapet = 1.0 - smoothstep(0.6 - pixel, 0.6 + pixel, edge);
  float patches = 0.84 + 0.32 * noise_value(q / 6.0 + seed * 40.0);
  float grit = 0.94 + 0.12 * noise_hash(floor(q * 2.0) + seed);
  s.albedo = mix(roof * patches * mix(1.0, grit, 1.0 - smoothstep(0.05, 0.3, pixel)), facade * 0.85, parapet);
  s.roughness = 0.9;
}

void surface(inout Surface s) {
  int style = clamp(int(floor(v_instance_custom.a * 5.0)), 0, 4);
  vec3 facade = building_linear(v_instance_color.rgb);
  vec3 roof = building_linear(v_instance_custom.rgb);
  vec3 n = normalize(v_normal);
  float seed = noise_hash(v_box_centre.xz * 0.0137 + v_box_centre.y * 0.31);
  if (n.y > 0.5) {
    building_roof(s, roof, facade, seed);
    return;
  }
  // The wall: across it along the box's z axis on its x faces and along its x axis on its z faces.
  bool x_face = abs(dot(n, v_box_axis)) > 0.5;
  float width = x_face ? v_box_size.z : v_box_size.x;
  float height = v_box_size.y;
  vec2 wall = vec2(x_face ? v_box_local.z : v_box_local.x, v_box_local.y);

  // Whole storeys and bays per wall, so that the grid meets the corners and the roof line.
  vec2 cell_size = vec2(width / max(1.0, floor(width / BAY[style] + 0.5)),
                        height / max(1.0, floor(height / STOREY[style] + 0.5)));
  building_facade(s, facade, style, wall, cell_size, height - wall.y, seed);
}
#endif
