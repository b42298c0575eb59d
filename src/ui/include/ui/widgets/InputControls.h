// The small controls beside the buttons: a sliding on/off switch that reports clicks and leaves
// the value to the scripts, a drop-down that reports each item of a newly opened list so the
// scripts can dress it, and an input field whose placeholder hides while it is edited.
#pragma once

#include <functional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CurveFields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace client {

class GNewIOSToggle : public engine::ui::Selectable, public engine::ui::PointerClickHandler {
 public:
  // Ticks so that its start step runs; it has no per-frame work.
  bool TicksEachFrame() const override { return true; }

  engine::Handle<engine::ui::Image> BackGroud;
  engine::Handle<engine::ui::RectTransform> Knob;
  engine::tween::AnimationCurve CV_Knob = engine::tween::AnimationCurve::Linear01();
  glm::vec3 knobPos0{0.0f}, knobPos1{0.0f};
  float Duration = 0.5f;
  std::function<void(engine::SceneObject*)> OnClick;

  bool Value() const { return _IsOn; }
  void SetValue(bool isOn) { SetValue(isOn, false); }
  void SetValue(bool isOn, bool isInstant);
  void ToggleValue() { SetValue(!_IsOn, false); }
  bool KnobMoving() const { return _TweenKnob.IsActive(); }

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;

  static void DeclareFields(engine::FieldList<GNewIOSToggle>& fields);

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void PlayEffect(bool instant);

  bool _IsOn = false;
  engine::tween::Tween _TweenKnob;
};

class GNewDropDown : public engine::ui::Dropdown {
 public:
  using ItemDelegate = std::function<void(engine::SceneObject* list, engine::SceneObject* item, int index)>;
  ItemDelegate OnInitItem;

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  // The option's position in a list item's name ("Item 2: C" is 2), 0 when it cannot be read.
  static int ItemIndexOf(std::string_view name);

  static void DeclareFields(engine::FieldList<GNewDropDown>& fields);
};

class GInputField : public engine::ui::InputField {
 public:
  void OnSelect(engine::ui::BaseEventData& eventData) override;
  void OnDeselect(engine::ui::BaseEventData& eventData) override;
};

}  // namespace client
