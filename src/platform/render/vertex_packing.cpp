/*
 * Interleaves the separate arrays of a surface into one byte buffer. pack_vertices first decides
 * which attributes are present and in what format, which fixes their offsets and the stride, and
 * then fills the buffer one attribute at a time. The choices are made for the whole surface: a
 * single colour outside 0..1 or a single nonzero second v switches every vertex to the wider form.
 */
#include "platform/render/vertex_packing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/mesh.h"

namespace quarn {

namespace {

std::uint32_t signed10(float v) {
  const auto q = static_cast<std::int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
  // The mask cuts off the sign extension, which would spill into the neighbouring fields: -1
  // becomes -511 and is stored as 0x201, while 1 is stored as 0x1ff.
  return static_cast<std::uint32_t>(q) & 0x3ffu;
}

// `v` must lie in 0..1, which all_in_unit_range has established for the colours packed this way;
// 0.5 gives 128.
std::uint8_t unit_byte(float v) {
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

// A NaN fails the comparisons, so such colours stay floats.
bool all_in_unit_range(const std::vector<glm::vec4>& colors) {
  return std::all_of(colors.begin(), colors.end(), [](const glm::vec4& c) {
    return c.r >= 0.0f && c.r <= 1.0f && c.g >= 0.0f && c.g <= 1.0f && c.b >= 0.0f && c.b <= 1.0f &&
           c.a >= 0.0f && c.a <= 1.0f;
  });
}

}  // namespace

std::uint32_t pack_normal10(const glm::vec3& normal) {
  // x takes the lowest ten bits, so (0, 0, 1) gives 0x1ff00000.
  return signed10(normal.x) | (signed10(normal.y) << 10) | (signed10(normal.z) << 20);
}

PackedVertices pack_vertices(const Surface& surface) {
  using Format = PackedAttribute::Format;
  PackedVertices packed;
  const auto add = [&](VertexSlot slot, int components, Format format) {
    // The stride so far is the offset of the new attribute. Positions, normals, byte colours, UVs
    // and a one-float second set land at 0, 12, 16, 20 and 28, for a stride of 32.
    packed.attributes.push_back({slot, components, format, packed.stride});
    packed.stride += format == Format::Float ? static_cast<std::size_t>(components) * sizeof(float) : 4;
  };
  add(VertexSlot::Position, 3, Format::Float);
  if (!surface.normals.empty()) add(VertexSlot::Normal, 4, Format::Normal10);
  const bool byte_colors = all_in_unit_range(surface.colors);
  if (!surface.colors.empty()) add(VertexSlot::Color, 4, byte_colors ? Format::UnsignedByte4 : Format::Float);
  if (!surface.uv0.empty()) add(VertexSlot::Uv, 2, Format::Float);
  // A second set that only codes a number in x (the baked props' building code) takes one float; the
  // shader reads y as 0.
  const bool uv2_x_only = std::all_of(surface.uv2.begin(), surface.uv2.end(), [](const glm::vec2& uv) { return uv.y == 0.0f; });
  if (!surface.uv2.empty()) add(VertexSlot::Uv2, uv2_x_only ? 1 : 2, Format::Float);
  if (!surface.custom.empty()) add(VertexSlot::Custom, 4, Format::Float);

  // Positions set the vertex count; every other array in use must be at least as long, since it is
  // read at the same indices.
  const std::size_t count = surface.positions.size();
  packed.bytes.resize(count * packed.stride);
  for (const PackedAttribute& a : packed.attributes) {
    std::uint8_t* out = packed.bytes.data() + a.offset;
    // Starts at the attribute's offset in the first vertex and moves one whole vertex per step.
    for (std::size_t v = 0; v < count; ++v, out += packed.stride) {
      switch (a.slot) {
        case VertexSlot::Position:
          std::memcpy(out, &surface.positions[v].x, 3 * sizeof(float));
          break;
        case VertexSlot::Normal: {
          const std::uint32_t word = pack_normal10(surface.normals[v]);
          std::memcpy(out, &word, sizeof(word));
          break;
        }
        case VertexSlot::Color:
          if (byte_colors) {
            const glm::vec4& c = surface.colors[v];
            const std::uint8_t bytes[4] = {unit_byte(c.r), unit_byte(c.g), unit_byte(c.b), unit_byte(c.a)};
            std::memcpy(out, bytes, 4);
          } else {
            std::memcpy(out, &surface.colors[v].x, 4 * sizeof(float));
          }
          break;
        case VertexSlot::Uv:
          std::memcpy(out, &surface.uv0[v].x, 2 * sizeof(float));
          break;
        case VertexSlot::Uv2:
          // Copies x alone or x and y, as chosen above.
          std::memcpy(out, &surface.uv2[v].x, static_cast<std::size_t>(a.components) * sizeof(float));
          break;
        case VertexSlot::Custom:
          std::memcpy(out, &surface.custom[v].x, 4 * sizeof(float));
          break;
      }
    }
  }
  return packed;
}

}  // namespace quarn
