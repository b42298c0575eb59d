// The client's button: turns pointer and submit events into click, select, pointer and
// long-press events, each delivered through a callback field that the panel binding (or other
// host code) assigns, the last binding winning. A select button flips its state on each press
// instead of clicking.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/LongPressTimer.h"

namespace client {

class GButton : public engine::ui::Selectable, public engine::ui::PointerClickHandler, public engine::ui::SubmitHandler {
 public:
  using OnButtonClick = std::function<void(engine::SceneObject*)>;

  bool TicksEachFrame() const override { return true; }

  OnButtonClick OnClick, OnSelected, PointerDownHandler, PointerUpHandler, OnPointerEnterHandler, OnPointerExitHandler,
      OnPointerLongPressHandler;

  bool _Selectable = false;
  bool _AlwaysCallSelect = false;
  bool _IsProfessionModel = false;

  bool IsProfessionModel() const { return _IsProfessionModel; }
  bool Selectable() const { return _Selectable; }
  void SetSelectable(bool on) { _Selectable = on; }
  bool Selected() const { return _Selected; }
  engine::Transform& Trans() const { return GetTransform(); }
  engine::ui::RectTransform& RectTrans() const;
  std::string text();
  void set_text(std::string_view value);
  bool IsPointerOverThis() const { return IsActiveAndEnabled() && IsInteractable() && _isEnterred; }
  void TransToNormalWithoutCall();
  void TransToSelectedWithoutCall();
  void StartLongPressCount(const engine::ui::PointerEventData& eventData);
  void TurnOffLongPressCount(const engine::ui::PointerEventData& eventData);
  bool IsTimingPress() const { return _press.IsTiming(); }

  virtual void OnButtonClickHandler(engine::SceneObject* object);
  virtual void OnButtonSelectHandler(engine::SceneObject* object);

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void OnSubmit(engine::ui::BaseEventData& eventData) override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;

  static void DeclareFields(engine::FieldList<GButton>& fields);
  static void RegisterType();

 protected:
  virtual void ButtonDownEffect() {}
  virtual void ButtonUpEffect() {}
  virtual void ButtonEnterEffect() {}
  virtual void ButtonExitEffect() {}
  virtual void ButtonSelectEffect() {}
  virtual void ButtonDeselectEffect() {}
  void Update() override;
  void OnDisable() override;
  // Active but not accepting input; an inactive button is not blocked by this test.
  bool IsBlocked() const { return IsActiveAndEnabled() && !IsInteractable(); }

 private:
  static void Raise(const OnButtonClick& handler, engine::SceneObject* object) {
    if (handler) handler(object);
  }

  bool _Selected = false;
  bool _isEnterred = false;
  engine::Handle<engine::ui::Text> _Text;
  bool _textLooked = false;
  LongPressTimer _press;
};

}  // namespace client
