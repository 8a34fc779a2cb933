// Shared lighting, shadow and fog code of every 3D surface. Everything is linear HDR colour.

const float PI = 3.14159265;
const int MAX_DIRECTIONAL_LIGHTS = 4;
const int MAX_POINT_LIGHTS = 16;
const int MAX_CASCADES = 4;

uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec3 u_camera_position;
uniform float u_time;

uniform int u_directional_count;
uniform vec3 u_directional_direction[MAX_DIRECTIONAL_LIGHTS];  // toward the light
uniform vec3 u_directional_color[MAX_DIRECTIONAL_LIGHTS];      // colour times energy
uniform float u_directional_specular[MAX_DIRECTIONAL_LIGHTS];
uniform int u_shadow_light;  // index of the light casting the cascaded shadow, -1 for none

uniform int u_point_count;
uniform vec3 u_point_position[MAX_POINT_LIGHTS];
uniform vec3 u_point_color[MAX_POINT_LIGHTS];
uniform float u_point_range[MAX_POINT_LIGHTS];
uniform float u_point_attenuation[MAX_POINT_LIGHTS];

uniform sampler2DArrayShadow u_shadow_map;
uniform int u_cascade_count;
uniform float u_cascade_end[MAX_CASCADES];  // view distance where each split ends
uniform mat4 u_cascade_matrix[MAX_CASCADES];
uniform float u_cascade_texel[MAX_CASCADES];  // world size of one shadow texel
uniform float u_cascade_depth[MAX_CASCADES];  // metres covered by each split's depth range
uniform float u_shadow_bias;
uniform float u_shadow_normal_bias;
uniform int u_cascade_blend;

uniform samplerCube u_environment;
uniform float u_environment_mips;
uniform vec3 u_ambient_color;  // colour times energy
uniform float u_ambient_sky;   // share of ambient light taken from the sky

uniform int u_fog_enabled;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_fog_sky;
uniform float u_fog_aerial;
uniform float u_fog_sun_scatter;
uniform vec3 u_fog_sun_direction;
uniform vec3 u_fog_sun_color;

float shadow_tap(int cascade, vec3 world_position, vec3 normal, float n_dot_l) {
  float slope = sqrt(max(1.0 - n_dot_l * n_dot_l, 0.0));
  vec3 offset_position = world_position + normal * u_shadow_normal_bias * u_cascade_texel[cascade] * slope;
  vec4 projected = u_cascade_matrix[cascade] * vec4(offset_position, 1.0);
  vec3 coords = projected.xyz / projected.w * 0.5 + 0.5;
  if (coords.z >= 1.0) return 1.0;
  // In shadow texels, so it holds at every split size: a constant part from the light's bias and a
  // slope part that covers the depth step between the filter's neighbouring taps.
  float tangent = min(slope / max(n_dot_l, 1e-3), 8.0);
  float bias = u_cascade_texel[cascade] * (u_shadow_bias * 10.0 + 1.5 * tangent) / u_cascade_depth[cascade];
  vec2 texel = 1.0 / vec2(textureSize(u_shadow_map, 0).xy);
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      lit += texture(u_shadow_map, vec4(coords.xy + vec2(x, y) * texel, float(cascade), coords.z - bias));
    }
  }
  return lit / 9.0;
}

float shadow_factor(vec3 world_position, vec3 normal, float n_dot_l) {
  if (u_shadow_light < 0 || u_cascade_count == 0) return 1.0;
  float depth = -(u_view * vec4(world_position, 1.0)).z;
  for (int i = 0; i < u_cascade_count; ++i) {
    if (depth < u_cascade_end[i]) {
      float lit = shadow_tap(i, world_position, normal, n_dot_l);
      float start = i == 0 ? 0.0 : u_cascade_end[i - 1];
      float band = (u_cascade_end[i] - start) * 0.1;
      if (u_cascade_blend != 0 && i + 1 < u_cascade_count && depth > u_cascade_end[i] - band) {
        float k = (depth - (u_cascade_end[i] - band)) / band;
        lit = mix(lit, shadow_tap(i + 1, world_position, normal, n_dot_l), k);
      }
      if (i + 1 == u_cascade_count) {
        float fade = clamp((depth - u_cascade_end[i] * 0.9) / (u_cascade_end[i] * 0.1), 0.0, 1.0);
        lit = mix(lit, 1.0, fade);
      }
      return lit;
    }
  }
  return 1.0;
}

float distribution_ggx(float n_dot_h, float roughness) {
  float a = roughness * roughness;
  float a2 = a * a;
  float d = n_dot_h * n_dot_h * (a2 - 1.0) + 1.0;
  return a2 / max(PI * d * d, 1e-6);
}

float visibility_smith(float n_dot_v, float n_dot_l, float roughness) {
  float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
  return 1.0 / max((n_dot_v * (1.0 - k) + k) * (n_dot_l * (1.0 - k) + k) * 4.0, 1e-4);
}

vec3 fresnel_schlick(float cos_theta, vec3 f0) { return f0 + (1.0 - f0) * pow(1.0 - cos_theta, 5.0); }

vec3 light_contribution(Surface s, vec3 view_dir, vec3 light_dir, vec3 radiance, float specular_amount) {
  float n_dot_l = max(dot(s.normal, light_dir), 0.0);
  if (n_dot_l <= 0.0) return vec3(0.0);
  vec3 half_dir = normalize(light_dir + view_dir);
  float n_dot_v = max(dot(s.normal, view_dir), 1e-4);
  float n_dot_h = max(dot(s.normal, half_dir), 0.0);
  float roughness = clamp(s.roughness, 0.04, 1.0);
  vec3 f0 = mix(vec3(0.08 * s.specular), s.albedo, s.metallic);
  vec3 fresnel = fresnel_schlick(max(dot(half_dir, view_dir), 0.0), f0);
  vec3 specular = distribution_ggx(n_dot_h, roughness) * visibility_smith(n_dot_v, n_dot_l, roughness) * fresnel;
  vec3 diffuse = (1.0 - fresnel) * (1.0 - s.metallic) * s.albedo / PI;
  return (diffuse * PI + specular * PI * specular_amount) * radiance * n_dot_l;
}

float point_attenuation(float distance, float range, float decay) {
  float nd = distance / range;
  nd = nd * nd;
  nd = nd * nd;
  nd = max(1.0 - nd, 0.0);
  return nd * nd * pow(max(distance, 0.0001), -decay);
}

vec3 environment_color(vec3 direction, float mip) { return textureLod(u_environment, direction, mip).rgb; }

vec3 shade_surface(Surface s, vec3 world_position, bool receive_shadows, bool ambient_light) {
  vec3 view_dir = normalize(u_camera_position - world_position);
  vec3 color = vec3(0.0);
  for (int i = 0; i < u_directional_count; ++i) {
    vec3 light_dir = u_directional_direction[i];
    float lit = 1.0;
    if (receive_shadows && i == u_shadow_light) {
      lit = shadow_factor(world_position, s.normal, max(dot(s.normal, light_dir), 0.0));
    }
    color += light_contribution(s, view_dir, light_dir, u_directional_color[i] * lit, u_directional_specular[i]);
  }
  for (int i = 0; i < u_point_count; ++i) {
    vec3 to_light = u_point_position[i] - world_position;
    float distance = length(to_light);
    if (distance >= u_point_range[i]) continue;
    vec3 radiance = u_point_color[i] * point_attenuation(distance, u_point_range[i], u_point_attenuation[i]);
    color += light_contribution(s, view_dir, to_light / max(distance, 1e-4), radiance, 0.5);
  }
  if (ambient_light) {
    vec3 sky_light = environment_color(s.normal, u_environment_mips);
    vec3 ambient = mix(u_ambient_color, sky_light, u_ambient_sky);
    float n_dot_v = max(dot(s.normal, view_dir), 0.0);
    vec3 f0 = mix(vec3(0.08 * s.specular), s.albedo, s.metallic);
    vec3 fresnel = f0 + (max(vec3(1.0 - s.roughness), f0) - f0) * pow(1.0 - n_dot_v, 5.0);
    vec3 reflected = environment_color(reflect(-view_dir, s.normal), s.roughness * u_environment_mips);
    color += (ambient * s.albedo * (1.0 - s.metallic) * (1.0 - fresnel) + reflected * fresnel) * s.occlusion;
  }
  return color + s.emission;
}

// Exponential fog over the camera distance, tinted toward the sun and, by `u_fog_aerial`, the sky.
vec3 fog_color_toward(vec3 view_dir) {
  vec3 color = u_fog_color;
  float sun = pow(max(dot(view_dir, u_fog_sun_direction), 0.0), 8.0);
  color += u_fog_sun_color * sun * u_fog_sun_scatter;
  return mix(color, environment_color(view_dir, u_environment_mips * 0.5), u_fog_aerial);
}

vec3 apply_fog(vec3 color, vec3 world_position) {
  if (u_fog_enabled == 0) return color;
  vec3 offset = world_position - u_camera_position;
  float distance = length(offset);
  float amount = 1.0 - exp(-u_fog_density * distance);
  return mix(color, fog_color_toward(offset / max(distance, 1e-4)), amount);
}
