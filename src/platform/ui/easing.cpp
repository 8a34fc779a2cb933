/*
 * Maps linear progress to eased progress with one formula per curve, each running from 0 to 1.
 */
#include "platform/ui/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarn {

float ease(Easing easing, float t) {
  // Progress outside the range holds at the curve's ends.
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float pi = std::numbers::pi_v<float>;
  switch (easing) {
    case Easing::linear:
      return t;
    case Easing::sine_in:
      return 1.0f - std::cos(t * pi * 0.5f);
    case Easing::sine_out:
      return std::sin(t * pi * 0.5f);
    case Easing::sine_in_out:
      return 0.5f - 0.5f * std::cos(t * pi);
    case Easing::back_out: {
      constexpr float overshoot = 1.70158f;
      const float u = t - 1.0f;
      // The result passes 1 before settling: at t = 0.5, u is -0.5 and the value is about 1.088.
      return 1.0f + u * u * ((overshoot + 1.0f) * u + overshoot);
    }
    case Easing::quint_out: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u * u * u;
    }
    case Easing::cubic_out: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
  }
  return t;
}

}  // namespace quarn
