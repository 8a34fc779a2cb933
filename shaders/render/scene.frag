// Fragment stage of every 3D surface: builds the Surface from the material, lets a shader material's
// `surface` function change it, then lights, fogs and fades it.

in vec3 v_world_position;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_custom;
in vec4 v_instance_color;
in vec4 v_instance_custom;

out vec4 frag_color;

uniform vec4 u_albedo;
uniform float u_roughness;
uniform float u_metallic;
uniform vec3 u_emission;
uniform sampler2D u_albedo_texture;
uniform float u_fade;

//@surface
//@common

//@material

float dither_threshold() {
  const float bayer[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
  ivec2 cell = ivec2(gl_FragCoord.xy) % 4;
  return (bayer[cell.y * 4 + cell.x] + 0.5) / 16.0;
}

void main() {
#ifdef SHADOW_PASS
  frag_color = vec4(1.0);
#else
  Surface s;
  s.albedo = u_albedo.rgb * v_instance_color.rgb;
  s.alpha = u_albedo.a * v_instance_color.a;
#ifdef VERTEX_COLOR
  s.albedo *= v_color.rgb;
#ifndef OPAQUE
  s.alpha *= v_color.a;
#endif
#endif
#ifdef ALBEDO_TEXTURE
  vec4 texel = texture(u_albedo_texture, v_uv);
  s.albedo *= texel.rgb;
  s.alpha *= texel.a;
#endif
  s.roughness = u_roughness;
  s.metallic = u_metallic;
  s.emission = u_emission;
  s.normal = normalize(v_normal);
#ifdef DOUBLE_SIDED
  if (dot(s.normal, u_camera_position - v_world_position) < 0.0) s.normal = -s.normal;
#endif
  s.specular = 0.5;
  s.occlusion = 1.0;
#ifdef KIND_SHADER
  surface(s);
#endif
#ifdef UNSHADED
  vec3 color = s.albedo + s.emission;
#else
  vec3 color = shade_surface(s, v_world_position, RECEIVE_SHADOWS != 0, AMBIENT_LIGHT != 0);
#endif
#ifdef FOG
  color = apply_fog(color, v_world_position);
#endif
#ifdef OPAQUE
  if (u_fade < 1.0 && u_fade <= dither_threshold()) discard;
  frag_color = vec4(color, 1.0);
#else
  frag_color = vec4(color, clamp(s.alpha * u_fade, 0.0, 1.0));
#endif
#endif
}
