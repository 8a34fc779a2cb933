#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/boot_screens.h"
#include "shell/splash_layout.h"

namespace quarn {

class CanvasTexture;
class Font;
class TextureRect;

// One light stream of the splash: a dash racing along a ray's arch.
struct SplashStream {
  int side = 1;  // +1 upper arch, -1 lower
  double s0 = 0, phase = 0, spd = 0, len = 0, a = 0, w = 0;
};

// Every animated quantity of the splash at one animation time.
struct SplashFactors {
  double t = 0;
  double goldIn = 0, goldScale = 0;
  double front = 0, fx0 = 0, fx1 = 0, frontA = 0;
  double streamA = 0, rush = 0, conv = 0, flow = 0;
  double spark = 0;
  double bhP = 0, sphereRadius = 0, bloom = 0, alphaIn = 0, rimA = 0;
  double rp = 0;
  double rightA = 0, rightScale = 0;
  double halo = 0;
  double tag = 0, rule = 0, motto = 0;
  double rayBreath = 0, goldPulse = 0, cobaltPulse = 0;
};

// The studio splash: a 5.62 s logo animation drawn in code (a dark sphere between a gold and a cobalt
// node joined by two arching rays with light streams, and a slanted wordmark), a soft additive glow
// pass above it, and the finished still fading in over the last frame.
class StudioSplash : public SplashScreen {
 public:
  static constexpr double ANIM_TOTAL = 5.62;
  static constexpr double T_BH0 = 0.62;
  static constexpr double T_BH_DUR = 0.8;
  static constexpr double T_CONV = 1.86;
  static constexpr double FREEZE_FADE = 0.34;
  static constexpr int RAY_POINTS = 47;

  StudioSplash();
  ~StudioSplash() override;

  void ready() override;
  void process(double delta) override;
  void draw(Canvas& canvas) override;

  void start() override;
  bool is_anim_done() const override { return anim_done_; }
  void force_freeze() override;
  void fade_out_and_free(double seconds = 0.35) override;

  void _draw_glow(Canvas& canvas) const;

  // The pieces, for tests and the still's renderer.
  static double _smoothstep(double a, double b, double x);
  static double _ease_out_cubic(double t);
  static double _ease_in_out_cubic(double t);
  static double _flow_clock(double t);
  static SplashFactors _factors(double t, const SplashLayout& layout);
  // The ray gradient at 0..1 across the emblem, RGB 0..255.
  static glm::vec3 _stops_rgb(double t);
  static const std::vector<glm::vec2>& _ray_pts();
  static const std::vector<double>& _ray_s();
  static const std::array<SplashStream, 24>& _streams();
  // The curve point at arc fraction `s` on arch `side` with vertical scale `k`, on the screen.
  glm::vec2 _ray_at(double s, int side, double k) const;
  std::vector<glm::vec2> _trace_screen_points(double progress, int side, double k) const;

  double time() const { return t_; }
  void set_time(double t);
  float freeze_alpha() const { return freeze_alpha_; }
  const std::optional<SplashLayout>& layout() const { return layout_; }
  TextureRect* still() const { return still_; }

 private:
  class GlowLayer;

  void _relayout();
  void _request_redraw();
  void _make_sprites();
  void _draw_streams(Canvas& canvas, const SplashFactors& f) const;
  void _draw_node_body(Canvas& canvas, bool gold, glm::vec2 at, double scale, double alpha) const;
  void _glow_node(Canvas& canvas, bool gold, glm::vec2 at, double scale, double alpha, double pulse) const;
  void _draw_black_hole(Canvas& canvas, const SplashFactors& f) const;
  void _draw_rays(Canvas& canvas, const SplashFactors& f) const;
  void _draw_kicker(Canvas& canvas, const SplashFactors& f) const;
  void _draw_wordmark(Canvas& canvas) const;
  void _draw_rule_tag(Canvas& canvas, const SplashFactors& f) const;
  void _draw_text(Canvas& canvas, std::string_view text, float x, float baseline, float size,
                  const std::shared_ptr<const Font>& font, Color color, float tracking, double factor) const;
  void _add_glow(Canvas& canvas, const std::shared_ptr<const CanvasTexture>& sprite, glm::vec2 at, double rx,
                 double ry, double a) const;
  std::vector<Color> _ray_colors(const std::vector<glm::vec2>& points, double opacity) const;

  double t_ = 0.0;
  bool anim_done_ = false;
  float freeze_alpha_ = 0.0f;
  bool fading_ = false;
  double fade_t_ = 0.0;
  double fade_dur_ = 0.0;
  std::optional<SplashLayout> layout_;
  std::shared_ptr<const Font> font500_;
  std::shared_ptr<const Font> font800_;
  std::shared_ptr<const CanvasTexture> sprite_gold_;
  std::shared_ptr<const CanvasTexture> sprite_ice_;
  std::shared_ptr<const CanvasTexture> sprite_cobalt_;
  std::shared_ptr<const CanvasTexture> hole_tex_;
  Control* glow_ = nullptr;
  TextureRect* still_ = nullptr;
};

}  // namespace quarn
