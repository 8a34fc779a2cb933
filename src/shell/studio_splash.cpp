/*
 * Plays the opening splash, with one clock, t_, driving the animation. process advances it,
 * _factors turns it and the layout into fades, scales and positions, and two passes draw from
 * them: draw paints the picture, and the child glow layer calls back into _draw_glow for the
 * additive light. At the end of the timeline a still image fades in, and fade_out_and_free later
 * dims the whole control and frees it. Both passes need the layout, which _relayout makes once the
 * fonts are loaded and the control has a real size.
 */
#include "shell/studio_splash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/files.h"
#include "core/utf8.h"
#include "platform/text/font.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/texture_rect.h"

namespace quarn {

namespace {

constexpr glm::vec3 GOLD{232, 193, 74};
constexpr glm::vec3 ICE{159, 208, 255};
constexpr glm::vec3 COBALT{63, 140, 255};
constexpr glm::vec3 PALE{214, 236, 255};
constexpr glm::vec3 MOTTO_GREY{154, 166, 184};

struct Stop {
  double at;
  glm::vec3 rgb;
};
// Positions run from 0 at the left node to 1 at the right one and must ascend, since _stops_rgb
// takes the first stop that is not below its value. The two gold stops hold the colour flat up to
// 0.34.
constexpr std::array<Stop, 5> RAY_STOPS = {
    {{0.0, GOLD}, {0.34, GOLD}, {0.5, PALE}, {0.68, ICE}, {1.0, COBALT}}};

Color rgb(glm::vec3 c, double alpha) {
  return {c.x / 255.0f, c.y / 255.0f, c.z / 255.0f, static_cast<float>(std::clamp(alpha, 0.0, 1.0))};
}

double clamp01(double x) {
  return std::clamp(x, 0.0, 1.0);
}
double fract(double x) {
  return x - std::floor(x);
}

void append_cubic(std::vector<glm::dvec2>& out, glm::dvec2 p0, glm::dvec2 c1, glm::dvec2 c2, glm::dvec2 p1) {
  // Starts at 1 because p0 is already the last point in the list; adding it again would make a
  // segment of zero length. Step 22 lands exactly on p1.
  for (int i = 1; i <= 22; ++i) {
    const double u = i / 22.0;
    const double v = 1.0 - u;
    out.push_back(v * v * v * p0 + 3.0 * v * v * u * c1 + 3.0 * v * u * u * c2 + u * u * u * p1);
  }
}

// s[i] is the share of the curve's length covered at pts[i], from 0 to 1 and never falling, which
// _ray_at's binary search relies on.
struct RayCurve {
  std::vector<glm::vec2> pts;
  std::vector<double> s;
};

// The upper ray in emblem units, from (-1, 0) over (0, -0.5) to (1, 0); y grows downwards. It is
// built once, on the first call, as 47 points: 2 + 22 + 22 + 1.
const RayCurve& ray_curve() {
  static const RayCurve curve = [] {
    std::vector<glm::dvec2> p = {{-1.0, 0.0}, {-0.78205, 0.0}};
    append_cubic(p, {-0.78205, 0.0}, {-0.4359, 0.0}, {-0.41026, -0.5}, {0.0, -0.5});
    append_cubic(p, {0.0, -0.5}, {0.41026, -0.5}, {0.4359, 0.0}, {0.78205, 0.0});
    p.push_back({1.0, 0.0});
    RayCurve out;
    std::vector<double> run(p.size(), 0.0);
    for (std::size_t i = 1; i < p.size(); ++i) {
      const glm::dvec2 d = p[i] - p[i - 1];
      run[i] = run[i - 1] + std::sqrt(d.x * d.x + d.y * d.y);
    }
    const double total = std::max(0.0001, run.back());
    for (std::size_t i = 0; i < p.size(); ++i) {
      out.pts.emplace_back(static_cast<float>(p[i].x), static_cast<float>(p[i].y));
      out.s.push_back(run[i] / total);
    }
    return out;
  }();
  return curve;
}

// A radial gradient sprite in one colour, opaque at the centre and clear at the rim.
std::shared_ptr<CanvasTexture> _make_radial_sprite(glm::vec3 color) {
  constexpr int N = 96;
  constexpr std::array<std::array<double, 2>, 5> alpha_stops = {
      {{0.0, 1.0}, {0.22, 0.62}, {0.5, 0.22}, {0.78, 0.05}, {1.0, 0.0}}};
  std::vector<std::uint8_t> px(static_cast<std::size_t>(N) * N * 4);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const double dx = (x + 0.5) / N * 2.0 - 1.0;
      const double dy = (y + 0.5) / N * 2.0 - 1.0;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Stays 0 when no stop matches, which is the case in the corners, where d is above 1. At d =
      // 0.36 the pair 0.22 and 0.5 gives f = 0.5 and a = 0.42.
      double a = 0.0;
      for (std::size_t i = 1; i < alpha_stops.size(); ++i) {
        if (d <= alpha_stops[i][0]) {
          const double f = (d - alpha_stops[i - 1][0]) / (alpha_stops[i][0] - alpha_stops[i - 1][0]);
          a = alpha_stops[i - 1][1] + (alpha_stops[i][1] - alpha_stops[i - 1][1]) * f;
          break;
        }
      }
      const std::size_t i = (static_cast<std::size_t>(y) * N + static_cast<std::size_t>(x)) * 4;
      px[i] = static_cast<std::uint8_t>(color.x);
      px[i + 1] = static_cast<std::uint8_t>(color.y);
      px[i + 2] = static_cast<std::uint8_t>(color.z);
      px[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0));
    }
  }
  return CanvasTexture::from_rgba(N, N, std::move(px));
}

// The dark sphere: blue-black at the centre to black at the rim, its edge softened over the last 6 %.
std::shared_ptr<CanvasTexture> _make_hole_texture() {
  constexpr int N = 128;
  const glm::dvec3 inner{0x0a, 0x15, 0x26};
  const glm::dvec3 mid{0x02, 0x05, 0x0b};
  std::vector<std::uint8_t> px(static_cast<std::size_t>(N) * N * 4, 0);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const double nx = (x + 0.5) / N * 2.0 - 1.0;
      const double ny = (y + 0.5) / N * 2.0 - 1.0;
      const double d = std::sqrt(nx * nx + ny * ny);
      if (d >= 1.0) continue;
      // Both formulas give mid at 0.58, so no ring shows where they meet; the second reaches black
      // at 1.
      const glm::dvec3 c = d < 0.58 ? inner + (mid - inner) * (d / 0.58) : mid * (1.0 - (d - 0.58) / 0.42);
      const double a = d > 0.94 ? (1.0 - d) / 0.06 : 1.0;
      const std::size_t i = (static_cast<std::size_t>(y) * N + static_cast<std::size_t>(x)) * 4;
      px[i] = static_cast<std::uint8_t>(std::lround(c.x));
      px[i + 1] = static_cast<std::uint8_t>(std::lround(c.y));
      px[i + 2] = static_cast<std::uint8_t>(std::lround(c.z));
      px[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0));
    }
  }
  return CanvasTexture::from_rgba(N, N, std::move(px));
}

}  // namespace

// The additive pass over the splash's picture.
class StudioSplash::GlowLayer : public Control {
 public:
  explicit GlowLayer(const StudioSplash& splash) : Control("Glow"), splash_(splash) {
    set_anchors_and_offsets_preset(AnchorPreset::full_rect);
    set_mouse_filter(MouseFilter::Ignore);
    set_blend(CanvasBlend::add);
  }
  void draw(Canvas& canvas) override { splash_._draw_glow(canvas); }

 private:
  const StudioSplash& splash_;
};

StudioSplash::StudioSplash() {
  set_name("Splash");
}

StudioSplash::~StudioSplash() = default;

// ---- Timeline.

double StudioSplash::_smoothstep(double a, double b, double x) {
  // Needs a below b, as equal ends would divide by zero. Outside the range the result rests at 0
  // or 1; a quarter of the way gives 0.156.
  const double s = clamp01((x - a) / (b - a));
  return s * s * (3.0 - 2.0 * s);
}

double StudioSplash::_ease_out_cubic(double t) {
  t = clamp01(t);
  return 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);
}

double StudioSplash::_ease_in_out_cubic(double t) {
  t = clamp01(t);
  // The halves mirror each other and meet at 0.5: 0.25 gives 0.0625 and 0.75 gives 0.9375.
  return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(2.0 - 2.0 * t, 3.0) / 2.0;
}

// Stream time: runs at 1.8 times the real speed until 0.55 s, then slows smoothly to normal speed
// at 1.35 s. The pieces meet in value (0.99 and 1.95) and in speed, so changing one constant alone
// can make the streams jump.
double StudioSplash::_flow_clock(double t) {
  if (t <= 0.55) return 1.8 * t;
  if (t <= 1.35) {
    const double u = t - 0.55;
    const double x = u / 0.8;
    return t + 0.44 + 0.8 * u - 0.64 * (x - (1.0 - std::pow(1.0 - x, 4.0)) / 4.0);
  }
  return t + 0.6;
}

// Depends only on t and the layout, with no memory of earlier frames, so set_time can show any
// moment and both passes agree for the same t_.
SplashFactors StudioSplash::_factors(double t, const SplashLayout& l) {
  SplashFactors f;
  f.t = t;
  f.goldIn = _smoothstep(0.04, 0.3, t);
  f.goldScale = 0.6 + 0.4 * _ease_out_cubic(f.goldIn);
  f.fx0 = l.cx - l.E - 10.0 * l.unit;
  f.fx1 = l.cx + l.E + 10.0 * l.unit;
  // The easing clamps its argument, so the front waits at fx0 until 0.1 s and rests at fx1 from
  // 0.72 s on.
  f.front = f.fx0 + (f.fx1 - f.fx0) * _ease_out_cubic((t - 0.1) / 0.62);
  f.frontA = _smoothstep(0.1, 0.2, t) * (1.0 - _smoothstep(0.62, 0.8, t));
  f.streamA = _smoothstep(0.1, 0.4, t) * (1.0 - _smoothstep(1.42, 1.92, t));
  f.rush = 1.0 - _smoothstep(0.55, 1.15, t);
  f.conv = _ease_in_out_cubic((t - 1.1) / 0.74);
  f.flow = _flow_clock(t);
  f.spark = _smoothstep(0.42, 0.55, t) * (1.0 - _smoothstep(T_BH0 + 0.01, T_BH0 + 0.13, t));
  f.bhP = clamp01((t - T_BH0) / T_BH_DUR);
  f.sphereRadius = l.sphereR * (0.055 + 0.945 * _ease_out_cubic(f.bhP));
  f.bloom = 0.16 + 0.84 * _ease_in_out_cubic(f.bhP);
  f.alphaIn = _smoothstep(0.0, 0.16, f.bhP);
  f.rimA = _smoothstep(0.05, 0.42, f.bhP);
  f.rp = _ease_in_out_cubic((t - 1.22) / 0.62);
  f.rightA = _smoothstep(T_CONV - 0.14, T_CONV + 0.05, t);
  f.rightScale = 0.55 + 0.45 * _ease_out_cubic(f.rightA);
  const double h = (t - (T_CONV + 0.04)) / 0.24;
  // A bell curve that peaks at T_CONV + 0.04 and has dropped to 0.37 at 0.24 s from it; the
  // smoothstep holds it at 0 until T_CONV - 0.14.
  f.halo = std::exp(-h * h) * _smoothstep(T_CONV - 0.14, T_CONV, t);
  f.tag = _ease_out_cubic((t - l.kickT0) / 0.62);
  f.rule = _ease_out_cubic((t - l.ruleT0) / 0.56);
  f.motto = _ease_out_cubic((t - l.tagT0) / 0.68);
  f.rayBreath = 0.94 + 0.06 * std::sin(1.3 * t);
  f.goldPulse = 0.8 + 0.2 * std::sin(2.0 * t);
  f.cobaltPulse = 0.82 + 0.18 * std::sin(2.0 * t + 1.2);
  return f;
}

glm::vec3 StudioSplash::_stops_rgb(double t) {
  t = clamp01(t);
  for (std::size_t i = 0; i < RAY_STOPS.size(); ++i) {
    if (RAY_STOPS[i].at < t) continue;
    // At 0 there is no stop before the first: its own colour.
    if (i == 0) return RAY_STOPS[0].rgb;
    const Stop& a = RAY_STOPS[i - 1];
    const Stop& b = RAY_STOPS[i];
    // At t = 0.59, halfway between the stops at 0.5 and 0.68, f is 0.5 and the colour is an even
    // mix of PALE and ICE.
    const auto f = static_cast<float>((t - a.at) / (b.at - a.at));
    return a.rgb + (b.rgb - a.rgb) * f;
  }
  return COBALT;
}

const std::vector<glm::vec2>& StudioSplash::_ray_pts() {
  return ray_curve().pts;
}
const std::vector<double>& StudioSplash::_ray_s() {
  return ray_curve().s;
}

const std::array<SplashStream, 24>& StudioSplash::_streams() {
  static const std::array<SplashStream, 24> streams = [] {
    std::array<SplashStream, 24> out{};
    // The fixed seed gives the same streams on every run. Each draw moves the state on, so adding,
    // removing or reordering a draw changes the values after it.
    std::uint32_t state = 4404u;
    const auto draw = [&state] {
      // Unsigned arithmetic wraps at 2^32, which the generator relies on; the division brings the
      // state into 0 up to, but not including, 1.
      state = state * 1664525u + 1013904223u;
      return static_cast<double>(state) / 4294967296.0;
    };
    for (int i = 0; i < 24; ++i) {
      SplashStream& s = out[static_cast<std::size_t>(i)];
      s.side = i % 2 == 0 ? 1 : -1;
      s.s0 = 0.54 + 0.66 * draw();
      // Steps of the golden ratio spread the starting phases evenly over the ray; the draw shifts
      // each by less than 0.03.
      s.phase = fract((i + 1) * 0.61803398875 + 0.03 * draw());
      s.spd = 0.15 + 0.2 * draw();
      s.len = 0.12 + 0.14 * draw();
      s.a = 0.24 + 0.36 * draw();
      s.w = 0.8 + 0.8 * draw();
    }
    return out;
  }();
  return streams;
}

// Gives the screen point at the share s of the ray's length. side 1 is the upper ray and -1 its
// mirror image; k scales the height, so s = 0.5 with k = 1 and side 1 lies 0.5 E above the centre.
// The layout must exist, which both drawing passes check first.
glm::vec2 StudioSplash::_ray_at(double s, int side, double k) const {
  const RayCurve& c = ray_curve();
  s = clamp01(s);
  std::size_t lo = 0;
  std::size_t hi = c.s.size() - 1;
  while (lo < hi) {
    // Rounds up so that lo = mid always moves on; with lo = 3 and hi = 4, rounding down would pick
    // 3 again and could loop forever.
    const std::size_t mid = (lo + hi + 1) / 2;
    if (c.s[mid] <= s) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  glm::dvec2 p(c.pts[lo]);
  // At the curve's end there is no next point: the last point itself.
  if (lo + 1 < c.pts.size()) {
    const double f = (s - c.s[lo]) / std::max(0.000001, c.s[lo + 1] - c.s[lo]);
    p += (glm::dvec2(c.pts[lo + 1]) - p) * f;
  }
  const SplashLayout& l = *layout_;
  return {static_cast<float>(l.cx + p.x * l.E), static_cast<float>(l.cy + p.y * k * side * l.E)};
}

// Takes the curve points up to the progress, then the exact end from _ray_at, so the tip glides
// instead of jumping from point to point. There are at least two points even at progress 0, where
// they coincide.
std::vector<glm::vec2> StudioSplash::_trace_screen_points(double progress, int side, double k) const {
  const RayCurve& c = ray_curve();
  progress = clamp01(progress);
  const SplashLayout& l = *layout_;
  const auto screen = [&](glm::vec2 p) {
    return glm::vec2(l.cx + p.x * l.E, l.cy + p.y * static_cast<float>(k) * static_cast<float>(side) * l.E);
  };
  std::vector<glm::vec2> out = {screen(c.pts[0])};
  for (std::size_t i = 1; i < c.pts.size() && c.s[i] <= progress; ++i) out.push_back(screen(c.pts[i]));
  out.push_back(_ray_at(progress, side, k));
  return out;
}

std::vector<Color> StudioSplash::_ray_colors(const std::vector<glm::vec2>& points, double opacity) const {
  const SplashLayout& l = *layout_;
  std::vector<Color> colors;
  colors.reserve(points.size());
  for (const glm::vec2 p : points)
    colors.push_back(rgb(_stops_rgb(((p.x - l.cx) / std::max(0.001f, l.E) + 1.0) / 2.0), opacity));
  return colors;
}

// ---- Life cycle.

void StudioSplash::ready() {
  set_anchors_and_offsets_preset(AnchorPreset::full_rect);
  set_mouse_filter(MouseFilter::Stop);
  // The fonts must be loaded before _relayout runs, as it measures with font800_.
  font500_ = Font::load_file_or_default(data_path("assets/splash/Oxanium_500.woff2"));
  font800_ = Font::load_file_or_default(data_path("assets/splash/Oxanium_800.woff2"));
  _make_sprites();
  glow_ = add_child(std::make_unique<GlowLayer>(*this));
  auto still = std::make_unique<TextureRect>("Still");
  still->set_anchors_and_offsets_preset(AnchorPreset::full_rect);
  still->set_stretch(StretchMode::keep_aspect_covered);
  still->set_mouse_filter(MouseFilter::Ignore);
  if (auto image = CanvasTexture::load_file(data_path("assets/splash/final_freeze.png"))) {
    image->linear_filter = true;
    still->set_texture(std::move(image));
  }
  still->set_modulate({1.0f, 1.0f, 1.0f, 0.0f});
  still->hide();
  still_ = add_child(std::move(still));
  resized.connect(this, [this] { _relayout(); });
  _relayout();
}

void StudioSplash::_make_sprites() {
  sprite_gold_ = _make_radial_sprite(GOLD);
  sprite_ice_ = _make_radial_sprite(ICE);
  sprite_cobalt_ = _make_radial_sprite(COBALT);
  hole_tex_ = _make_hole_texture();
}

void StudioSplash::_relayout() {
  // A collapsed control keeps its last layout; before the first real size there is none and both
  // passes draw nothing.
  if (size().x <= 1.0f || size().y <= 1.0f) return;
  layout_ = _compute_layout(size().x, size().y, *font800_);
  _request_redraw();
}

void StudioSplash::_request_redraw() {
  queue_redraw();
  // Both passes read the same t_, so they are redrawn together. The check covers calls before
  // ready has made the layer.
  if (glow_) glow_->queue_redraw();
}

void StudioSplash::start() {
  t_ = 0.0;
  anim_done_ = false;
  freeze_alpha_ = 0.0f;
  if (still_) {
    still_->hide();
    still_->set_modulate({1.0f, 1.0f, 1.0f, 0.0f});
  }
  set_modulate({});
  _request_redraw();
}

void StudioSplash::set_time(double t) {
  t_ = std::clamp(t, 0.0, ANIM_TOTAL);
  _request_redraw();
}

// Sets the state that process would reach by itself, so the timeline there has nothing left to do.
void StudioSplash::force_freeze() {
  t_ = ANIM_TOTAL;
  anim_done_ = true;
  freeze_alpha_ = 1.0f;
  if (still_) {
    still_->show();
    still_->set_modulate({});
  }
  _request_redraw();
}

void StudioSplash::fade_out_and_free(double seconds) {
  fading_ = true;
  // The minimum keeps fade_t_ / fade_dur_ in process from dividing by zero; process does the
  // fading and the freeing.
  fade_dur_ = std::max(0.05, seconds);
  fade_t_ = fade_dur_;
}

void StudioSplash::process(double delta) {
  // A fade-out takes over completely: the clock stops and the picture dims as it stands.
  if (fading_) {
    fade_t_ -= delta;
    Color faded = modulate();
    faded.a = static_cast<float>(std::clamp(fade_t_ / fade_dur_, 0.0, 1.0));
    set_modulate(faded);
    if (fade_t_ <= 0.0) {
      // Cleared first, so a further call does not queue the freeing twice.
      fading_ = false;
      Node* layer = parent();
      // A CanvasLayer parent is freed along with the splash, so no empty layer stays behind.
      if (layer && dynamic_cast<CanvasLayer*>(layer)) {
        layer->queue_free();
      } else {
        queue_free();
      }
    }
    return;
  }
  if (!anim_done_) {
    t_ += delta;
    if (t_ >= ANIM_TOTAL) {
      t_ = ANIM_TOTAL;
      anim_done_ = true;
    }
    _request_redraw();
  }
  if (anim_done_ && freeze_alpha_ < 1.0f) {
    freeze_alpha_ = std::min(1.0f, freeze_alpha_ + static_cast<float>(delta / FREEZE_FADE));
    if (still_) {
      still_->show();
      still_->set_modulate({1.0f, 1.0f, 1.0f, freeze_alpha_});
    }
    if (freeze_alpha_ < 1.0f) _request_redraw();
  }
}

// ---- Drawing.

void StudioSplash::_add_glow(Canvas& canvas, const std::shared_ptr<const CanvasTexture>& sprite, glm::vec2 at,
                             double rx, double ry, double a) const {
  if (a <= 0.002 || rx <= 0.0 || ry <= 0.0 || !sprite) return;
  const glm::vec2 r(static_cast<float>(rx), static_cast<float>(ry));
  canvas.draw_texture_rect(sprite, {at - r, 2.0f * r}, {1.0f, 1.0f, 1.0f, static_cast<float>(clamp01(a))});
}

void StudioSplash::draw(Canvas& canvas) {
  if (!layout_ || size().x <= 1.0f) return;
  const SplashLayout& l = *layout_;
  // From here on it paints back to front: the gold node and the sphere go over the streams, the
  // right node over the ray ends.
  const SplashFactors f = _factors(t_, l);
  canvas.draw_rect({{0.0f, 0.0f}, size()}, {0.0f, 0.0f, 0.0f, 1.0f});
  if (f.front > f.fx0 + 0.5) _draw_streams(canvas, f);
  _draw_node_body(canvas, true, {l.cx - l.E, l.cy}, f.goldScale, f.goldIn);
  _draw_black_hole(canvas, f);
  if (f.rp > 0.001) _draw_rays(canvas, f);
  if (f.rightA > 0.001) _draw_node_body(canvas, false, {l.cx + l.E, l.cy}, f.rightScale, f.rightA);
  _draw_kicker(canvas, f);
  _draw_wordmark(canvas);
  _draw_rule_tag(canvas, f);
}

void StudioSplash::_draw_glow(Canvas& canvas) const {
  if (!layout_ || size().x <= 1.0f) return;
  const SplashLayout& l = *layout_;
  const SplashFactors f = _factors(t_, l);
  const double E = l.E;
  if (f.front > f.fx0 + 0.5 && f.frontA > 0.002 && f.front < f.fx1) {
    const glm::vec2 at(static_cast<float>(f.front), l.cy);
    _add_glow(canvas, sprite_ice_, at, 0.42 * E, 0.24 * E, 0.24 * f.frontA);
    _add_glow(canvas, sprite_cobalt_, at, 0.68 * E, 0.36 * E, 0.14 * f.frontA);
  }
  _glow_node(canvas, true, {l.cx - l.E, l.cy}, f.goldScale, f.goldIn, f.goldPulse);
  if (f.t >= T_BH0) {
    const double r = f.sphereRadius;
    _add_glow(canvas, sprite_cobalt_, {l.cx + static_cast<float>(0.28 * r), l.cy}, 3.0 * r, 2.6 * r,
              0.13 * f.alphaIn);
    if (f.halo > 0.005) {
      _add_glow(canvas, sprite_ice_, {l.cx + l.E, l.cy}, 9.0 * l.nodeR, 9.0 * l.nodeR, 0.42 * f.halo);
    }
  }
  if (f.rp > 0.001) {
    for (const int side : {1, -1}) {
      const std::vector<glm::vec2> points = _trace_screen_points(f.rp, side, 1.0);
      canvas.draw_polyline(points, rgb(COBALT, 0.12 * f.rayBreath), 4.4f * l.rayW, true);
      if (f.rp < 0.999) {
        _add_glow(canvas, sprite_ice_, _ray_at(f.rp, side, 1.0), 4.6 * l.rayW, 4.6 * l.rayW, 0.85);
      }
    }
  }
  if (f.rightA > 0.001) _glow_node(canvas, false, {l.cx + l.E, l.cy}, f.rightScale, f.rightA, f.cobaltPulse);
}

void StudioSplash::_draw_streams(Canvas& canvas, const SplashFactors& f) const {
  if (f.streamA <= 0.004) return;
  const SplashLayout& l = *layout_;
  const auto front = static_cast<float>(f.front);
  for (const SplashStream& s : _streams()) {
    // Each stream starts at its own height s0 and closes in on the ray, height 1: s0 = 0.8 at conv
    // 0.5 gives 0.9. bloom keeps all of them nearly flat until the sphere opens.
    const double k = (s.s0 + (1.0 - s.s0) * f.conv) * f.bloom;
    const double L = s.len * (1.0 + 0.38 * f.rush);
    // The head runs to 1 + L, not 1, so the tail has left the right end before the phase wraps and
    // nothing visible jumps. With L = 0.2, half a round puts the head at 0.6 and the tail at 0.4.
    const double head = fract(s.phase + f.flow * s.spd) * (1.0 + L);
    const double tail = head - L;
    if (head <= 0.001) continue;
    const double f0 = clamp01(tail);
    const double f1 = clamp01(head);
    if (f1 <= f0 + 0.002) continue;
    const double opacity = clamp01(f.streamA * s.a * (1.0 + 0.22 * f.rush));
    const auto width = static_cast<float>(std::max(1.0, s.w * l.unit * 0.66 * (1.0 - 0.18 * f.conv)));
    std::vector<glm::vec2> points;
    for (int j = 0; j <= 6; ++j) {
      const glm::vec2 p = _ray_at(f0 + (f1 - f0) * j / 6.0, s.side, k);
      if (p.x <= front) {
        points.push_back(p);
        continue;
      }
      // The first point past the sweep front: cut the segment where it crosses the front.
      if (j > 0 && !points.empty() && points.size() == static_cast<std::size_t>(j)) {
        const glm::vec2 q = points.back();
        // q lies at or before the front and p past it, so u is between 0 and 1: front 105 between
        // 100 and 120 gives 0.25.
        const float u = (front - q.x) / std::max(0.0001f, p.x - q.x);
        points.push_back(q + (p - q) * u);
      }
      // x grows all along the ray, so no later point can lie before the front.
      break;
    }
    if (points.size() >= 2) canvas.draw_polyline_colors(points, _ray_colors(points, opacity), width, true);
  }
}

void StudioSplash::_draw_node_body(Canvas& canvas, bool gold, glm::vec2 at, double scale,
                                   double alpha) const {
  if (alpha <= 0.001) return;
  const auto r = static_cast<float>(layout_->nodeR * scale);
  if (gold) {
    canvas.draw_circle(at, r, rgb(GOLD, alpha));
    canvas.draw_circle(at - glm::vec2(0.26f * r), 0.32f * r, rgb({255, 248, 220}, 0.8 * alpha));
  } else {
    canvas.draw_circle(at, r, rgb(ICE, alpha));
    canvas.draw_circle(at, 0.44f * r, rgb({246, 251, 255}, 0.95 * alpha));
  }
}

void StudioSplash::_glow_node(Canvas& canvas, bool gold, glm::vec2 at, double scale, double alpha,
                              double pulse) const {
  if (alpha <= 0.001) return;
  const double r = layout_->nodeR * scale;
  if (gold) {
    _add_glow(canvas, sprite_gold_, at, 6.0 * r, 6.0 * r, 0.55 * alpha * pulse);
  } else {
    _add_glow(canvas, sprite_ice_, at, 8.6 * r, 8.6 * r, 0.55 * alpha * pulse);
    _add_glow(canvas, sprite_cobalt_, at, 4.8 * r, 4.8 * r, 0.4 * alpha);
  }
}

void StudioSplash::_draw_black_hole(Canvas& canvas, const SplashFactors& f) const {
  const SplashLayout& l = *layout_;
  const glm::vec2 c(l.cx, l.cy);
  if (f.t < T_BH0 + 0.1 && f.spark > 0.002) {
    canvas.draw_circle(c, static_cast<float>(std::max(1.2, 1.9 * l.unit * f.spark)),
                       rgb({240, 250, 255}, 0.95 * f.spark));
  }
  if (f.t < T_BH0) return;
  const auto r = static_cast<float>(f.sphereRadius);
  if (hole_tex_) {
    // The texture's soft edge starts at 0.94 of its half-size; drawn 1.06 times larger, that comes
    // to 0.996 r, so the softening falls around the rim line and not inside it.
    canvas.draw_texture_rect(hole_tex_, {c - glm::vec2(1.06f * r), glm::vec2(2.12f * r)},
                             {1.0f, 1.0f, 1.0f, static_cast<float>(clamp01(f.alphaIn))});
  } else {
    canvas.draw_circle(c, r, {0.01f, 0.02f, 0.04f, static_cast<float>(clamp01(f.alphaIn))});
  }
  if (f.rimA <= 0.002) return;
  std::vector<glm::vec2> points;
  std::vector<Color> colors;
  for (int i = 0; i <= 40; ++i) {
    // The remainder turns the 41st point into the first, so the ring closes without a gap from
    // rounding.
    const double angle = (i % 40) / 40.0 * 6.283185307179586;
    const glm::vec2 p =
        c + glm::vec2(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))) * r;
    const double tx = clamp01((p.x - (l.cx - 0.9 * r)) / std::max(0.001, 1.8 * r));
    const double ty = clamp01((p.y - (l.cy - r)) / std::max(0.001, 2.0 * r));
    // Blends diagonally from ICE at the upper left to COBALT at the lower right: the leftmost
    // point has tx = 0 and ty = 0.5, so u = 0.25, and the rightmost has 0.75.
    const double u = clamp01((tx + ty) / 2.0);
    points.push_back(p);
    colors.push_back(
        rgb(ICE + (COBALT - ICE) * static_cast<float>(u), (0.96 - 0.04 * u) * f.rimA * f.alphaIn));
  }
  const auto width = static_cast<float>(std::max(1.0, l.rimW * (0.85 + 0.15 * _ease_out_cubic(f.bhP))));
  canvas.draw_polyline_colors(std::move(points), std::move(colors), width, true);
}

void StudioSplash::_draw_rays(Canvas& canvas, const SplashFactors& f) const {
  const SplashLayout& l = *layout_;
  for (const int side : {1, -1}) {
    std::vector<glm::vec2> points = _trace_screen_points(f.rp, side, 1.0);
    if (points.size() >= 2) {
      // The colours are taken first, as the call below moves the points away.
      std::vector<Color> colors = _ray_colors(points, 0.96 * f.rayBreath);
      canvas.draw_polyline_colors(std::move(points), std::move(colors), l.rayW, true);
    }
    if (f.rp < 0.999) canvas.draw_circle(_ray_at(f.rp, side, 1.0), 0.7f * l.rayW, rgb({250, 252, 255}, 0.96));
  }
}

void StudioSplash::_draw_text(Canvas& canvas, std::string_view text, float x, float baseline, float size,
                              const std::shared_ptr<const Font>& font, Color color, float tracking,
                              double factor) const {
  if (factor <= 0.001 || text.empty()) return;
  const int px = _sz(size);
  float pen = x;
  const Color drawn = color.with_alpha(static_cast<float>(clamp01(color.a * factor)));
  for (const char32_t c : utf8_decode(text)) {
    canvas.draw_char(font, {pen, baseline}, c, px, drawn);
    pen += font->char_advance(c, px) + tracking;
  }
}

void StudioSplash::_draw_kicker(Canvas& canvas, const SplashFactors& f) const {
  const SplashLayout& l = *layout_;
  _draw_text(canvas, "PRAXEL", l.x0, l.kickBase + static_cast<float>(1.0 - f.tag) * 4.0f * l.unit, l.kickSize,
             font500_, rgb(ICE, 0.92), 0.36f * l.kickSize, f.tag);
}

void StudioSplash::_draw_wordmark(Canvas& canvas) const {
  const SplashLayout& l = *layout_;
  const int px = _sz(l.fs);
  const float tracking = l.fs * l.trackEm;
  const struct {
    std::string_view text;
    float baseline;
    Color color;
    double delay;
  } lines[] = {{"HOLLOVAN", l.line1Base, {0.93f, 0.92f, 0.89f, 1.0f}, 0.0},
               {"CERISK", l.line2Base, {0.53f, 0.765f, 1.0f, 1.0f}, 0.3}};
  // Counts letters across both lines, so the cascade goes on: the second line's first letter has g
  // = 8 and starts 0.3 + 0.24 = 0.54 s after titleT0.
  int g = 0;
  for (const auto& line : lines) {
    // Puts the origin on the baseline at the left edge and slants around it: a point 10 px up
    // moves 1.15 px right with the default skew of -0.115.
    canvas.set_transform({{1.0f, 0.0f}, {l.skew, 1.0f}, {l.x0, line.baseline}});
    float pen = 0.0f;
    for (const char32_t c : utf8_decode(line.text)) {
      const double q = _ease_out_cubic((t_ - (l.titleT0 + line.delay + 0.03 * g)) / 0.5);
      if (q > 0.001) {
        canvas.draw_char(font800_, {pen, static_cast<float>(1.0 - q) * 0.62f * l.fs}, c, px,
                         line.color.with_alpha(static_cast<float>(q)));
      }
      // The pen moves on for letters not yet visible too, so each appears in its final place along
      // the line.
      pen += font800_->char_advance(c, px) + tracking;
      ++g;
    }
  }
  // Without the reset the rule and the motto, drawn next, would be slanted and shifted.
  canvas.set_transform({});
}

void StudioSplash::_draw_rule_tag(Canvas& canvas, const SplashFactors& f) const {
  const SplashLayout& l = *layout_;
  if (f.rule > 0.0) {
    canvas.draw_rect({{l.x0, l.ruleY - 0.75f}, {56.0f * l.unit * static_cast<float>(f.rule), 1.5f}},
                     rgb(GOLD, 0.92));
  }
  _draw_text(canvas, "CERISK AT THE CORE · LIGHT AS THE NAME", l.x0,
             l.tagBase + static_cast<float>(1.0 - f.motto) * 5.0f * l.unit, l.tagSize, font500_,
             rgb(MOTTO_GREY, 0.92), 0.22f * l.tagSize, f.motto);
}

}  // namespace quarn
