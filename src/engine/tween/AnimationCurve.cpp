/*
 * Stores a value that changes over time as a sorted list of keys and reads it back by cubic
 * interpolation, with JSON in and out. Evaluation relies on the keys being in time order: the
 * constructor sorts them, AddKey inserts at the sorted place, and FromJson refuses a list that is
 * not strictly rising. A time outside the keys is first brought back into their range by the wrap
 * mode of that side, then the two keys around it are found by binary search and blended. The wrap
 * modes travel through JSON by name.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {
namespace {

const char* WrapName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Loop: return "Loop";
        case WrapMode::PingPong: return "PingPong";
        case WrapMode::Clamp: break;
    }
    return "Clamp";
}

// Names are matched exactly, case included; on failure `out` keeps the value it had.
bool ParseWrap(const nlohmann::json& value, WrapMode& out) {
    if (!value.is_string()) return false;
    const std::string name = value.get<std::string>();
    if (name == "Clamp") out = WrapMode::Clamp;
    else if (name == "Loop") out = WrapMode::Loop;
    else if (name == "PingPong") out = WrapMode::PingPong;
    else return false;
    return true;
}

// `time` brought into [start, end] by the wrap mode.
float Wrap(float time, float start, float end, WrapMode mode) {
    const float length = end - start;
    // A curve without length has nothing to repeat, and a zero length would make the fmod below
    // yield no number.
    if (mode == WrapMode::Clamp || !(length > 0.0f)) return std::clamp(time, start, end);
    // Ping-pong repeats after going there and back, so its period is twice the length. Over [0, 1]
    // a time of 1.25 gives offset 1.25, which is past the length and folds back to 0.75.
    float offset = std::fmod(time - start, mode == WrapMode::PingPong ? 2.0f * length : length);
    // fmod keeps the sign of its first operand, so times before the start need one period added.
    // Looping over [1, 3], time 0 gives offset -1, then 1, and so reads time 2.
    if (offset < 0.0f) offset += mode == WrapMode::PingPong ? 2.0f * length : length;
    if (mode == WrapMode::PingPong && offset > length) offset = 2.0f * length - offset;
    return start + offset;
}

// Needs b later than a, since it divides by the span. The tangents are slopes per unit of time, so
// they are scaled by the span to fit the 0 to 1 parameter `s`.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// Returns true for an absent optional number and leaves `out` alone, so the caller's default
// stands. A number that is present must be finite even when it is optional.
bool ReadNumber(const nlohmann::json& object, const char* key, float& out, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) return !required;
    if (!it->is_number()) return false;
    out = it->get<float>();
    return std::isfinite(out);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, which decides the value at a
    // step: between the ends, a time shared by two keys reads the later of them.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// With a slope of 1 at both ends the Hermite terms add up to the parameter itself, so this is a
// straight line.
AnimationCurve AnimationCurve::Linear01() { return AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}); }

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // A time that is no number reads the first key rather than searching the keys with it.
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    if (time < start) time = Wrap(time, start, end, preWrap_);
    else if (time > end) time = Wrap(time, start, end, postWrap_);
    // Times on or clamped to an end are answered here, so the search below only sees times
    // strictly inside and has a key on both sides.
    if (time <= start) return keys_.front().value;
    if (time >= end) return keys_.back().value;
    // The first key later than `time`; the one before it is at or before `time`, so the span
    // between them is above zero.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    return Hermite(*(next - 1), *next, time);
}

// Returns the index of the new key, or -1 when its time or value is not finite or a key already
// has that time. Indices held for later keys move up by one.
int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

// An index out of range is ignored. Only the value can change here, because a new time could break
// the sorted order.
void AnimationCurve::SetKeyValue(int index, float value) {
    if (index >= 0 && index < KeyCount()) keys_[static_cast<size_t>(index)].value = value;
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < KeyCount()) keys_.erase(keys_.begin() + index);
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : keys_) {
        keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    }
    return {{"keys", std::move(keys)}, {"preWrapMode", WrapName(preWrap_)}, {"postWrapMode", WrapName(postWrap_)}};
}

// Returns nothing and sets `error` at the first problem; on success `error` is not touched.
// Tangents and wrap modes may be left out and then keep their defaults.
std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& value, std::string& error) {
    if (!value.is_object() || !value.contains("keys") || !value["keys"].is_array()) {
        error = "curve: expected an object with a \"keys\" array";
        return std::nullopt;
    }
    AnimationCurve curve;
    for (const nlohmann::json& entry : value["keys"]) {
        Keyframe k;
        if (!entry.is_object() || !ReadNumber(entry, "time", k.time, true) || !ReadNumber(entry, "value", k.value, true) ||
            !ReadNumber(entry, "inTangent", k.inTangent, false) || !ReadNumber(entry, "outTangent", k.outTangent, false)) {
            // Each accepted key is appended, so the count so far is the zero-based index of the
            // one that failed.
            error = "curve: key " + std::to_string(curve.keys_.size()) + " needs a finite time and value";
            return std::nullopt;
        }
        // Equal times are refused as well as falling ones, so the keys arrive sorted and need no
        // sort here.
        if (!curve.keys_.empty() && !(k.time > curve.keys_.back().time)) {
            error = "curve: key " + std::to_string(curve.keys_.size()) + " is not later than the key before it";
            return std::nullopt;
        }
        curve.keys_.push_back(k);
    }
    for (const auto& [key, mode] : {std::pair{"preWrapMode", &curve.preWrap_}, std::pair{"postWrapMode", &curve.postWrap_}}) {
        if (value.contains(key) && !ParseWrap(value[key], *mode)) {
            error = std::string("curve: ") + key + " must be Clamp, Loop or PingPong";
            return std::nullopt;
        }
    }
    return curve;
}

bool AnimationCurve::operator==(const AnimationCurve& other) const {
    const auto same = [](const Keyframe& a, const Keyframe& b) {
        return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
    };
    // Floats are compared exactly, without tolerance. The four-iterator form of std::equal also
    // tells lists of different length apart.
    return preWrap_ == other.preWrap_ && postWrap_ == other.postWrap_ &&
           std::equal(keys_.begin(), keys_.end(), other.keys_.begin(), other.keys_.end(), same);
}

}  // namespace engine::tween
