/*
 * Holds a colour that changes over time as two separate key lists, one for the colour and one for
 * alpha, and reads or writes them as JSON. Both lists are sorted whenever they are set, which the
 * binary search behind Evaluate depends on. One sampling routine serves both lists, so they may
 * differ in length and in key times. Reading from JSON checks the mode first, collects both lists,
 * and only then puts them into the gradient through the same sorting setter.
 */
#include "engine/tween/Gradient.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine::tween {
namespace {

// Stable, so keys with the same time keep their given order and form a hard step: times just
// before blend toward the first of them, times just after blend from the last.
template <class Key>
void SortKeys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The value of sorted keys at `time`: blended between neighbours, or in fixed mode the value of
// the first key at or after `time`.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value none, Get get) {
    // Without keys there is nothing to blend, so the caller's neutral value is returned.
    if (keys.empty()) return none;
    if (!(time > keys.front().time)) return get(keys.front());  // NaN included
    if (time >= keys.back().time) return get(keys.back());
    // Both ends are already answered, so the time lies strictly inside: `next` is neither the
    // first key nor past the last, and a key exists before it.
    const auto next = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    // With keys at 0 and 0.4, time 0.1 in fixed mode gives the key at 0.4, while blend mode goes
    // on and mixes a quarter of the way from the first to the second.
    if (mode == GradientMode::Fixed || next->time == time) return get(*next);
    const Key& before = *(next - 1);
    // The key before is earlier than `time` and `next` is later, so the divisor is above zero.
    const float f = (time - before.time) / (next->time - before.time);
    return glm::mix(get(before), get(*next), f);
}

// `out` is written before the finite check, so after a false return its content must not be used.
bool Finite(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

// The keys under `name` (none when absent); false with `error` set at the first bad one.
template <class Key, class Parse>
bool ReadKeys(const nlohmann::json& value, const char* name, const char* what, const char* needs, std::vector<Key>& out,
              std::string& error, const Parse& parse) {
    // A missing list counts as success and leaves `out` empty; evaluation then falls back to white
    // or to full alpha.
    if (!value.contains(name)) return true;
    if (!value[name].is_array()) {
        error = std::string("gradient: ") + name + " must be an array";
        return false;
    }
    for (const nlohmann::json& entry : value[name]) {
        Key key;
        if (!entry.is_object() || !parse(entry, key)) {
            // Accepted keys are appended one by one, so the size of `out` is the zero-based index
            // of the bad entry.
            error = std::string("gradient: ") + what + " " + std::to_string(out.size()) + " needs " + needs;
            return false;
        }
        out.push_back(key);
    }
    return true;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : mode_(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

// Replaces both lists at once; the caller may pass keys in any order.
void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    SortKeys(colorKeys_);
    SortKeys(alphaKeys_);
}

glm::vec4 Gradient::Evaluate(float time) const {
    // White and an alpha of 1 stand in for an empty list, so a gradient with only alpha keys still
    // gives a usable colour.
    const glm::vec3 rgb = Sample(colorKeys_, time, mode_, glm::vec3(1.0f), [](const GradientColorKey& k) { return k.color; });
    const float alpha = Sample(alphaKeys_, time, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb, alpha};
}

// Keys are written in their sorted order, and the mode by the names that FromJson accepts.
nlohmann::json Gradient::ToJson() const {
    nlohmann::json colors = nlohmann::json::array();
    for (const auto& k : colorKeys_) colors.push_back({{"color", {k.color.r, k.color.g, k.color.b}}, {"time", k.time}});
    nlohmann::json alphas = nlohmann::json::array();
    for (const auto& k : alphaKeys_) alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
    return {{"mode", mode_ == GradientMode::Fixed ? "Fixed" : "Blend"}, {"colorKeys", std::move(colors)},
            {"alphaKeys", std::move(alphas)}};
}

// Returns nothing and sets `error` at the first problem. Everything is built in local objects, so
// a failure leaves no half-read gradient behind. The mode is optional and keeps its default when
// absent.
std::optional<Gradient> Gradient::FromJson(const nlohmann::json& value, std::string& error) {
    if (!value.is_object()) {
        error = "gradient: expected an object with \"colorKeys\" and \"alphaKeys\"";
        return std::nullopt;
    }
    Gradient gradient;
    if (value.contains("mode")) {
        const nlohmann::json& mode = value["mode"];
        // Comparing the JSON value itself means a mode that is not a string matches neither name
        // and ends in the error below, without a type exception.
        if (mode == "Blend") gradient.mode_ = GradientMode::Blend;
        else if (mode == "Fixed") gradient.mode_ = GradientMode::Fixed;
        else {
            error = "gradient: mode must be Blend or Fixed";
            return std::nullopt;
        }
    }
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // The && stops after a failed colour list, so the message about it is not overwritten by the
    // alpha list.
    const bool ok =
        ReadKeys(value, "colorKeys", "colour key", "a colour [r, g, b] and a time", colors, error,
                 [](const nlohmann::json& entry, GradientColorKey& k) {
                     // A colour needs exactly three components; alpha has its own list. The order
                     // of the tests matters, since the elements are indexed only once the array
                     // and its size are known.
                     return entry.contains("color") && entry["color"].is_array() && entry["color"].size() == 3 &&
                            Finite(entry["color"][0], k.color.r) && Finite(entry["color"][1], k.color.g) &&
                            Finite(entry["color"][2], k.color.b) && entry.contains("time") && Finite(entry["time"], k.time);
                 }) &&
        ReadKeys(value, "alphaKeys", "alpha key", "an alpha and a time", alphas, error,
                 [](const nlohmann::json& entry, GradientAlphaKey& k) {
                     return entry.contains("alpha") && Finite(entry["alpha"], k.alpha) && entry.contains("time") &&
                            Finite(entry["time"], k.time);
                 });
    if (!ok) return std::nullopt;
    // Unlike a curve, a gradient accepts keys out of order in JSON, because the setter sorts them.
    gradient.SetKeys(std::move(colors), std::move(alphas));
    return gradient;
}

// Exact comparison of floats, mode and key order. Gradients that look the same but have different
// keys are not equal.
bool Gradient::operator==(const Gradient& other) const {
    const auto sameColor = [](const GradientColorKey& a, const GradientColorKey& b) { return a.color == b.color && a.time == b.time; };
    const auto sameAlpha = [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.alpha == b.alpha && a.time == b.time; };
    return mode_ == other.mode_ &&
           std::equal(colorKeys_.begin(), colorKeys_.end(), other.colorKeys_.begin(), other.colorKeys_.end(), sameColor) &&
           std::equal(alphaKeys_.begin(), alphaKeys_.end(), other.alphaKeys_.begin(), other.alphaKeys_.end(), sameAlpha);
}

}  // namespace engine::tween
