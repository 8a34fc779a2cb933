// The glow the signs of a district cast on the street: a pool fading from the zone centre to its
// radius, broken into warm and cold patches, added over the ground. Strongest at night.
uniform float u_intensity;
uniform float u_night;
uniform vec2 u_center;
uniform float u_radius;

//@include noise.glsl

void surface(inout Surface s) {
  vec2 p = v_world_position.xz;
  float d = length(p - u_center) / max(u_radius, 1.0);
  float fall = pow(clamp(1.0 - d, 0.0, 1.0), 1.6);
  float patches = noise_value(p * 0.018);
  vec3 warm = vec3(1.0, 0.32, 0.5);
  vec3 cold = vec3(0.25, 0.55, 1.0);
  vec3 color = mix(warm, cold, smoothstep(0.3, 0.7, patches));
  float streets = 0.6 + 0.4 * noise_value(p * 0.06 + 5.0);
  float night = clamp(u_night, 0.0, 1.0);
  s.albedo = vec3(0.0);
  s.roughness = 1.0;
  s.metallic = 0.0;
  s.specular = 0.0;
  s.emission = color * fall * streets * u_intensity * mix(0.1, 1.0, night) * 0.1;
}
