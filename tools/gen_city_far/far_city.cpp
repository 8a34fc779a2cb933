/*
 * Builds the far meshes of a baked city. Buildings and map trees are each assigned by ground
 * position to one chunk, gathered in that chunk's builder, and then moved out as one building mesh
 * and one tree mesh per chunk. The builders and both output lists run parallel to city.origins, so
 * index i means the same chunk throughout. All geometry has to be gathered before the builders are
 * emptied.
 */
#include "far_city.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "city_bake_style.h"
#include "map_tree_shape.h"
#include "sim/map_data.h"
#include "world/shell_mesh.h"

namespace quarn {
namespace {

// One blob per tree: six points and eight triangles, each stored with (b - a) x (d - a) outward.
class FarTreeMesh {
 public:
  void blob(const glm::dvec3& centre, const glm::dvec3& radii, const glm::vec4& upper,
            const glm::vec4& lower) {
    const glm::dvec3 top = centre + glm::dvec3(0, radii.y, 0);
    const glm::dvec3 bottom = centre - glm::dvec3(0, radii.y, 0);
    const glm::dvec3 px = centre + glm::dvec3(radii.x, 0, 0);
    const glm::dvec3 nx = centre - glm::dvec3(radii.x, 0, 0);
    const glm::dvec3 pz = centre + glm::dvec3(0, 0, radii.z);
    const glm::dvec3 nz = centre - glm::dvec3(0, 0, radii.z);
    _tri(top, px, pz, upper, centre);
    _tri(top, pz, nx, upper, centre);
    _tri(top, nx, nz, upper, centre);
    _tri(top, nz, px, upper, centre);
    _tri(bottom, pz, px, lower, centre);
    _tri(bottom, nx, pz, lower, centre);
    _tri(bottom, nz, nx, lower, centre);
    _tri(bottom, px, nz, lower, centre);
  }
  bool empty() const { return surface_.positions.empty(); }
  // Moves the geometry out of the builder, so empty() has to be asked before this call and vertex
  // counts read from the mesh afterwards.
  Surface take(std::shared_ptr<Material> material) {
    Surface out = std::move(surface_);
    out.material = std::move(material);
    return out;
  }
  // Has to be set before the first blob, because it is subtracted from each vertex as it is
  // stored.
  glm::dvec3 origin{0.0};

 private:
  // Corner order from the caller does not matter. A normal that faces the blob's centre is negated
  // and b and d are swapped with it, so winding and normal stay in agreement.
  void _tri(const glm::dvec3& a, glm::dvec3 b, glm::dvec3 d, const glm::vec4& color,
            const glm::dvec3& centre) {
    glm::dvec3 normal = glm::cross(b - a, d - a);
    const double length2 = glm::dot(normal, normal);
    // A triangle with almost no area has no usable normal; dropping it also avoids a division by
    // zero.
    if (length2 < 1e-8) return;
    normal /= std::sqrt(length2);
    if (glm::dot(normal, (a + b + d) / 3.0 - centre) < 0.0) {
      std::swap(b, d);
      normal = -normal;
    }
    const auto base = static_cast<std::uint32_t>(surface_.positions.size());
    for (const glm::dvec3& p : {a, b, d}) {
      surface_.positions.emplace_back(p - origin);
      surface_.normals.emplace_back(normal);
      surface_.colors.push_back(color);
    }
    // Corners are not shared between triangles, which gives flat shading; a full blob therefore
    // has 24 vertices.
    for (std::uint32_t k = 0; k < 3; ++k) surface_.indices.push_back(base + k);
  }
  Surface surface_;
};

int nearest(double v) {
  return static_cast<int>(std::lround(v));
}

std::shared_ptr<Material> first_material(const std::vector<std::shared_ptr<Mesh>>& meshes, bool shader_only) {
  for (const auto& mesh : meshes) {
    if (!mesh || mesh->surface_count() == 0) continue;
    const auto& material = mesh->surface(0).material;
    if (material && (!shader_only || material->kind == MaterialKind::Shader)) return material;
  }
  return nullptr;
}

}  // namespace

FarCounts add_far_meshes(BakedCity& city, const MapData& map, const std::string& city_id) {
  const CityBakeStyle& style = city_bake_style(city_id);
  const double cs = city.chunk_size;
  const int cnum = std::max(1, nearest(map.size_m / cs));
  // Chunk origins are rounded and building or tree positions are floored. With 500 m chunks an
  // origin stored as 999.99 still means cell 2, while a point at 1499 belongs to cell 2 and would
  // round to 3. Both clamp, so points beyond the map edge fall into the border cells.
  const auto cell_of = [&](double v) { return std::clamp(nearest(v / cs), 0, cnum - 1); };
  const auto floor_cell = [&](double v) {
    return std::clamp(static_cast<int>(std::floor(v / cs)), 0, cnum - 1);
  };
  std::map<int, std::size_t> chunk_of;
  std::vector<ShellMesh> shells;
  std::vector<FarTreeMesh> blobs(city.chunk_count());
  for (std::size_t i = 0; i < city.chunk_count(); ++i) {
    const glm::dvec3 origin(city.origins[i]);
    chunk_of[cell_of(origin.z) * cnum + cell_of(origin.x)] = i;
    shells.emplace_back(origin);
    blobs[i].origin = origin;
  }
  const auto find = [&](double x, double z) -> std::optional<std::size_t> {
    const auto found = chunk_of.find(floor_cell(z) * cnum + floor_cell(x));
    if (found == chunk_of.end()) return std::nullopt;
    return found->second;
  };
  FarCounts counts;
  for (int i = 0; i < map.building_count(); ++i) {
    const BuildingRecord b = building_record(map, i);
    // Low buildings are passed over without counting as skipped.
    if (b.h <= MIN_SHELL_HEIGHT) continue;
    const auto chunk = find(b.x, b.z);
    if (!chunk) {
      ++counts.skipped;
      continue;
    }
    const double base = map.gy(b.x, b.z) - SHELL_SINK;
    shells[*chunk].tiers(b, ShellCoding::of(shell_look(map, i, style.bld_brightness), i, base, b.h));
  }
  const int trees = map_tree_count(map);
  for (int i = 0; i < trees; ++i) {
    const MapTreeShape t = map_tree_shape(map, i, style);
    const auto chunk = find(t.ground.x, t.ground.z);
    if (!chunk) continue;
    // The colours lie a quarter in from each end of the tree's range: low 0.2 and high 0.6 give
    // 0.5 above and 0.3 below.
    const glm::vec4 upper = t.low + (t.high - t.low) * 0.75f;
    const glm::vec4 lower = t.low + (t.high - t.low) * 0.25f;
    // At scale 1 the blob is centred 7.6 above the ground with a vertical radius of 5.2, so it
    // reaches from 2.4 to 12.8.
    blobs[*chunk].blob(t.ground + glm::dvec3(0.0, 7.6 * t.sv, 0.0), {5.0 * t.sx, 5.2 * t.sv, 5.0 * t.sx},
                       upper, lower);
  }
  // Reusing the material of the city's own meshes keeps both distances looking alike; a new one is
  // made just when none is found.
  std::shared_ptr<Material> bld_material = first_material(city.bld, true);
  if (!bld_material) {
    bld_material = Material::make_shader("building_baked");
    bld_material->set_uniform("u_window_glow", static_cast<float>(style.window_glow));
  }
  std::shared_ptr<Material> tree_material = first_material(city.trees, false);
  if (!tree_material) {
    tree_material = Material::make_pbr(0.92f, 0.0f);
    tree_material->cull = CullMode::Disabled;
  }
  // Earlier far meshes are discarded, and a chunk without geometry keeps a null entry.
  city.far.assign(city.chunk_count(), nullptr);
  city.far_trees.assign(city.chunk_count(), nullptr);
  for (std::size_t i = 0; i < city.chunk_count(); ++i) {
    if (!shells[i].empty()) {
      counts.bld_verts += shells[i].vertex_count();
      ++counts.bld_chunks;
      auto mesh = std::make_shared<Mesh>();
      mesh->add_surface(shells[i].take(bld_material));
      city.far[i] = std::move(mesh);
    }
    if (!blobs[i].empty()) {
      auto mesh = std::make_shared<Mesh>();
      mesh->add_surface(blobs[i].take(tree_material));
      counts.tree_verts += mesh->surface(0).positions.size();
      ++counts.tree_chunks;
      city.far_trees[i] = std::move(mesh);
    }
  }
  city.version = BakedCity::FAR_VERSION;
  return counts;
}

}  // namespace quarn
