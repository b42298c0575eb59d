/*
 * Maps the progress of a tween, from 0 to 1, to an eased fraction. The public Evaluate settles
 * custom curves and both end points itself, then hands the open range between them to one switch
 * over the ease families. Most families are built from a single in-ease: the out form is that
 * curve turned about, 1 - in(1 - t), and the in-out form joins two half-size copies. Some eases
 * leave the range 0 to 1 on the way, such as the back and elastic ones.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/AnimationCurve.h"

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// The in-out of a family from its in-ease: the first half eases in, the second mirrors it.
template <class In>
float InOut(float t, In in) {
    // Both halves meet at 0.5 because an in-ease gives 1 at 1. For a square, t = 0.25 gives 0.25 *
    // 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

// Four parabolas that touch 1 where they join. Since n is d squared, the first reaches 1 at t =
// 1/d; the second dips to 0.75 at t = 1.5/d and is back at 1 at 2/d, and the later dips are
// shallower.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine wave under an exponential envelope. The shift sets its phase so that In reaches exactly 1
// at t = 1 and Out starts at exactly 0.
struct Elastic {
    float amplitude;
    float period;
    float shift;
    Elastic(const EaseParams& params, float defaultPeriod) {
        // A period of zero or less selects the family's default, which also keeps the divisions by
        // it valid.
        period = params.period > 0.0f ? params.period : defaultPeriod;
        // An amplitude below 1 could not reach the end value, and 1 / amplitude would leave the
        // domain of asin.
        amplitude = std::max(1.0f, params.amplitude);
        shift = amplitude <= 1.0f ? period / 4.0f : period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
    float In(float t) const {
        const float u = t - 1.0f;
        return -(amplitude * std::exp2(10.0f * u) * std::sin((u - shift) * 2.0f * kPi / period));
    }
    float Out(float t) const {
        return amplitude * std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * kPi / period) + 1.0f;
    }
};

// Swings between start and end over `halfSwings` (odd) equal stretches of the phase `u`.
float Flash(float u, int extraSwings) {
    // An odd number of stretches makes the swing finish on the end value. With one extra swing
    // there are three: u = 0.4 gives s = 1.2, which is 0.2 into the second, falling stretch, so
    // the result is 0.8.
    const int halfSwings = 2 * extraSwings + 1;
    const float s = u * static_cast<float>(halfSwings);
    // At u = 1 this stays in the last stretch, with f equal to 1.
    const int segment = std::min(static_cast<int>(s), halfSwings - 1);
    const float f = s - static_cast<float>(segment);
    return segment % 2 == 0 ? f : 1.0f - f;
}

float Body(Ease ease, float t, const EaseParams& p, const AnimationCurve* curve) {
    const auto inPower = [](int n) { return [n](float x) { return Power(x, n); }; };
    const auto outPower = [](float x, int n) { return 1.0f - Power(1.0f - x, n); };
    // The formula alone gives 2^-10, about 0.001, at 0, so that end is set to 0 by hand.
    const auto inExpo = [](float x) { return x <= 0.0f ? 0.0f : std::exp2(10.0f * x - 10.0f); };
    const auto inCirc = [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); };
    const float s = p.overshoot;
    // Dips below 0 before rising: with s = 1, x = 0.25 gives 0.0625 * (0.5 - 1) = -0.03125. It
    // gives 1 at x = 1 whatever s is.
    const auto inBack = [s](float x) { return x * x * ((s + 1.0f) * x - s); };
    // The flash eases read the overshoot as their number of extra swings, rounded, with negatives
    // taken as none.
    const auto swings = [&p] { return std::max(0, static_cast<int>(std::lround(p.overshoot))); };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return Power(t, 2);
        case Ease::InOutQuad: return InOut(t, inPower(2));
        case Ease::InCubic: return Power(t, 3);
        case Ease::OutCubic: return outPower(t, 3);
        case Ease::InOutCubic: return InOut(t, inPower(3));
        case Ease::InQuart: return Power(t, 4);
        case Ease::OutQuart: return outPower(t, 4);
        case Ease::InOutQuart: return InOut(t, inPower(4));
        case Ease::InQuint: return Power(t, 5);
        case Ease::OutQuint: return outPower(t, 5);
        case Ease::InOutQuint: return InOut(t, inPower(5));
        case Ease::InExpo: return inExpo(t);
        case Ease::OutExpo: return 1.0f - inExpo(1.0f - t);
        case Ease::InOutExpo: return InOut(t, inExpo);
        case Ease::InCirc: return inCirc(t);
        case Ease::OutCirc: return 1.0f - inCirc(1.0f - t);
        case Ease::InOutCirc: return InOut(t, inCirc);
        case Ease::InElastic: return Elastic(p, 0.3f).In(t);
        case Ease::OutElastic: return Elastic(p, 0.3f).Out(t);
        case Ease::InOutElastic: {
            const Elastic e(p, 0.45f);
            return t < 0.5f ? e.In(2.0f * t) * 0.5f : e.Out(2.0f * t - 1.0f) * 0.5f + 0.5f;
        }
        case Ease::InBack: return inBack(t);
        case Ease::OutBack: return 1.0f - inBack(1.0f - t);
        case Ease::InOutBack: {
            // The factor widens the overshoot, which InOut then halves along with the rest of each
            // half.
            const float s2 = s * 1.525f;
            const auto in = [s2](float x) { return x * x * ((s2 + 1.0f) * x - s2); };
            return InOut(t, in);
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, [](float x) { return 1.0f - OutBounce(1.0f - x); });
        case Ease::Flash: return Flash(t, swings());
        case Ease::InFlash: return Flash(t * t, swings());
        case Ease::OutFlash: return Flash(outPower(t, 2), swings());
        case Ease::InOutFlash: return Flash(InOut(t, inPower(2)), swings());
        case Ease::Custom: return curve != nullptr ? curve->Evaluate(t) : t;
        // Unset and unknown values share the OutQuad curve.
        case Ease::Unset:
        case Ease::OutQuad:
        default: return outPower(t, 2);
    }
}

}  // namespace

float Evaluate(Ease ease, float t, const EaseParams& params, const AnimationCurve* curve) {
    // A curve may end anywhere it was authored to; every table ease ends exactly on its keys.
    if (ease == Ease::Custom) return curve != nullptr ? curve->Evaluate(std::clamp(t, 0.0f, 1.0f)) : std::clamp(t, 0.0f, 1.0f);
    // Written as a negated test so that a progress that is no number also gives 0. The exact ends
    // matter because formulas such as the elastic one only come near them.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Body(ease, t, params, curve);
}

// Numbers outside the known range become Unset, which then eases as OutQuad, so no invalid enum
// value is made from data.
Ease EaseFromNumber(int number) {
    if ((number >= 0 && number <= kLastNumberedEase) || number == static_cast<int>(Ease::Custom)) {
        return static_cast<Ease>(number);
    }
    return Ease::Unset;
}

}  // namespace engine::tween
