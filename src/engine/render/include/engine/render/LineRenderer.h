// A line through a list of points, with a width at each end, in world space or the object's own;
// the debug displays draw paths with it. Values only: nothing is drawn.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class LineRenderer : public Component {
public:
    LineRenderer() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    const std::vector<glm::vec3>& Positions() const { return positions_; }
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    int PositionCount() const { return static_cast<int>(positions_.size()); }

    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

    bool UseLightProbes() const { return useLightProbes_; }
    void SetUseLightProbes(bool use) { useLightProbes_ = use; }
    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode) { shadowCasting_ = mode; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    static void RegisterType();

private:
    std::vector<glm::vec3> positions_;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    bool useWorldSpace_ = true;
    bool useLightProbes_ = true;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
};

}  // namespace engine
