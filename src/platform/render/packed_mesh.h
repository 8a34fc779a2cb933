#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "platform/render/mesh.h"

namespace quarn {

// Our packed mesh file: "QMSH", a format version, the payload's size and a zstd frame (with checksum)
// of the payload. The payload holds per surface a material record, the vertex attributes interleaved
// and coded with meshoptimizer's vertex codec, and the 32-bit indices coded with its index codec.
// Every count and length is checked while reading; a file that does not add up is refused whole.
class PackedMesh {
 public:
  static constexpr std::uint32_t kVersion = 1;

  // Nothing for a mesh the reader would refuse: more than 256 surfaces, a shader name outside
  // Material::is_valid_shader_name, a uniform name other than 1 to 64 letters, digits and '_', or a
  // number that is not finite.
  static std::optional<std::string> encode(const Mesh& mesh, std::string* error = nullptr);
  // The mesh, or nothing with a reason in `error`.
  static std::shared_ptr<Mesh> decode(std::string_view file, std::string* error = nullptr);

  static Result save(const Mesh& mesh, const std::filesystem::path& path);
  static std::shared_ptr<Mesh> load(const std::filesystem::path& path, std::string* error = nullptr);

  // The payload alone, without the framing: for files that hold several meshes in one frame.
  static std::optional<std::string> encode_payload(const Mesh& mesh, std::string* error = nullptr);
  static std::shared_ptr<Mesh> decode_payload(std::string_view payload, std::string* error = nullptr);

  // The framing alone: the payload of a file, and a file around a payload.
  static std::optional<std::string> unwrap(std::string_view file, std::string* error = nullptr);
  // `level` is zstd's: the default packs small meshes tight; big files may trade size for speed.
  static std::string wrap(std::string_view payload, int level = kCompressionLevel);
  static constexpr int kCompressionLevel = 9;
};

}  // namespace quarn
