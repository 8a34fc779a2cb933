/*
 * Drives the packed mesh format through its two layers: encode and decode turn a mesh into a
 * file's bytes and back, while wrap and unwrap deal only with the compressed frame around a raw
 * payload. Good meshes must come back equal, and meshes that could not be read back must be
 * refused at writing. The damage tests cut or edit the whole file, or edit the unwrapped payload
 * and wrap it again, so that the payload parser itself meets the bad bytes. Apart from the test of
 * claimed sizes, the tests start from the same two-surface sample.
 */
#include "platform/render/packed_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "core/rng.h"

namespace quarn {
namespace {

// Two surfaces covering every attribute kind, indexed and not, with a shader material and a plain one.
std::shared_ptr<Mesh> sample_mesh() {
  auto mesh = std::make_shared<Mesh>();
  Surface shells;
  // The fixed seed gives the same mesh at each call, so a test may build it twice and compare.
  Rng rng(7);
  for (int i = 0; i < 40; ++i) {
    shells.positions.push_back({rng.randf_range(-50, 50), rng.randf_range(0, 120), rng.randf_range(-50, 50)});
    shells.normals.push_back({0.0f, 1.0f, 0.0f});
    shells.colors.push_back({rng.randf(), rng.randf(), rng.randf(), 0.7f});
    shells.uv0.push_back({rng.randf() * 30.0f, rng.randf() * 90.0f});
    shells.uv2.push_back({42.0f, rng.randf()});
  }
  // Triangles start at the even vertices 0 to 36, which makes 19 of them, the last being 36, 38,
  // 37; all indices stay below 40.
  for (std::uint32_t i = 0; i + 2 < 40; i += 2)
    shells.indices.insert(shells.indices.end(), {i, i + 2, i + 1});
  shells.material = Material::make_shader("building_baked");
  shells.material->set_uniform("u_window_glow", 0.3f);
  shells.material->set_uniform("u_tint", glm::vec3(0.1f, 0.2f, 0.3f));
  shells.material->set_uniform("u_mode", 3);
  shells.material->set_uniform("u_frame", glm::mat4(2.0f));
  Surface props;
  for (int i = 0; i < 9; ++i) {
    // This surface gets no indices, so its 9 vertices stand for 3 triangles in order.
    props.positions.push_back({float(i), float(i * i), -float(i)});
    props.custom.push_back({1.0f, 2.0f, 3.0f, float(i)});
  }
  props.material = Material::make_pbr(0.85f, 0.12f);
  props.material->cull = CullMode::Disabled;
  props.material->render_priority = -2;
  EXPECT_TRUE(mesh->add_surface(std::move(shells)));
  EXPECT_TRUE(mesh->add_surface(std::move(props)));
  return mesh;
}

// Compares with plain equality, so an attribute rounded or quantised on the way fails.
void expect_same_surface(const Surface& a, const Surface& b) {
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.colors, b.colors);
  EXPECT_EQ(a.uv0, b.uv0);
  EXPECT_EQ(a.uv2, b.uv2);
  EXPECT_EQ(a.custom, b.custom);
  EXPECT_EQ(a.indices, b.indices);
  // Either both surfaces have a material or neither does; the fatal check leaves this helper when
  // just one has, before the null one would be dereferenced.
  ASSERT_EQ(a.material == nullptr, b.material == nullptr);
  if (a.material == nullptr) return;
  EXPECT_EQ(a.material->kind, b.material->kind);
  EXPECT_EQ(a.material->cull, b.material->cull);
  EXPECT_EQ(a.material->render_priority, b.material->render_priority);
  EXPECT_EQ(a.material->roughness, b.material->roughness);
  EXPECT_EQ(a.material->metallic, b.material->metallic);
  EXPECT_EQ(a.material->shader_name, b.material->shader_name);
  EXPECT_EQ(a.material->uniforms(), b.material->uniforms());
}

TEST(PackedMesh, RoundTripsEveryAttributeAndMaterialExactly) {
  const auto mesh = sample_mesh();
  std::string error;
  const auto copy = PackedMesh::decode(*PackedMesh::encode(*mesh), &error);
  ASSERT_NE(copy, nullptr) << error;
  ASSERT_EQ(copy->surface_count(), 2u);
  for (std::size_t i = 0; i < 2; ++i) expect_same_surface(mesh->surface(i), copy->surface(i));
  EXPECT_EQ(copy->aabb(), mesh->aabb());
}

TEST(PackedMesh, SavesAndLoadsThroughAFile) {
  const auto path = std::filesystem::path(testing::TempDir()) / "chunk.qmsh";
  ASSERT_TRUE(PackedMesh::save(*sample_mesh(), path));
  const auto copy = PackedMesh::load(path);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->triangle_count(), sample_mesh()->triangle_count());
  EXPECT_EQ(PackedMesh::load(path.string() + ".missing"), nullptr);
}

TEST(PackedMesh, WillNotWriteWhatItCouldNotReadBack) {
  struct Case {
    const char* what;
    // Runs on a fresh sample mesh. Material edits reach it through the shared pointer; vertex data
    // is copied, changed and put back with set_surface.
    std::function<void(Mesh&)> spoil;
  };
  const std::vector<Case> cases = {
      {"shader name with a parent step", [](Mesh& m) { m.surface(0).material->shader_name = "../secret"; }},
      {"uniform name with a dot", [](Mesh& m) { m.surface(0).material->set_uniform("u.glow", 1.0f); }},
      {"infinite uniform", [](Mesh& m) { m.surface(0).material->set_uniform("u_glow", INFINITY); }},
      {"not-a-number vertex",
       [](Mesh& m) {
         Surface s = m.surface(1);
         s.positions[0].x = NAN;
         // The mesh itself accepts a not-a-number position, so the refusal has to come from
         // encode.
         ASSERT_TRUE(m.set_surface(1, s));
       }},
  };
  for (const Case& c : cases) {
    auto mesh = sample_mesh();
    c.spoil(*mesh);
    std::string error;
    EXPECT_FALSE(PackedMesh::encode(*mesh, &error).has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_FALSE(PackedMesh::save(*mesh, std::filesystem::path(testing::TempDir()) / "spoilt.qmsh"))
        << c.what;
  }
}

TEST(PackedMesh, RefusesEveryTruncation) {
  const std::string file = *PackedMesh::encode(*sample_mesh());
  for (std::size_t size = 0; size < file.size(); ++size) {
    EXPECT_EQ(PackedMesh::decode(std::string_view(file).substr(0, size)), nullptr) << size;
  }
}

TEST(PackedMesh, ClaimedSizesAreBoundedByTheFileBeforeAnythingIsAllocated) {
  // 33 bytes: the header claiming 1 GiB, and a zstd frame whose header claims the same around one run
  // block. This file once had 1 GiB allocated for it before it was refused.
  std::string file = "QMSH";
  // Writes the low byte first: 1 << 30 over 8 bytes becomes 00 00 00 40 00 00 00 00.
  const auto append = [&file](std::uint64_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) file += static_cast<char>(value >> (8 * b) & 0xFF);
  };
  append(PackedMesh::kVersion, 4);
  append(1ull << 30, 8);
  append(0xFD2FB528u, 4);  // zstd magic
  append(0xA4, 1);         // single segment, 4-byte content size, checksum
  append(1ull << 30, 4);
  append(1 | 1 << 1 | 1 << 3, 3);  // last block, a run of 1 byte
  append(0, 1);
  append(0, 4);
  ASSERT_EQ(file.size(), 33u);
  std::string error;
  EXPECT_FALSE(PackedMesh::unwrap(file, &error));
  // The exact message shows that the length check refused the file, not the decompressor failing
  // later on its contents.
  EXPECT_EQ(error, "网格文件声明的长度超出其内容");
  // The densest real payload still fits the bound: 8 MiB of one byte packs to runs of 4 bytes each.
  const std::string runs(8u << 20, '\x11');
  const std::string packed = PackedMesh::wrap(runs);
  EXPECT_LT(packed.size(), 2048u);
  EXPECT_EQ(PackedMesh::unwrap(packed), runs);
}

// Payload edits that a checksum cannot catch, because the file is framed around them afresh.
TEST(PackedMesh, RefusesPayloadsThatBreakTheLayout) {
  const std::string payload = *PackedMesh::unwrap(*PackedMesh::encode(*sample_mesh()));
  const auto with_u32 = [&](std::size_t at, std::uint32_t value) {
    std::string edited = payload;
    std::memcpy(edited.data() + at, &value, 4);
    return PackedMesh::wrap(edited);
  };
  // Surface 0 starts at 4: material flag, kind, cull, blend, flags, priority, 9 floats, then the name.
  const std::size_t name_at = 4 + 1 + 4 + 4 + 9 * 4;
  struct Case {
    const char* what;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"huge surface count", with_u32(0, 100000)},
      {"extra trailing byte", PackedMesh::wrap(payload + "x")},
      {"unknown material kind",
       [&] {
         std::string e = payload;
         e[5] = 9;
         return PackedMesh::wrap(e);
       }()},
      {"shader name leaving the folder",
       [&] {
         std::string e = payload;
         // The new name has 14 characters, as many as building_baked, so it overwrites the name
         // exactly and no later field moves.
         std::memcpy(e.data() + name_at + 2, "../../etc/pass", 14);
         return PackedMesh::wrap(e);
       }()},
      {"wrong version",
       [&] {
         std::string f = PackedMesh::wrap(payload);
         // Bytes 0 to 3 are the magic, so this changes the low byte of the version, outside the
         // compressed payload.
         f[4] = 7;
         return f;
       }()},
      {"not a mesh file", std::string("PNG\x89 not a mesh at all")},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(PackedMesh::decode(c.file, &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(PackedMesh, RandomCorruptionsNeverCrashAndNeverYieldBadIndices) {
  const std::string file = *PackedMesh::encode(*sample_mesh());
  const std::string payload = *PackedMesh::unwrap(file);
  Rng rng(2024);
  for (int round = 0; round < 3000; ++round) {
    // Half the rounds corrupt the file, half the payload behind a valid frame (reaching the parser).
    const bool inside = round % 2 == 1;
    std::string bytes = inside ? payload : file;
    const int edits = 1 + int(rng.randi() % 4);
    for (int e = 0; e < edits; ++e) {
      // Edits may hit the same byte twice or write the value already there, so a round can leave
      // the data unchanged.
      bytes[rng.randi() % bytes.size()] = static_cast<char>(rng.randi() & 0xff);
    }
    const auto mesh = PackedMesh::decode(inside ? PackedMesh::wrap(bytes) : bytes);
    // Either outcome is allowed, since an edit may change no more than a coordinate or a colour; a
    // mesh that does come back must still be consistent.
    if (mesh == nullptr) continue;
    for (std::size_t s = 0; s < mesh->surface_count(); ++s) {
      EXPECT_TRUE(mesh->surface(s).validate()) << round;
    }
  }
}

}  // namespace
}  // namespace quarn
