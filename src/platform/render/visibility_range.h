#pragma once

namespace quarn {

// Camera distances within which a geometry node is drawn; 0 for `end` means no far limit. With `fade`
// the node fades itself in over [begin, begin + begin_margin] and out over [end - end_margin, end].
struct VisibilityRange {
  float begin = 0.0f;
  float begin_margin = 0.0f;
  float end = 0.0f;
  float end_margin = 0.0f;
  bool fade = false;

  // Opacity at a camera distance: 0 outside the range, 1 inside, a ramp across a fading margin.
  float opacity_at(float distance) const;
};

}  // namespace quarn
