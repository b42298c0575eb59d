/*
 * Left clicks, submits and the control method "Press" all go through one guarded call that invokes
 * the click event; a submit also plays the pressed transition.
 */
#include "engine/ui/Button.h"

#include "engine/ComponentTypeRegistry.h"

namespace engine::ui {

void Button::RegisterType() {
    // The static's initializer runs once, so repeated calls register nothing twice.
    static const bool registered = [] {
        Selectable::RegisterType();
        ComponentTypeRegistry::Instance().Register<Button, Selectable>("Button");
        ControlMethods::Add("Button", "Press", [](Component& c, const EventArgument&) { static_cast<Button&>(c).Press(); });
        return true;
    }();
    (void)registered;
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
    // Asked again because a click handler may just have disabled the button, which then gets no
    // transition.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // A submit shows the press briefly, as a tap would.
    DoStateTransition(SelectionState::Pressed, false);
    DoStateTransition(CurrentSelectionState(), false);
}

}  // namespace engine::ui
