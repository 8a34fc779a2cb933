// The boot screens as a player sees them, rendered offscreen; each run leaves its pictures in the
// build folder. The splash's end is the committed still itself: the still must stay the drawing's
// own last frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/files.h"
#include "platform/gl_context.h"
#include "platform/ui/label.h"
#include "screen_scene.h"
#include "shell/boot_loading_screen.h"
#include "shell/studio_splash.h"
#include "shell/world_map_view.h"
#include "support/golden_image.h"

namespace quarn {
namespace {

using testing_ui::ScreenScene;

const std::filesystem::path SOURCE = QUARN_TEST_SOURCE_DIR;
const std::filesystem::path OUT_DIR = QUARN_TEST_OUTPUT_DIR;

// GTEST_SKIP returns from the function it stands in, so this has to be a macro: in a helper
// function it would end the helper alone and the test would go on without GL. The do/while makes
// it one statement.
#define SKIP_WITHOUT_GL()                                                                               \
  do {                                                                                                  \
    std::string gl_error;                                                                               \
    if (!GlContext::create_offscreen(8, 8, &gl_error)) GTEST_SKIP() << "no offscreen GL: " << gl_error; \
  } while (false)

// A failed render ends this helper through ASSERT_TRUE, not the calling test, so a loop over
// several pictures still goes on to the next one.
void expect_golden(ScreenScene& scene, glm::ivec2 size, const std::filesystem::path& golden,
                   const std::string& name) {
  std::string error;
  const auto image = testing_ui::render_ui(*scene.tree.root(), size, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_TRUE(testing_ui::matches_golden(*image, golden, OUT_DIR, name));
}

TEST(BootScreensGolden, SplashAtOneSecondAndAtItsEnd) {
  SKIP_WITHOUT_GL();
  const struct {
    glm::ivec2 size;
    double t;
    std::filesystem::path golden;
    const char* name;
  } cases[] = {
      {{1280, 720}, 1.0, SOURCE / "tests/shell/golden/splash_1s.png", "splash_1s"},
      {{1920, 1080}, StudioSplash::ANIM_TOTAL, SOURCE / "assets/splash/final_freeze.png", "final_freeze"}};
  for (const auto& c : cases) {
    ScreenScene scene(glm::vec2(c.size));
    auto* splash = scene.add(std::make_unique<StudioSplash>());
    // The clock is set straight to the wanted moment instead of being stepped there, so the
    // picture does not depend on accumulated frame times.
    splash->set_time(c.t);
    expect_golden(scene, c.size, c.golden, c.name);
  }
}

TEST(BootScreensGolden, LoadingViewWithAFixedProgress) {
  SKIP_WITHOUT_GL();
  ScreenScene scene({1280.0f, 720.0f});
  auto* screen = scene.add(std::make_unique<BootLoadingScreen>(
      std::vector<std::filesystem::path>{data_path("assets/ui/world_map.jpg")}));
  screen->show_loading("曼哈顿中城");
  screen->set_progress(0.4433, "正在生成道路网络…");
  scene.seconds(1.5);
  expect_golden(scene, {1280, 720}, SOURCE / "tests/shell/golden/loading_view.png", "loading_view");
}

// The packaged assets with a small fixture satellite image in place of the generated city's, so that
// the picture stays small and does not change with the city's generated ground.
class FixtureSatelliteData {
 public:
  // The output folder outlives a run, so the old tree goes first: making a symlink fails where one
  // already exists. remove_all deletes the links themselves and leaves the folders they point to
  // alone.
  FixtureSatelliteData() : folder_(OUT_DIR / "theatre_data") {
    // Resolved before QUARN_DATA_DIR is changed below.
    const std::filesystem::path assets = data_path("assets");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // A relative link target would be read from the link's own folder, not from the working
    // directory, hence the absolute path.
    std::filesystem::create_directory_symlink(std::filesystem::absolute(assets), folder_ / "assets");
    std::filesystem::create_directory_symlink(SOURCE / "tests/fixtures/theatre/maps", folder_ / "maps");
    // The value is copied into a string because the pointer from getenv may not survive the setenv
    // that follows.
    if (const char* old = std::getenv("QUARN_DATA_DIR")) saved_ = old;
    ::setenv("QUARN_DATA_DIR", folder_.c_str(), 1);
  }
  ~FixtureSatelliteData() {
    if (saved_) {
      ::setenv("QUARN_DATA_DIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("QUARN_DATA_DIR");
    }
  }
  // A copy would run the destructor twice and put the environment back while the other object
  // still needs it.
  FixtureSatelliteData(const FixtureSatelliteData&) = delete;
  FixtureSatelliteData& operator=(const FixtureSatelliteData&) = delete;

 private:
  std::filesystem::path folder_;
  // Empty when the variable was not set at all, which is different from being set to an empty
  // text; the destructor then unsets it.
  std::optional<std::string> saved_;
};

TEST(BootScreensGolden, TheatreSelectWithACityPicked) {
  SKIP_WITHOUT_GL();
  // Declared before the scene so that it is destroyed after it: the fixture folder stays in force
  // for the scene's whole life.
  const FixtureSatelliteData data;
  ScreenScene scene({1280.0f, 720.0f});
  auto* screen = scene.add(std::make_unique<BootLoadingScreen>());
  screen->show_select();
  scene.frames(2);
  screen->picker()->select_city("manhattan");
  scene.seconds(1.6);
  expect_golden(scene, {1280, 720}, SOURCE / "tests/shell/golden/theatre_select.png", "theatre_select");
}

}  // namespace
}  // namespace quarn
