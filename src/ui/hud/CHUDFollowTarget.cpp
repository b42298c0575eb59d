#include "ui/hud/CHUDFollowTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/CCamCtrlMan.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/physics/Camera.h"

namespace client {

namespace {
float DistanceSquared(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

// What every plate reads of the main camera. Hundreds of plates read it each late frame while the
// camera mostly stands still, so it is worked out again only when the camera's transform (or one
// above it) has moved since, as its shape version tells.
struct CameraView {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0: nothing read yet
  uint32_t version = 0;
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 key{0.0f};  // up + forward: a turn of the camera moves it
};

const CameraView& ViewOf(const engine::Transform& camera) {
  static CameraView view;
  if (view.generation == 0 || view.slot != camera.SlotIndex() || view.generation != camera.SlotGeneration() ||
      view.version != camera.ShapeVersion()) {
    // Both reads settle the transform, so that any later move bumps the version read after them.
    camera.LocalToWorldMatrix();
    view.rotation = camera.Rotation();
    view.eye = camera.Position();
    view.forward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    view.key = view.rotation * glm::vec3(0.0f, 1.0f, 0.0f) + view.forward;
    view.slot = camera.SlotIndex();
    view.generation = camera.SlotGeneration();
    view.version = camera.ShapeVersion();
  }
  return view;
}
}  // namespace

void CHUDFollowTarget::DeclareFields(engine::FieldList<CHUDFollowTarget>& fields) {
  fields.Add("FollowTarget", &CHUDFollowTarget::FollowTarget)
      .Add("Offset", &CHUDFollowTarget::Offset)
      .Add("PreferScale", &CHUDFollowTarget::PreferScale);
}

void CHUDFollowTarget::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CHUDFollowTarget, engine::ui::UIBehaviour>("CHUDFollowTarget");
    return true;
  }();
  (void)registered;
}

void CHUDFollowTarget::AdjustOffset(const engine::SceneObject* effectiveModel, float fAddHeight) {
  AdjustOffsetWithScale(effectiveModel, fAddHeight, 1.0f);
}

void CHUDFollowTarget::AdjustOffsetWithScale(const engine::SceneObject* effectiveModel, float fAddHeight, float fScale) {
  const engine::SceneObject* target = FollowTarget.Get();
  if (target == nullptr) return;
  const engine::SceneObject* model = effectiveModel != nullptr ? effectiveModel : target;
  Offset.y = CEngineUtil::GetModelHeight(model, fScale, false) + 0.2f + fAddHeight;
}

float CHUDFollowTarget::ScaleAt(float depth) {
  // The divisor a hair above the span keeps the far factor just over one half.
  const float t = std::clamp((depth - UI_ADD_SCALE_NEAR_DIST) / 18.0001f, 0.0f, 1.0f);
  const float k = 1.0f + (UI_ADD_SCALE - 1.0f) * t;
  return k * depth / UI_NORMAL_DIST;
}

void CHUDFollowTarget::OnEnable() {
  _CachedRectTrans = dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
  _LastDistScale = std::numeric_limits<float>::lowest();
}

void CHUDFollowTarget::LateUpdate() { Follow(); }

void CHUDFollowTarget::Follow() {
  const engine::Camera* camera = Main::Main3DCamera.Get();
  if (camera == nullptr || !camera->IsActiveAndEnabled()) return;
  const engine::SceneObject* target = FollowTarget.Get();
  if (target == nullptr) return;
  if (engine::ui::RectTransform* rect = _CachedRectTrans.Get()) {
    FollowRect(*rect, camera->GetTransform(), *target);
  } else {
    FacePlain(GetTransform());
  }
}

void CHUDFollowTarget::FollowRect(engine::ui::RectTransform& rect, const engine::Transform& camera,
                                  const engine::SceneObject& target) {
  const CameraView& view = ViewOf(camera);
  const glm::vec3 anchor = target.GetTransform().Position() + Offset;
  const float depth = glm::dot(anchor - view.eye, view.forward);
  if (depth > UI_CULL_NEAR_DIST && depth < UI_CULL_FAR_DIST) {
    if (DistanceSquared(anchor, _LastAnchorPos) > 0.0001f) {
      rect.SetAnchoredPosition3D(anchor);
      _LastAnchorPos = anchor;
      ++writes_;
    }
    if (DistanceSquared(view.key, _LastCameraDir) > 0.0001f) {
      rect.SetRotation(view.rotation);
      _LastCameraDir = view.key;
      ++writes_;
    }
    if (std::fabs(_LastDistScale - depth) > 0.01f) {
      _LastDistScale = depth;
      rect.SetLocalScale(PreferScale * ScaleAt(depth));
      ++writes_;
    }
    _LastVisible = true;
    return;
  }
  if (_LastVisible) {
    rect.SetLocalScale(glm::vec3(0.0f));
    _LastVisible = false;
    ++writes_;
  }
  _LastDistScale = depth;
}

void CHUDFollowTarget::FacePlain(engine::Transform& own) {
  const glm::vec3 dir = CCamCtrlMan::Instance().MainCameraDir();
  if (DistanceSquared(dir, _LastCameraDir) <= 0.0001f) return;
  _LastCameraDir = dir;
  own.SetForward(-dir);
  ++writes_;
}

}  // namespace client
