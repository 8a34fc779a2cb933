/*
 * Gathers geometry per chunk first and turns it into meshes second. Buildings, map trees and
 * street life add to the builders of the chunk their position falls in. Street life has to come
 * after the buildings, since both write to the props builder and its building code is reset in
 * between. The second pass drops the gathered geometry as it goes and writes only chunks that
 * yield a mesh.
 */
#include "city_bake.h"

#include "building_dressing.h"
#include "map_tree_shape.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

void add_map_tree(BakeChunks& chunks, const MapTreeShape& t) {
  BakeChunk& chunk = chunks.at(t.ground.x, t.ground.z);
  const auto f = [](double v) { return static_cast<float>(v); };
  // The offset (2, 0, 1) turned by the tree's rotation and scaled by its width: at rotation 0 and
  // width 1.5 the second crown stands at (3, 0, 1.5).
  const glm::dvec3 beside =
      glm::dvec3(2.0 * std::cos(t.rot) + std::sin(t.rot), 0.0, -2.0 * std::sin(t.rot) + std::cos(t.rot)) *
      t.sx;
  chunk.trees.add_sphere(chunk.local(t.ground + glm::dvec3(0.0, 8.2 * t.sv, 0.0)),
                         {f(4.1 * t.sx), f(4.4 * t.sv), f(4.1 * t.sx)}, 3, 5, t.low, t.high);
  chunk.trees.add_sphere(chunk.local(t.ground + beside + glm::dvec3(0.0, 6.8 * t.sv, 0.0)),
                         {f(3.0 * t.sx), f(3.1 * t.sv), f(3.0 * t.sx)}, 2, 4, darkened(t.low, 0.06f),
                         darkened(t.high, 0.04f));
  const glm::vec4 bark = rgb(0.26, 0.19, 0.13);
  // Before scaling, the trunk ends at 6.2 and the main crown starts at 8.2 - 4.4 = 3.8, so the
  // open top is hidden.
  chunk.trees.add_cylinder(chunk.local(t.ground), chunk.local(t.ground + glm::dvec3(0.0, 6.2 * t.sv, 0.0)),
                           f(0.48 * t.sx), f(0.26 * t.sx), 4, bark, lightened(bark, 0.1f), false);
}

std::shared_ptr<Mesh> mesh_of(Surface surface0, std::optional<Surface> surface1 = std::nullopt) {
  auto mesh = std::make_shared<Mesh>();
  mesh->add_surface(std::move(surface0));
  if (surface1) mesh->add_surface(std::move(*surface1));
  return mesh;
}

}  // namespace

CityBake bake_city(const MapData& map, const std::string& city) {
  const CityBakeStyle& style = city_bake_style(city);
  BakeChunks chunks(map.size_m);
  CityBake out;
  out.buildings = map.building_count();
  for (int i = 0; i < out.buildings; ++i) {
    out.tier_boxes += bake_building(chunks, map, i, style, city == "manhattan");
  }
  const int trees = map_tree_count(map);
  for (int i = 0; i < trees; ++i) add_map_tree(chunks, map_tree_shape(map, i, style));
  // Street props must carry building code 0, not that of the last building baked into the cell.
  for (std::size_t cell = 0; cell < BakeChunks::size(); ++cell) {
    chunks[cell].props.bid = 0.0f;
    chunks[cell].props.aux_v = 0.0f;
  }
  out.street = add_street_life(chunks, map, city, style);

  auto shell_material = Material::make_shader("building_baked");
  shell_material->set_uniform("u_window_glow", static_cast<float>(style.window_glow));
  auto prop_material = Material::make_pbr(0.85f, 0.12f);
  auto tree_material = Material::make_pbr(0.92f, 0.0f);
  tree_material->cull = CullMode::Disabled;
  BakedCity& baked = out.city;
  baked.version = BakedCity::BAKE_VERSION;
  baked.city = city;
  baked.chunk_size = chunks.chunk_size();
  for (std::size_t cell = 0; cell < BakeChunks::size(); ++cell) {
    BakeChunk& chunk = chunks[cell];
    std::shared_ptr<Mesh> bld;
    std::shared_ptr<Mesh> tree;
    if (!chunk.bld.empty()) {
      std::optional<Surface> props;
      if (!chunk.props.is_empty()) props = welded_surface(chunk.props, prop_material);
      bld = mesh_of(chunk.bld.take(shell_material), std::move(props));
    }
    if (!chunk.trees.is_empty()) tree = mesh_of(welded_surface(chunk.trees, tree_material));
    chunk.props = MeshBuilder{};
    chunk.trees = MeshBuilder{};
    if (!bld && !tree) continue;
    // Counted before the moves below, which leave both pointers null.
    for (const auto& mesh : {bld, tree}) {
      if (!mesh) continue;
      for (std::size_t s = 0; s < mesh->surface_count(); ++s) out.verts += mesh->surface(s).positions.size();
    }
    // The three lists share one index, so a chunk with just one mesh keeps a null in the other
    // list. The index is not the cell number, as empty chunks are skipped.
    baked.origins.emplace_back(chunk.origin);
    baked.bld.push_back(std::move(bld));
    baked.trees.push_back(std::move(tree));
  }
  return out;
}

}  // namespace quarn
