// A fixed-step engine (30 frames a second) with its tween manager, and plain values for tweens to
// drive, read back frame by frame.
#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "support/FrameHarness.h"

namespace tweentest {

class TweenFixture : public ::testing::Test {
protected:
    engine::tween::TweenManager& Tweens() { return engine::tween::TweenManager::Of(harness.Engine()); }

    // A tween of `value` to `end`.
    engine::tween::Tween FloatTo(float& value, float end, float duration) {
        return Tweens().To([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration);
    }
    engine::tween::Tween VecTo(glm::vec3& value, const glm::vec3& end, float duration) {
        return Tweens().To([&value] { return value; }, [&value](const glm::vec3& v) { value = v; }, end, duration);
    }
    // Steps until `seconds` of game time have passed (whole frames).
    void Seconds(float seconds) { harness.StepSeconds(seconds); }
    bool LogHas(const std::string& part) const {
        for (const std::string& line : harness.LogLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    support::FrameHarness harness;
};

}  // namespace tweentest
