#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace quarn {

struct Surface;

// The vertex attributes of a surface and their slots in the scene shaders, in that order.
enum class VertexSlot : unsigned { Position = 0, Normal, Color, Uv, Uv2, Custom };

// How one attribute lies in an interleaved vertex.
struct PackedAttribute {
  enum class Format : std::uint8_t {
    Float,          // `components` 32-bit floats
    Normal10,       // x, y, z as signed 10-bit fractions in one 32-bit word (GL_INT_2_10_10_10_REV)
    UnsignedByte4,  // four 8-bit fractions 0..1
  };
  VertexSlot slot;
  int components;
  Format format;
  std::size_t offset;
};

// A surface's vertices as the GPU takes them, interleaved and compact: positions, texture coordinates
// and custom data as floats, normals in one word, colours in four bytes when every channel lies in
// 0..1 (else as floats, for emissive colours above 1), a second UV set whose y is always 0 as one
// float. 36 bytes a vertex for a baked building shell instead of 56, 24 for a baked prop.
struct PackedVertices {
  std::vector<std::uint8_t> bytes;
  std::size_t stride = 0;
  std::vector<PackedAttribute> attributes;
};
PackedVertices pack_vertices(const Surface& surface);

// A normal as three signed 10-bit fractions (each clamped to -1..1) and a zero 2-bit w.
std::uint32_t pack_normal10(const glm::vec3& normal);

}  // namespace quarn
