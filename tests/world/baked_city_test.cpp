/*
 * Checks that a baked city survives writing and reading, and that damaged or inconsistent data is
 * refused with an error text. Most tests start from one small city of three chunks, whose quads
 * each sit at a height of their own so that a mesh can be recognised after decoding. Damage is
 * tried at three levels: a city object that must not be encoded, a finished file that is cut or
 * has a bit flipped, and a hand-written payload wrapped in a valid frame. The last level reaches
 * the payload's own checks, which the frame would otherwise shield. The mapping from a coordinate
 * to a chunk cell is tested separately.
 */
#include "world/baked_city.h"

#include <gtest/gtest.h>

#include "platform/render/byte_stream.h"
#include "platform/render/packed_mesh.h"

namespace quarn {
namespace {

// `lift` is the height of the first vertex and serves as the mesh's mark, which lift_of() reads
// back. The colour alpha and uv2 values are fixed because the round trip compares them later.
std::shared_ptr<Mesh> quad_mesh(float lift, std::shared_ptr<Material> material = nullptr) {
  Surface s;
  s.positions = {{0, lift, 0}, {4, lift, 0}, {4, lift + 3, 0}, {0, lift + 3, 0}};
  s.normals.assign(4, {0, 0, 1});
  s.colors.assign(4, {0.7f, 0.6f, 0.5f, 0.9f});
  s.uv0 = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  s.uv2.assign(4, {42.0f, 0.5f});
  s.indices = {0, 2, 1, 0, 3, 2};
  s.material = std::move(material);
  auto mesh = std::make_shared<Mesh>();
  EXPECT_TRUE(mesh->add_surface(std::move(s)).ok);
  return mesh;
}

// Three chunks: one with shells and trees and both far meshes, one with trees only, one with shells
// only and no far tree mesh.
BakedCity small_city() {
  BakedCity city;
  city.version = BakedCity::FAR_VERSION;
  city.city = "manhattan";
  city.chunk_size = 2500.0;
  auto shader = Material::make_shader("building_baked");
  shader->set_uniform("u_window_glow", 0.1f);
  // The lists run in parallel with `origins`: entry i of each belongs to chunk i, and a null
  // pointer keeps the place of a mesh the chunk lacks.
  city.origins = {{0, 0, 0}, {2500, 0, 0}, {5000, 0, 17500}};
  city.bld = {quad_mesh(1, shader), nullptr, quad_mesh(2)};
  city.trees = {quad_mesh(3), quad_mesh(4), nullptr};
  city.far = {quad_mesh(5, shader), nullptr, quad_mesh(6)};
  city.far_trees = {quad_mesh(7), quad_mesh(8), nullptr};
  return city;
}

// A missing mesh gives -1, which no quad here uses since their lifts run from 1 to 8. Comparing
// two lifts therefore also compares whether both meshes are there.
float lift_of(const std::shared_ptr<Mesh>& mesh) {
  return mesh ? mesh->surface(0).positions[0].y : -1.0f;
}

TEST(BakedCityTest, ReadsBackWhatWasWritten) {
  const BakedCity city = small_city();
  std::string error;
  const auto file = city.encode(&error);
  ASSERT_TRUE(file) << error;
  const auto back = BakedCity::decode(*file, &error);
  ASSERT_TRUE(back) << error;
  // A plain 2 instead of the constant, so that renumbering the format fails here rather than
  // passing unnoticed.
  EXPECT_EQ(back->version, 2);
  EXPECT_EQ(back->city, "manhattan");
  EXPECT_EQ(back->chunk_size, 2500.0);
  ASSERT_EQ(back->chunk_count(), 3u);
  EXPECT_EQ(back->origins[2], glm::vec3(5000, 0, 17500));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lift_of(back->bld[i]), lift_of(city.bld[i])) << i;
    EXPECT_EQ(lift_of(back->trees[i]), lift_of(city.trees[i])) << i;
    EXPECT_EQ(lift_of(back->far_of(i)), lift_of(city.far[i])) << i;
    EXPECT_EQ(lift_of(back->far_trees_of(i)), lift_of(city.far_trees[i])) << i;
  }
  const Surface& shell = back->bld[0]->surface(0);
  EXPECT_EQ(shell.uv2[0], glm::vec2(42.0f, 0.5f));
  EXPECT_EQ(shell.colors[0].a, 0.9f);
  ASSERT_TRUE(shell.material);
  EXPECT_EQ(shell.material->shader_name, "building_baked");
  // Comparing whole files covers the fields not checked one by one above. It also requires
  // encoding to be repeatable, with the same city giving the same bytes.
  EXPECT_EQ(back->encode(), file) << "a city changed by reading and writing";
}

TEST(BakedCityTest, AFileBeforeTheFarToolHasNoFarMeshes) {
  BakedCity city = small_city();
  city.version = BakedCity::BAKE_VERSION;
  // Both far lists are emptied together, because one without the other is refused, as a case of
  // the next test shows.
  city.far.clear();
  city.far_trees.clear();
  const auto back = BakedCity::decode(*city.encode());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, 1);
  EXPECT_TRUE(back->far.empty());
  EXPECT_TRUE(back->far_trees.empty());
  // With the far lists empty, the accessor must answer null instead of indexing into them.
  EXPECT_EQ(back->far_of(0), nullptr);
  EXPECT_EQ(lift_of(back->trees[1]), 4.0f);
}

TEST(BakedCityTest, RefusesToWriteWhatItCouldNotRead) {
  struct Case {
    const char* what;
    // Each case changes a fresh small_city(), so no fault carries over into the next.
    void (*spoil)(BakedCity&);
  };
  const Case cases[] = {
      {"trees out of line", [](BakedCity& c) { c.trees.pop_back(); }},
      {"far out of line", [](BakedCity& c) { c.far.pop_back(); }},
      {"far without far trees", [](BakedCity& c) { c.far_trees.clear(); }},
      {"a 65th chunk",
       [](BakedCity& c) {
         // All five lists grow together and each new chunk has a tree mesh, which leaves the
         // number of chunks as the only thing wrong.
         for (std::size_t k = c.origins.size(); k < 65; ++k) {
           c.origins.emplace_back(0, 0, 0);
           c.bld.push_back(nullptr);
           c.trees.push_back(quad_mesh(1));
           c.far.push_back(nullptr);
           c.far_trees.push_back(nullptr);
         }
       }},
      {"a long name", [](BakedCity& c) { c.city.assign(65, 'a'); }},
      {"no chunk size", [](BakedCity& c) { c.chunk_size = 0.0; }},
      {"a chunk size that is no number", [](BakedCity& c) { c.chunk_size = std::nan(""); }},
      {"a mesh without surfaces", [](BakedCity& c) { c.trees[0] = std::make_shared<Mesh>(); }},
      {"an origin that is no number", [](BakedCity& c) { c.origins[1].x = INFINITY; }},
  };
  for (const Case& c : cases) {
    BakedCity city = small_city();
    c.spoil(city);
    std::string error;
    EXPECT_FALSE(city.encode(&error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(BakedCityTest, RefusesEveryCutOfAFile) {
  const std::string file = *small_city().encode();
  // Runs from an empty file to one that lacks only its last byte.
  for (std::size_t size = 0; size < file.size(); ++size) {
    std::string error;
    EXPECT_FALSE(BakedCity::decode(std::string_view(file).substr(0, size), &error)) << size;
    EXPECT_FALSE(error.empty()) << size;
  }
}

// A flipped bit is refused, or it fell where the frame does not look (a few bits of the compressed
// stream's headers) and the city reads exactly as written: nothing corrupt gets through.
TEST(BakedCityTest, NoFlippedBitGetsThrough) {
  const std::string file = *small_city().encode();
  const std::string payload = *PackedMesh::unwrap(file);
  int refused = 0;
  for (std::size_t bit = 0; bit < file.size() * 8; ++bit) {
    std::string spoilt = file;
    // Bit 13, for example, is bit 5 of byte 1.
    spoilt[bit / 8] = static_cast<char>(spoilt[bit / 8] ^ (1 << (bit % 8)));
    const auto city = BakedCity::decode(spoilt);
    if (!city) {
      ++refused;
      continue;
    }
    // The unwrapped payloads are compared rather than the files, because the spoilt file itself
    // differs by the flipped bit even when its content is intact.
    EXPECT_EQ(PackedMesh::unwrap(*city->encode()), payload) << "bit " << bit;
  }
  // Guards the loop above: a decoder that accepted most flips could still satisfy the comparison,
  // so more than 99 % must be refused outright.
  EXPECT_GT(refused, static_cast<int>(file.size() * 8 * 99 / 100));
}

// Payloads inside a sound frame whose own counts do not add up.
TEST(BakedCityTest, RefusesPayloadsThatDoNotAddUp) {
  const std::string mesh = *PackedMesh::encode_payload(*quad_mesh(1));
  // Writes the fields in the order the decoder reads them: magic, version, city name, chunk size,
  // chunk count, far flag. The count is only a claim; the case decides how many chunks really
  // follow.
  const auto header = [](std::uint32_t count, std::uint8_t has_far, double chunk = 2500.0) {
    ByteWriter out;
    out.bytes = "QCTY";
    out.put(std::int32_t{1});
    out.put_string("tokyo");
    out.put(chunk);
    out.put(count);
    out.put(has_far);
    return out;
  };
  // The mask tells which meshes follow: 3 announces two, 4 a far mesh, and 16 lies beyond the four
  // known kinds. `meshes` is passed separately so that a case can make the two disagree.
  const auto chunk = [&](ByteWriter& out, std::uint8_t mask, int meshes) {
    const float origin[3] = {0, 0, 0};
    out.put_floats(origin, 3);
    out.put(mask);
    for (int k = 0; k < meshes; ++k) out.put_block(mesh);
  };
  struct Case {
    const char* what;
    std::string payload;
  };
  std::vector<Case> cases;
  {
    // This payload must decode, or the refusals below could all come from a mistake in these
    // helpers.
    ByteWriter ok = header(1, 0);
    chunk(ok, 3, 2);
    ASSERT_TRUE(BakedCity::decode(PackedMesh::wrap(ok.bytes))) << "the sound payload the cases spoil";
  }
  {
    ByteWriter out = header(1, 0);
    chunk(out, 3, 2);
    // The magic takes the first four bytes; the rest stays as in the sound payload.
    cases.push_back({"wrong magic", "QCTX" + out.bytes.substr(4)});
  }
  {
    ByteWriter out = header(65, 0);
    // All 65 chunks are really there, so the count agrees with the data and only the limit can
    // refuse it.
    for (int i = 0; i < 65; ++i) chunk(out, 2, 1);
    cases.push_back({"65 chunks", out.bytes});
  }
  {
    ByteWriter out = header(2, 0);
    chunk(out, 2, 1);
    cases.push_back({"fewer chunks than counted", out.bytes});
  }
  {
    ByteWriter out = header(1, 0);
    chunk(out, 2, 1);
    out.put(std::uint8_t{0});
    cases.push_back({"bytes after the last chunk", out.bytes});
  }
  {
    ByteWriter out = header(1, 0);
    chunk(out, 4, 1);
    cases.push_back({"a far mesh in a file without far meshes", out.bytes});
  }
  {
    ByteWriter out = header(1, 2);
    chunk(out, 2, 1);
    cases.push_back({"a far flag of 2", out.bytes});
  }
  {
    ByteWriter out = header(1, 1);
    chunk(out, 16, 1);
    cases.push_back({"a fifth mesh bit", out.bytes});
  }
  {
    ByteWriter out = header(1, 0, -5.0);
    chunk(out, 2, 1);
    cases.push_back({"a negative chunk size", out.bytes});
  }
  {
    ByteWriter out = header(1, 0);
    // The mask announces two meshes but one follows, so reading the second runs into the end of
    // the payload.
    chunk(out, 3, 1);
    cases.push_back({"a mesh bit without its mesh", out.bytes});
  }
  {
    ByteWriter out = header(1, 0);
    const float origin[3] = {0, 0, 0};
    out.put_floats(origin, 3);
    out.put(std::uint8_t{2});
    // The mesh is shortened before it is put into its block, so the three missing bytes belong to
    // the mesh's own payload.
    out.put_block(mesh.substr(0, mesh.size() - 3));
    cases.push_back({"a cut mesh payload", out.bytes});
  }
  {
    ByteWriter out = header(1, 0);
    const float origin[3] = {NAN, 0, 0};
    out.put_floats(origin, 3);
    out.put(std::uint8_t{2});
    out.put_block(mesh);
    cases.push_back({"an origin that is no number", out.bytes});
  }
  for (const Case& c : cases) {
    std::string error;
    // The frame is built around the spoilt payload and matches it, so the refusal has to come from
    // the payload's checks.
    EXPECT_FALSE(BakedCity::decode(PackedMesh::wrap(c.payload), &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// The cell is the coordinate divided by the chunk size, cut to a whole number and held within 0 to
// 7. So 12600 / 2500 = 5.04 gives 5, 26000 gives 10 and is held at 7, and -2600 gives -1 and is
// held at 0.
TEST(BakedCityTest, ChunkCellCutsTowardZeroAndClamps) {
  struct Case {
    double coordinate;
    int cell;
  };
  const Case cases[] = {{0.0, 0},     {2499.9, 0}, {2500.0, 1},  {19999.9, 7}, {20000.0, 7},
                        {26000.0, 7}, {-3.0, 0},   {-2600.0, 0}, {12600.0, 5}};
  for (const Case& c : cases) EXPECT_EQ(BakedCity::chunk_cell(c.coordinate, 2500.0), c.cell) << c.coordinate;
}

}  // namespace
}  // namespace quarn
