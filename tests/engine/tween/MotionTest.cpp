// Punches, shakes, paths, rotations and typed text.
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "TweenFixture.h"

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::RotateMode;
using engine::tween::ScrambleMode;
using engine::tween::Tween;

class Motion : public tweentest::TweenFixture {};

// Stands in for a camera: a component whose own transform a camera shake moves.
class Lens : public engine::Component {
public:
    bool TicksEachFrame() const override { return false; }
    float FieldOfView() const { return fov; }
    void SetFieldOfView(float degrees) { fov = degrees; }
    float fov = 60.0f;
};

// The local positions of a camera-like object shaken for `frames` frames on an engine of `seed`.
std::vector<glm::vec3> ShakeTrace(uint32_t seed, int frames, bool fadeOut) {
    support::HarnessOptions options;
    options.randomSeed = seed;
    support::FrameHarness h(options);
    auto& rig = h.CreateObject("Rig");
    auto& view = h.CreateObject("MainCamera", &rig.GetTransform());
    view.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto& tweens = engine::tween::TweenManager::Of(h.Engine());
    auto& lens = view.AddComponent<Lens>();
    const engine::tween::Tween shake = engine::tween::DoShakeCameraPosition(tweens, lens, glm::vec3(1.0f), 1.0f, 10, 90.0f, fadeOut);
    EXPECT_EQ(tweens.TweensOf(lens).size(), 1u);  // targeted at the camera
    EXPECT_TRUE(shake.IsPlaying());
    std::vector<glm::vec3> trace;
    for (int i = 0; i < frames; ++i) {
        h.Step(1);
        trace.push_back(view.GetTransform().LocalPosition());
    }
    EXPECT_EQ(rig.GetTransform().Position(), glm::vec3(0.0f));  // the rig stays where it is
    return trace;
}

TEST_F(Motion, ShakesRepeatUnderTheSameSeedAndSettleWithFadeOut) {
    const std::vector<glm::vec3> first = ShakeTrace(7, 31, true);
    EXPECT_EQ(first, ShakeTrace(7, 31, true));
    EXPECT_NE(first, ShakeTrace(8, 31, true));
    EXPECT_EQ(first.back(), glm::vec3(0.0f, 1.0f, 0.0f));
    // Ten swings a second turn about ten times; offsets stay within the strength.
    int turns = 0;
    for (size_t i = 2; i < first.size(); ++i) {
        if (glm::dot(first[i] - first[i - 1], first[i - 1] - first[i - 2]) < 0.0f) ++turns;
        EXPECT_LE(glm::length(first[i] - glm::vec3(0.0f, 1.0f, 0.0f)), 1.0001f);
    }
    EXPECT_GE(turns, 8);
    EXPECT_LE(turns, 12);
    // Without fading the offsets keep their size until the last swing.
    const std::vector<glm::vec3> steady = ShakeTrace(7, 30, false);
    EXPECT_GT(glm::length(steady[26] - glm::vec3(0.0f, 1.0f, 0.0f)), glm::length(first[26] - glm::vec3(0.0f, 1.0f, 0.0f)));
}

TEST_F(Motion, CameraMovesTweenTheFieldOfViewAndStopByTheirCamera) {
    auto& lens = harness.CreateObject("MainCamera").AddComponent<Lens>();
    // The close-up move: 0.6 s, out-circular.
    engine::tween::DoFieldOfView(Tweens(), lens, 35.0f, 0.6f).SetEase(Ease::OutCirc);
    harness.Step(9);  // 0.3 s: out-circular is sqrt(1 - 0.25) of the way
    EXPECT_NEAR(lens.fov, 60.0f - 25.0f * std::sqrt(0.75f), 1e-3f);
    EXPECT_EQ(Tweens().Kill(engine::ObjectRef(lens)), 1);
    const float stopped = lens.fov;
    harness.Step(9);
    EXPECT_EQ(lens.fov, stopped);
}

TEST_F(Motion, PunchesSpringOutAndBack) {
    auto& springy = harness.CreateObject("Springy").GetTransform();
    auto& stiff = harness.CreateObject("Stiff").GetTransform();
    engine::tween::DoPunchPosition(Tweens(), springy, glm::vec3(0.0f, 2.0f, 0.0f), 1.0f, 10, 1.0f);
    engine::tween::DoPunchScale(Tweens(), stiff, glm::vec3(1.0f), 1.0f, 10, 0.0f);
    float highest = 0.0f, lowest = 0.0f, smallestScale = 10.0f;
    for (int i = 0; i < 30; ++i) {
        harness.Step(1);
        highest = std::max(highest, springy.LocalPosition().y);
        lowest = std::min(lowest, springy.LocalPosition().y);
        smallestScale = std::min(smallestScale, stiff.LocalScale().x);
    }
    EXPECT_NEAR(highest, 2.0f, 1e-4f);  // the first swing reaches the punch (at 0.1 s)
    EXPECT_LT(lowest, -1.0f);           // full elasticity swings to the far side
    EXPECT_GE(smallestScale, 1.0f);     // none never passes the start
    EXPECT_EQ(springy.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(stiff.LocalScale(), glm::vec3(1.0f));
}

TEST_F(Motion, PathsRunAtAnEvenSpeedAlongTheirLength) {
    auto& mover = harness.CreateObject("Mover").GetTransform();
    // 1 along x, then 3 up: a quarter of the time reaches the corner. The start repeated (as
    // curve builders give it) adds no length.
    engine::tween::DoPath(Tweens(), mover, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, 1.0f).SetEase(Ease::Linear);
    struct Sample {
        int frames;  // more, at 30 a second
        glm::vec3 at;
    };
    const Sample samples[] = {{3, {0.4f, 0, 0}}, {3, {0.8f, 0, 0}}, {3, {1, 0.2f, 0}}, {6, {1, 1, 0}}, {15, {1, 3, 0}}};
    for (const Sample& s : samples) {
        harness.Step(s.frames);
        EXPECT_NEAR(glm::distance(mover.Position(), s.at), 0.0f, 1e-3f)
            << s.at.x << "," << s.at.y << " got " << mover.Position().x << "," << mover.Position().y;
    }
}

TEST_F(Motion, RotationModes) {
    struct Case {
        RotateMode mode;
        glm::vec3 start;  // Euler angles
        glm::vec3 end;
        float at;
        glm::vec3 expected;  // Euler angles seen at `at` of 1 s, linear
    };
    const Case cases[] = {
        {RotateMode::Fast, {0, 0, 0}, {0, 270, 0}, 0.5f, {0, 315, 0}},           // the short way: -90
        {RotateMode::FastBeyond360, {0, 0, 0}, {0, 270, 0}, 0.5f, {0, 135, 0}},  // the long way
        {RotateMode::FastBeyond360, {0, 0, 0}, {0, 720, 0}, 0.2f, {0, 144, 0}},
        {RotateMode::LocalAxisAdd, {0, 90, 0}, {20, 0, 0}, 1.0f, {20, 90, 0}},  // about its own x
        {RotateMode::WorldAxisAdd, {0, 90, 0}, {0, 30, 0}, 1.0f, {0, 120, 0}},
    };
    for (const Case& c : cases) {
        auto& object = harness.CreateObject("Turner");
        engine::Transform& t = object.GetTransform();
        t.SetLocalEulerAngles(c.start);
        engine::tween::DoLocalRotate(Tweens(), t, c.end, 1.0f, c.mode).SetEase(Ease::Linear);
        Seconds(c.at);
        const glm::quat expected = engine::Transform::EulerToQuat(c.expected);
        EXPECT_GT(std::abs(glm::dot(t.LocalRotation(), expected)), 0.9999f)
            << static_cast<int>(c.mode) << " to " << c.end.y << " at " << c.at;
    }
    // A world-axis turn of a tilted object differs from a local-axis one.
    auto& a = harness.CreateObject("A").GetTransform();
    auto& b = harness.CreateObject("B").GetTransform();
    a.SetLocalEulerAngles({90, 0, 0});
    b.SetLocalEulerAngles({90, 0, 0});
    engine::tween::DoLocalRotate(Tweens(), a, {0, 45, 0}, 0.1f, RotateMode::WorldAxisAdd);
    engine::tween::DoLocalRotate(Tweens(), b, {0, 45, 0}, 0.1f, RotateMode::LocalAxisAdd);
    Seconds(0.2f);
    EXPECT_LT(std::abs(glm::dot(a.LocalRotation(), b.LocalRotation())), 0.99f);

    // A quaternion end turns the short way: from +170 about y to -170 goes through 180.
    auto& q = harness.CreateObject("Q").GetTransform();
    q.SetLocalEulerAngles({0, 170, 0});
    engine::tween::DoLocalRotateQuaternion(Tweens(), q, engine::Transform::EulerToQuat({0, 190, 0}), 1.0f)
        .SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_GT(std::abs(glm::dot(q.LocalRotation(), engine::Transform::EulerToQuat({0, 180, 0}))), 0.9999f);

    // Endless incremental loops keep turning: 90 degrees a second, 2.5 s later at 225.
    auto& spinner = harness.CreateObject("Spinner").GetTransform();
    engine::tween::DoLocalRotate(Tweens(), spinner, {0, 90, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Seconds(2.5f);
    EXPECT_GT(std::abs(glm::dot(spinner.LocalRotation(), engine::Transform::EulerToQuat({0, 225, 0}))), 0.9999f);
}

TEST_F(Motion, TypedTextWritesTagsWholeAndScramblesKeepTheLength) {
    std::string text;
    std::string scrambled;
    const auto bind = [](std::string& s) {
        return std::pair{engine::tween::Getter<std::string>([&s] { return s; }),
                         engine::tween::Setter<std::string>([&s](const std::string& v) { s = v; })};
    };
    auto [get, set] = bind(text);
    Tweens().ToText(get, set, "ab<color=red>cd</color>", 1.0f).SetEase(Ease::Linear);
    auto [get2, set2] = bind(scrambled);
    Tweens().ToText(get2, set2, "abcd", 1.0f, true, ScrambleMode::Numerals).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_EQ(text, "a");
    ASSERT_EQ(scrambled.size(), 4u);
    EXPECT_EQ(scrambled[0], 'a');
    EXPECT_NE(scrambled.substr(1).find_first_of("0123456789"), std::string::npos);
    Seconds(0.25f);
    EXPECT_EQ(text, "ab<color=red>");
    EXPECT_EQ(scrambled.substr(0, 2), "ab");
    EXPECT_EQ(scrambled.size(), 4u);
    Seconds(0.5f);
    EXPECT_EQ(text, "ab<color=red>cd</color>");
    EXPECT_EQ(scrambled, "abcd");

    // Without rich text a "<" is a character like any other; the old text shows past the typing.
    std::string plain = "12345";
    auto [get3, set3] = bind(plain);
    Tweens().ToText(get3, set3, "<b>", 1.0f, false).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_EQ(plain, "<2345");
}

TEST_F(Motion, IntegersColoursAndAlpha) {
    int count = 0;
    std::vector<int> seen;
    Tweens().To([&] { return count; }, [&](const int& v) { count = v; seen.push_back(v); }, 5, 1.0f);
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    Tweens().ToAlpha([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    colour.g = 1.0f;  // a colour change meanwhile shows through the fade
    Seconds(0.5f);
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(colour, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
}

}  // namespace
