#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bare_world.h"
#include "core/files.h"
#include "platform/render/camera3d.h"
#include "sim/map_data.h"
#include "platform/tree.h"
#include "platform/ui/canvas_scene.h"
#include "shell/root.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"

namespace quarn {

// What the boot screens and hosted parts were told, kept by the test so that it outlives the scene.
struct ShellLog {
  std::vector<std::string> calls;
  std::vector<std::pair<double, std::string>> progress;
  int splash_frames = 3;  // frames until the fake splash's animation is done
};

class FakeSplash : public SplashScreen {
 public:
  explicit FakeSplash(ShellLog& log) : log_(log) {}
  void start() override { log_.calls.push_back("splash start"); }
  void process(double /*delta*/) override { ++frames_; }
  bool is_anim_done() const override { return frames_ >= log_.splash_frames; }
  void force_freeze() override { log_.calls.push_back("splash freeze"); }
  void fade_out_and_free(double seconds) override {
    log_.calls.push_back("splash fade " + std::to_string(seconds));
    queue_free();
  }

 private:
  ShellLog& log_;
  int frames_ = 0;
};

class FakeLoadingScreen : public LoadingScreen {
 public:
  explicit FakeLoadingScreen(ShellLog& log) : log_(log) {}
  ~FakeLoadingScreen() override { log_.calls.push_back("loading freed"); }
  void show_select() override { log_.calls.push_back("select"); }
  void show_loading(const std::string& city_name) override { log_.calls.push_back("loading " + city_name); }
  void set_progress(double value, std::string_view text) override { log_.progress.emplace_back(value, std::string(text)); }

 private:
  ShellLog& log_;
};

// A root on a tree without a window, over a packaged data folder of its own in which "manhattan" is the
// small fixture city and "legacy" the fixture older map, with a fresh user folder.
class RootFixture : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    if (const char* old = std::getenv("QUARN_DATA_DIR")) saved_data_ = old;
    const std::filesystem::path fixtures = std::filesystem::path(QUARN_TEST_FIXTURES) / "maps";
    data_ = dir_ / "data-root";
    std::filesystem::create_directories(data_ / "maps" / "manhattan");
    std::filesystem::copy(fixtures / "data", data_ / "data");
    for (const char* file : {"map.json", "roads.json"}) {
      std::filesystem::copy_file(fixtures / "maps" / "tiny" / file, data_ / "maps" / "manhattan" / file);
    }
    ::setenv("QUARN_DATA_DIR", data_.c_str(), 1);
    Root::statics() = {};
    tree_.set_viewport_size({1280.0f, 720.0f});
    tree_.set_layout_hook([](Tree& tree) { CanvasScene::layout(*tree.root(), tree.viewport_size()); });
    parts_.make_world = [] { return std::make_unique<BareWorld>(); };
    parts_.make_splash = [this] { return std::make_unique<FakeSplash>(log_); };
    parts_.make_loading_screen = [this] { return std::make_unique<FakeLoadingScreen>(log_); };
  }
  void TearDown() override {
    // The worker reads the environment; it must be done before the test puts the environment back.
    if (auto* scene = dynamic_cast<Root*>(tree_.current_scene())) scene->loader().wait_until_done();
    Root::statics() = {};
    if (saved_data_)
      ::setenv("QUARN_DATA_DIR", saved_data_->c_str(), 1);
    else
      ::unsetenv("QUARN_DATA_DIR");
    TempUserDirTest::TearDown();
  }

  void select_map() { ASSERT_TRUE(merge_settings({{"map_id", "manhattan"}, {"map_selected", true}})); }
  void start(std::vector<std::string> args = {}) {
    tree_.set_scene(std::make_unique<Root>(parts_, screen_, StartOptions(std::move(args))));
  }
  Root& root() { return *dynamic_cast<Root*>(tree_.current_scene()); }
  void step(int frames = 1, double delta = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) tree_.step(delta);
  }
  // Steps until the boot flow ends, giving the start-up worker the real time it needs before each
  // frame; false when the flow runs past `limit` frames.
  bool finish_boot(int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (!root()._boot_flow_running) return true;
      root().loader().wait_until_done();
      step();
    }
    return false;
  }

  // Declared before the tree, which frees the scene (and the fakes that write to the log) first.
  ShellLog log_;
  ShellParts parts_;
  ScreenSettings screen_;
  Tree tree_;
  std::filesystem::path data_;
  std::optional<std::string> saved_data_;
};

struct ScreenLog {
  std::vector<std::string> calls;
  bool hud_takes_back = false;
  bool menu_takes_back = false;
  std::string menu_screen = "main";
};

class FakeHud : public ShellHud {
 public:
  explicit FakeHud(ScreenLog& log) : log_(log) {}
  void set_context(const HudContext& context) override { context_ = context; }
  void play_enter_animation() override { log_.calls.push_back("hud enter"); }
  bool handle_back() override { return log_.hud_takes_back; }
  void open_pause_panel() override { log_.calls.push_back("pause"); }
  void set_end_detail(std::string_view) override {}
  void retitle_buttons(std::string_view, std::string_view) override {}
  HudContext context_;

 private:
  ScreenLog& log_;
};

class FakeMenu : public ShellMenu {
 public:
  explicit FakeMenu(ScreenLog& log) : log_(log) {}
  void set_context(const MenuContext&) override {}
  std::string screen() const override { return log_.menu_screen; }
  void show_screen(const std::string& name) override { log_.menu_screen = name; }
  bool handle_back() override { return log_.menu_takes_back; }

 private:
  ScreenLog& log_;
};

// A scene assembled directly to the menu (as after a return to it), with a fake HUD and menu.
class MenuRootFixture : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    parts_.make_hud = [this] { return std::make_unique<FakeHud>(screens_); };
    parts_.make_menu = [this] { return std::make_unique<FakeMenu>(screens_); };
    Root::statics().splash_shown = true;
    start();
    step();
  }
  double camera_distance() {
    const glm::vec3 eye = root().camera->position;
    const double ground = root().map_data->gy(root().cam_tx, root().cam_tz);
    return glm::length(glm::dvec3(eye) - glm::dvec3(root().cam_tx, ground, root().cam_tz));
  }
  static void loader_wait(Tree& tree) {
    if (auto* scene = dynamic_cast<Root*>(tree.current_scene())) scene->loader().wait_until_done();
  }
  ScreenLog screens_;
};

}  // namespace quarn
