// What building damage asks of the world: the damage texture bound to every building, street-life and
// sign material, the ruin material kept in the style's light, and the ruins under "BuildingRuins".

#include "core/files.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/texture.h"
#include "shell/scene_model_node.h"
#include "world/world.h"

namespace quarn {

namespace {

// Keeps one damage texture, damage_tex_, shared by all materials that show damage, and manages the
// ruin meshes. set_building_damage_texture creates and binds it; upload_building_damage then
// replaces only its image, so the bindings stay valid. Both build their image here, where bytes
// are accepted only at the exact length, 32 for a 4 by 2 image; otherwise the newly constructed
// image is used unchanged. For ruins, set_ruin_material comes before add_ruin, which hands the
// current ruin_mat_ to each mesh.
RgbaImage damage_image(const std::vector<std::uint8_t>& rgba, int width, int height) {
  RgbaImage image(width, height);
  if (rgba.size() == image.bytes().size()) image.bytes() = rgba;
  return image;
}

void bind_damage(Material& material, const std::shared_ptr<Texture>& texture) {
  material.set_texture("tDamage", texture);
  material.set_uniform("u_damage_on", 1.0f);
}

}  // namespace

void World::set_building_damage_texture(const std::vector<std::uint8_t>& rgba, int width, int height) {
  damage_tex_ = Texture::from_image(damage_image(rgba, width, height));
  // Texels are data, one per building: no colour decoding, no filtering, no mipmaps.
  damage_tex_->srgb = false;
  damage_tex_->repeat = false;
  damage_tex_->filter_linear = false;
  damage_tex_->mipmaps = false;
  registries_.bld_mats.for_each([&](Material& m, int) { bind_damage(m, damage_tex_); });
  // The prop material is created on first use, so it may not exist yet.
  if (prop_mat_) bind_damage(*prop_mat_, damage_tex_);
  registries_.sign_mats.for_each([&](Material& m, double) { bind_damage(m, damage_tex_); });
}

void World::upload_building_damage(const std::vector<std::uint8_t>& rgba) {
  // Does nothing before the first texture is set. The size is the existing texture's, so the byte
  // array must match it.
  if (damage_tex_) damage_tex_->set_image(damage_image(rgba, damage_tex_->width(), damage_tex_->height()));
}

void World::set_ruin_material(const std::string& shader, const std::vector<std::string>& textures) {
  // An invalid name returns before anything changes, so the previous ruin material stays in use.
  if (!Material::is_valid_shader_name(shader)) return;
  ruin_mat_ = Material::make_shader(shader);
  static const char* const UNIFORMS[] = {"tRuinColor", "tRuinNormal", "tRuinOrm"};
  // Textures are matched by position: colour, normal, ORM. Entries past the third are ignored, and
  // missing ones leave their uniform unset.
  for (std::size_t k = 0; k < textures.size() && k < std::size(UNIFORMS); ++k) {
    if (auto texture = _texture(data_path(textures[k]), k == 0)) ruin_mat_->set_texture(UNIFORMS[k], texture);
  }
  registries_.ruin_mats.add(ruin_mat_);
  ruin_mat_->set_uniform("u_night", static_cast<float>(style_.number("night")));
  ruin_mat_->set_uniform("u_wetness", static_cast<float>(style_.number("wetness")));
}

void World::add_ruin(const std::string& name, const CpuMesh& mesh) {
  if (mesh.triangle_count() == 0) return;
  // The parent is created with the first ruin that has triangles, and clear_ruins empties it
  // without removing it.
  if (!ruins_root_) ruins_root_ = add_child(std::make_unique<Node3D>("BuildingRuins"));
  auto node = std::make_unique<MeshInstance3D>(name);
  node->mesh = upload_mesh(mesh, ruin_mat_);
  node->cast_shadow = true;
  ruins_root_->add_child(std::move(node));
}

void World::clear_ruins() {
  if (!ruins_root_) return;
  for (const auto& child : ruins_root_->children()) child->queue_free();
}

}  // namespace quarn
