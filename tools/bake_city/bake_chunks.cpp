/*
 * Divides a square map into a grid of chunks, finds the chunk for a ground point, and turns a
 * finished builder into an indexed surface without duplicate vertices.
 */
#include "bake_chunks.h"

#include <meshoptimizer.h>

#include <cstring>

namespace quarn {

BakeChunks::BakeChunks(double size_m) : chunk_size_(size_m / BakedCity::CNUM) {
  for (int cz = 0; cz < BakedCity::CNUM; ++cz) {
    for (int cx = 0; cx < BakedCity::CNUM; ++cx) {
      // Cells run along x first, and at() must use the same formula. With 8 cells a side on an
      // 8000 m map, cx 3 and cz 2 give cell 19 with its origin at (3000, 0, 2000).
      chunks_[static_cast<std::size_t>(cz * BakedCity::CNUM + cx)] =
          std::make_unique<BakeChunk>(glm::dvec3(cx * chunk_size_, 0.0, cz * chunk_size_));
    }
  }
}

BakeChunk& BakeChunks::at(double x, double z) {
  const int cx = BakedCity::chunk_cell(x, chunk_size_);
  const int cz = BakedCity::chunk_cell(z, chunk_size_);
  return *chunks_[static_cast<std::size_t>(cz * BakedCity::CNUM + cx)];
}

Surface welded_surface(const MeshBuilder& builder, std::shared_ptr<Material> material) {
  const std::size_t count = builder.verts().size();
  // Building codes are optional and count only when there is one for each vertex.
  const bool coded = builder.uv2().size() == count;
  std::vector<meshopt_Stream> streams = {
      {builder.verts().data(), sizeof(glm::vec3), sizeof(glm::vec3)},
      {builder.norms().data(), sizeof(glm::vec3), sizeof(glm::vec3)},
      {builder.cols().data(), sizeof(glm::vec4), sizeof(glm::vec4)},
  };
  // Corners merge only if they agree in every stream, so with codes included, touching corners of
  // two buildings stay separate.
  if (coded) streams.push_back({builder.uv2().data(), sizeof(glm::vec2), sizeof(glm::vec2)});
  std::vector<unsigned int> remap(count);
  const std::size_t unique = meshopt_generateVertexRemapMulti(
      remap.data(), builder.idx().data(), builder.idx().size(), count, streams.data(), streams.size());
  Surface surface;
  surface.positions.resize(unique);
  surface.normals.resize(unique);
  surface.colors.resize(unique);
  if (coded) surface.uv2.resize(unique);
  // All attributes go through the same table, which keeps entry i of each array on the same
  // vertex; the indices follow it below.
  meshopt_remapVertexBuffer(surface.positions.data(), builder.verts().data(), count, sizeof(glm::vec3),
                            remap.data());
  meshopt_remapVertexBuffer(surface.normals.data(), builder.norms().data(), count, sizeof(glm::vec3),
                            remap.data());
  meshopt_remapVertexBuffer(surface.colors.data(), builder.cols().data(), count, sizeof(glm::vec4),
                            remap.data());
  if (coded) {
    meshopt_remapVertexBuffer(surface.uv2.data(), builder.uv2().data(), count, sizeof(glm::vec2),
                              remap.data());
  }
  surface.indices.resize(builder.idx().size());
  meshopt_remapIndexBuffer(surface.indices.data(), builder.idx().data(), builder.idx().size(), remap.data());
  surface.material = std::move(material);
  return surface;
}

}  // namespace quarn
