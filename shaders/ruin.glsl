// The ruins of destroyed buildings: flat-shaded boxes in the building's facade colour, with no texture
// coordinates. The broken-concrete images are laid on from the three world axes and blended by the
// face's direction; vertex alpha tells structure (0.12: walls, slabs, cores, rebar) from loose rubble
// (0.95), which takes a finer, more broken pattern and keeps embers glowing in its cracks at night.
// Rain darkens everything and lays a film on it. Colours come sRGB-encoded.
uniform float u_night;
uniform float u_wetness;
uniform sampler2D tRuinColor;
uniform sampler2D tRuinNormal;
uniform sampler2D tRuinOrm;

//@include noise.glsl

struct RuinTexels {
  vec3 color;
  vec3 orm;
  vec3 normal;  // world space
};

// The three images seen along x, y and z at `p`, blended by `w`; each axis' tangent normal turned
// into the world so that its z leaves the face.
RuinTexels ruin_triplanar(vec3 p, vec3 n, vec3 w) {
  vec2 uv_x = p.zy, uv_y = p.xz, uv_z = p.xy;
  RuinTexels t;
  t.color = texture(tRuinColor, uv_x).rgb * w.x + texture(tRuinColor, uv_y).rgb * w.y +
            texture(tRuinColor, uv_z).rgb * w.z;
  t.orm = texture(tRuinOrm, uv_x).rgb * w.x + texture(tRuinOrm, uv_y).rgb * w.y + texture(tRuinOrm, uv_z).rgb * w.z;
  vec3 tx = texture(tRuinNormal, uv_x).rgb * 2.0 - 1.0;
  vec3 ty = texture(tRuinNormal, uv_y).rgb * 2.0 - 1.0;
  vec3 tz = texture(tRuinNormal, uv_z).rgb * 2.0 - 1.0;
  vec3 s = sign(n);
  vec3 bent = vec3(tx.z * s.x, tx.y, tx.x) * w.x + vec3(ty.x, ty.z * s.y, ty.y) * w.y +
              vec3(tz.x, tz.y, tz.z * s.z) * w.z;
  t.normal = normalize(mix(n, bent, 0.6));
  return t;
}

void surface(inout Surface s) {
  vec3 n = normalize(s.normal);
  vec3 w = pow(abs(n), vec3(4.0));
  w /= w.x + w.y + w.z;
  bool rubble = v_color.a > 0.5;
  RuinTexels t = ruin_triplanar(v_world_position * (rubble ? 0.45 : 0.22), n, w);
  vec3 base = pow(max(v_color.rgb, vec3(0.0)), vec3(2.2));
  // The images hold a tone around 0.7 (0.45 once decoded): the vertex colour stays the mean.
  s.albedo = base * t.color * 2.1;
  s.occlusion = t.orm.r;
  s.roughness = t.orm.g;
  s.metallic = t.orm.b;
  s.normal = t.normal;
  // Dust settles on what faces up.
  s.albedo = mix(s.albedo, vec3(0.3, 0.28, 0.25), 0.35 * smoothstep(0.6, 0.95, n.y));
  s.albedo *= 1.0 - 0.3 * u_wetness;
  s.roughness = mix(s.roughness, 0.18, 0.6 * u_wetness * smoothstep(0.2, 0.9, n.y));
  if (rubble) {
    float crack = 1.0 - t.orm.r;
    float flicker = 0.7 + 0.3 * sin(u_time * 3.1 + noise_hash(floor(v_world_position.xz * 0.7)) * 6.28);
    float ember = smoothstep(0.25, 0.5, crack) * step(0.82, noise_value(v_world_position.xz * 0.35));
    s.emission += vec3(1.0, 0.32, 0.06) * ember * flicker * (0.15 + 0.85 * u_night) * 0.8;
  }
}
