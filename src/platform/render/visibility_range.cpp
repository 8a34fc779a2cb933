#include "platform/render/visibility_range.h"

#include <algorithm>

namespace quarn {

float VisibilityRange::opacity_at(float distance) const {
  if (distance < begin) return 0.0f;
  if (end > 0.0f && distance > end) return 0.0f;
  if (!fade) return 1.0f;
  // Fading in over [begin, begin + margin] and out over [end - margin, end], so that a far proxy
  // beginning where the near mesh's fade starts cross-fades with it.
  float opacity = 1.0f;
  if (begin_margin > 0.0f) opacity = std::min(opacity, (distance - begin) / begin_margin);
  if (end > 0.0f && end_margin > 0.0f) opacity = std::min(opacity, (end - distance) / end_margin);
  return std::clamp(opacity, 0.0f, 1.0f);
}

}  // namespace quarn
