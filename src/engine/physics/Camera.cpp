/*
 * Converts points between the world, the viewport (0 to 1 across the camera's rect) and screen
 * pixels, makes rays from them and tests boxes against the view. The screen functions go through
 * PixelRect and then use the viewport ones. WorldToViewportPoint and FrustumPlanes build on the
 * view and projection matrices, which are made anew on each call from the transform and the lens
 * settings, so a change to either counts at once. Depth is measured along the forward axis, not
 * along the ray.
 */
#include "engine/physics/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Transform.h"

namespace engine {

void Camera::SetFieldOfView(float degrees) {
    // Both ends are shut out because the projection divides by the tangent of half the angle,
    // which is 0 at 0 degrees and has no finite value at 180. A refused value, NaN included,
    // leaves the old one in place.
    if (degrees > 0.0f && degrees < 180.0f) fieldOfView_ = degrees;
}

void Camera::SetAspect(float aspect) {
    // The projection divides by the aspect, so zero must not get in; NaN fails the comparison as
    // well.
    if (aspect > 0.0f) aspect_ = aspect;
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    if (orthographic_) {
        const Transform& transform = GetTransform();
        // Orthographic rays are parallel, so the viewport point moves the origin and not the
        // direction. The size is half the view height: with size 5 and aspect 2, viewport (1, 0.5)
        // starts 10 to the right of the axis. TransformDirection only rotates, so the object's own
        // scale does not widen the view.
        const glm::vec3 local((viewport.x * 2.0f - 1.0f) * orthographicSize_ * aspect_,
                              (viewport.y * 2.0f - 1.0f) * orthographicSize_, nearClip_);
        return {transform.Position() + transform.TransformDirection(local),
                glm::normalize(transform.Forward())};
    }
    // Half the height of the view at distance 1. At 90 degrees it is 1, so with aspect 2 viewport
    // (1, 0.5) gives the local direction (2, 0, 1).
    const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const glm::vec3 local((viewport.x * 2.0f - 1.0f) * halfHeight * aspect_, (viewport.y * 2.0f - 1.0f) * halfHeight,
                          1.0f);
    const Transform& transform = GetTransform();
    // `local` has z = 1, so scaling it by the near distance lands on the near plane.
    return {transform.Position() + transform.TransformDirection(local * nearClip_),
            glm::normalize(transform.TransformDirection(local))};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // A point on the camera plane has no perspective image; it maps to the centre.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1.0f;
    // x and y go from -1..1 to 0..1, while z stays the distance in front of the camera in world
    // units. Behind a perspective camera z is negative and x and y come out mirrored, so check z
    // before using them.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& transform = GetTransform();
    float halfHeight = orthographicSize_;
    float depthScale = 1.0f;
    // A perspective view widens with depth, an orthographic one does not. At 90 degrees and aspect
    // 1, viewport (1, 0.5, 10) becomes local (10, 0, 10); at depth 0 every viewport point falls on
    // the camera itself.
    if (!orthographic_) {
        halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
        depthScale = viewport.z;
    }
    const glm::vec3 local((viewport.x * 2.0f - 1.0f) * halfHeight * aspect_ * depthScale,
                          (viewport.y * 2.0f - 1.0f) * halfHeight * depthScale, viewport.z);
    return transform.Position() + transform.TransformDirection(local);
}

void Camera::SetRect(const glm::vec4& rect) {
    // std::clamp lets NaN through, and a NaN kept in the rect would spread to every pixel
    // conversion.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.z) || !std::isfinite(rect.w)) return;
    // As the engine does: the rect is cut to the screen, keeping its far edges where they were.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edge is taken from the uncut x: x -0.25 with width 0.5 ends at 0.25, so the kept
    // rect has x 0 and width 0.25. A negative width counts as 0.
    const float x1 = std::clamp(rect.x + std::max(rect.z, 0.0f), 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + std::max(rect.w, 0.0f), 0.0f, 1.0f);
    rect_ = {x0, y0, x1 - x0, y1 - y0};
}

glm::vec4 Camera::PixelRect() const {
    const SystemInfo& screen = GetEngine().GetSystemInfo();
    const float w = static_cast<float>(std::max(1, screen.screenWidth));
    const float h = static_cast<float>(std::max(1, screen.screenHeight));
    return {rect_.x * w, rect_.y * h, rect_.z * w, rect_.w * h};
}

void Camera::SetPixelRect(const glm::vec4& pixels) {
    const SystemInfo& screen = GetEngine().GetSystemInfo();
    // At least 1, so the divisions below hold even when the screen size is reported as 0. The rect
    // is kept as fractions and so follows later changes of screen size.
    const float w = static_cast<float>(std::max(1, screen.screenWidth));
    const float h = static_cast<float>(std::max(1, screen.screenHeight));
    SetRect({pixels.x / w, pixels.y / h, pixels.z / w, pixels.w / h});
}

glm::vec2 Camera::ScreenToViewportPoint(const glm::vec2& screen) const {
    const glm::vec4 pixels = PixelRect();
    // A camera squeezed to nothing sees nothing; its centre stands in so the answer stays finite.
    if (pixels.z <= 0.0f || pixels.w <= 0.0f) return {0.5f, 0.5f};
    // Not clamped: a pixel outside the camera's rect gives a value below 0 or above 1.
    return {(screen.x - pixels.x) / pixels.z, (screen.y - pixels.y) / pixels.w};
}

glm::vec2 Camera::ViewportToScreenPoint(const glm::vec2& viewport) const {
    const glm::vec4 pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.z, pixels.y + viewport.y * pixels.w};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    return {ViewportToScreenPoint(glm::vec2(viewport)), viewport.z};
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    // lookAtLH wants a point to look at, hence the position plus forward. It normalizes the axes,
    // so view space stays in world units.
    return glm::lookAtLH(position, position + transform.Forward(), transform.Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic_) {
        const float halfWidth = orthographicSize_ * aspect_;
        // The NO variants put clip z in -w..w. The near plane in FrustumPlanes (row 3 plus row 2)
        // depends on that range, so change them together.
        return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_, nearClip_, farClip_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect_, nearClip_, farClip_);
}

std::array<glm::vec4, 6> Camera::FrustumPlanes() const {
    // The rows of the view-projection matrix combine into the six clip planes.
    const glm::mat4 m = glm::transpose(ProjectionMatrix() * ViewMatrix());
    // glm indexes columns, so after the transpose m[i] is a row. The order is left, right, bottom,
    // top, near, far, with normals pointing into the view.
    std::array<glm::vec4, 6> planes{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& plane : planes) {
        const float length = glm::length(glm::vec3(plane));
        // Dividing all four parts makes dot(normal, point) + w a distance in world units.
        if (length > 0.0f) plane /= length;
    }
    return planes;
}

// Errs toward true: a large box near a frustum corner can pass all six planes without touching the
// view. False is certain, and a box that just touches a plane counts as inside.
bool Camera::IntersectsBox(const glm::vec3& center, const glm::vec3& size) const {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    for (const glm::vec4& plane : FrustumPlanes()) {
        const glm::vec3 normal(plane);
        // The corner farthest along the inward normal: if even it is outside, the box is.
        const glm::vec3 corner = center + glm::vec3(normal.x >= 0.0f ? half.x : -half.x,
                                                    normal.y >= 0.0f ? half.y : -half.y,
                                                    normal.z >= 0.0f ? half.z : -half.z);
        if (glm::dot(normal, corner) + plane.w < 0.0f) return false;
    }
    return true;
}

void Camera::DeclareFields(FieldList<Camera>& fields) {
    fields.Add<float>("depth", &Camera::Depth, &Camera::SetDepth)
        .Add<int>("cullingMask", &Camera::CullingMask, &Camera::SetCullingMask)
        .Add<float>("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Add<float>("nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
        .Add<float>("farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane)
        .Add<bool>("orthographic", &Camera::Orthographic, &Camera::SetOrthographic)
        .Add<float>("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
        .Add<bool>("allowHDR", &Camera::AllowHDR, &Camera::SetAllowHDR)
        .Add<bool>("allowMSAA", &Camera::AllowMSAA, &Camera::SetAllowMSAA)
        .Add<bool>("useOcclusionCulling", &Camera::UseOcclusionCulling, &Camera::SetUseOcclusionCulling)
        .Add<int>(
            "clearFlags", [](const Camera& c) { return static_cast<int>(c.ClearFlags()); },
            [](Camera& c, const int& flags) {
                // Other numbers are ignored and the present flags stay, so no value outside 1 to 4
                // is cast to the enum from here.
                if (flags >= 1 && flags <= 4) c.SetClearFlags(static_cast<CameraClearFlags>(flags));
            })
        .Add<glm::vec4>("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor)
        .Add<glm::vec4>("rect", &Camera::Rect, &Camera::SetRect);
}

void Camera::RegisterType() {
    // The static's initializer runs once, so repeated calls do not register the type again.
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Camera>("Camera");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
