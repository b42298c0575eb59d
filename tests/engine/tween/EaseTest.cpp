// Every numbered ease against the closed formulas written out here on their own (the usual
// published forms, not the library's), at the quarter points.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace {

using engine::tween::Ease;
using engine::tween::Evaluate;

constexpr double kPi = 3.14159265358979323846;

// Four parabolas of the same steepness, where n = d x d makes the first one reach exactly 1 at t =
// 1/d. `at` is the middle of a bounce and `top` the value there, which is the lowest of that arc.
// For t = 0.5 the second arc applies: 7.5625 x (0.5 - 0.5455)^2 + 0.75 = 0.765625.
double BounceOut(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    const auto arc = [&](double at, double top) { return n * (t - at) * (t - at) + top; };
    if (t < 2 / d) return arc(1.5 / d, 0.75);
    if (t < 2.5 / d) return arc(2.25 / d, 0.9375);
    return arc(2.625 / d, 0.984375);
}

// The flash family: a triangle wave of five half swings (the default two extra swings) over the
// phase, which the in / out / in-out variants bend like the quad eases.
double Triangle(double phase) { return std::acos(std::cos(kPi * 5.0 * phase)) / kPi; }

// Formulas work in double, so rounding in the expected values stays far below the tolerance used
// against the float results.
struct Formula {
    Ease ease;
    std::function<double(double)> f;
};

// Unset has the same formula as OutQuad, because an ease that was not chosen behaves as out-quad.
const Formula kFormulas[] = {
    {Ease::Linear, [](double t) { return t; }},
    {Ease::InSine, [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
    {Ease::InQuad, [](double t) { return t * t; }},
    {Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::Unset, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {Ease::InCubic, [](double t) { return t * t * t; }},
    {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Ease::InOutCubic, [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {Ease::InQuart, [](double t) { return std::pow(t, 4); }},
    {Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
    {Ease::InOutQuart, [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }},
    {Ease::InQuint, [](double t) { return std::pow(t, 5); }},
    {Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Ease::InOutQuint, [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
    {Ease::InExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
    {Ease::OutExpo, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {Ease::InOutExpo, [](double t) {
         // The power never reaches 0: at t = 0 it would leave 2^-10 / 2, about 0.0005, which is
         // well outside the tolerance.
         if (t == 0 || t == 1) return t;
         return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
     }},
    {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::OutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {Ease::InOutCirc, [](double t) {
         return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
     }},
    {Ease::InElastic, [](double t) {
         // Without this, t = 0 would give about -0.0005 from the remaining swing.
         if (t == 0 || t == 1) return t;
         return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
     }},
    {Ease::OutElastic, [](double t) {
         // Here the end is the inexact one: t = 1 would give about 1.0005.
         if (t == 0 || t == 1) return t;
         return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
     }},
    {Ease::InOutElastic, [](double t) {
         if (t == 0 || t == 1) return t;
         // With this factor the sine is -1 at t = 0.5, so both halves meet at exactly 0.5.
         const double c = 2 * kPi / 4.5;
         return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c)) / 2
                        : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c) / 2 + 1;
     }},
    {Ease::InBack, [](double t) { return 2.70158 * t * t * t - 1.70158 * t * t; }},
    {Ease::OutBack, [](double t) { return 1 + 2.70158 * std::pow(t - 1, 3) + 1.70158 * std::pow(t - 1, 2); }},
    {Ease::InOutBack, [](double t) {
         // The in-out form widens the overshoot to about 2.595. At t = 0.25 the value is about
         // -0.0997, below the start.
         const double c = 1.70158 * 1.525;
         return t < 0.5 ? (std::pow(2 * t, 2) * ((c + 1) * 2 * t - c)) / 2
                        : (std::pow(2 * t - 2, 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
     }},
    {Ease::InBounce, [](double t) { return 1 - BounceOut(1 - t); }},
    {Ease::OutBounce, BounceOut},
    {Ease::InOutBounce, [](double t) { return t < 0.5 ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2; }},
    {Ease::Flash, [](double t) { return Triangle(t); }},
    {Ease::InFlash, [](double t) { return Triangle(t * t); }},
    {Ease::OutFlash, [](double t) { return Triangle(1 - (1 - t) * (1 - t)); }},
    {Ease::InOutFlash, [](double t) { return Triangle(t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2); }},
};

// The sample points include 0 and 1, so the special cases at the ends are covered along with the
// middle.
TEST(Ease, EveryNumberedEaseMatchesItsFormulaAtTheQuarterPoints) {
    int covered = 0;
    for (const Formula& formula : kFormulas) {
        for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            EXPECT_NEAR(Evaluate(formula.ease, static_cast<float>(t)), formula.f(t), 2e-5)
                << "ease " << static_cast<int>(formula.ease) << " at " << t;
        }
        // Unset is left out because it only repeats out-quad. The other rows must number as many
        // as the last numbered ease, so a new ease without a row here fails the count.
        if (formula.ease != Ease::Unset) ++covered;
    }
    EXPECT_EQ(covered, engine::tween::kLastNumberedEase);
}

TEST(Ease, EndpointsAreExactAndOutMirrorsIn) {
    for (int n = 0; n <= engine::tween::kLastNumberedEase; ++n) {
        const Ease ease = engine::tween::EaseFromNumber(n);
        // Exact equality, not a tolerance: a finished tween has to land on its end value.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << n;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << n;
    }
    // Families from sine (2) on come as in, out, in-out; out(t) = 1 - in(1 - t).
    for (int in = 2; in <= 29; in += 3) {
        // With `in` = 2 this compares out-sine with in-sine, and the last family, at 29, is
        // bounce. The flash eases come as four and would break the step of three, so they are
        // checked apart.
        for (const float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
            EXPECT_NEAR(Evaluate(static_cast<Ease>(in + 1), t), 1.0f - Evaluate(static_cast<Ease>(in), 1.0f - t), 1e-5f)
                << "family " << in << " at " << t;
        }
    }
    for (const float t : {0.1f, 0.3f, 0.7f}) {
        // The mirror holds because five half swings is an odd number: reversing the phase turns
        // each height h into 1 - h.
        EXPECT_NEAR(Evaluate(Ease::OutFlash, t), 1.0f - Evaluate(Ease::InFlash, 1.0f - t), 1e-5f);
    }
}

TEST(Ease, ParametersNumbersAndCurves) {
    // A larger overshoot dips further below 0 early in an in-back.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, {3.0f, 1.0f, 0.0f}), Evaluate(Ease::InBack, 0.3f));
    // No extra flash swings: a flash is then the straight line.
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.4f, {0.0f, 1.0f, 0.0f}), 0.4f, 1e-6f);
    // Numbers outside the table read as unset (out-quad); 37 is the curve ease.
    EXPECT_EQ(engine::tween::EaseFromNumber(36), Ease::Unset);
    EXPECT_EQ(engine::tween::EaseFromNumber(-1), Ease::Unset);
    EXPECT_EQ(engine::tween::EaseFromNumber(37), Ease::Custom);
    // The cast skips EaseFromNumber, so Evaluate itself has to cope with an unknown value; it
    // gives out-quad, 1 - 0.5 x 0.5 = 0.75.
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(99), 0.5f), 0.75f);
    engine::tween::AnimationCurve dip;
    // The middle key lies below both ends, so no built-in ease could pass for this curve by
    // chance.
    dip.AddKey(0.0f, 0.0f);
    dip.AddKey(0.5f, -1.0f);
    dip.AddKey(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Custom, 0.5f, {}, &dip), -1.0f);
    // With no curve given, the custom ease falls back to the straight line.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Custom, 0.5f), 0.5f);
}

}  // namespace
