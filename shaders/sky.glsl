// The procedural sky of the battlefield: a gradient from the ground colour through the horizon to the
// zenith with a haze band, the sun (the moon at night) with its halo, two layers of drifting clouds lit
// from the sun's side, stars and a faint galaxy band at night, and the city's glow low on the horizon.
// Linear HDR radiance; the sun disk is bright enough to bloom. The colour uniforms come sRGB-encoded.
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_tint;
uniform vec3 u_cloud_lit;
uniform vec3 u_cloud_dark;
uniform float u_cloud_cover;
uniform float u_cloud_scale;
uniform float u_haze;
uniform float u_sun_disk;
uniform float u_night;
uniform vec3 u_city_glow;
uniform float u_city_glow_strength;
uniform float u_star_strength;
uniform float u_cloud_contrast;
uniform vec3 u_sun_dir;  // toward the sun, unit length

//@include noise.glsl

// Cloud cover 0..1 and how much of it faces the sun, on a plane above the camera.
vec2 sky_clouds(vec3 d, vec2 toward_sun) {
  vec2 plane = d.xz / (d.y + 0.1);
  float feature = 2.6 / max(u_cloud_scale, 0.2);
  vec2 p = plane * feature + u_time * vec2(0.010, 0.004);
  float base = noise_fbm(p);
  // A second, finer layer drifting a little faster breaks the edges up.
  float fine = noise_fbm(p * 2.7 + u_time * vec2(0.021, -0.006));
  float density = base * 0.78 + fine * 0.22;
  float threshold = 1.0 - clamp(u_cloud_cover, 0.0, 1.0);
  float cover = smoothstep(threshold - 0.06, threshold + 0.22, density);
  // Thinner toward the sun's side reads as light coming through the cloud.
  float behind = noise_fbm(p + toward_sun * 0.22) * 0.78 + fine * 0.22;
  float lit = clamp(0.55 + (density - behind) * 4.0, 0.0, 1.0);
  lit = clamp((lit - 0.5) * u_cloud_contrast + 0.5, 0.0, 1.0);
  return vec2(cover * smoothstep(0.0, 0.16, d.y), lit);
}

vec3 sky_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

vec3 sky(vec3 direction) {
  vec3 zenith = sky_linear(u_zenith);
  vec3 horizon = sky_linear(u_horizon);
  vec3 ground = sky_linear(u_ground);
  vec3 sun_tint = sky_linear(u_sun_tint);
  vec3 cloud_lit = sky_linear(u_cloud_lit);
  vec3 cloud_dark = sky_linear(u_cloud_dark);
  vec3 city_glow = sky_linear(u_city_glow);
  vec3 d = normalize(direction);
  vec3 sun = normalize(u_sun_dir);
  float h = d.y;
  float mu = dot(d, sun);
  float day = 1.0 - clamp(u_night, 0.0, 1.0);

  // Gradient and haze.
  float up = clamp(h, 0.0, 1.0);
  vec3 color = mix(horizon, zenith, smoothstep(0.0, 1.0, pow(up, 0.55)));
  color = mix(color, ground, smoothstep(0.0, 0.12, -h));
  float haze = clamp(u_haze * 3.2 * exp(-abs(h) * 10.0), 0.0, 1.0);
  color = mix(color, mix(horizon, sun_tint * 0.85, 0.25), haze);
  // The sky is brighter toward the sun, most near the horizon.
  float toward = max(mu, 0.0);
  color += sun_tint * (pow(toward, 5.0) * 0.32 + pow(toward, 24.0) * 0.35) * (1.0 - 0.6 * up) * (0.25 + 0.75 * day);

  // City glow: the light of the city under the haze, low on the horizon.
  float glow_band = exp(-max(h, 0.0) * 9.0) * smoothstep(-0.05, 0.0, h);
  color += city_glow * u_city_glow_strength * glow_band * 0.1;

  // Stars and the galaxy band, above the haze.
  float stars_shown = u_star_strength * clamp(u_night, 0.0, 1.0) * smoothstep(0.03, 0.3, h);
  if (stars_shown > 0.0) {
    vec3 q = d * 210.0;
    vec3 cell = floor(q);
    float pick = noise_hash3(cell);
    if (pick > 0.965) {
      vec3 centre = cell + 0.25 + 0.5 * vec3(noise_hash3(cell + 1.7), noise_hash3(cell + 3.1), noise_hash3(cell + 5.3));
      float r = length(q - centre);
      float size = 0.08 + 0.2 * fract(pick * 57.0);
      float twinkle = 0.75 + 0.25 * sin(u_time * (1.5 + 3.0 * fract(pick * 13.0)) + pick * 80.0);
      vec3 tint = mix(vec3(0.75, 0.85, 1.0), vec3(1.0, 0.9, 0.75), fract(pick * 91.0));
      color += tint * smoothstep(size, 0.0, r) * (1.5 + 5.0 * pow(fract(pick * 31.0), 6.0)) * twinkle * stars_shown;
    }
    vec3 band_axis = normalize(vec3(0.38, 0.52, -0.76));
    float band = exp(-pow(dot(d, band_axis) / 0.2, 2.0));
    float dust = noise_fbm(d.xz * 5.0 + d.y * 3.0);
    color += vec3(0.05, 0.055, 0.075) * band * smoothstep(0.35, 0.8, dust) * stars_shown;
  }

  // The sun's disk and halo by day, the moon by night; under the horizon nothing.
  float above = smoothstep(-0.03, 0.02, h);
  float radius = 0.0075 * u_sun_disk;
  vec2 toward_sun = length(sun.xz) > 1e-4 ? normalize(sun.xz) : vec2(1.0, 0.0);
  vec2 cloud = h > 0.0 ? sky_clouds(d, toward_sun) : vec2(0.0);
  if (u_sun_disk > 0.0) {
    float disk = smoothstep(cos(radius), cos(radius * 0.82), mu);
    float halo = pow(toward, 900.0 / max(u_sun_disk, 0.2)) * 3.0 + pow(toward, 120.0) * 0.4;
    vec3 light = sun_tint * mix(3.5, 40.0, day);
    color += (light * disk * (1.0 - cloud.x * 0.92) + sun_tint * halo * (0.3 + 0.7 * day)) * above;
  }

  // Clouds: dark bellies, lit edges toward the sun, silver linings close to it, and the city's light
  // on their undersides at night.
  if (cloud.x > 0.001) {
    // Clouds facing away from the sun stay darker.
    float facing = 0.45 + 0.55 * (0.5 + 0.5 * mu);
    vec3 cloud_color = mix(cloud_dark, cloud_lit * facing, cloud.y * cloud.y);
    cloud_color += sun_tint * pow(toward, 10.0) * 0.9 * (1.0 - cloud.x * 0.5) * (0.3 + 0.7 * day);
    cloud_color += city_glow * u_city_glow_strength * 0.08 * (1.0 - up);
    // Far clouds sink into the haze.
    cloud_color = mix(cloud_color, color, haze * 0.8);
    color = mix(color, cloud_color, cloud.x);
  }
  return max(color, vec3(0.0));
}
