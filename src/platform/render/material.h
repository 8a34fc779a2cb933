#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/render/texture.h"

namespace quarn {

enum class MaterialKind : std::uint8_t {
  Pbr,       // lit: albedo (vertex colour times `albedo`), roughness, metallic
  Unshaded,  // colour only, for effects
  Shader,    // a surface function from shaders/<name>.glsl over the shared lighting
};

// Front faces are the triangles whose corners run clockwise as the camera sees them.
enum class CullMode : std::uint8_t { Back, Front, Disabled };
enum class BlendMode : std::uint8_t { Opaque, Alpha, Additive };

using UniformValue = std::variant<float, int, glm::vec2, glm::vec3, glm::vec4, glm::mat4>;

// How a surface is drawn. Shared between meshes and nodes through shared_ptr; changing a field or
// uniform takes effect at the next frame.
class Material {
 public:
  static std::shared_ptr<Material> make_pbr(float roughness = 1.0f, float metallic = 0.0f);
  static std::shared_ptr<Material> make_unshaded(BlendMode blend = BlendMode::Opaque);
  // A shader material reading shaders/<name>.glsl from the data folder when first drawn. The code
  // declares its own uniforms and samplers and defines `void surface(inout Surface s)`, which may
  // change albedo, alpha, roughness, metallic, emission, normal, specular and occlusion. It sees the
  // varyings v_world_position, v_normal, v_color, v_uv, v_uv2, v_custom, v_instance_color and
  // v_instance_custom, the uniforms u_time and u_camera_position, and the shared lighting, shadow
  // and fog functions; a line "//@include <name>.glsl" pulls in a shared file of shaders/render/
  // (noise.glsl: hashes, value noise, fbm). It may also define `void vertex(inout vec3 position, inout vec3
  // normal)` in the mesh's own space; the code is then compiled for the vertex stage too, with VERTEX_STAGE
  // defined, where fragment-only calls must be kept out with #ifndef VERTEX_STAGE. As a sky it defines `vec3
  // sky(vec3 direction)` instead, as the post pass `vec4 post(vec2 uv)`.
  static std::shared_ptr<Material> make_shader(std::string name);
  // A shader material with its surface code given here (tests and generated shaders).
  static std::shared_ptr<Material> make_shader_code(std::string name, std::string code);
  // Names of data shaders: lower-case letters, digits, '_' and '/' between non-empty parts.
  static bool is_valid_shader_name(const std::string& name);

  MaterialKind kind = MaterialKind::Pbr;
  CullMode cull = CullMode::Back;
  BlendMode blend = BlendMode::Opaque;
  bool depth_write = true;
  bool depth_test = true;
  // Transparent surfaces draw in ascending priority, then back to front.
  int render_priority = 0;

  glm::vec4 albedo{1.0f};
  float roughness = 1.0f;
  float metallic = 0.0f;
  glm::vec3 emission{0.0f};
  bool vertex_color_albedo = true;
  // Camera-facing quads that keep the node's scale.
  bool billboard = false;
  bool fog = true;
  bool ambient_light = true;
  bool receive_shadows = true;
  std::shared_ptr<Texture> albedo_texture;

  std::string shader_name;
  // Surface code; empty until loaded from shaders/<shader_name>.glsl.
  std::string shader_code;

  void set_uniform(const std::string& name, UniformValue value) { uniforms_[name] = value; }
  std::optional<UniformValue> uniform(const std::string& name) const;
  const std::map<std::string, UniformValue>& uniforms() const { return uniforms_; }
  void set_texture(const std::string& name, std::shared_ptr<Texture> texture);
  const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

  bool is_transparent() const { return blend != BlendMode::Opaque; }

 private:
  std::map<std::string, UniformValue> uniforms_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace quarn
