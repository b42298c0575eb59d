// The on-screen movement stick of the game screen. It follows the finger that grabbed it, turns
// the finger's offset into an axis (dead zone, output curve), tells Lua when it is pressed, held
// and released, and gives the movement code a direction relative to the main camera. The
// keyboard and the input manager drive it without a finger through OnSimulateDrag.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace client {

class LuaFunction;

// A piecewise-linear curve of one variable through its keys, flat beyond the first and last.
class JoystickCurve {
 public:
  struct Key {
    float time;
    float value;
  };
  JoystickCurve() = default;
  explicit JoystickCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}
  float Evaluate(float t) const;

 private:
  std::vector<Key> keys_{{0.0f, 0.0f}, {1.0f, 1.0f}};
};

class Joystick : public engine::ui::UIBehaviour,
                 public engine::ui::BeginDragHandler,
                 public engine::ui::DragHandler,
                 public engine::ui::EndDragHandler,
                 public engine::ui::PointerUpHandler,
                 public engine::ui::PointerDownHandler,
                 public engine::ui::DeselectHandler {
 public:
  Joystick() { RegisterType(); }
  static void RegisterType();

  // The newest joystick; a destroyed one reads as absent.
  static Joystick* Instance() { return instance.Get(); }

  glm::vec2 JoystickAxis() const { return _InputAxis; }
  void SetJoystickAxis(const glm::vec2& axis) { SetAxis(axis); }
  glm::vec2 DisplayAxis() const { return _DisplayAxis; }
  // The input axis on the ground plane of the main camera's view; zero for a zero axis.
  glm::vec3 MoveDir() const;
  bool IsDragging() const { return _IsDragging; }
  int DragFingerId() const { return _DragFingerId; }

  void SetAxis(const glm::vec2& axis);
  // Drives the stick without a finger; (0, 0) releases it.
  void OnSimulateDrag(int x, int y);

  engine::ui::RectTransform* JoystickGroup() const { return _JoystickGroup.Get(); }
  // Where the group stands now is where it returns on release; a missing knob is the group's
  // child "Img_Pole".
  void SetJoystickGroup(engine::ui::RectTransform* group);
  engine::ui::RectTransform* JoystickPole() const { return _JoystickPole.Get(); }
  void SetJoystickPole(engine::ui::RectTransform* pole) { _JoystickPole = pole; }
  float SpringFactor() const { return _SpringFactor; }
  void SetSpringFactor(float factor) { _SpringFactor = factor; }
  float DeadZone() const { return _DeadZone; }
  void SetDeadZone(float deadZone) { _DeadZone = deadZone; }
  void SetOutputCurve(JoystickCurve curve) { _OutputCurve = std::move(curve); }

  // Raised with the new input axis, except in the frames of a grab or a simulated drag.
  engine::Event<const glm::vec2&> OnValueChange;
  // Called once when a drag ends; the movement behaviour installs its stop routine here.
  std::function<void()> JoystickDragEndCb;

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnDeselect(engine::ui::BaseEventData& e) override;

  bool TicksEachFrame() const override { return true; }

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void EndDrag();
  void ReportPress();
  void ReportRelease();
  void Report(float x, float y);
  glm::vec2 OwnSize() const;
  void ReturnGroup();

  static inline engine::Handle<Joystick> instance;
  glm::vec2 m_OriginalPos{0.0f};
  bool m_bPinStick = false;
  engine::Handle<engine::ui::RectTransform> _JoystickGroup;
  engine::Handle<engine::ui::RectTransform> _JoystickPole;
  glm::vec2 _DisplayAxis{0.0f};
  float _SpringFactor = 25.0f;
  float _DeadZone = 0.1f;
  JoystickCurve _OutputCurve;
  glm::vec2 _InputAxis{0.0f};
  bool _IsDragging = false;
  int _DragFingerId = -1;
  std::shared_ptr<LuaFunction> _JoyStickCallbackFunc;
  bool _DontCallEvent = false;
  float _LastSyncTime = 0.0f;
};

}  // namespace client
