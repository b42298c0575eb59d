// A viewpoint of the game: the main 3-D camera, the name-plate camera, the UI cameras and the
// cut-scene cameras. Headless, it keeps the state the game switches (enabled, depth, culling mask,
// field of view, clip planes, aspect, how it clears and renders, where on the screen it draws) and
// turns screen and viewport points into rays for the physics casts of touches and clicks.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/physics/LayerMask.h"

namespace engine {

// What a camera does to the target before drawing (the engine's numbering).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class RenderingPath { UsePlayerSettings = -1, VertexLit = 0, Forward = 1, DeferredLighting = 2, DeferredShading = 3 };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    Camera() { RegisterType(); }

    bool TicksEachFrame() const override { return false; }

    // Cameras draw in rising depth order; a higher depth draws on top.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    // The vertical field of view in degrees, kept within (0, 180).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return nearClip_; }
    void SetNearClipPlane(float distance) { nearClip_ = distance; }
    float FarClipPlane() const { return farClip_; }
    void SetFarClipPlane(float distance) { farClip_ = distance; }
    // Width over height of the view; 0 or less is ignored.
    float Aspect() const { return aspect_; }
    void SetAspect(float aspect);

    // The ray from the camera through a viewport point ((0, 0) bottom left, (1, 1) top right),
    // starting on the near plane.
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    // Viewport x and y of a world point, with its distance in front of the camera as z.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The world point at viewport (x, y), z units in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

    // Screen points are pixels from the bottom left of the screen; the camera draws into its pixel
    // rect, so a point outside that rect maps outside [0, 1] of the viewport.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // Pixel x and y of a world point, with its distance in front of the camera as z.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec2 ScreenToViewportPoint(const glm::vec2& screen) const;
    glm::vec2 ViewportToScreenPoint(const glm::vec2& viewport) const;

    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    const glm::vec4& BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const glm::vec4& rgba) { backgroundColor_ = rgba; }
    bool AllowHDR() const { return allowHDR_; }
    void SetAllowHDR(bool allow) { allowHDR_ = allow; }
    bool AllowMSAA() const { return allowMSAA_; }
    void SetAllowMSAA(bool allow) { allowMSAA_ = allow; }
    bool UseOcclusionCulling() const { return useOcclusionCulling_; }
    void SetUseOcclusionCulling(bool use) { useOcclusionCulling_ = use; }
    RenderingPath GetRenderingPath() const { return renderingPath_; }
    void SetRenderingPath(RenderingPath path) { renderingPath_ = path; }
    // The part of the screen the camera draws into as (x, y, width, height): `Rect` in fractions of
    // the screen, clamped into it; `PixelRect` the same in pixels of the current screen size.
    const glm::vec4& Rect() const { return rect_; }
    void SetRect(const glm::vec4& rect);
    glm::vec4 PixelRect() const;
    void SetPixelRect(const glm::vec4& pixels);

    // An orthographic camera sees a box `size` half-units high instead of a perspective cone.
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) {
        if (size > 0.0f) orthographicSize_ = size;
    }

    // World to view space (looking along +Z, left-handed, as the scene is) and view to clip space.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // Left, right, bottom, top, near, far as (normal, distance), normals pointing inside.
    std::array<glm::vec4, 6> FrustumPlanes() const;
    // Whether an axis-aligned box meets the view volume.
    bool IntersectsBox(const glm::vec3& center, const glm::vec3& size) const;

    static void DeclareFields(FieldList<Camera>& fields);
    static void RegisterType();

private:
    float depth_ = 0.0f;
    int cullingMask_ = kAllLayers;
    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    float aspect_ = 16.0f / 9.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor_{0.19f, 0.3f, 0.47f, 0.0f};
    bool allowHDR_ = true;
    bool allowMSAA_ = true;
    bool useOcclusionCulling_ = true;
    RenderingPath renderingPath_ = RenderingPath::UsePlayerSettings;
    glm::vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
