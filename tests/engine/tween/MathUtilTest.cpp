// The numeric helpers: damped following, rounding, comparison, interpolation and noise.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/tween/MathUtil.h"

namespace {

using namespace engine::tween;

// Velocity is passed by reference and carries over from one call to the next, so each followed
// value needs its own. Sixty steps of 1/30 s make 2 s, over six smoothing times of 0.3 s, which is
// why the end may be checked so closely.
TEST(MathUtil, SmoothDampSettlesWithoutOvershootAndHonoursMaxSpeed) {
    float x = 0.0f, velocity = 0.0f;
    float previous = 0.0f;
    for (int i = 0; i < 60; ++i) {
        x = SmoothDamp(x, 10.0f, velocity, 0.3f, 1.0f / 30.0f);
        EXPECT_GE(x, previous);
        EXPECT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 0.05f);
    float slow = 0.0f, slowVelocity = 0.0f;
    // The last argument caps the speed at 1 unit a second; 30 frames make 1 s, so the value may
    // cover about 1 of the 10 units.
    for (int i = 0; i < 30; ++i) slow = SmoothDamp(slow, 10.0f, slowVelocity, 0.3f, 1.0f / 30.0f, 1.0f);
    EXPECT_LE(slow, 1.05f);
    glm::vec3 v(0.0f), vVelocity(0.0f);
    for (int i = 0; i < 90; ++i) v = SmoothDamp(v, glm::vec3(3, 0, -4), vVelocity, 0.2f, 1.0f / 30.0f);
    EXPECT_NEAR(glm::length(v - glm::vec3(3, 0, -4)), 0.0f, 0.01f);
}

TEST(MathUtil, SmoothDampAngleTurnsTheShortWay) {
    float angle = 350.0f, velocity = 0.0f;
    angle = SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 1.0f / 30.0f);
    EXPECT_GT(angle, 350.0f);  // up through 360, not down through 180
    for (int i = 0; i < 90; ++i) angle = SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 1.0f / 30.0f);
    // The followed angle is not wrapped: it settles near 370, which fmod brings back to 10.
    EXPECT_NEAR(std::fmod(angle, 360.0f), 10.0f, 0.05f);
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    // 540 is half a turn from 0, where both ways are equally long; the result is -180 rather than
    // 180.
    EXPECT_FLOAT_EQ(DeltaAngle(0.0f, 540.0f), -180.0f);
}

TEST(MathUtil, RoundsHalvesToEven) {
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

TEST(MathUtil, ApproximatelyLerpAndSlerp) {
    EXPECT_TRUE(Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Approximately(0.0f, 1e-9f));
    // The tolerance grows with the operands: 0.5 passes beside a million, while 0.001 fails beside
    // zero.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(0.0f, 1e-3f));
    EXPECT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends leave no span to divide by; the result is 0 rather than NaN or infinity.
    EXPECT_EQ(InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    // -q is the same rotation as q: the slerp takes the short way either way.
    const glm::quat a(1, 0, 0, 0);
    const glm::quat b = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Taken as they stand, a and -b lie 135 degrees apart as four-dimensional vectors, and
    // stopping half way along that arc would give a turn of 135 degrees instead of 45.
    const glm::quat half = Slerp(a, -b, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
}

TEST(MathUtil, PerlinNoiseIsSmoothRepeatableAndInRange) {
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i) * 0.37f;
        const float y = static_cast<float>(i) * 0.11f - 5.0f;
        const float n = PerlinNoise(x, y);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
        EXPECT_EQ(n, PerlinNoise(x, y));
        EXPECT_LT(std::fabs(PerlinNoise(x + 0.001f, y) - n), 0.01f);
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_GT(high - low, 0.3f);  // it varies
    EXPECT_FLOAT_EQ(PerlinNoise(3.0f, 4.0f), 0.5f);  // lattice points sit in the middle
}

}  // namespace
