/*
 * Mirrors an on/off state into two events and a set of graphic colours. RegisterToToggle binds a
 * toggle, listens for its changes and applies its current state at once; OnEnable applies the
 * state again, and OnDestroy removes the listener.
 */
#include "ui/GNewBtnExpress.h"

#include "engine/ui/ComponentCast.h"

namespace client {

namespace ui = engine::ui;

void ChangeColorItem::DeclareFields(engine::RecordFieldList<ChangeColorItem>& f) {
  f.Add("graphic", &ChangeColorItem::graphic).Add("color1", &ChangeColorItem::color1).Add("color2", &ChangeColorItem::color2);
}

void GNewBtnExpress::DeclareFields(engine::FieldList<GNewBtnExpress>& fields) {
  fields.Add("selectable", &GNewBtnExpress::selectable)
      .Add<int>(
          "btnType", [](const GNewBtnExpress& b) { return static_cast<int>(b.btnType); },
          [](GNewBtnExpress& b, const int& v) { b.btnType = v >= 0 && v <= 2 ? static_cast<Type>(v) : Type::None; })
      .Add("ChangeColors", &GNewBtnExpress::ChangeColors);
  ui::AddEventField(fields, "CallEvent", &GNewBtnExpress::CallEvent);
  ui::AddEventField(fields, "CallEventNot", &GNewBtnExpress::CallEventNot);
}

// Exactly one of the two events fires, before the colours change, so a colour set by its listener
// on a listed graphic is overwritten.
void GNewBtnExpress::_ChnageValue(bool on, bool isInstant) {
  (void)isInstant;
  (on ? CallEvent : CallEventNot).Invoke();
  for (const ChangeColorItem& item : ChangeColors) {
    if (ui::Graphic* g = item.graphic.Get()) g->SetColor(on ? item.color1 : item.color2);
  }
}

ui::Toggle* GNewBtnExpress::BoundToggle() const { return ui::ComponentCast<ui::Toggle>(selectable.Get()); }

void GNewBtnExpress::Unsubscribe() {
  // The token belongs to the toggle that issued it, so removal goes through subscribed_. When
  // RegisterToToggle gets here, selectable already points at the new toggle.
  if (ui::Toggle* old = subscribed_.Get()) old->OnValueChanged().RemoveListener(token_);
  subscribed_ = nullptr;
  token_ = 0;
}

void GNewBtnExpress::RegisterToToggle(ui::Toggle* toggle) {
  if (toggle == nullptr) return;
  btnType = Type::Toggle;
  selectable = toggle;
  // A panel registered again must not raise the state events twice per change.
  Unsubscribe();
  const engine::Handle<GNewBtnExpress> self(this);
  token_ = toggle->OnValueChanged().AddListener([self](bool on) {
    if (GNewBtnExpress* b = self.Get()) b->OnValueChanged(on);
  });
  subscribed_ = toggle;
  OnValueChanged(toggle->IsOn());
}

void GNewBtnExpress::OnEnable() {
  if (btnType != Type::Toggle) return;
  if (ui::Toggle* toggle = BoundToggle()) OnValueChanged(toggle->IsOn());
}

void GNewBtnExpress::OnDestroy() { Unsubscribe(); }

}  // namespace client
