/*
 * Turns a Mesh into a compact file and back. Going out, encode_payload tests every surface and
 * material, write_surface interleaves the vertex attributes and runs them through the
 * meshoptimizer codecs, and wrap adds a header and a zstd frame. Coming in, unwrap checks the
 * header and frame, and decode_payload rebuilds the surfaces through read_surface and
 * Mesh::add_surface. The payload carries no field names, so writer and reader must agree on order
 * and widths, and kVersion marks the format. Vertex, index and payload sizes named by a file are
 * held against limits before memory is taken for them.
 */
#include "platform/render/packed_mesh.h"

#include <meshoptimizer.h>
#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/files.h"
#include "platform/render/byte_stream.h"

namespace quarn {
namespace {

constexpr char kMagic[4] = {'Q', 'M', 'S', 'H'};
// Four magic bytes, a 32-bit version and a 64-bit payload length: 4 + 4 + 8.
constexpr std::size_t kHeaderSize = 16;
// 1 GiB of unpacked payload.
constexpr std::uint64_t kMaxPayload = 1ull << 30;
// This and kMaxUniforms are tested on writing as well as on reading, so a mesh over the limit is
// refused before it becomes a file that cannot be loaded.
constexpr std::uint32_t kMaxSurfaces = 256;
constexpr std::uint32_t kMaxUniforms = 1024;
// The vertex and index codecs shrink data by less than this factor, so larger claims are corrupt.
constexpr std::uint64_t kMaxCodecRatio = 256;
// zstd's densest block, a run, takes 4 bytes for at most 128 KiB: no frame unpacks to more than this
// many times its own size.
constexpr std::uint64_t kMaxZstdRatio = (128 * 1024) / 4;

// Stored in files as a mask. The five bits add up to 31, so read_surface refuses a mask of 32 or
// more.
enum AttributeBit : std::uint8_t { kNormals = 1, kColors = 2, kUv0 = 4, kUv2 = 8, kCustom = 16 };
// These numbers are the positions of the alternatives in UniformValue, because write_material
// stores value.index(). Reordering either list alone would make files read back with the wrong
// types.
enum UniformType : std::uint8_t { kFloat, kInt, kVec2, kVec3, kVec4, kMat4 };
// Stored in files as one byte. The seven bits add up to 127, which is why read_material refuses
// flags of 128 or more.
enum MaterialFlag : std::uint8_t {
  kDepthWrite = 1,
  kDepthTest = 2,
  kVertexColor = 4,
  kBillboard = 8,
  kFog = 16,
  kAmbient = 32,
  kReceiveShadows = 64,
};

// Gives 0 for kInt, which read_material handles before asking, and for unknown types, which it
// then refuses.
std::size_t uniform_float_count(std::uint8_t type) {
  switch (type) {
    case kFloat:
      return 1;
    case kVec2:
      return 2;
    case kVec3:
      return 3;
    case kVec4:
      return 4;
    case kMat4:
      return 16;
    default:
      return 0;
  }
}

// Takes 1 to 64 ASCII letters, digits or underscores. packable and read_material share the test,
// so a name that can be written can also be read.
bool is_valid_uniform_name(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

bool finite(const float* values, std::size_t count) {
  return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

template <typename Vector>
bool finite(const std::vector<Vector>& values) {
  // Treats the vectors as one run of floats: 10 vec3 are 30 values. The empty case must return
  // first, since there is no element 0 to point at.
  return values.empty() || finite(&values[0][0], values.size() * static_cast<std::size_t>(Vector::length()));
}

bool all_finite(const Surface& s) {
  return finite(s.positions) && finite(s.normals) && finite(s.colors) && finite(s.uv0) && finite(s.uv2) &&
         finite(s.custom);
}

// What read_material accepts.
bool packable(const Material& material) {
  // A shader material needs a valid name, and the other kinds must have none; read_material makes
  // the same demand.
  const bool name_ok = material.kind == MaterialKind::Shader
                           ? Material::is_valid_shader_name(material.shader_name)
                           : material.shader_name.empty();
  if (!name_ok || material.uniforms().size() > kMaxUniforms) return false;
  if (!finite(&material.albedo.x, 4) || !finite(&material.roughness, 1) || !finite(&material.metallic, 1) ||
      !finite(&material.emission.x, 3)) {
    return false;
  }
  for (const auto& [name, value] : material.uniforms()) {
    if (!is_valid_uniform_name(name)) return false;
    const bool ok = std::visit(
        [](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) {
            return std::isfinite(v);
          } else if constexpr (std::is_same_v<T, int>) {
            return true;
          } else if constexpr (std::is_same_v<T, glm::mat4>) {
            return finite(&v[0][0], 16);
          } else {
            return finite(&v[0], static_cast<std::size_t>(T::length()));
          }
        },
        value);
    if (!ok) return false;
  }
  return true;
}

// Writes a presence byte, then the fields in the order read_material takes them. Textures and
// shader_code are not written: a shader material travels by its shader_name.
void write_material(ByteWriter& out, const Material* material) {
  out.put(static_cast<std::uint8_t>(material != nullptr));
  if (material == nullptr) return;
  std::uint8_t flags = 0;
  if (material->depth_write) flags |= kDepthWrite;
  if (material->depth_test) flags |= kDepthTest;
  if (material->vertex_color_albedo) flags |= kVertexColor;
  if (material->billboard) flags |= kBillboard;
  if (material->fog) flags |= kFog;
  if (material->ambient_light) flags |= kAmbient;
  if (material->receive_shadows) flags |= kReceiveShadows;
  out.put(static_cast<std::uint8_t>(material->kind));
  out.put(static_cast<std::uint8_t>(material->cull));
  out.put(static_cast<std::uint8_t>(material->blend));
  out.put(flags);
  // The cast fixes the width at 4 bytes, whatever the size of int.
  out.put(static_cast<std::int32_t>(material->render_priority));
  out.put_floats(&material->albedo.x, 4);
  out.put(material->roughness);
  out.put(material->metallic);
  out.put_floats(&material->emission.x, 3);
  out.put_string(material->shader_name);
  out.put(static_cast<std::uint32_t>(material->uniforms().size()));
  for (const auto& [name, value] : material->uniforms()) {
    out.put_string(name);
    // The type byte tells the reader how much follows: a vec3 writes 3 and then three floats, a
    // mat4 writes 5 and then sixteen.
    out.put(static_cast<std::uint8_t>(value.index()));
    std::visit(
        [&out](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) {
            out.put(v);
          } else if constexpr (std::is_same_v<T, int>) {
            out.put(static_cast<std::int32_t>(v));
          } else if constexpr (std::is_same_v<T, glm::mat4>) {
            out.put_floats(&v[0][0], 16);
          } else {
            out.put_floats(&v[0], static_cast<std::size_t>(T::length()));
          }
        },
        value);
  }
}

// A null result has two meanings, told apart by `ok`: true for a surface stored without a
// material, false for a broken record. `ok` is set to true just at the two good exits, so every
// early return counts as a failure.
std::shared_ptr<Material> read_material(ByteReader& in, bool& ok) {
  ok = false;
  std::uint8_t present = 0;
  if (!in.get(present) || present > 1) return nullptr;
  if (present == 0) {
    ok = true;
    return nullptr;
  }
  std::uint8_t kind = 0;
  std::uint8_t cull = 0;
  std::uint8_t blend = 0;
  std::uint8_t flags = 0;
  std::int32_t priority = 0;
  auto material = std::make_shared<Material>();
  if (!in.get(kind) || !in.get(cull) || !in.get(blend) || !in.get(flags) || !in.get(priority)) return nullptr;
  // Tested before the casts below, so that no enum ends up holding a value without a name.
  if (kind > static_cast<std::uint8_t>(MaterialKind::Shader) ||
      cull > static_cast<std::uint8_t>(CullMode::Disabled) ||
      blend > static_cast<std::uint8_t>(BlendMode::Additive) || flags >= 128) {
    return nullptr;
  }
  material->kind = static_cast<MaterialKind>(kind);
  material->cull = static_cast<CullMode>(cull);
  material->blend = static_cast<BlendMode>(blend);
  material->render_priority = priority;
  material->depth_write = (flags & kDepthWrite) != 0;
  material->depth_test = (flags & kDepthTest) != 0;
  material->vertex_color_albedo = (flags & kVertexColor) != 0;
  material->billboard = (flags & kBillboard) != 0;
  material->fog = (flags & kFog) != 0;
  material->ambient_light = (flags & kAmbient) != 0;
  material->receive_shadows = (flags & kReceiveShadows) != 0;
  if (!in.get_floats(&material->albedo.x, 4) || !in.get_floats(&material->roughness, 1) ||
      !in.get_floats(&material->metallic, 1) || !in.get_floats(&material->emission.x, 3) ||
      !in.get_string(material->shader_name)) {
    return nullptr;
  }
  // The name becomes a path under shaders/: never let a file steer it elsewhere.
  if (material->kind == MaterialKind::Shader ? !Material::is_valid_shader_name(material->shader_name)
                                             : !material->shader_name.empty()) {
    return nullptr;
  }
  std::uint32_t uniform_count = 0;
  if (!in.get(uniform_count) || uniform_count > kMaxUniforms) return nullptr;
  for (std::uint32_t i = 0; i < uniform_count; ++i) {
    std::string name;
    std::uint8_t type = 0;
    if (!in.get_string(name) || !is_valid_uniform_name(name) || !in.get(type)) return nullptr;
    if (type == kInt) {
      std::int32_t value = 0;
      if (!in.get(value)) return nullptr;
      // A name that occurs twice keeps its later value, since set_uniform overwrites.
      material->set_uniform(name, static_cast<int>(value));
      continue;
    }
    const std::size_t count = uniform_float_count(type);
    float values[16] = {};
    // A count of 0 means an unknown type. The largest count is 16, the size of `values`.
    if (count == 0 || !in.get_floats(values, count)) return nullptr;
    switch (type) {
      case kFloat:
        material->set_uniform(name, values[0]);
        break;
      case kVec2:
        material->set_uniform(name, glm::vec2(values[0], values[1]));
        break;
      case kVec3:
        material->set_uniform(name, glm::vec3(values[0], values[1], values[2]));
        break;
      case kVec4:
        material->set_uniform(name, glm::vec4(values[0], values[1], values[2], values[3]));
        break;
      // Just kMat4 gets here: kInt was handled above, and unknown types were refused by their
      // count.
      default: {
        glm::mat4 matrix;
        std::memcpy(&matrix[0][0], values, sizeof(values));
        material->set_uniform(name, matrix);
      }
    }
  }
  ok = true;
  return material;
}

// An array that is not empty has one entry per vertex, as Surface::validate demands, so one bit
// for each is enough.
std::uint8_t attribute_mask(const Surface& surface) {
  std::uint8_t mask = 0;
  if (!surface.normals.empty()) mask |= kNormals;
  if (!surface.colors.empty()) mask |= kColors;
  if (!surface.uv0.empty()) mask |= kUv0;
  if (!surface.uv2.empty()) mask |= kUv2;
  if (!surface.custom.empty()) mask |= kCustom;
  return mask;
}

// Positions are always there and take the leading 3. With normals and uv0 (mask 5) a vertex has 3
// + 3 + 2 = 8 floats, or 32 bytes; with everything 18 floats, or 72 bytes.
std::size_t vertex_floats(std::uint8_t mask) {
  return 3 + ((mask & kNormals) ? 3 : 0) + ((mask & kColors) ? 4 : 0) + ((mask & kUv0) ? 2 : 0) +
         ((mask & kUv2) ? 2 : 0) + ((mask & kCustom) ? 4 : 0);
}

// Moves the vertex attributes between a surface and one interleaved float array, in mask order.
template <typename Visit>
void for_each_attribute(Visit&& visit) {
  // This order is the layout in the file, and the widths must match those added up in
  // vertex_floats. Changing either makes existing files unreadable.
  visit(kNormals, 3);
  visit(kColors, 4);
  visit(kUv0, 2);
  visit(kUv2, 2);
  visit(kCustom, 4);
}

// A template so that one function serves both directions: it yields const float* for the const
// surface being written and float* for the one being filled. The chosen array must not be empty,
// as its element 0 is addressed.
template <typename SurfaceType>
auto attribute_data(SurfaceType& surface, std::uint8_t bit) -> decltype(&surface.normals[0].x) {
  switch (bit) {
    case kNormals:
      return &surface.normals[0].x;
    case kColors:
      return &surface.colors[0].x;
    case kUv0:
      return &surface.uv0[0].x;
    case kUv2:
      return &surface.uv2[0].x;
    default:
      return &surface.custom[0].x;
  }
}

void write_surface(ByteWriter& out, const Surface& surface) {
  write_material(out, surface.material.get());
  const std::uint8_t mask = attribute_mask(surface);
  const std::size_t count = surface.positions.size();
  const std::size_t stride = vertex_floats(mask);
  out.put(static_cast<std::uint32_t>(count));
  out.put(static_cast<std::uint32_t>(surface.indices.size()));
  out.put(mask);
  std::vector<float> interleaved(count * stride);
  for (std::size_t v = 0; v < count; ++v) {
    std::memcpy(&interleaved[v * stride], &surface.positions[v].x, 3 * sizeof(float));
  }
  // Offset of the next attribute within a vertex, starting behind the position. With mask 5 the
  // normals go to floats 3 to 5 and uv0 to 6 and 7; an absent attribute takes no room.
  std::size_t offset = 3;
  for_each_attribute([&](std::uint8_t bit, std::size_t width) {
    if ((mask & bit) == 0) return;
    const float* data = attribute_data(surface, bit);
    for (std::size_t v = 0; v < count; ++v) {
      std::memcpy(&interleaved[v * stride + offset], data + v * width, width * sizeof(float));
    }
    offset += width;
  });
  // The bound is the worst case. The encoder returns the size it used, and the string is cut down
  // to that.
  std::string vertices(meshopt_encodeVertexBufferBound(count, stride * sizeof(float)), '\0');
  vertices.resize(meshopt_encodeVertexBuffer(reinterpret_cast<unsigned char*>(vertices.data()),
                                             vertices.size(), interleaved.data(), count,
                                             stride * sizeof(float)));
  out.put_block(vertices);
  // No block is written for a surface without indices; the reader knows this from the index count
  // of 0 above.
  if (!surface.indices.empty()) {
    std::string indices(meshopt_encodeIndexBufferBound(surface.indices.size(), count), '\0');
    indices.resize(meshopt_encodeIndexBuffer(reinterpret_cast<unsigned char*>(indices.data()), indices.size(),
                                             surface.indices.data(), surface.indices.size()));
    out.put_block(indices);
  }
}

// Reads one record in write_surface's order. On failure it sets `error` and may leave `surface`
// half filled, so the caller has to drop it. Index values are not compared with the vertex count
// here; Mesh::add_surface does that.
bool read_surface(ByteReader& in, Surface& surface, std::string& error) {
  bool material_ok = false;
  surface.material = read_material(in, material_ok);
  if (!material_ok) {
    error = "材质记录损坏";
    return false;
  }
  std::uint32_t count = 0;
  std::uint32_t index_count = 0;
  std::uint8_t mask = 0;
  std::string_view vertices;
  if (!in.get(count) || !in.get(index_count) || !in.get(mask) || mask >= 32 || !in.get_block(vertices)) {
    error = "表面记录损坏";
    return false;
  }
  const std::size_t stride = vertex_floats(mask);
  // Worked out in 64 bits: a 32-bit count times at most 72 bytes cannot overflow.
  const std::uint64_t raw_size = std::uint64_t{count} * stride * sizeof(float);
  // Stops a tiny block from claiming a huge array before it is allocated. A block of 1000 bytes
  // may stand for 256 * 1000 + 4096 = 260096 bytes, which is 10837 vertices of 24 bytes. The
  // constant leaves room for very small surfaces.
  if (raw_size > kMaxCodecRatio * vertices.size() + 4096) {
    error = "顶点数量与数据长度不符";
    return false;
  }
  std::vector<float> interleaved(std::size_t{count} * stride);
  if (meshopt_decodeVertexBuffer(interleaved.data(), count, stride * sizeof(float),
                                 reinterpret_cast<const unsigned char*>(vertices.data()),
                                 vertices.size()) != 0) {
    error = "顶点数据损坏";
    return false;
  }
  // encode_payload refuses NaN and infinity too, so both directions accept the same values.
  for (const float value : interleaved) {
    if (!std::isfinite(value)) {
      error = "顶点数据含无效数值";
      return false;
    }
  }
  surface.positions.resize(count);
  if (mask & kNormals) surface.normals.resize(count);
  if (mask & kColors) surface.colors.resize(count);
  if (mask & kUv0) surface.uv0.resize(count);
  if (mask & kUv2) surface.uv2.resize(count);
  if (mask & kCustom) surface.custom.resize(count);
  for (std::size_t v = 0; v < count; ++v) {
    std::memcpy(&surface.positions[v].x, &interleaved[v * stride], 3 * sizeof(float));
  }
  std::size_t offset = 3;
  for_each_attribute([&](std::uint8_t bit, std::size_t width) {
    // The count test matters for a mask with bits set on a surface of no vertices: attribute_data
    // would address element 0 of an empty array.
    if ((mask & bit) == 0 || count == 0) return;
    float* data = attribute_data(surface, bit);
    for (std::size_t v = 0; v < count; ++v) {
      std::memcpy(data + v * width, &interleaved[v * stride + offset], width * sizeof(float));
    }
    offset += width;
  });
  if (index_count > 0) {
    std::string_view indices;
    // The multiple of three is tested before decoding because the index codec works on whole
    // triangles. The size limit is the one used for vertices, at 4 bytes an index.
    if (!in.get_block(indices) || index_count % 3 != 0 ||
        std::uint64_t{index_count} * 4 > kMaxCodecRatio * indices.size() + 4096) {
      error = "索引记录损坏";
      return false;
    }
    surface.indices.resize(index_count);
    if (meshopt_decodeIndexBuffer(surface.indices.data(), index_count, sizeof(std::uint32_t),
                                  reinterpret_cast<const unsigned char*>(indices.data()),
                                  indices.size()) != 0) {
      error = "索引数据损坏";
      return false;
    }
  }
  return true;
}

}  // namespace

// Puts the header in front of a zstd frame. The length in the header is that of the unpacked
// payload, which unwrap compares with the length zstd records in the frame.
std::string PackedMesh::wrap(std::string_view payload, int level) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, level);
  // Adds a checksum to the frame, so that decompression reports damaged content as an error.
  ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
  std::string compressed(ZSTD_compressBound(payload.size()), '\0');
  const std::size_t size =
      ZSTD_compress2(context, compressed.data(), compressed.size(), payload.data(), payload.size());
  ZSTD_freeCCtx(context);
  compressed.resize(ZSTD_isError(size) ? 0 : size);
  ByteWriter header;
  header.bytes.append(kMagic, 4);
  header.put(kVersion);
  header.put(static_cast<std::uint64_t>(payload.size()));
  return header.bytes + compressed;
}

// Runs the cheap header tests first and allocates the payload after the claimed length has passed
// all of them. `error` may be null and is written just on failure.
std::optional<std::string> PackedMesh::unwrap(std::string_view file, std::string* error) {
  const auto fail = [error](const char* reason) -> std::optional<std::string> {
    if (error != nullptr) *error = reason;
    return std::nullopt;
  };
  if (file.size() < kHeaderSize || std::memcmp(file.data(), kMagic, 4) != 0) return fail("不是网格文件");
  // The size test above guarantees the 12 bytes for version and length, so the two reads need no
  // check of their own.
  ByteReader header(file.substr(4, kHeaderSize - 4));
  std::uint32_t version = 0;
  std::uint64_t payload_size = 0;
  header.get(version);
  header.get(payload_size);
  if (version != kVersion) return fail("网格文件版本不受支持");
  if (payload_size > kMaxPayload) return fail("网格文件过大");
  const std::string_view frame = file.substr(kHeaderSize);
  // A frame of 100 bytes can claim at most 3276800 bytes here. The product cannot wrap for any
  // real frame size.
  if (payload_size > kMaxZstdRatio * frame.size()) return fail("网格文件声明的长度超出其内容");
  const unsigned long long frame_content = ZSTD_getFrameContentSize(frame.data(), frame.size());
  // zstd reports an unknown length or a bad frame header as values near the top of the 64-bit
  // range. These lie far above kMaxPayload, so this one comparison turns them away too.
  if (frame_content != payload_size) return fail("网格文件长度不符");
  std::string payload(payload_size, '\0');
  const std::size_t size = ZSTD_decompress(payload.data(), payload.size(), frame.data(), frame.size());
  if (ZSTD_isError(size) || size != payload_size) return fail("网格文件解压失败");
  return payload;
}

// Reads the surfaces' CPU arrays, so call it while the mesh still holds them, before
// release_arrays.
std::optional<std::string> PackedMesh::encode_payload(const Mesh& mesh, std::string* error) {
  const auto refuse = [error](const char* reason) -> std::optional<std::string> {
    if (error != nullptr) *error = reason;
    return std::nullopt;
  };
  if (mesh.surface_count() > kMaxSurfaces) return refuse("网格表面过多");
  // All surfaces are tested before the first byte is written, because write_surface has no way to
  // report a failure.
  for (std::size_t i = 0; i < mesh.surface_count(); ++i) {
    const Surface& surface = mesh.surface(i);
    if (!all_finite(surface)) return refuse("网格含无效数值");
    if (surface.material && !packable(*surface.material)) return refuse("材质无法写入网格文件");
  }
  ByteWriter out;
  out.put(static_cast<std::uint32_t>(mesh.surface_count()));
  for (std::size_t i = 0; i < mesh.surface_count(); ++i) write_surface(out, mesh.surface(i));
  // A member of a local is not moved out by itself, so without std::move the whole payload would
  // be copied.
  return std::move(out.bytes);
}

std::optional<std::string> PackedMesh::encode(const Mesh& mesh, std::string* error) {
  auto payload = encode_payload(mesh, error);
  if (!payload) return std::nullopt;
  return wrap(*payload);
}

// Builds the mesh surface by surface and returns it when all of them are good; on any failure the
// partial mesh is dropped.
std::shared_ptr<Mesh> PackedMesh::decode_payload(std::string_view payload, std::string* error) {
  std::string reason;
  // Captures `reason` by reference, so it passes on the text set just before the call.
  const auto fail = [&]() -> std::shared_ptr<Mesh> {
    if (error != nullptr) *error = reason;
    return nullptr;
  };
  ByteReader in(payload);
  std::uint32_t surface_count = 0;
  if (!in.get(surface_count) || surface_count > kMaxSurfaces) {
    reason = "表面数量无效";
    return fail();
  }
  auto mesh = std::make_shared<Mesh>();
  for (std::uint32_t i = 0; i < surface_count; ++i) {
    Surface surface;
    if (!read_surface(in, surface, reason)) return fail();
    // validate runs in here and catches what read_surface leaves open, such as index 8 in a
    // surface of 8 vertices.
    if (Result added = mesh->add_surface(std::move(surface)); !added) {
      reason = added.error;
      return fail();
    }
  }
  // Bytes left over mean that the writer and reader disagree about the layout, so the mesh is
  // refused even though each surface was read.
  if (!in.finished()) {
    reason = "网格文件末尾有多余数据";
    return fail();
  }
  return mesh;
}

std::shared_ptr<Mesh> PackedMesh::decode(std::string_view file, std::string* error) {
  const auto payload = unwrap(file, error);
  if (!payload) return nullptr;
  // decode_payload reads through a view, so the unpacked string has to live until it returns.
  return decode_payload(*payload, error);
}

Result PackedMesh::save(const Mesh& mesh, const std::filesystem::path& path) {
  std::string error;
  // Encoding comes first, so a refused mesh never gets as far as touching the file.
  const auto file = encode(mesh, &error);
  if (!file) return Result::failure(error);
  return write_file_atomic(path, *file);
}

std::shared_ptr<Mesh> PackedMesh::load(const std::filesystem::path& path, std::string* error) {
  const auto file = read_file(path);
  if (!file) {
    if (error != nullptr) *error = "无法读取网格文件";
    return nullptr;
  }
  return decode(*file, error);
}

}  // namespace quarn
