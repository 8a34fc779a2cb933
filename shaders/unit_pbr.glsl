// Unit models. The alpha of every vertex colour names the surface class (paint 0.05, rubber 0.33,
// metal 0.6, glass 0.85, lamp 0.98) and picks roughness, metalness, glass and lamp light; it is never
// opacity. v_custom holds the vertex's position in model metres; w is 1 when that frame stands on the
// model's ground, so that its y is the height the grime fades with.
uniform float u_camo;     // camouflage blotches over the paint, 0..1
uniform float u_dirt;     // grime toward the ground, 0..1
uniform float u_charred;  // the wreck's burnt look, 0..1

float unit_hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float unit_noise(vec3 p) {
  vec3 i = floor(p);
  vec3 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = mix(unit_hash(i), unit_hash(i + vec3(1.0, 0.0, 0.0)), f.x);
  float b = mix(unit_hash(i + vec3(0.0, 1.0, 0.0)), unit_hash(i + vec3(1.0, 1.0, 0.0)), f.x);
  float c = mix(unit_hash(i + vec3(0.0, 0.0, 1.0)), unit_hash(i + vec3(1.0, 0.0, 1.0)), f.x);
  float d = mix(unit_hash(i + vec3(0.0, 1.0, 1.0)), unit_hash(i + vec3(1.0, 1.0, 1.0)), f.x);
  return mix(mix(a, b, f.y), mix(c, d, f.y), f.z);
}

float unit_fbm(vec3 p) {
  return 0.5 * unit_noise(p) + 0.3 * unit_noise(p * 2.03 + vec3(5.1, 1.7, 9.2)) +
         0.2 * unit_noise(p * 4.07 + vec3(2.3, 8.4, 3.9));
}

void surface(inout Surface s) {
  float surface_class = v_color.a;
  float is_paint = 1.0 - step(0.19, surface_class);
  float is_rubber = step(0.19, surface_class) - step(0.465, surface_class);
  float is_metal = step(0.465, surface_class) - step(0.725, surface_class);
  float is_glass = step(0.725, surface_class) - step(0.915, surface_class);
  float is_lamp = step(0.915, surface_class);
  vec3 p = v_custom.xyz;
  // Model colours are display colours: light works on their linear values.
  vec3 base = pow(max(s.albedo, vec3(0.0)), vec3(2.2));
  vec3 albedo = base;

  // Camouflage: dark and pale blotches over the paint, about a metre and a half across.
  float blot = unit_fbm(p * 0.38);
  vec3 camo = mix(albedo, albedo * vec3(0.6, 0.62, 0.56), smoothstep(0.55, 0.59, blot));
  camo = mix(camo, mix(albedo, vec3(0.27, 0.24, 0.15), 0.4), 1.0 - smoothstep(0.35, 0.39, blot));
  albedo = mix(albedo, camo, clamp(u_camo, 0.0, 1.0) * is_paint);

  // A fine grain of wear on paint and metal.
  float grain = unit_noise(p * 9.0);
  albedo *= mix(1.0, 0.92 + 0.16 * grain, is_paint + is_metal);

  float roughness = is_paint * (0.6 + 0.12 * (grain - 0.5)) + is_rubber * 0.9 + is_metal * 0.4 + is_glass * 0.06 +
                    is_lamp * 0.3;
  float metallic = is_metal * 0.75 + is_paint * 0.04;
  float specular = mix(0.5, 1.0, is_glass);

  // Grime rises from the ground: thick on wheels and lower hull, gone above two metres.
  float height = v_custom.w > 0.5 ? v_custom.y : 2.5;
  float grime = (1.0 - smoothstep(0.0, 1.8, height)) * (0.5 + 0.5 * unit_fbm(p * 1.6 + vec3(7.0)));
  grime = clamp(grime * clamp(u_dirt, 0.0, 1.0) * 1.6 * (1.0 - 0.7 * is_glass - is_lamp), 0.0, 1.0);
  albedo = mix(albedo, vec3(0.045, 0.035, 0.022), grime * 0.75);
  roughness = mix(roughness, 0.95, grime);
  metallic *= 1.0 - grime;

  // Glass is dark and mirrors the sky; lamps glow.
  albedo = mix(albedo, albedo * 0.3, is_glass);
  vec3 emission = base * is_lamp * 2.4;

  // The wreck: soot with patches of ash and rust, no light left in its lamps.
  float charred = clamp(u_charred, 0.0, 1.0);
  vec3 burnt = mix(vec3(0.004, 0.0035, 0.003), vec3(0.03, 0.028, 0.025), smoothstep(0.55, 0.75, unit_fbm(p * 0.9 + vec3(3.0))));
  burnt = mix(burnt, vec3(0.03, 0.014, 0.006), 0.4 * smoothstep(0.55, 0.75, unit_noise(p * 3.1 + vec3(11.0))));
  albedo = mix(albedo, burnt, charred);
  roughness = mix(roughness, 0.96, charred);
  metallic = mix(metallic, 0.05, charred);
  specular = mix(specular, 0.2, charred);
  emission *= 1.0 - charred;

  s.albedo = albedo;
  s.roughness = roughness;
  s.metallic = metallic;
  s.specular = specular;
  s.emission = emission;
}
