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
// camera mostly stands still, so whether it may be used is asked again only when the hierarchy
// changed (a component enabled, disabled or destroyed, an object activated or re-parented) or
// another camera became the main one, and the view is worked out again only when the camera's
// transform (or one above it) has moved since, as its shape version tells.
struct CameraView {
  const engine::Camera* camera = nullptr;  // as resolved from the main camera handle
  uint32_t generation = 0;                 // of that handle; 0: nothing read yet
  uint64_t hierarchy = 0;
  bool usable = false;
  const engine::Transform* transform = nullptr;
  uint32_t version = 0;
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 key{0.0f};  // up + forward: a turn of the camera moves it
  // Moves whenever the rotation or the eye above differ from what they were, whichever camera
  // they came from: a plate that saw this stamp and the same anchor has nothing new to do.
  uint64_t stamp = 0;  // 0: nothing read yet
};

CameraView& SharedView() {
  static CameraView view;
  return view;
}

void ReadView(CameraView& view) {
  const engine::Transform& camera = *view.transform;
  // Both reads settle the transform, so that any later move bumps the version read after them.
  camera.LocalToWorldMatrix();
  const glm::quat rotation = camera.Rotation();
  const glm::vec3 eye = camera.Position();
  view.version = camera.ShapeVersion();
  if (view.stamp != 0 && rotation == view.rotation && eye == view.eye) return;
  ++view.stamp;
  view.rotation = rotation;
  view.eye = eye;
  view.forward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  view.key = view.rotation * glm::vec3(0.0f, 1.0f, 0.0f) + view.forward;
}

// The main camera's view when it is there and enabled, else null.
const CameraView* MainView() {
  CameraView& view = SharedView();
  // Resolving the handle each time keeps a destroyed camera from being read at all.
  const engine::Camera* camera = Main::Main3DCamera.Get();
  if (camera == nullptr) return nullptr;
  if (camera != view.camera || Main::Main3DCamera.Generation() != view.generation ||
      engine::SceneObject::HierarchyVersion() != view.hierarchy) {
    view.camera = camera;
    view.generation = Main::Main3DCamera.Generation();
    view.hierarchy = engine::SceneObject::HierarchyVersion();
    view.usable = camera->IsActiveAndEnabled();
    view.transform = &camera->GetTransform();
    if (view.usable) ReadView(view);
    return view.usable ? &view : nullptr;
  }
  if (!view.usable) return nullptr;
  if (view.transform->ShapeVersion() != view.version) ReadView(view);
  return &view;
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
  settledStamp_ = 0;
}

void CHUDFollowTarget::LateUpdate() { Follow(); }

void CHUDFollowTarget::Follow() {
  const CameraView* view = MainView();
  if (view == nullptr) return;
  const engine::SceneObject* target = FollowTarget.Get();
  if (target == nullptr) return;
  engine::ui::RectTransform* rect = _CachedRectTrans.Get();
  if (rect == nullptr) {
    FacePlain(GetTransform());
    return;
  }
  const glm::vec3 anchor = target->GetTransform().Position() + Offset;
  // The same view and the same anchor give the same depth, and the last step already brought
  // every kept value within its threshold of them, so this step would write nothing.
  if (settledStamp_ == view->stamp && anchor == settledAnchor_) return;
  settledStamp_ = view->stamp;
  settledAnchor_ = anchor;
  const float depth = glm::dot(anchor - view->eye, view->forward);
  if (depth > UI_CULL_NEAR_DIST && depth < UI_CULL_FAR_DIST) {
    if (DistanceSquared(anchor, _LastAnchorPos) > 0.0001f) {
      rect->SetAnchoredPosition3D(anchor);
      _LastAnchorPos = anchor;
      ++writes_;
    }
    if (DistanceSquared(view->key, _LastCameraDir) > 0.0001f) {
      rect->SetRotation(view->rotation);
      _LastCameraDir = view->key;
      ++writes_;
    }
    if (std::fabs(_LastDistScale - depth) > 0.01f) {
      _LastDistScale = depth;
      rect->SetLocalScale(PreferScale * ScaleAt(depth));
      ++writes_;
    }
    _LastVisible = true;
    return;
  }
  if (_LastVisible) {
    rect->SetLocalScale(glm::vec3(0.0f));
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
