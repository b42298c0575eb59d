#include "engine/physics/Camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Transform.h"

namespace engine {

void Camera::SetFieldOfView(float degrees) {
    if (degrees > 0.0f && degrees < 180.0f) fieldOfView_ = degrees;
}

void Camera::SetAspect(float aspect) {
    if (aspect > 0.0f) aspect_ = aspect;
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const glm::vec3 local((viewport.x * 2.0f - 1.0f) * halfHeight * aspect_, (viewport.y * 2.0f - 1.0f) * halfHeight,
                          1.0f);
    const Transform& transform = GetTransform();
    // `local` has z = 1, so scaling it by the near distance lands on the near plane.
    return {transform.Position() + transform.TransformDirection(local * nearClip_),
            glm::normalize(transform.TransformDirection(local))};
}

void Camera::DeclareFields(FieldList<Camera>& fields) {
    fields.Add<float>("depth", &Camera::Depth, &Camera::SetDepth)
        .Add<int>("cullingMask", &Camera::CullingMask, &Camera::SetCullingMask)
        .Add<float>("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Add<float>("nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
        .Add<float>("farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane);
}

void Camera::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Camera>("Camera");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
