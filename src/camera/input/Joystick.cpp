/*
 * Turns a finger drag or simulated key input into a movement axis, and reports it to the script.
 * Both routes go through SetAxis, which derives the shown and the output axis and places the pole.
 * Begin, simulated and end events report at once, while Update repeats the report during a drag.
 * LateUpdate springs an idle stick back and then clears _DontCallEvent, so that flag mutes events
 * and Update's reports only until the end of the frame.
 */
#include "camera/input/Joystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "camera/CCamCtrlMan.h"
#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaScriptMgr.h"

namespace client {
namespace {

constexpr float kReportInterval = 0.2f;
// Both limits are compared with squared lengths: 0.001 stands for a deflection of about 0.032, and
// 0.0001 for 0.01.
constexpr float kSimulatedDragMinSquared = 0.001f;
constexpr float kSpringRestSquared = 0.0001f;

// Below this a normalised vector is zero, as in the engine's own normalisation: a camera looking
// straight down keeps a rounding crumb of forward that must not become a full direction.
constexpr float kNormaliseMin = 1e-5f;

// The camera's direction flattened onto the ground, or zero when it has no horizontal part.
glm::vec3 Flat(glm::vec3 v) {
  v.y = 0.0f;
  const float length = glm::length(v);
  return length > kNormaliseMin ? v / length : glm::vec3(0.0f);
}

}  // namespace

// Interpolates linearly and holds the end values outside the keys: between (0, 0) and (1, 2), a t
// of 0.25 gives 0.5. The keys must be sorted by time for the binary search. The early returns
// ensure that a key exists on both sides of t.
float JoystickCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  const auto upper = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Key& k) { return x < k.time; });
  const Key& b = *upper;
  const Key& a = *(upper - 1);
  const float span = b.time - a.time;
  return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
}

void Joystick::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<Joystick>("Joystick");
    return true;
  }();
  (void)registered;
}

void Joystick::Awake() {
  instance = this;
  if (_JoystickGroup.Get() != nullptr) SetJoystickGroup(_JoystickGroup.Get());
}

void Joystick::SetJoystickGroup(engine::ui::RectTransform* group) {
  _JoystickGroup = group;
  if (group == nullptr) return;
  // The present position becomes the rest position that ReturnGroup restores, so the group must be
  // at rest when it is set.
  m_OriginalPos = group->AnchoredPosition();
  if (_JoystickPole.Get() == nullptr) {
    if (engine::Transform* pole = group->Find("Img_Pole")) _JoystickPole = dynamic_cast<engine::ui::RectTransform*>(pole);
  }
}

glm::vec3 Joystick::MoveDir() const {
  if (_InputAxis == glm::vec2(0.0f)) return glm::vec3(0.0f);
  const CCamCtrlMan& man = CCamCtrlMan::Instance();
  // The sum is not normalised, so its length still carries the deflection and the curve's output.
  return Flat(man.MainCameraDir()) * _InputAxis.y + Flat(man.MainCameraRight()) * _InputAxis.x;
}

glm::vec2 Joystick::OwnSize() const {
  const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(&GetSceneObject().GetTransform());
  return rect != nullptr ? rect->GetRect().Size() : glm::vec2(0.0f);
}

void Joystick::SetAxis(const glm::vec2& axis) {
  _DisplayAxis = axis;
  const float m = glm::length(axis);
  if (m > 1.0f) _DisplayAxis = axis / m;
  // The curve receives the unclamped length: (3, 4) shows as (0.6, 0.8) but is evaluated at 5,
  // which yields the last key's value. At or below the dead zone the output is zero, while the
  // pole still shows the small deflection.
  _InputAxis = m <= _DeadZone ? glm::vec2(0.0f) : _DisplayAxis * _OutputCurve.Evaluate(m);
  if (!_DontCallEvent) OnValueChange.Raise(_InputAxis);
  if (engine::ui::RectTransform* pole = _JoystickPole.Get()) {
    const glm::vec2 size = OwnSize();
    // Full deflection puts the pole half the stick's size from its centre: 100 for a width of 200.
    pole->SetAnchoredPosition(glm::vec2(_DisplayAxis.x * size.x, _DisplayAxis.y * size.y) * 0.5f);
  }
}

void Joystick::ReturnGroup() {
  if (engine::ui::RectTransform* group = _JoystickGroup.Get()) group->SetAnchoredPosition(m_OriginalPos);
}

void Joystick::OnBeginDrag(engine::ui::PointerEventData& e) {
  // The first finger owns the stick until its drag ends; a second one is ignored.
  if (!IsActive() || _IsDragging) return;
  if (e.PointerPress() == &GetSceneObject() && !m_bPinStick) {
    const auto* own = dynamic_cast<const engine::ui::RectTransform*>(&GetSceneObject().GetTransform());
    engine::ui::RectTransform* group = _JoystickGroup.Get();
    glm::vec2 local{0.0f};
    if (own != nullptr && group != nullptr &&
        engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*own, e.pressPosition, e.PressEventCamera(), local)) {
      // Moves the group under the point of the press, so the drag starts from a centred stick.
      group->SetAnchoredPosition(local);
    }
    SetAxis(glm::vec2(0.0f));
    m_bPinStick = true;
  }
  _IsDragging = true;
  _DragFingerId = e.pointerId;
  _DontCallEvent = true;
  ReportPress();
}

void Joystick::OnDrag(engine::ui::PointerEventData& e) {
  if (!_IsDragging || e.pointerId != _DragFingerId) return;
  const glm::vec2 d = e.position - e.pressPosition;
  const glm::vec2 size = OwnSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Measured from the press, with half the size as full deflection: on a width of 200, a drag of
  // 50 gives 0.5.
  SetAxis({d.x / (size.x * 0.5f), d.y / (size.y * 0.5f)});
}

void Joystick::OnEndDrag(engine::ui::PointerEventData& e) {
  if (!_IsDragging || e.pointerId != _DragFingerId) return;
  EndDrag();
}

void Joystick::EndDrag() {
  if (!_IsDragging) return;
  // The drag state is cleared before the report and the callback, so a nested EndDrag returns at
  // once. The axis is left for LateUpdate to spring back.
  _IsDragging = false;
  _DragFingerId = -1;
  m_bPinStick = false;
  ReportRelease();
  if (JoystickDragEndCb) JoystickDragEndCb();
  ReturnGroup();
}

void Joystick::OnPointerUp(engine::ui::PointerEventData&) { ReturnGroup(); }

void Joystick::OnPointerDown(engine::ui::PointerEventData&) {}

// Losing the selection mid-drag ends the drag as a release does, so the movement it drives
// stops; an idle stick has nothing to end.
void Joystick::OnDeselect(engine::ui::BaseEventData&) { EndDrag(); }

void Joystick::OnSimulateDrag(int x, int y) {
  if (!IsActive()) return;
  if (x == 0 && y == 0) {
    EndDrag();
    return;
  }
  // Tests the axis left by earlier input: from rest, the first simulated call only deflects the
  // stick, and a following one starts the drag and reports it.
  if (glm::dot(_DisplayAxis, _DisplayAxis) > kSimulatedDragMinSquared) {
    _IsDragging = true;
    _DragFingerId = -1;
    _DontCallEvent = true;
    ReportPress();
  }
  SetAxis({static_cast<float>(x), static_cast<float>(y)});
  _DontCallEvent = true;
}

void Joystick::Update() {
  if (!_IsDragging || _DontCallEvent) return;
  const float now = GetEngine().GetTime().TimeSinceStart();
  if (now - _LastSyncTime > kReportInterval) {
    ReportPress();
    _LastSyncTime = now;
  }
}

void Joystick::LateUpdate() {
  if (!_IsDragging && _DisplayAxis != glm::vec2(0.0f)) {
    // Unscaled time keeps the spring working when game time is slowed. With a frame of 0.02 and a
    // factor of 5, 0.9 of the deflection remains; the lower bound of 0 keeps a long frame from
    // throwing the stick to the other side.
    glm::vec2 a = _DisplayAxis * std::max(0.0f, 1.0f - GetEngine().GetTime().UnscaledDeltaTime() * _SpringFactor);
    if (glm::dot(a, a) <= kSpringRestSquared) a = glm::vec2(0.0f);
    SetAxis(a);
  }
  _DontCallEvent = false;
}

void Joystick::ReportPress() { Report(_InputAxis.x, _InputAxis.y); }

void Joystick::ReportRelease() { Report(0.0f, 0.0f); }

void Joystick::Report(float x, float y) {
  if (!LuaScriptMgr::HasInstance() || LuaScriptMgr::Instance().GetL() == nullptr) return;
  // The function is cached between reports and fetched again once disposed.
  if (_JoyStickCallbackFunc == nullptr || _JoyStickCallbackFunc->IsDisposed()) {
    _JoyStickCallbackFunc = LuaScriptMgr::Instance().GetLuaFunction("OnJoystickPressEvent");
    if (_JoyStickCallbackFunc == nullptr) return;
  }
  try {
    _JoyStickCallbackFunc->Call(LuaValues{static_cast<double>(x), static_cast<double>(y)});
  } catch (const LuaException& error) {
    NiloDebuger::LogLuaError(error.what());
  }
}

}  // namespace client
