// A line through a list of points, with a width and a colour at each end, in world space or the
// object's own; the debug displays draw paths with it and effects draw arcs and trails. Values
// only: nothing is drawn.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Camera;
class Engine;

class LineRenderer : public Component {
public:
    LineRenderer() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    const std::vector<glm::vec3>& Positions() const { return positions_; }
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops points from the end; a negative count is 0.
    void SetPositionCount(int count);
    // A point outside the current count is ignored.
    void SetPosition(int index, const glm::vec3& position);

    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    const glm::vec4& StartColor() const { return startColor_; }
    const glm::vec4& EndColor() const { return endColor_; }
    void SetColors(const glm::vec4& start, const glm::vec4& end) {
        startColor_ = start;
        endColor_ = end;
    }
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    int SortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    bool UseLightProbes() const { return useLightProbes_; }
    void SetUseLightProbes(bool use) { useLightProbes_ = use; }
    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode) { shadowCasting_ = mode; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    // Whether an enabled camera whose culling mask holds the object's layer has the line's box in
    // its view; a switched-off line or one without points is seen by none.
    bool IsVisibleToAnyCamera() const;
    // The same against a list of cameras the caller gathered once for many lines.
    bool IsVisibleToAny(const std::vector<Camera*>& cameras) const;

    static void RegisterType();

private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    std::vector<glm::vec3> positions_;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    glm::vec4 startColor_{1.0f};
    glm::vec4 endColor_{1.0f};
    bool useWorldSpace_ = true;
    std::shared_ptr<Material> material_;
    bool useLightProbes_ = true;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
};

}  // namespace engine
