// Hashes and smooth noise shared by the game's shader materials, which pull this file in with the line
// "//@include noise.glsl".

float noise_hash(vec2 p) {
  p = fract(p * vec2(0.1031, 0.1030));
  p += dot(p, p.yx + 33.33);
  return fract((p.x + p.y) * p.x);
}

float noise_hash3(vec3 p) {
  p = fract(p * 0.1031);
  p += dot(p, p.zyx + 31.32);
  return fract((p.x + p.y) * p.z);
}

// Smooth value noise in 0..1 on a lattice of unit cells.
float noise_value(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(noise_hash(i), noise_hash(i + vec2(1.0, 0.0)), u.x),
             mix(noise_hash(i + vec2(0.0, 1.0)), noise_hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

// Five octaves of value noise, each turned and shifted against the last, in 0..1.
float noise_fbm(vec2 p) {
  const mat2 turn = mat2(1.6, 1.2, -1.2, 1.6);
  float sum = 0.0;
  float amp = 0.5;
  for (int i = 0; i < 5; ++i) {
    sum += amp * noise_value(p);
    p = turn * p + vec2(17.1, 9.3);
    amp *= 0.5;
  }
  return sum / 0.96875;
}
