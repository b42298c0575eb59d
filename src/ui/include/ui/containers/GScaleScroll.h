// A scroll view whose content two fingers can also zoom between a minimum and a maximum scale
// (maps, large pictures), and a button that keeps a scroll view moving while it is held.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"

namespace client {

class GButton;

class GScaleScroll : public engine::ui::ScrollRect,
                     public engine::ui::PointerDownHandler,
                     public engine::ui::PointerUpHandler,
                     public engine::ui::PointerClickHandler {
 public:
  // (own scene object, new scale).
  using OnScaleChangeCall = std::function<void(engine::SceneObject*, float)>;

  static void DeclareFields(engine::FieldList<GScaleScroll>& fields);

  float maxScale = 2.0f;
  float minScale = 1.0f;
  float MouseWheelSensitivity = 0.25f;
  OnScaleChangeCall onScaleChanged;
  float scaleAmount = 0.0f;

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  virtual void SafeInit();

  // Brings the content-local point to the view's centre, as far as the clamping allows.
  void CenterOnPos(glm::vec2 pos);
  // The offset corrected so that the scaled content leaves no gap inside the viewport.
  glm::vec2 ClampPos(glm::vec2 offset) const;
  // Zooms by `delta` of the scale range, keeping the content-local point `pos` in place.
  void ScaleContain(float delta, glm::vec2 pos);
  float GetTouchSpeed() const { return MouseWheelSensitivity; }
  float CurrentScale() const;
  size_t PointerCount() const { return pointerList.size(); }
  bool HasDraggingPointer() const { return draggingPointer.has_value(); }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void RecordPointer(const engine::ui::PointerEventData& eventData);
  void RemovePointer(int pointerId);
  bool HasPointer(int pointerId) const;
  void StartDriving(engine::ui::PointerEventData& eventData);
  void StopDriving();

  // Copies of the pressed pointers, at most two; their movement is refreshed by drags and used
  // up by the frame that zooms.
  std::vector<engine::ui::PointerEventData> pointerList;
  std::optional<engine::ui::PointerEventData> draggingPointer;
  bool _isInited = false;
};

// Keeps its scroll view scrolling while the button on the same object is held down.
class GScrollViewButton : public engine::Component {
 public:
  enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

  static void DeclareFields(engine::FieldList<GScrollViewButton>& fields);

  engine::Handle<engine::ui::ScrollRect> Scroll;
  float Speed = 5.0f;
  float OutLook = 0.1f;
  Direction Dir = Direction::Up;

  bool IsPressing() const { return _pressing; }
  // Whether a held press moves the view this frame: along its axis and not past the allowance.
  bool CanPush() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnPress();
  void OnRelease();
  void SendDrag(bool begin);

  engine::Handle<GButton> _gButton;
  bool _pressing = false;
};

}  // namespace client
