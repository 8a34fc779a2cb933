/*
 * Builds materials for the common cases by starting from the defaults and changing only what
 * differs, and looks after the named uniforms and textures.
 */
#include "platform/render/material.h"

namespace quarn {

std::shared_ptr<Material> Material::make_pbr(float roughness, float metallic) {
  auto material = std::make_shared<Material>();
  material->roughness = roughness;
  material->metallic = metallic;
  return material;
}

std::shared_ptr<Material> Material::make_unshaded(BlendMode blend) {
  auto material = std::make_shared<Material>();
  material->kind = MaterialKind::Unshaded;
  material->blend = blend;
  // Blended surfaces show what lies behind them, so they don't write depth, and both of their
  // sides are drawn.
  if (blend != BlendMode::Opaque) {
    material->depth_write = false;
    material->cull = CullMode::Disabled;
  }
  // Additive blending adds to the image behind, so fog colour mixed in would brighten it.
  material->fog = blend != BlendMode::Additive;
  return material;
}

std::shared_ptr<Material> Material::make_shader(std::string name) {
  auto material = std::make_shared<Material>();
  material->kind = MaterialKind::Shader;
  material->shader_name = std::move(name);
  return material;
}

std::shared_ptr<Material> Material::make_shader_code(std::string name, std::string code) {
  auto material = make_shader(std::move(name));
  material->shader_code = std::move(code);
  return material;
}

// Accepts lower-case path-like names of 1 to 128 characters whose parts between slashes are not
// empty: "a/b_2" passes, while "a//b", "/a" and "A" fail.
bool Material::is_valid_shader_name(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '/' || name.back() == '/') return false;
  char previous = '/';
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/';
    if (!ok || (c == '/' && previous == '/')) return false;
    previous = c;
  }
  return true;
}

// Returns a copy, so changing the result doesn't change the material; an unknown name gives
// nullopt.
std::optional<UniformValue> Material::uniform(const std::string& name) const {
  const auto found = uniforms_.find(name);
  if (found == uniforms_.end()) return std::nullopt;
  return found->second;
}

void Material::set_texture(const std::string& name, std::shared_ptr<Texture> texture) {
  if (texture) {
    textures_[name] = std::move(texture);
  } else {
    // Setting a null texture removes the entry, so no null is stored here.
    textures_.erase(name);
  }
}

}  // namespace quarn
