// The ease functions of the tween engine, by the numbers that templates and scripts store: 0 is
// "unset" (the engine default, out-quad), 1 linear, then in / out / in-out of each family, the
// flash family last, and 37 for an authored curve. Each maps the fraction of a tween's time in
// [0, 1] to the fraction of its change; every ease answers exactly 0 at 0 and 1 at 1.
#pragma once

namespace engine::tween {

class AnimationCurve;

enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine = 2, OutSine = 3, InOutSine = 4,
    InQuad = 5, OutQuad = 6, InOutQuad = 7,
    InCubic = 8, OutCubic = 9, InOutCubic = 10,
    InQuart = 11, OutQuart = 12, InOutQuart = 13,
    InQuint = 14, OutQuint = 15, InOutQuint = 16,
    InExpo = 17, OutExpo = 18, InOutExpo = 19,
    InCirc = 20, OutCirc = 21, InOutCirc = 22,
    InElastic = 23, OutElastic = 24, InOutElastic = 25,
    InBack = 26, OutBack = 27, InOutBack = 28,
    InBounce = 29, OutBounce = 30, InOutBounce = 31,
    Flash = 32, InFlash = 33, OutFlash = 34, InOutFlash = 35,
    // Follows an AnimationCurve given with the ease.
    Custom = 37,
};

inline constexpr int kLastNumberedEase = 35;

// The shape parameters of the eases that take one. Back overshoots by `overshoot`; elastic swings
// with `amplitude` (below 1 counts as 1) and `period` (0 or less: 0.3, and 0.45 for in-out); the
// flash family makes round(`overshoot`) extra swings back to the start before it settles.
struct EaseParams {
    float overshoot = 1.70158f;
    float amplitude = 1.0f;
    float period = 0.0f;
};

// The ease's value at `t` (clamped to [0, 1]); `curve` serves Custom and may be null (linear).
// Unset and numbers outside the table ease as out-quad.
float Evaluate(Ease ease, float t, const EaseParams& params = {}, const AnimationCurve* curve = nullptr);

// The ease of a stored number; numbers that name no ease answer Unset.
Ease EaseFromNumber(int number);

}  // namespace engine::tween
