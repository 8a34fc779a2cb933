// The reflection capture tool run as the build runs it, on Manhattan at small faces: its lines, six
// square faces that meet at their edges with nothing drawn over them, the packed image, a player's
// settings left alone; the variables it refuses and the failures it reports.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/files.h"
#include "cube_panorama.h"
#include "platform/render/rgba_image.h"
#include "support/folder_snapshot.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;
using reflection::CUBE_FACES;

constexpr int kFace = 48;
const std::string kPlayerSettings = R"({"map_id":"tokyo","art_fx":"lite","vol_music":0.3,"map_time_tokyo":"night"})";

struct ToolRun {
  int status = -1;
  std::string out;
};

// `variables` go before the tool on its command line; the GL driver's allocations at exit are no leak
// of ours.
ToolRun run_tool(const std::string& variables) {
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 " + variables + " \"" + QUARN_CAPTURE_REFLECTION_PATH + "\" 2>&1";
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) run.out += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The REFL lines of a run's output, in order (the world adds its own diagnostic line).
std::string refl_lines(const std::string& out) {
  std::string lines;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = std::min(out.find('\n', at), out.size());
    if (out.compare(at, 5, "REFL ") == 0) lines += out.substr(at, end - at) + "\n";
    at = end + 1;
  }
  return lines;
}

// Mean difference per channel between each border texel of face i and the texel of the neighbouring
// face that the line of sight just past the edge meets; `mirrored` pairs each with the texel at the
// other end of the edge instead, which shows what a wrong edge looks like.
double edge_difference(const reflection::CubePictures& faces, std::size_t i, bool mirrored) {
  const reflection::CubeFace& f = CUBE_FACES[i];
  double sum = 0.0;
  int count = 0;
  for (int k = 0; k < kFace; ++k) {
    const int along = mirrored ? kFace - 1 - k : k;
    const int border[4][2] = {{k, 0}, {k, kFace - 1}, {0, k}, {kFace - 1, k}};
    const int beyond[4][2] = {{along, -1}, {along, kFace}, {-1, along}, {kFace, along}};
    for (int side = 0; side < 4; ++side) {
      const double a = 2.0 * (beyond[side][0] + 0.5) / kFace - 1.0;
      const double b = 1.0 - 2.0 * (beyond[side][1] + 0.5) / kFace;
      const reflection::FacePoint there = reflection::face_point(f.forward + a * f.right() + b * f.up, kFace);
      const glm::u8vec4 p = faces[i].pixel(border[side][0], border[side][1]);
      const glm::u8vec4 q = faces[static_cast<std::size_t>(there.face)].pixel(
          std::clamp(static_cast<int>(there.x), 0, kFace - 1), std::clamp(static_cast<int>(there.y), 0, kFace - 1));
      for (int c = 0; c < 3; ++c) sum += std::abs(p[c] - q[c]);
      count += 3;
    }
  }
  return sum / count;
}

// Mean difference per channel between each border texel of face i and its neighbour one texel inward:
// how much the picture itself changes from one texel to the next at its edges.
double inner_difference(const reflection::CubePictures& faces, std::size_t i) {
  double sum = 0.0;
  int count = 0;
  for (int k = 0; k < kFace; ++k) {
    const int pairs[4][4] = {{k, 0, k, 1}, {k, kFace - 1, k, kFace - 2}, {0, k, 1, k}, {kFace - 1, k, kFace - 2, k}};
    for (const auto& pair : pairs) {
      const glm::u8vec4 p = faces[i].pixel(pair[0], pair[1]);
      const glm::u8vec4 q = faces[i].pixel(pair[2], pair[3]);
      for (int c = 0; c < 3; ++c) sum += std::abs(p[c] - q[c]);
      count += 3;
    }
  }
  return sum / count;
}

// Pixels at which all six faces look alike: an overlay sits at the same place of every picture, the
// world does not look the same six ways.
int pixels_alike_on_every_face(const reflection::CubePictures& faces) {
  int alike = 0;
  for (int y = 0; y < kFace; ++y) {
    for (int x = 0; x < kFace; ++x) {
      bool same = true;
      for (std::size_t i = 1; i < faces.size() && same; ++i) {
        const glm::u8vec4 p = faces[0].pixel(x, y);
        const glm::u8vec4 q = faces[i].pixel(x, y);
        for (int c = 0; c < 3; ++c) same = same && std::abs(p[c] - q[c]) <= 2;
      }
      alike += same;
    }
  }
  return alike;
}

double mean_level(const RgbaImage& picture) {
  double sum = 0.0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const glm::u8vec4 p = picture.pixel(x, y);
      sum += p.r + p.g + p.b;
    }
  }
  return sum / (3.0 * picture.width() * picture.height());
}

// One capture of Manhattan at golden (the empty SHOT_TIME takes the default), with a player's folder
// holding a settings file.
TEST(CaptureReflection, CapturesManhattanAtSmallFaces) {
  const fs::path root = fs::temp_directory_path() / ("quarn_capture_reflection_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path player = root / "player";
  const fs::path faces_dir = root / "faces" / "deeper";
  const fs::path packed = root / "packed" / "manhattan_golden.jpg";
  fs::create_directories(player);
  ASSERT_TRUE(write_file_atomic(player / "tolmeth_quarn_settings.json", kPlayerSettings).ok);
  const auto player_before = testing_files::folder_snapshot(player);
  const ToolRun run = run_tool("QUARN_USER_DIR=\"" + player.string() + "\" MAP=manhattan SHOT_TIME= REFL_OUT=\"" +
                               faces_dir.string() + "\" REFL_SIZE=" + std::to_string(kFace) + " REFL_PACK=\"" +
                               packed.string() + "\"");
  ASSERT_EQ(run.status, 0) << run.out;

  // A line per face in order, then the packed image's.
  std::string lines;
  for (const auto& face : CUBE_FACES) {
    lines += "REFL face " + std::string(face.name) + " size=" + std::to_string(kFace) + "x" + std::to_string(kFace) + "\n";
  }
  lines += "REFL packed " + packed.string() + " size=512x256\n";
  EXPECT_EQ(refl_lines(run.out), lines);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(faces_dir)) ++files;
  EXPECT_EQ(files, 6u);
  reflection::CubePictures faces;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    auto picture = RgbaImage::load_png(faces_dir / ("manhattan_golden_" + std::string(CUBE_FACES[i].name) + ".png"));
    ASSERT_TRUE(picture) << CUBE_FACES[i].name;
    EXPECT_EQ(picture->width(), kFace);
    EXPECT_EQ(picture->height(), kFace);
    faces[i] = std::move(*picture);
  }
  const auto image = RgbaImage::load_png(packed);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 512);
  EXPECT_EQ(image->height(), 256);

  // Neighbouring faces meet at their edges: across an edge the picture changes about as much as from one
  // texel to the next inside a face, and much less than against the neighbour's edge run backwards.
  for (std::size_t i = 0; i < CUBE_FACES.size(); ++i) {
    const double seam = edge_difference(faces, i, false);
    EXPECT_LT(seam, 2.5 * inner_difference(faces, i) + 2.0) << CUBE_FACES[i].name;
    EXPECT_LT(seam * 1.4, edge_difference(faces, i, true)) << CUBE_FACES[i].name;
  }

  // Nothing is drawn over the world: straight up is sky, straight down the lit ground, no dark band or
  // wipe across either.
  EXPECT_EQ(pixels_alike_on_every_face(faces), 0);
  EXPECT_GT(mean_level(faces[2]), 60.0);
  EXPECT_GT(mean_level(faces[3]), 20.0);

  // The player's folder is left as it was.
  EXPECT_EQ(testing_files::folder_snapshot(player), player_before);
  fs::remove_all(root);
}

TEST(CaptureReflectionInput, RefusesVariablesThatNameNoCityOrTime) {
  const fs::path out = fs::temp_directory_path() / ("quarn_capture_refused_" + std::to_string(::getpid()));
  fs::remove_all(out);
  struct Case {
    const char* variables;
    const char* says;
  };
  for (const Case& c : {Case{"MAP=../x", "MAP"}, Case{"MAP=nowhere", "MAP"}, Case{"MAP=legacy", "MAP"},
                        Case{"MAP=Manhattan", "MAP"}, Case{"SHOT_TIME=noon", "SHOT_TIME"},
                        Case{"SHOT_TIME=Golden", "SHOT_TIME"}, Case{"REFL_SIZE=4", "REFL_SIZE"},
                        Case{"REFL_SIZE=64px", "REFL_SIZE"}}) {
    const ToolRun run = run_tool(std::string(c.variables) + " REFL_OUT=\"" + out.string() + "\"");
    EXPECT_EQ(run.status, 1) << c.variables << ": " << run.out;
    EXPECT_NE(run.out.find(std::string("capture_reflection: ") + c.says), std::string::npos)
        << c.variables << ": " << run.out;
    EXPECT_EQ(run.out.find("REFL face"), std::string::npos) << c.variables;
  }
  EXPECT_FALSE(fs::exists(out));
}

TEST(CaptureReflectionInput, AFaceThatCannotBeSavedFailsTheRun) {
  // A folder squats on the name of the first face.
  const fs::path out = fs::temp_directory_path() / ("quarn_capture_unsaved_" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out / "tokyo_night_+X.png" / "taken");
  const ToolRun run = run_tool("MAP=tokyo SHOT_TIME=night REFL_SIZE=8 REFL_OUT=\"" + out.string() + "\"");
  fs::remove_all(out);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("capture_reflection: cannot write"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("REFL face"), std::string::npos) << run.out;
}

TEST(CaptureReflectionInput, AFolderThatCannotBeMadeFailsTheRun) {
  const fs::path blocker = fs::temp_directory_path() / ("quarn_capture_blocker_" + std::to_string(::getpid()));
  ASSERT_TRUE(write_file_atomic(blocker, "x").ok);
  const ToolRun run = run_tool("REFL_OUT=\"" + (blocker / "faces").string() + "\"");
  fs::remove(blocker);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("cannot make the folder"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quarn
