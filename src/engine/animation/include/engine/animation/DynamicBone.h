// The spring-bone component of the headless engine: it carries a chain's settings and rebuilds
// its chain from the root bone when asked, but simulates nothing, as there are no bones to swing.
#pragma once

#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace engine {

// A value along the chain, 0 at the root and 1 at the tip; no keys means none.
using DynamicBoneCurve = std::vector<std::pair<float, float>>;

struct DynamicBoneSettings {
    enum class UpdateMode { Normal, AnimatePhysics, UnscaledTime };
    enum class FreezeAxis { None, X, Y, Z };

    float m_UpdateRate = 60.0f;
    UpdateMode m_UpdateMode = UpdateMode::Normal;
    float m_Damping = 0.1f;
    DynamicBoneCurve m_DampingDistrib;
    float m_Elasticity = 0.1f;
    DynamicBoneCurve m_ElasticityDistrib;
    float m_Stiffness = 0.1f;
    DynamicBoneCurve m_StiffnessDistrib;
    float m_Inert = 0.0f;
    DynamicBoneCurve m_InertDistrib;
    float m_Radius = 0.0f;
    DynamicBoneCurve m_RadiusDistrib;
    float m_EndLength = 0.0f;
    glm::vec3 m_EndOffset{0.0f};
    glm::vec3 m_Gravity{0.0f};
    glm::vec3 m_Force{0.0f};
    std::vector<Handle<Component>> m_Colliders;
    std::vector<Handle<Transform>> m_Exclusions;
    FreezeAxis m_FreezeAxis = FreezeAxis::None;
    bool m_DistantDisable = false;
    Handle<Transform> m_ReferenceObject;
};

class DynamicBone final : public Component {
public:
    DynamicBoneSettings settings;
    Handle<Transform> m_Root;
    float m_DistanceToObject = 20.0f;

    // Rebuilds the chain below the root (after the root or the settings changed).
    void SetupParticles();
    int SetupCount() const { return setupCount_; }
    // The bones of the chain as last set up, root first.
    const std::vector<Handle<Transform>>& Chain() const { return chain_; }

    bool TicksEachFrame() const override { return false; }

private:
    int setupCount_ = 0;
    std::vector<Handle<Transform>> chain_;
};

}  // namespace engine
