// Keeps a head-top element (name plate, title, health bar) above its entity: each late frame it
// stands at the entity plus a height offset, faces the main camera, grows with the distance so it
// stays readable, and hides when the entity is too near or too far. Every visible entity runs
// this each frame, so the transform is written only when something moved past a threshold.
#pragma once

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace client {

class CHUDFollowTarget : public engine::ui::UIBehaviour {
 public:
  static constexpr float UI_NORMAL_DIST = 5.0f;
  static constexpr float UI_CULL_NEAR_DIST = 1.8f;
  static constexpr float UI_CULL_FAR_DIST = 1000.0f;
  static constexpr float UI_ADD_SCALE = 0.5f;
  static constexpr float UI_ADD_SCALE_NEAR_DIST = 2.0f;
  static constexpr float UI_ADD_SCALE_FAR_DIST = 20.0f;

  bool TicksEachFrame() const override { return true; }

  engine::Handle<engine::SceneObject> FollowTarget;
  glm::vec3 Offset{0.0f};
  glm::vec3 PreferScale{0.01f};

  // Offset.y = the model's height (the followed object's when null) + 0.2 + fAddHeight.
  void AdjustOffset(const engine::SceneObject* effectiveModel, float fAddHeight);
  void AdjustOffsetWithScale(const engine::SceneObject* effectiveModel, float fAddHeight, float fScale);

  // The plate's scale factor at depth d along the view.
  static float ScaleAt(float depth);
  // Position, rotation and scale writes so far (the hot path's budget).
  int TransformWrites() const { return writes_; }
  // One frame's placement; the late-frame step runs it.
  void Follow();

  static void DeclareFields(engine::FieldList<CHUDFollowTarget>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void FacePlain(engine::Transform& own);

  engine::Handle<engine::ui::RectTransform> _CachedRectTrans;
  // The view stamp and anchor of the last step that got past the early return (0: none yet).
  // Beside the handles: a step under a still camera reads of the plate only these, the target
  // and the offset.
  glm::vec3 settledAnchor_{0.0f};
  uint64_t settledStamp_ = 0;
  glm::vec3 _LastAnchorPos{-9999.0f};
  glm::vec3 _LastCameraDir{0.0f};
  float _LastDistScale = 1.0f;
  bool _LastVisible = true;
  int writes_ = 0;
};

}  // namespace client
