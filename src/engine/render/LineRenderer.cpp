/*
 * Keeps the points of a line and tells whether a camera can see it. The visibility test puts a
 * world-space box around the points, widens it by the line's width and asks the cameras whose mask
 * holds the object's layer.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/physics/Camera.h"
#include "engine/render/MainCamera.h"

namespace engine {

void LineRenderer::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<LineRenderer>("LineRenderer");
        return true;
    }();
    (void)registered;
}

// A negative count becomes 0. Growing appends points at the origin and keeps the existing ones;
// shrinking drops points from the end.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f)); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < PositionCount()) positions_[static_cast<size_t>(index)] = position;
}

bool LineRenderer::IsVisibleToAnyCamera() const {
    if (positions_.empty() || !IsActiveAndEnabled()) return false;
    return IsVisibleToAny(AllEnabledCameras(GetEngine()));
}

bool LineRenderer::IsVisibleToAny(const std::vector<Camera*>& cameras) const {
    if (positions_.empty() || !IsActiveAndEnabled()) return false;
    const Transform& transform = GetTransform();
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
    for (size_t i = 0; i < positions_.size(); ++i) {
        const glm::vec3 p = useWorldSpace_ ? positions_[i] : transform.TransformPoint(positions_[i]);
        // The first point seeds both corners; otherwise the origin would be counted as part of the
        // line.
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
    // The line has width: a straight line along an axis still covers some space.
    const float pad = std::max(startWidth_, endWidth_) * 0.5f;
    // Widths 0.2 and 0.4 give a pad of 0.2, so a line from (0,0,0) to (10,0,0) gets a box from
    // (-0.2,-0.2,-0.2) to (10.2,0.2,0.2).
    low -= glm::vec3(pad);
    high += glm::vec3(pad);
    const int layerBit = 1 << GetSceneObject().Layer();
    for (const Camera* camera : cameras) {
        if ((camera->CullingMask() & layerBit) == 0) continue;
        if (camera->IntersectsBox((low + high) * 0.5f, high - low)) return true;
    }
    return false;
}

}  // namespace engine
