#pragma once

#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "platform/render/mesh.h"

namespace quarn {

// A city's buildings, street life and trees baked into chunk meshes by tools/bake_city (version 1) and
// given far meshes by tools/gen_city_far (version 2). Chunks are cells of an 8 x 8 grid over the map,
// listed in grid order and only when they hold something; every array is indexed by listed chunk, and
// mesh vertices are in metres from the chunk's origin. An empty pointer is a chunk without that mesh;
// `far` and `far_trees` are empty before the far tool ran.
//
// The file: a packed-mesh frame (zstd with a checksum) around "QCTY", the header, and per chunk its
// origin, a bit per mesh present and each present mesh as a packed-mesh payload. Every count and length
// is checked while reading; a file that does not add up is refused whole.
struct BakedCity {
  static constexpr int BAKE_VERSION = 1;
  static constexpr int FAR_VERSION = 2;
  static constexpr int CNUM = 8;
  static constexpr std::size_t MAX_CHUNKS = CNUM * CNUM;
  static constexpr std::size_t MAX_CITY_BYTES = 64;

  int version = FAR_VERSION;
  std::string city;
  double chunk_size = 800.0;
  std::vector<glm::vec3> origins;
  std::vector<std::shared_ptr<Mesh>> bld;
  std::vector<std::shared_ptr<Mesh>> trees;
  std::vector<std::shared_ptr<Mesh>> far;
  std::vector<std::shared_ptr<Mesh>> far_trees;

  std::size_t chunk_count() const { return origins.size(); }
  // The far mesh of a chunk, or nothing where the file has none.
  const std::shared_ptr<Mesh>& far_of(std::size_t chunk) const;
  const std::shared_ptr<Mesh>& far_trees_of(std::size_t chunk) const;

  // The grid column (or row) of a coordinate: cut toward zero, then clamped to 0..7, so that points
  // beyond the map's border fall into the outermost chunks.
  static int chunk_cell(double coordinate, double chunk_size);

  // Nothing, with a reason, for a city the reader would refuse: arrays out of line, more than 64
  // chunks, a city name longer than 64 bytes, a chunk size that is not a positive number, a present
  // mesh without surfaces or one PackedMesh cannot write.
  std::optional<std::string> encode(std::string* error = nullptr) const;
  static std::optional<BakedCity> decode(std::string_view file, std::string* error = nullptr);

  Result save(const std::filesystem::path& path) const;
  static std::optional<BakedCity> load(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace quarn
