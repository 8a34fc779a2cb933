/*
 * Runs the boot loading screen frame by frame in a test scene and checks its two views: the
 * loading view with its eased progress bar and cycling artwork, and the city selection with its
 * confirm button. Artwork is written to a temporary folder, so a test decides which images exist.
 * Time moves only through the scene's frames and seconds calls, which is why a change of target or
 * view is checked once right away and again after some frames.
 */
#include "shell/boot_loading_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/temporary_user_dir.h"
#include "platform/render/rgba_image.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/texture_rect.h"
#include "screen_scene.h"
#include "shell/world_map_view.h"

namespace quarn {
namespace {

using testing_ui::ScreenScene;

// The ten artwork paths in a fresh folder; only the numbers in `present` (1-based) are written.
std::vector<std::filesystem::path> artwork(const std::filesystem::path& dir, std::vector<int> present) {
  // All ten paths are returned whether or not their files exist; a path without a file is how a
  // missing image is simulated.
  std::vector<std::filesystem::path> paths;
  for (int i = 1; i <= 10; ++i) paths.push_back(dir / ("load_" + std::to_string(i) + ".png"));
  for (const int n : present) {
    RgbaImage image(4, 4);
    for (int y = 0; y < 4; ++y) {
      // The red level encodes the image number, so each picture differs; even number 10 gives 200,
      // which fits in a byte.
      for (int x = 0; x < 4; ++x) image.set_pixel(x, y, {static_cast<std::uint8_t>(20 * n), 0, 0, 255});
    }
    // EXPECT rather than ASSERT, because the fatal form can only be used in a function returning
    // void. Numbers start at 1 and indices at 0.
    EXPECT_TRUE(image.save_png(paths[static_cast<std::size_t>(n - 1)]).ok);
  }
  return paths;
}

// The signal handler captures this, so the scene has to stay at one address; the tests keep it as
// a local and never copy or move it.
struct LoadingScene : ScreenScene {
  explicit LoadingScene(std::vector<std::filesystem::path> paths = {}) {
    screen = add(std::make_unique<BootLoadingScreen>(std::move(paths)));
    screen->map_chosen.connect([this](const std::string& id) { chosen.push_back(id); });
  }
  BootLoadingScreen* screen = nullptr;
  std::vector<std::string> chosen;
};

// Each frame closes a tenth of the remaining gap, so after n frames the bar stands at 1 - 0.9^n.
// The label rounds: the gap is 0.515% after 50 frames and 0.464% after 51, when 100% first shows.
// The bar reaches exactly 100 only at frame 73, where the gap drops below 0.05%.
TEST(BootLoadingScreen, BarFollowsTheTargetOnlyThroughTheEasing) {
  LoadingScene scene;
  BootLoadingScreen& s = *scene.screen;
  s.show_loading("东京新宿");
  EXPECT_EQ(s.city_label()->text(), "东京新宿");
  EXPECT_EQ(s.percent_label()->text(), "0%");
  EXPECT_EQ(s.status_label()->text(), "正在建立战区数据…");
  s.set_progress(1.0);
  // Setting the target leaves the bar alone until a frame runs.
  EXPECT_EQ(s.bar()->value(), 0.0);
  scene.frames(1);
  EXPECT_EQ(s.percent_label()->text(), "10%");
  int first_full = 0;
  int exact = 0;
  // Ends as soon as the bar is exactly full; the limit of 80 keeps a bar that never gets there
  // from looping forever.
  for (int frame = 2; frame <= 80 && !exact; ++frame) {
    scene.frames(1);
    if (!first_full && s.percent_label()->text() == "100%") first_full = frame;
    if (s.bar()->value() == 100.0) exact = frame;
  }
  EXPECT_EQ(first_full, 51);
  EXPECT_EQ(exact, 73);
  // Down again with the same easing; clamped to 0..1; an empty text keeps the status line.
  s.set_progress(-3.0, "正在准备渲染战区…");
  EXPECT_EQ(s.target_progress(), 0.0);
  s.set_progress(0.5);
  EXPECT_EQ(s.status_label()->text(), "正在准备渲染战区…");
  scene.frames(1);
  // No frame ran while the target was 0, so the bar starts from 1.0 and covers a tenth of the 0.5
  // gap: 1.0 - 0.05 = 0.95.
  EXPECT_NEAR(s.shown_progress(), 0.95, 1e-9);
}

// Number 4 exists while 3 does not, which tells waiting on a missing image apart from skipping
// ahead to the next one present.
TEST(BootLoadingScreen, ArtworkCyclesAndWaitsOnAMissingImage) {
  TemporaryUserDir dir;
  LoadingScene scene(artwork(dir.path(), {1, 2, 4}));
  BootLoadingScreen& s = *scene.screen;
  s.show_loading("旧金山");
  ASSERT_NE(s.current_image()->texture(), nullptr);
  scene.seconds(3.1);
  EXPECT_TRUE(s.fading());
  // The dot moves on when the cross-fade ends, not when it starts.
  EXPECT_EQ(s.cur_idx(), 0);
  EXPECT_EQ(s.dot(0)->color(), C_GOLD_BRIGHT);
  scene.seconds(0.9);
  EXPECT_FALSE(s.fading());
  // Indices count from 0, so this is the second image.
  EXPECT_EQ(s.cur_idx(), 1);
  EXPECT_EQ(s.dot(1)->color(), C_GOLD_BRIGHT);
  EXPECT_FALSE(s.next_image()->is_visible_in_tree());
  // Image 3 is missing: image 2 stays, retried every hold.
  scene.seconds(10.0);
  EXPECT_EQ(s.cur_idx(), 1);
  EXPECT_FALSE(s.fading());
  EXPECT_NE(s.current_image()->texture(), nullptr);
  EXPECT_EQ(s.dot(1)->color(), C_GOLD_BRIGHT);
  // The slow zoom stays within its range.
  EXPECT_GE(s.current_image()->scale().x, 1.041f);
  EXPECT_LE(s.current_image()->scale().x, 1.069f);
}

// Four seconds is long enough for the first cross-fade to have finished had there been images, yet
// the index stays at 0 and the city name is still shown.
TEST(BootLoadingScreen, WithoutArtworkTheTextsStillShow) {
  TemporaryUserDir dir;
  LoadingScene scene(artwork(dir.path(), {}));
  scene.screen->show_loading("曼哈顿中城");
  scene.seconds(4.0);
  EXPECT_EQ(scene.screen->current_image()->texture(), nullptr);
  EXPECT_EQ(scene.screen->cur_idx(), 0);
  EXPECT_TRUE(scene.screen->city_label()->is_visible_in_tree());
}

TEST(BootLoadingScreen, ConfirmSendsTheChoiceOnce) {
  LoadingScene scene;
  BootLoadingScreen& s = *scene.screen;
  s.show_select();
  scene.frames(2);
  EXPECT_TRUE(s.confirm_button()->disabled());
  // Calls the handler directly, past the disabled button, so the handler itself has to refuse an
  // empty choice.
  s._on_confirm_select();
  EXPECT_TRUE(scene.chosen.empty());
  // An unknown id must leave the selection as it was, here empty.
  s._on_city_clicked("atlantis");
  EXPECT_TRUE(s.sel_id().empty());
  // Emitting the map label's signal takes the same route as a click: through the picker to the
  // card and the confirm button.
  s.picker()->label("tokyo")->pressed.emit();
  EXPECT_EQ(s.sel_id(), "tokyo");
  EXPECT_EQ(s.card_title()->text(), "东京新宿");
  EXPECT_EQ(s.confirm_button()->text(), "确认进入  ·  东京新宿");
  EXPECT_FALSE(s.confirm_button()->disabled());
  s.confirm_button()->pressed.emit();
  EXPECT_TRUE(s.confirm_button()->disabled());
  // The choice is already sent, so this second call must add nothing to the list checked below.
  s._on_confirm_select();
  EXPECT_EQ(scene.chosen, std::vector<std::string>{"tokyo"});
}

TEST(BootLoadingScreen, ResetEmptiesTheCard) {
  LoadingScene scene;
  BootLoadingScreen& s = *scene.screen;
  s.show_select();
  s.picker()->select_city("manhattan");
  scene.seconds(1.5);
  s.reset_button()->pressed.emit();
  // The screen and its picker each report a selection; a reset has to clear both, or the map and
  // the card would disagree.
  EXPECT_TRUE(s.sel_id().empty());
  EXPECT_TRUE(s.picker()->sel_id().empty());
  EXPECT_EQ(s.card_title()->text(), "选择初始战区");
  EXPECT_TRUE(s.confirm_button()->disabled());
}

TEST(BootLoadingScreen, LoadingAfterTheChoiceFadesTheMapOut) {
  LoadingScene scene;
  BootLoadingScreen& s = *scene.screen;
  s.show_select();
  scene.frames(2);
  s.show_loading("东京新宿");
  // Still visible because the fade has only been started; no frame has run since.
  EXPECT_TRUE(s.select_view()->is_visible_in_tree());
  scene.seconds(0.3);
  EXPECT_FALSE(s.select_view()->is_visible_in_tree());
  // The opacity is restored once the view is hidden, so showing it again would not bring back a
  // transparent map.
  EXPECT_EQ(s.select_view()->modulate().a, 1.0f);
  // Straight to loading (a map already chosen): the select view never shows.
  LoadingScene direct;
  direct.screen->show_loading("旧金山");
  EXPECT_FALSE(direct.screen->select_view()->is_visible_in_tree());
  EXPECT_TRUE(direct.screen->loading_view()->is_visible_in_tree());
}

}  // namespace
}  // namespace quarn
