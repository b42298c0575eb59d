// A control that does one thing when clicked or submitted.
#pragma once
#include "engine/ui/ControlEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    Button() { RegisterType(); }
    // Bind the result by reference: a copied event has its own listener list, so additions to it
    // miss this button.
    ControlEvent<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    static void RegisterType();
    static void DeclareFields(FieldList<Button>& fields) { AddEventField(fields, "onClick", &Button::onClick_); }

protected:
    virtual void Press();

private:
    // Carries no value, so an authored call marked dynamic gets an empty argument here.
    ControlEvent<> onClick_;
};

}  // namespace engine::ui
