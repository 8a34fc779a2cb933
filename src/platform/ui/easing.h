#pragma once

namespace quarn {

enum class Easing { linear, sine_in, sine_out, sine_in_out, back_out, quint_out, cubic_out };

// The eased fraction for a time fraction t (clamped to 0..1); 0 at 0 and 1 at 1 for every curve.
// back_out overshoots (by the usual constant 1.70158) before settling.
float ease(Easing easing, float t);

}  // namespace quarn
