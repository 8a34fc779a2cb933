/*
 * Turns a control size into the splash's emblem and text positions, most of them fractions of its
 * width and height. _compute_layout picks landscape or portrait proportions, then fits the first
 * title line to its column through _fit_font_size, which measures with _str_w. The lines below it
 * are placed from that fitted size, so the fit has to come first.
 */
#include "shell/splash_layout.h"

#include <algorithm>
#include <cmath>

#include "core/utf8.h"
#include "platform/text/font.h"

namespace quarn {

int _sz(double size) {
  return std::max(1, static_cast<int>(std::lround(size)));
}

double _str_w(std::string_view text, const Font& font, int size, double tracking) {
  const std::vector<char32_t> chars = utf8_decode(text);
  if (chars.empty()) return 0.0;
  double width = 0.0;
  for (const char32_t c : chars) width += font.char_advance(c, size) + tracking;
  // One gap is taken off again, as tracking lies only between characters: three characters have
  // two gaps.
  return width - tracking;
}

double _fit_font_size(std::string_view text, const Font& font, double track_em, double max_width,
                      double preferred) {
  // Width is taken to grow in proportion to size, so one measurement at 100 is enough: 500 px
  // against a limit of 300 gives 60. Empty text has width 0 and keeps the preferred size.
  const double width = _str_w(text, font, 100, 100.0 * track_em);
  if (width <= 0.0) return preferred;
  return std::min(preferred, max_width * 100.0 / width);
}

SplashLayout _compute_layout(float width, float height, const Font& wordmark_font) {
  const float W = width;
  const float H = height;
  SplashLayout l;
  l.landscape = W > 1.05f * H;
  if (l.landscape) {
    l.cx = 0.285f * W;
    l.cy = 0.5f * H;
    l.E = std::min(0.34f * H, 0.155f * W);
    l.x0 = 0.535f * W;
    l.x1 = 0.952f * W;
    l.kickBase = 0.302f * H;
    l.kickSize = std::max(11.0f, 0.0255f * H);
    l.preferFs = std::min(0.185f * H, 0.082f * W);
    l.tagSize = std::max(10.0f, 0.0225f * H);
    l.line1Base = 0.47f * H;
  } else {
    l.cx = 0.5f * W;
    l.cy = 0.352f * H;
    l.E = std::min(0.36f * W, 0.175f * H);
    l.x0 = 0.1f * W;
    l.x1 = 0.9f * W;
    l.kickBase = 0.532f * H;
    l.kickSize = std::max(11.0f, 0.028f * W);
    l.preferFs = std::min(0.175f * W, 0.088f * H);
    l.tagSize = std::max(10.0f, 0.0205f * W);
    l.line1Base = 0.592f * H;
  }
  l.unit = std::max(0.72f, 1.8f * std::min(W, H) / 540.0f);
  l.sphereR = 45.0f / 156.0f * l.E;
  l.nodeR = 5.4f / 156.0f * l.E;
  l.rayW = 2.3f / 156.0f * l.E;
  l.rimW = 2.2f / 156.0f * l.E;
  l.fs = static_cast<float>(
      _fit_font_size("HOLLOVAN", wordmark_font, l.trackEm, (l.x1 - l.x0) - 14.0f * l.unit, l.preferFs));
  l.line2Base = l.line1Base + 0.86f * l.fs;
  l.ruleY = l.line2Base + 0.34f * l.fs;
  l.tagBase = l.ruleY + 0.36f * l.fs;
  return l;
}

}  // namespace quarn
