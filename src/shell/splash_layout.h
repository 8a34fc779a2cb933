#pragma once

#include <memory>
#include <string_view>

namespace quarn {

class Font;

// Where the studio splash puts its emblem and texts on a control of a given size; recomputed on every
// resize. Sizes and positions in px.
struct SplashLayout {
  float cx = 0, cy = 0;  // centre of the emblem
  float E = 0;           // half-width of the emblem
  float x0 = 0, x1 = 0;  // the text column
  float kickBase = 0, kickSize = 0;
  float preferFs = 0;
  float tagSize = 0;
  float unit = 0;
  float line1Base = 0, line2Base = 0;
  float fs = 0;
  float ruleY = 0;
  float tagBase = 0;
  float sphereR = 0, nodeR = 0, rayW = 0, rimW = 0;
  float trackEm = 0.018f;
  float skew = -0.115f;
  double kickT0 = 0.68, titleT0 = 1.34, ruleT0 = 1.94, tagT0 = 2.06;
  bool landscape = true;
};

// The whole pixel size of a real size: the nearest whole number, at least 1.
int _sz(double size);
// Width of the text drawn character by character at `size`, `tracking` px between characters.
double _str_w(std::string_view text, const Font& font, int size, double tracking);
// The size at which `text` with `track_em` spacing fits `max_width`, never above `preferred`.
double _fit_font_size(std::string_view text, const Font& font, double track_em, double max_width,
                      double preferred);
// The layout of a `width` x `height` control; the wordmark is fitted in `wordmark_font`.
SplashLayout _compute_layout(float width, float height, const Font& wordmark_font);

}  // namespace quarn
