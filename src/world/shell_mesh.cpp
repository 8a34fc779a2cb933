/*
 * Writes the boxes of building shells into one Surface, with style, building code and height
 * packed into the vertex attributes. A caller makes a ShellCoding for a building, passes it to
 * tiers or box, and ends with take, which hands the arrays over. tiers turns a building into
 * stacked boxes, box splits one into four walls and a roof, and rectangle writes the vertices.
 * Positions come in as world coordinates and are stored relative to the chunk's origin.
 */
#include "world/shell_mesh.h"

#include <cmath>

#include "world/baked_vertex_coding.h"

namespace quarn {

// The alpha of the look's own colours is dropped: in both colours that channel carries the style
// instead.
ShellCoding ShellCoding::of(const ShellLook& look, int index, double base, double h) {
  const auto alpha = static_cast<float>(BakedVertexCoding::style_alpha(look.style));
  return {glm::vec4(glm::vec3(look.facade), alpha), glm::vec4(glm::vec3(look.roof), alpha),
          BakedVertexCoding::building_code(index), base, h};
}

void ShellMesh::rectangle(const glm::dvec3 corners[4], const glm::dvec3& normal, const glm::dvec2 uv[4],
                          const glm::vec4& color, const ShellCoding& coding) {
  const auto first = static_cast<std::uint32_t>(surface_.positions.size());
  for (int k = 0; k < 4; ++k) {
    // The subtraction is done in doubles before narrowing to float, so small details survive far
    // from the world's origin.
    surface_.positions.emplace_back(corners[k] - origin_);
    surface_.normals.emplace_back(normal);
    surface_.colors.push_back(color);
    surface_.uv0.emplace_back(uv[k]);
    // Uses the world height of the corner, so `coding.base` must be a world height too, not one
    // relative to the chunk.
    surface_.uv2.emplace_back(coding.code,
                              BakedVertexCoding::height_fraction(corners[k].y, coding.base, coding.h));
  }
  for (const std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) surface_.indices.push_back(first + k);
}

void ShellMesh::box(const glm::dvec3& centre, const glm::dvec3& size, double rot, const ShellCoding& coding) {
  // The box's own x and z axes after a turn of `rot` about +y; at 0 they are the world's.
  const glm::dvec3 ax(std::cos(rot), 0.0, -std::sin(rot));
  const glm::dvec3 az(std::sin(rot), 0.0, std::cos(rot));
  const glm::dvec3 up(0.0, 1.0, 0.0);
  const glm::dvec3 half = size / 2.0;
  const double bottom = centre.y - half.y;
  const double top = centre.y + half.y;
  // A wall faces `normal` at `out` from the centre and runs `width` along its right-hand `right`.
  const auto wall = [&](const glm::dvec3& normal, double out, const glm::dvec3& right, double width) {
    const glm::dvec3 foot = centre + normal * out;
    const glm::dvec3 left_end = foot - right * (width / 2.0);
    const glm::dvec3 right_end = foot + right * (width / 2.0);
    const glm::dvec3 corners[4] = {{left_end.x, bottom, left_end.z},
                                   {right_end.x, bottom, right_end.z},
                                   {right_end.x, top, right_end.z},
                                   {left_end.x, top, left_end.z}};
    // v is metres above the building's base, not above this box. With base 12, a tier from 30 to
    // 50 m up has walls from y 42 to 62 and v from 30 to 50, so the facade pattern continues from
    // one tier to the next.
    const double v0 = bottom - coding.base;
    const double v1 = top - coding.base;
    const glm::dvec2 uv[4] = {{0.0, v0}, {width, v0}, {width, v1}, {0.0, v1}};
    rectangle(corners, normal, uv, coding.facade, coding);
  };
  // Seen from outside, the right-hand side of a wall facing n is up x n.
  wall(ax, half.x, glm::cross(up, ax), size.z);
  // Walls on the x axis stand half.x out and are size.z wide; those on the z axis are the other
  // way round.
  wall(-ax, half.x, glm::cross(up, -ax), size.z);
  wall(az, half.z, glm::cross(up, az), size.x);
  wall(-az, half.z, glm::cross(up, -az), size.x);
  const glm::dvec3 top_centre(centre.x, top, centre.z);
  const glm::dvec3 corners[4] = {
      top_centre - ax * half.x + az * half.z, top_centre + ax * half.x + az * half.z,
      top_centre + ax * half.x - az * half.z, top_centre - ax * half.x - az * half.z};
  const glm::dvec2 uv[4] = {{0.0, 0.0}, {size.x, 0.0}, {size.x, size.z}, {0.0, size.z}};
  rectangle(corners, up, uv, coding.roof, coding);
}

int ShellMesh::tiers(const BuildingRecord& building, const ShellCoding& coding) {
  int written = 0;
  for (const ShellTier& tier : shell_tiers(building.h)) {
    // box wants the centre, so half the tier's height is added to its bottom. Tiers share the
    // building's centre, turn and coding; only the footprint is scaled.
    const glm::dvec3 centre(building.x, coding.base + tier.bottom + tier.height / 2.0, building.z);
    box(centre, {building.w * tier.scale, tier.height, building.d * tier.scale}, building.rot, coding);
    ++written;
  }
  return written;
}

Surface ShellMesh::take(std::shared_ptr<Material> material) {
  Surface out = std::move(surface_);
  // A moved-from object has no promised contents. The fresh Surface makes the next rectangle count
  // its indices from 0 again; the origin is kept.
  surface_ = Surface{};
  out.material = std::move(material);
  return out;
}

}  // namespace quarn
