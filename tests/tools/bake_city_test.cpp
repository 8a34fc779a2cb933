// The city bake and the far-detail tool on the tiny fixture map, run as the build runs them: their
// lines, their files, the vertex coding the world reads, repeatability, and what they refuse.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "core/files.h"
#include "world/baked_city.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

// Runs the two city tools as separate processes on a private copy of the map data and judges them
// by exit status, printed lines and the files they leave. SetUp makes a fresh copy before each
// test, so no test sees another's output. Both bake and far go through run, which points the tool
// at that copy with QUARN_DATA_DIR. The far tool reads what the bake wrote, so a test of its
// meshes must bake first. Results are checked by loading them through BakedCity or by comparing
// raw bytes.
struct ToolRun {
  int status = -1;
  std::string out;
};

// A copy of the fixture data folder the tool may write into.
class BakeCityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Tests in one process share
    // the name, so leftovers must go before the copy, which fails on files that already exist.
    root_ = fs::temp_directory_path() / ("quarn_bake_city_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // Copies what is inside the fixture folder, not the folder itself, so that folder must hold
    // its own maps subfolder for baked() to find root_/maps/tiny.
    fs::copy(fs::path(QUARN_TEST_FIXTURES) / "maps", root_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }

  ToolRun bake(const std::string& args) const { return run(QUARN_BAKE_CITY_PATH, args); }
  ToolRun far(const std::string& args) const { return run(QUARN_GEN_CITY_FAR_PATH, args); }
  // The shell receives args unquoted, so "tiny legacy" becomes two arguments and a bare pair of
  // quotes becomes an empty one. Stderr is dropped, which lets a test compare the printed text
  // exactly.
  ToolRun run(const char* tool, const std::string& args) const {
    const std::string command =
        "QUARN_DATA_DIR=\"" + root_.string() + "\" \"" + tool + "\" " + args + " 2>/dev/null";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) run.out += buffer;
    // This is the raw wait status, not the exit code: 0 still means a clean exit, but on Linux
    // exit code 1 reads as 256. Compare it with 0 only.
    run.status = ::pclose(pipe);
    return run;
  }
  fs::path baked(const std::string& id) const { return root_ / "maps" / id / "baked.res"; }

  fs::path root_;
};

TEST_F(BakeCityTest, BakesTheTinyMapIntoCodedChunks) {
  const ToolRun run = bake("tiny");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(std::regex_search(
      run.out, std::regex("^STREET tiny cars=[0-9]+ lamps=[1-9][0-9]* furniture=[0-9]+ street_trees=[0-9]+\n"
                          "BAKE tiny chunks=2 buildings=2 tier_boxes=2 verts=[1-9][0-9]* save_err=0 "
                          "size_mb=0\\.[0-9] ms=[0-9]+\n$")))
      << run.out;
  std::string error;
  const auto city = BakedCity::load(baked("tiny"), &error);
  ASSERT_TRUE(city) << error;
  EXPECT_EQ(city->version, 1);
  EXPECT_EQ(city->city, "tiny");
  EXPECT_EQ(city->chunk_size, 125.0);
  EXPECT_TRUE(city->far.empty());
  // Building 0 (style 1, 12 m, centre 100, 100) in chunk (0, 0) with the street life and the trees;
  // building 1 (style byte 9, drawn as 4; centre 300, 300) alone in chunk (2, 2).
  ASSERT_EQ(city->chunk_count(), 2u);
  EXPECT_EQ(city->origins[0], glm::vec3(0, 0, 0));
  // An origin is the chunk index times 125 m: 300 / 125 = 2.4 gives index 2, hence 250.
  EXPECT_EQ(city->origins[1], glm::vec3(250, 0, 250));
  ASSERT_TRUE(city->bld[0] && city->bld[1] && city->trees[0]);
  EXPECT_FALSE(city->trees[1]);
  ASSERT_EQ(city->bld[0]->surface_count(), 2u) << "shells and props";
  struct Expect {
    std::size_t chunk;
    float code;
    float alpha;
  };
  // Building 0 must carry code 1 and building 1 code 2, which leaves 0 for geometry that belongs
  // to no building. Alpha carries the drawn style: 0.3 for style 1, 0.9 for style 4.
  for (const Expect& e : {Expect{0, 1.0f, 0.3f}, Expect{1, 2.0f, 0.9f}}) {
    const Surface& shells = city->bld[e.chunk]->surface(0);
    ASSERT_EQ(shells.positions.size(), 20u) << "one box of five rectangles";
    // Each rectangle is two triangles, so 5 x 6 = 30 indices over 5 x 4 = 20 corners; the box has
    // walls and a roof but no floor.
    EXPECT_EQ(shells.indices.size(), 30u);
    ASSERT_TRUE(shells.material);
    EXPECT_EQ(shells.material->shader_name, "building_baked");
    float top = 0.0f;
    for (std::size_t v = 0; v < 20; ++v) {
      EXPECT_EQ(shells.uv2[v].x, e.code);
      // The tolerance is far below an 8-bit step of 1/255: 0.3 squeezed into eight bits would
      // return as about 0.298 or 0.302 and fail.
      EXPECT_NEAR(shells.colors[v].a, e.alpha, 1e-6);
      top = std::max(top, shells.uv2[v].y);
    }
    EXPECT_FLOAT_EQ(top, 1.0f) << "the roof reads height fraction 1";
  }
  // The roof of building 0 runs 20 x 30 m in its own frame; its wall UVs count metres.
  const Surface& shells = city->bld[0]->surface(0);
  // The roof is the fifth rectangle and owns vertices 16 to 19. This check and the next depend on
  // the order in which the bake emits rectangles and their corners.
  EXPECT_EQ(shells.uv0[18], glm::vec2(20, 30));
  EXPECT_NEAR(shells.uv0[2].y - shells.uv0[1].y, 12.0f, 1e-4) << "a wall 12 m high";
  // Street life carries no building code, building 0's trims carry its code 1.
  const Surface& props = city->bld[0]->surface(1);
  // Without this, an empty list would pass the loop below unchecked.
  ASSERT_FALSE(props.uv2.empty());
  int street = 0;
  for (const glm::vec2& code : props.uv2) {
    EXPECT_TRUE(code == glm::vec2(0, 0) || code == glm::vec2(1, 0)) << code.x;
    street += code == glm::vec2(0, 0);
  }
  EXPECT_GT(street, 0);
  // Unshared corners would need one vertex per index, making the two counts equal.
  EXPECT_LT(props.positions.size(), props.indices.size()) << "corners shared in the file";
}

TEST_F(BakeCityTest, TwoRunsWriteTheSameBytes) {
  ASSERT_EQ(bake("tiny").status, 0);
  const auto first = read_file(baked("tiny"));
  // The second run replaces the file, so the first bytes must already be in memory.
  ASSERT_EQ(bake("tiny").status, 0);
  const auto second = read_file(baked("tiny"));
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(*first == *second);
}

TEST_F(BakeCityTest, RefusesIdsThatAreNoPlainFolderName) {
  for (const char* id : {"../tiny", "Tiny", "\"\"", "a/b"}) {
    SCOPED_TRACE(id);
    const ToolRun run = bake(id);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out.find("BAKE"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(root_ / "baked.res"));
  EXPECT_FALSE(fs::exists(root_ / "maps" / "tiny" / "baked.res"));
}

TEST_F(BakeCityTest, AFailedSaveFailsTheRunAfterTheLastCity) {
  fs::create_directories(baked("tiny"));  // a folder where the file should go
  const ToolRun run = bake("tiny legacy");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("BAKE tiny chunks=2 buildings=2 tier_boxes=2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("save_err=1 size_mb=0.0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("BAKE legacy "), std::string::npos) << "the next city is still baked";
  EXPECT_TRUE(fs::exists(baked("legacy")));
}

TEST_F(BakeCityTest, FarMeshesRepeatTheShellsWithoutTheirDressing) {
  ASSERT_EQ(bake("tiny").status, 0);
  const ToolRun run = far("tiny");
  ASSERT_EQ(run.status, 0);
  // The whole output must match, so an extra line fails the test. The 40 building vertices are two
  // shells of 20; the 72 tree vertices all belong to chunk 0.
  EXPECT_TRUE(std::regex_match(run.out, std::regex("FAR tiny chunks=2 far_bld_chunks=2 far_tree_chunks=1 "
                                                   "far_bld_verts=40 far_tree_verts=72 skipped=0 err=0 "
                                                   "ms=[0-9]+ sizeMB=0\\.[0-9]\n")))
      << run.out;
  const auto baked_file = read_file(baked("tiny"));
  const auto city = BakedCity::load(root_ / "maps" / "tiny" / "baked_lod.res");
  ASSERT_TRUE(city && baked_file);
  EXPECT_EQ(city->version, 2);
  ASSERT_EQ(city->far.size(), 2u);
  const Surface& far_shells = city->far[1]->surface(0);
  const Surface& shells = city->bld[1]->surface(0);
  EXPECT_EQ(far_shells.positions, shells.positions);
  EXPECT_EQ(far_shells.uv2, shells.uv2);
  EXPECT_EQ(far_shells.colors, shells.colors);
  EXPECT_EQ(far_shells.material->shader_name, "building_baked");
  EXPECT_FALSE(city->far_trees[1]) << "chunk (2, 2) has no trees";
  const Surface& blobs = city->far_trees[0]->surface(0);
  // Corners are read as plain triples, without indices. The cross product of two edges must point
  // the same way as the stored normal, so corner order and normals have to change together; a
  // triangle without area gives 0 and fails too.
  for (std::size_t t = 0; t < blobs.positions.size(); t += 3) {
    const glm::vec3 turn =
        glm::cross(blobs.positions[t + 1] - blobs.positions[t], blobs.positions[t + 2] - blobs.positions[t]);
    EXPECT_GT(glm::dot(turn, blobs.normals[t]), 0.0f) << "stored with its normal outward";
  }
  // The far tool starts from baked.res every time and leaves it as it was.
  const auto first = read_file(root_ / "maps" / "tiny" / "baked_lod.res");
  ASSERT_EQ(far("tiny").status, 0);
  // Two empty optionals would also compare equal, but the load above has already shown that this
  // file exists.
  EXPECT_EQ(read_file(root_ / "maps" / "tiny" / "baked_lod.res"), first);
  EXPECT_EQ(read_file(baked("tiny")), baked_file);
}

TEST_F(BakeCityTest, TheFarToolSkipsACityNeverBaked) {
  const ToolRun run = far("tiny");
  // A missing bake is reported and still ends with status 0, whereas the malformed id at the end
  // must fail.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "FAR skip missing " + baked("tiny").string() + "\n");
  EXPECT_FALSE(fs::exists(root_ / "maps" / "tiny" / "baked_lod.res"));
  EXPECT_NE(far("../tiny").status, 0);
}

}  // namespace
}  // namespace quarn
