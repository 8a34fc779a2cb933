// Vertex stage of every 3D surface. The renderer puts its defines above and the material's code, when
// it has a `vertex` function, at the marker below.

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec2 a_uv2;
layout(location = 5) in vec4 a_custom;
#ifdef INSTANCED
layout(location = 6) in vec4 a_instance_column0;
layout(location = 7) in vec4 a_instance_column1;
layout(location = 8) in vec4 a_instance_column2;
layout(location = 9) in vec4 a_instance_column3;
layout(location = 10) in vec4 a_instance_color;
layout(location = 11) in vec4 a_instance_custom;
#endif

uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform float u_time;

out vec3 v_world_position;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_custom;
out vec4 v_instance_color;
out vec4 v_instance_custom;

#ifdef HAS_VERTEX_FUNCTION
#define VERTEX_STAGE
//@surface
#endif
//@material

void main() {
  mat4 model = u_model;
#ifdef INSTANCED
  model = u_model * mat4(a_instance_column0, a_instance_column1, a_instance_column2, a_instance_column3);
  v_instance_color = a_instance_color;
  v_instance_custom = a_instance_custom;
#else
  v_instance_color = vec4(1.0);
  v_instance_custom = vec4(0.0);
#endif
  vec3 position = a_position;
  vec3 normal = a_normal;
#ifdef HAS_VERTEX_FUNCTION
  vertex(position, normal);
#endif
  vec3 scale_squared = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                            dot(model[2].xyz, model[2].xyz));
#ifdef BILLBOARD
  // Face the camera, keeping the node's scale and its turn about its own z axis.
  vec3 origin = model[3].xyz;
  vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
  vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
  vec3 back = vec3(u_view[0][2], u_view[1][2], u_view[2][2]);
  float angle = atan(model[0].y, model[0].x);
  vec2 local = position.xy * sqrt(scale_squared.xy);
  vec2 turned = vec2(cos(angle) * local.x - sin(angle) * local.y, sin(angle) * local.x + cos(angle) * local.y);
  vec3 world = origin + right * turned.x + up * turned.y + back * position.z * sqrt(scale_squared.z);
  v_normal = back;
#else
  vec3 world = (model * vec4(position, 1.0)).xyz;
  // Inverse transpose of a turn-and-scale matrix without shear.
  v_normal = mat3(model) * (normal / max(scale_squared, vec3(1e-12)));
#endif
  v_world_position = world;
  v_color = a_color;
  v_uv = a_uv;
  v_uv2 = a_uv2;
  v_custom = a_custom;
  gl_Position = u_projection * u_view * vec4(world, 1.0);
}
