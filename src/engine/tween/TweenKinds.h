// The kinds of tween: plain values, rotations, paths, offset motions (punch and shake), typed text
// and sequences. Each reads its start when the tween starts and writes through its setter.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "TweenState.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween::detail {

// float, vec2, vec3 and vec4 values (colours and rectangles are vec4).
template <class T>
class ValueTween final : public TweenState {
public:
    Setter<T> set;  // first, beside the values it writes: what a frame reads of the kind

private:
    T start_{};
    T change_{};
    T end_{};

public:
    Getter<T> get;
    T endSetting{};

    void CaptureValues() override {
        start_ = get();
        end_ = relative ? start_ + endSetting : endSetting;
        change_ = end_ - start_;
    }
    // The plain frame without the general path's calls: the loop most tweens take.
    void Advance(float dt) override {
        double next = 0.0;
        if (!PlainStep(dt, next)) {
            TweenState::Advance(dt);
            return;
        }
        elapsed = next;
        const float eased = EasedAt(next);
        Write(eased, Increments());
        CallUpdate();
    }
    void ApplyValue(float eased, int increments) override { Write(eased, increments); }
    float ChangeSize() const override { return Size(change_); }
    void ResetKind() override {
        get = nullptr;
        set = nullptr;
    }

private:
    void Write(float eased, int increments) {
        // The last step lands exactly on the end value, whatever the rounding on the way.
        T value = eased == 1.0f && increments == 0 ? end_
                  : eased == 0.0f && increments == 0 ? start_
                  : start_ + change_ * (eased + static_cast<float>(increments));
        if (snapping) value = Snap(value);
        set(value);
    }
    static float Size(float v) { return v < 0.0f ? -v : v; }
    template <class V>
    static float Size(const V& v) {
        float sum = 0.0f;
        for (int i = 0; i < V::length(); ++i) sum += v[i] * v[i];
        return std::sqrt(sum);
    }
    static float Snap(float v) { return std::round(v); }
    template <class V>
    static V Snap(const V& v) { return glm::round(v); }
};

class QuaternionTween final : public TweenState {
public:
    Getter<glm::quat> get;
    Setter<glm::quat> set;
    glm::quat endSetting{1.0f, 0.0f, 0.0f, 0.0f};

    void CaptureValues() override;
    void ApplyValue(float eased, int increments) override;
    float ChangeSize() const override;
    void ResetKind() override;

private:
    glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat end_{1.0f, 0.0f, 0.0f, 0.0f};
};

class RotationTween final : public TweenState {
public:
    Getter<glm::quat> get;
    Setter<glm::quat> set;
    glm::vec3 endSetting{0.0f};
    RotateMode mode = RotateMode::Fast;

    void CaptureValues() override;
    void ApplyValue(float eased, int increments) override;
    float ChangeSize() const override;
    void ResetKind() override;

private:
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 startEuler_{0.0f};
    glm::vec3 change_{0.0f};
};

class PathTween final : public TweenState {
public:
    Getter<glm::vec3> get;
    Setter<glm::vec3> set;
    std::vector<glm::vec3> waypoints;

    void CaptureValues() override;
    void ApplyValue(float eased, int increments) override;
    float ChangeSize() const override { return length_; }
    void ResetKind() override;

private:
    std::vector<glm::vec3> points_;
    std::vector<float> distances_;  // from the start to each point
    float length_ = 0.0f;
};

// Offsets around the start value through fixed key offsets, the first and last zero.
class OffsetTween final : public TweenState {
public:
    Getter<glm::vec3> get;
    Setter<glm::vec3> set;
    std::vector<glm::vec3> offsets;

    void CaptureValues() override { base_ = get(); }
    void ApplyValue(float eased, int increments) override;
    float ChangeSize() const override;
    void ResetKind() override;

private:
    glm::vec3 base_{0.0f};
};

class TextTween final : public TweenState {
public:
    Getter<std::string> get;
    Setter<std::string> set;
    std::string endText;
    bool richText = true;
    ScrambleMode scramble = ScrambleMode::None;
    std::string scrambleChars;

    void CaptureValues() override;
    void ApplyValue(float eased, int increments) override;
    float ChangeSize() const override { return static_cast<float>(visible_); }
    void ResetKind() override;

private:
    struct Token {
        size_t offset;
        size_t length;
        bool tag;
    };
    static void Split(const std::string& text, bool richText, std::vector<Token>& out);
    void AppendScramble(size_t count);

    std::string startText_;
    std::vector<Token> endTokens_;
    std::vector<Token> startTokens_;
    std::vector<Token> scrambleTokens_;
    size_t visible_ = 0;
    std::string shown_;
};

class SequenceState final : public TweenState {
public:
    struct Item {
        TweenState* tween = nullptr;
        double start = 0.0;
        TweenCallback callback;
    };

    // Places `tween` at `start` (the new join point with `joinHere`); false (and nothing placed)
    // when it cannot go in.
    bool Place(TweenState& tween, double start, const char* operation, bool joinHere);
    void PlaceCallback(TweenCallback callback, double start);
    // Where an appended tween goes: after everything placed so far, intervals included.
    double Length() const { return length_; }
    double LastPlacedStart() const { return lastStart_; }
    void Extend(double seconds);

    void CaptureValues() override {}
    void ApplyValue(float eased, int increments) override;
    float ChangeSize() const override { return static_cast<float>(length_); }
    void ResetKind() override;
    void KillChildren(bool silently) override;
    void RecycleChildren() override;

private:
    void Render(double time, bool forward);
    void Insert(Item item);

    std::vector<Item> items_;  // by start time, then by placing order
    double length_ = 0.0;
    double lastStart_ = 0.0;
    double lastTime_ = 0.0;
    int lastCycle_ = 0;
    bool rendered_ = false;
};

}  // namespace engine::tween::detail
