// A light of the scene; the game makes one directional light of its own that follows the player
// and casts the character shadows, so only the state of such a light is kept.
#pragma once

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/physics/LayerMask.h"

namespace engine {

// The values are written out, so a type kept as a number keeps its meaning if the enumerators are
// reordered.
enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

// Only holds state: the setters store what they are given without clamping, so SetIntensity(-1)
// reads back as -1.
class Light : public Component {
public:
    // Building a light also sees to its type registration, so code that makes one need not call
    // RegisterType first.
    Light() { RegisterType(); }
    // A light has no work of its own per frame, so it opts out of the tick.
    bool TicksEachFrame() const override { return false; }

    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    float BounceIntensity() const { return bounceIntensity_; }
    void SetBounceIntensity(float intensity) { bounceIntensity_ = intensity; }
    // Changing the mode leaves the bias, strength and near plane alone, so turning shadows off and
    // on again keeps them.
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    float ShadowBias() const { return shadowBias_; }
    void SetShadowBias(float bias) { shadowBias_ = bias; }
    float ShadowNormalBias() const { return shadowNormalBias_; }
    void SetShadowNormalBias(float bias) { shadowNormalBias_ = bias; }
    float ShadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float strength) { shadowStrength_ = strength; }
    float ShadowNearPlane() const { return shadowNearPlane_; }
    void SetShadowNearPlane(float nearPlane) { shadowNearPlane_ = nearPlane; }

    static void DeclareFields(FieldList<Light>& fields);
    static void RegisterType();

private:
    // An untouched light is white and directional, has intensity 1, covers all layers and has
    // shadows off.
    LightType type_ = LightType::Directional;
    glm::vec4 color_{1.0f};
    float intensity_ = 1.0f;
    float bounceIntensity_ = 1.0f;
    LightShadows shadows_ = LightShadows::None;
    int cullingMask_ = kAllLayers;
    float shadowBias_ = 0.05f;
    float shadowNormalBias_ = 0.4f;
    float shadowStrength_ = 1.0f;
    float shadowNearPlane_ = 0.2f;
};

}  // namespace engine
