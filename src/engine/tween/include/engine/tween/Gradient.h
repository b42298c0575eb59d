// A colour gradient over [0, 1]: colour keys and alpha keys kept apart, as the look templates of
// effects, bars and fades author them; blended between keys, or fixed (each key's value holds
// until the next key's time).
//
// In object-template JSON:
//   { "mode": "Blend", "colorKeys": [ { "color": [1, 0, 0], "time": 0 }, ... ],
//     "alphaKeys": [ { "alpha": 1, "time": 0 }, ... ] }
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine::tween {

struct GradientColorKey {
    glm::vec3 color{1.0f};
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    Gradient() = default;
    // Keys in any order; they are kept sorted by time.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Red, green, blue and alpha at `time`; without keys opaque white.
    glm::vec4 Evaluate(float time) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    GradientMode Mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    nlohmann::json ToJson() const;
    static std::optional<Gradient> FromJson(const nlohmann::json& value, std::string& error);

    bool operator==(const Gradient& other) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine::tween
