#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/button.h"
#include "shell/boot_screens.h"

namespace quarn {

class ColorRect;
class Label;
class Panel;
class ProgressBar;
class TextureRect;
class WorldMapView;

// The boot screen between the splash and the menu, on one full-screen control: the theatre select of
// the first start (the world map picker with an info card and a confirm button) and the loading view
// (a cycle of artwork, the city name, a status line and an eased progress bar). It never reads the
// settings and never loads anything itself: the root drives it.
class BootLoadingScreen : public LoadingScreen {
 public:
  static constexpr double HOLD_S = 3.0;
  static constexpr double FADE_S = 0.85;

  // The ten packaged artwork images, in their order.
  static std::vector<std::filesystem::path> load_paths();

  explicit BootLoadingScreen(std::vector<std::filesystem::path> paths = load_paths());

  void ready() override;
  void process(double delta) override;

  void show_select() override;
  void show_loading(const std::string& city_name) override;
  void set_progress(double value, std::string_view text = {}) override;

  // What tests and the benchmark look at.
  const std::string& sel_id() const { return sel_id_; }
  double shown_progress() const { return shown_p_; }
  double target_progress() const { return target_p_; }
  int cur_idx() const { return cur_idx_; }
  bool fading() const { return fading_; }
  WorldMapView* picker() const { return picker_; }
  Control* select_view() const { return select_view_; }
  Control* loading_view() const { return loading_view_; }
  Button* confirm_button() const { return confirm_btn_; }
  Button* reset_button() const { return reset_btn_; }
  Label* card_title() const { return card_title_; }
  Label* status_label() const { return status_label_; }
  Label* percent_label() const { return pct_label_; }
  Label* city_label() const { return city_label_; }
  ProgressBar* bar() const { return bar_; }
  TextureRect* current_image() const { return img_cur_; }
  TextureRect* next_image() const { return img_next_; }
  ColorRect* dot(int i) const { return dots_[static_cast<std::size_t>(i)]; }

  void _on_city_clicked(const std::string& id);
  void _on_confirm_select();

 private:
  void _build_select();
  void _build_loading();
  void _update_select_info(bool animate = true);
  void _animate_select_info(bool enabled);
  void _reset_select_view();
  void _update_dots();
  void _step_cycle(double delta);
  // The image of `index`, or nothing when its file is missing.
  std::shared_ptr<const CanvasTexture> _load_image(int index) const;

  std::vector<std::filesystem::path> paths_;
  std::string sel_id_;
  double target_p_ = 0.0;
  double shown_p_ = 0.0;
  int cur_idx_ = 0;
  int next_idx_ = 0;
  double cycle_t_ = 0.0;
  bool fading_ = false;
  double fade_t_ = 0.0;
  double kb_t_ = 0.0;

  Control* select_view_ = nullptr;
  WorldMapView* picker_ = nullptr;
  Panel* card_ = nullptr;
  Label* card_title_ = nullptr;
  Label* card_en_ = nullptr;
  Label* card_desc_ = nullptr;
  Label* card_hint_ = nullptr;
  Button* confirm_btn_ = nullptr;
  Button* reset_btn_ = nullptr;

  Control* loading_view_ = nullptr;
  TextureRect* img_cur_ = nullptr;
  TextureRect* img_next_ = nullptr;
  Control* bottom_block_ = nullptr;
  Label* city_label_ = nullptr;
  Label* status_label_ = nullptr;
  Label* pct_label_ = nullptr;
  ProgressBar* bar_ = nullptr;
  std::array<ColorRect*, 10> dots_{};
};

}  // namespace quarn
