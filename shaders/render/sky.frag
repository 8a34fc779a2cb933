// The sky behind everything: a panorama image, or a sky shader's `sky` function of the view direction.
in vec2 v_uv;
out vec4 frag_color;

uniform mat4 u_inverse_view_projection;
uniform vec3 u_camera_position;
uniform float u_time;  // seconds
uniform sampler2D u_panorama;
uniform float u_energy;
uniform vec3 u_fog_color;
uniform float u_fog_amount;  // share of fog laid over the sky

//@material

void main() {
  vec4 far_point = u_inverse_view_projection * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec4 near_point = u_inverse_view_projection * vec4(v_uv * 2.0 - 1.0, -1.0, 1.0);
  vec3 direction = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
#ifdef PANORAMA
  vec2 uv = vec2(atan(direction.x, -direction.z) / (2.0 * 3.14159265) + 0.5, acos(clamp(direction.y, -1.0, 1.0)) / 3.14159265);
  vec3 color = texture(u_panorama, uv).rgb;
#elif defined(SKY_FUNCTION)
  vec3 color = sky(direction);
#else
  vec3 color = mix(vec3(0.35, 0.42, 0.5), vec3(0.12, 0.3, 0.65), clamp(direction.y, 0.0, 1.0));
#endif
  color = mix(color * u_energy, u_fog_color, u_fog_amount);
  frag_color = vec4(color, 1.0);
}
