// Curves and gradients: evaluation against hand-worked values, wrap modes, key editing and the
// object-template form.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/ComponentTypeRegistry.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CurveFields.h"
#include "engine/tween/Gradient.h"
#include "support/FrameHarness.h"

namespace {

using engine::tween::AnimationCurve;
using engine::tween::Gradient;
using engine::tween::GradientMode;
using engine::tween::Keyframe;
using engine::tween::WrapMode;

// Keys are written as time, value, in tangent, out tangent; a segment uses the out tangent of its
// left key and the in tangent of its right one.
TEST(AnimationCurve, HermiteSegmentsMatchHandWorkedValues) {
    // Flat tangents from (0, 0) to (2, 4): half way is the middle value.
    const AnimationCurve flat({{0, 0, 0, 0}, {2, 4, 0, 0}});
    EXPECT_FLOAT_EQ(flat.Evaluate(1.0f), 2.0f);
    // s = 0.25: h00 = 0.84375, h01 = 0.15625 -> 4 x 0.15625.
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.625f);
    // Leaving (0, 0) with slope 2 toward (1, 1) flat: at 0.5, h10 x 2 + h01 = 0.125 x 2 + 0.5.
    const AnimationCurve steep({{0, 0, 0, 2}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(steep.Evaluate(0.5f), 0.75f);
    // Each result equals its time, but sums of cubic terms may round, hence the small tolerance.
    const AnimationCurve line = AnimationCurve::Linear01();
    for (const float t : {0.0f, 0.3f, 0.75f, 1.0f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-6f);
    // A curve without keys gives 0, and one with a single key gives that key's value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(0.4f), 0.0f);
    EXPECT_EQ(flat.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);  // the first key, no search
    EXPECT_EQ(AnimationCurve({{1, 3, 0, 0}}).Evaluate(9.0f), 3.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    struct Case {
        WrapMode mode;
        float at;
        float expected;
    };
    // The keys run from (0, 0) to (1, 1), so the expected value is the wrapped time itself.
    // Ping-pong repeats every 2: 1.25 reflects to 2 - 1.25 = 0.75, and 2.25 comes round to 0.25.
    const Case cases[] = {
        {WrapMode::Clamp, 1.25f, 1.0f},     {WrapMode::Clamp, -0.5f, 0.0f},   {WrapMode::Loop, 1.25f, 0.25f},
        {WrapMode::Loop, -0.25f, 0.75f},    {WrapMode::PingPong, 1.25f, 0.75f}, {WrapMode::PingPong, -0.25f, 0.25f},
        {WrapMode::PingPong, 2.25f, 0.25f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear01();
        // The pre mode governs times before the first key and the post mode times after the last.
        // Setting both lets one table hold cases for either side.
        curve.SetPreWrapMode(c.mode);
        curve.SetPostWrapMode(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.at), c.expected, 1e-5f) << static_cast<int>(c.mode) << " at " << c.at;
    }
}

TEST(AnimationCurve, KeysStaySortedAndEditable) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed after sorting. Adding 0.1 gives 0 and pushes
    // 0.5 up to index 1, so indices kept from earlier calls can go out of date.
    EXPECT_EQ(curve.AddKey(0.5f, 1.0f), 0);
    EXPECT_EQ(curve.AddKey(0.1f, 2.0f), 0);
    EXPECT_EQ(curve.AddKey(0.9f, 3.0f), 2);
    EXPECT_EQ(curve.AddKey(0.5f, 9.0f), -1);  // that time has a key
    ASSERT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Keys()[0].time, 0.1f);
    EXPECT_EQ(curve.Keys()[1].time, 0.5f);
    EXPECT_EQ(curve.Keys()[2].time, 0.9f);
    curve.SetKeyValue(1, 5.0f);
    // Index 7 is past the three keys, and the call must be ignored.
    curve.SetKeyValue(7, 1.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 5.0f);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.KeyCount(), 2);
}

TEST(Gradient, BlendAndFixedModes) {
    // Both lists are given out of order or spaced differently on purpose: colour runs from red at
    // 0 to blue at 1, alpha from 1 at 0 to 0 at 0.5.
    Gradient gradient({{{0, 0, 1}, 1.0f}, {{1, 0, 0}, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    EXPECT_EQ(gradient.ColorKeys().front().time, 0.0f);  // sorted
    // Colour is a quarter of the way to blue, but alpha is already half way down, since its keys
    // end at 0.5.
    EXPECT_EQ(gradient.Evaluate(0.25f), glm::vec4(0.75f, 0.0f, 0.25f, 0.5f));
    EXPECT_EQ(gradient.Evaluate(2.0f), glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    gradient.SetMode(GradientMode::Fixed);
    // Fixed mode takes the next key at or after the time: blue from 1 and alpha 0 from 0.5.
    // Exactly on a key, as at 0, that key itself is used.
    EXPECT_EQ(gradient.Evaluate(0.25f), glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(gradient.Evaluate(0.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Gradient().Evaluate(0.5f), glm::vec4(1.0f));
    // A time that is not a number reads as the first key.
    EXPECT_EQ(gradient.Evaluate(std::numeric_limits<float>::quiet_NaN()), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

class Fader : public engine::Component {
public:
    // These defaults matter to the last part of the test below, where refused fields are compared
    // with them.
    AnimationCurve shape = AnimationCurve::Linear01();
    Gradient tint;
    static void DeclareFields(engine::FieldList<Fader>& fields) {
        // The strings are the field keys used in the template JSON.
        fields.Add("shape", &Fader::shape).Add("tint", &Fader::tint);
    }
};

// The keys leave out some tangents and the pre wrap mode, so the parser has to supply defaults for
// them.
const char* kFaderTemplate = R"({ "name": "Fx", "components": [ { "type": "Fader", "fields": {
    "shape": { "keys": [ { "time": 0, "value": 1, "outTangent": -2 }, { "time": 1, "value": 0 } ],
               "postWrapMode": "PingPong" },
    "tint": { "mode": "Fixed", "colorKeys": [ { "color": [0, 1, 0], "time": 0.5 } ],
              "alphaKeys": [ { "alpha": 0.5, "time": 0 } ] } } } ] })";

TEST(CurveFields, TemplatesCarryCurvesAndGradientsBothWays) {
    engine::ComponentTypeRegistry::Instance().Register<Fader>("Fader");
    support::FrameHarness h;
    std::string error;
    const auto parsed = engine::ObjectTemplate::Parse(kFaderTemplate, error);
    ASSERT_TRUE(parsed) << error;
    engine::SceneObject& fx = parsed->Instantiate(h.Engine());
    const Fader* fader = fx.GetComponent<Fader>();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->shape.KeyCount(), 2);
    EXPECT_EQ(fader->shape.PostWrapMode(), WrapMode::PingPong);
    EXPECT_EQ(fader->shape.Keys()[0].outTangent, -2.0f);
    // 0.9 is past the only colour key, at 0.5, and past the only alpha key, at 0, so each list
    // gives its last key.
    EXPECT_EQ(fader->tint.Evaluate(0.9f), glm::vec4(0.0f, 1.0f, 0.0f, 0.5f));

    // Written back from the live object and read again: the same values.
    const auto again = engine::ObjectTemplate::Parse(engine::ObjectTemplate::FromObject(fx).ToJson(), error);
    ASSERT_TRUE(again) << error;
    const Fader* copy = again->Instantiate(h.Engine()).GetComponent<Fader>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shape, fader->shape);
    EXPECT_EQ(copy->tint, fader->tint);

    // A curve whose keys go back in time is refused, and the field keeps its value.
    const auto bad = engine::ObjectTemplate::Parse(
        R"({ "name": "Bad", "components": [ { "type": "Fader", "fields": {
             "shape": { "keys": [ { "time": 1, "value": 0 }, { "time": 0, "value": 1 } ] },
             "tint": { "colorKeys": [ { "color": [0, 1], "time": 0 } ] } } } ] })",
        error);
    // A malformed field does not make the parse fail. The template loads and the component is
    // created, with the reason for each refusal in the log.
    ASSERT_TRUE(bad) << error;
    const Fader* kept = bad->Instantiate(h.Engine()).GetComponent<Fader>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->shape, AnimationCurve::Linear01());
    EXPECT_EQ(kept->tint, Gradient());
    // The flags add up over all lines, so neither the order of the messages nor other log lines
    // matter.
    bool sawCurve = false, sawGradient = false;
    for (const std::string& line : h.LogLines()) {
        sawCurve = sawCurve || line.find("curve: key 1 is not later than the key before it") != std::string::npos;
        sawGradient = sawGradient || line.find("gradient: colour key 0 needs a colour [r, g, b] and a time") != std::string::npos;
    }
    EXPECT_TRUE(sawCurve);
    EXPECT_TRUE(sawGradient);
}

}  // namespace
