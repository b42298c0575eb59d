// An authored curve of keys (time, value and the slopes on either side), evaluated between keys as
// a cubic Hermite segment. Effects, cameras, cut-scenes and widgets hold them as template fields
// (a knob's slide, a fade's shape) and tweens can ease along one. Before the first key and after
// the last the wrap modes decide: hold the end value, repeat, or go back and forth.
//
// In object-template JSON:
//   { "keys": [ { "time": 0, "value": 0, "inTangent": 1, "outTangent": 1 }, ... ],
//     "preWrapMode": "Clamp", "postWrapMode": "Loop" }        // Clamp, Loop or PingPong
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::tween {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The straight line from (0, 0) to (1, 1), the default of authored curve fields.
    static AnimationCurve Linear01();

    float Evaluate(float time) const;

    // Inserts a key in time order and answers its index; a key at a time that already has one is
    // refused (-1). The plain form gives the key flat tangents.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    // Changes the value of the key at `index` (outside the keys: ignored), keeping its tangents.
    void SetKeyValue(int index, float value);
    void RemoveKey(int index);
    int KeyCount() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& Keys() const { return keys_; }

    WrapMode PreWrapMode() const { return preWrap_; }
    void SetPreWrapMode(WrapMode mode) { preWrap_ = mode; }
    WrapMode PostWrapMode() const { return postWrap_; }
    void SetPostWrapMode(WrapMode mode) { postWrap_ = mode; }

    nlohmann::json ToJson() const;
    // Nothing, with `error` set, when the value is not a curve (keys out of order included).
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& value, std::string& error);

    bool operator==(const AnimationCurve& other) const;

private:
    std::vector<Keyframe> keys_;
    WrapMode preWrap_ = WrapMode::Clamp;
    WrapMode postWrap_ = WrapMode::Clamp;
};

}  // namespace engine::tween
