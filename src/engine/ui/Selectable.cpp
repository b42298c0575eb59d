/*
 * Tracks whether a control is hovered, pressed, selected or disabled and shows that state on a
 * target graphic, as a colour fade or a sprite swap. Pointer and selection events set one of three
 * flags, then EvaluateAndTransition reduces the flags to one state and DoStateTransition draws it.
 * Selection itself belongs to the EventSystem; hasSelection_ is a local copy, kept up to date by
 * the select events and read again on enable.
 */
#include "engine/ui/Selectable.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine::ui {

void Selectable::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Selectable>("Selectable");
        return true;
    }();
    (void)registered;
}

// Transition, fade duration and colour multiplier are written straight to their members, so a
// change shows at the next state transition. Only "interactable" goes through a setter that
// re-evaluates the state.
void Selectable::DeclareFields(FieldList<Selectable>& fields) {
    fields.Add<bool>("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Add<int>("transition", [](const Selectable& s) { return static_cast<int>(s.transition_); },
                  [](Selectable& s, const int& v) { s.transition_ = static_cast<Transition>(std::clamp(v, 0, 3)); })
        .Add<float>("fadeDuration", [](const Selectable& s) { return s.colors_.fadeDuration; },
                    [](Selectable& s, const float& v) { s.colors_.fadeDuration = v; })
        .Add<float>("colorMultiplier", [](const Selectable& s) { return s.colors_.colorMultiplier; },
                    [](Selectable& s, const float& v) { s.colors_.colorMultiplier = v; });
}

void Selectable::Awake() {
    // A graphic assigned beforehand wins; the object's own is just the fallback.
    if (targetGraphic_.Get() == nullptr) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // The selection may have moved while this component was disabled, so the flag is read again
    // before the first state is drawn.
    if (EventSystem* system = EventSystem::Current(GetEngine())) hasSelection_ = system->CurrentSelectedGameObject() == &GetSceneObject();
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    // Calls DoStateTransition directly because EvaluateAndTransition does nothing on an inactive
    // component. hasSelection_ is left alone, as OnEnable refreshes it.
    DoStateTransition(SelectionState::Normal, true);
}

// While IsAlive() is false only the flag is stored. Otherwise a control being switched off also
// gives up the selection if it holds it, and the new state fades in.
void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    // Stored before the selection is cleared, so a transition run by that change already sees the
    // control as disabled.
    interactable_ = on;
    if (!on && IsAlive()) {
        if (EventSystem* system = EventSystem::Current(GetEngine());
            system != nullptr && system->CurrentSelectedGameObject() == &GetSceneObject()) {
            system->SetSelectedGameObject(nullptr);
        }
    }
    if (IsAlive()) EvaluateAndTransition(false);
}

// The control's own flag is not enough: the canvas groups' combined setting for its object must
// allow interaction too.
bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::Of(GetSceneObject()).interactable; }

Image* Selectable::GetImage() const { return dynamic_cast<Image*>(targetGraphic_.Get()); }

// Plain hover: a pressed or selected control does not count, even with the pointer inside.
bool Selectable::IsHighlighted() const { return pointerInside_ && !pointerDown_ && !hasSelection_; }

// The order of the tests is the priority. A selected control under the pointer reports Selected,
// and one that is held down reports Pressed, but a control that cannot be used reports Disabled
// whatever its flags say.
SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (!IsActiveAndEnabled()) return;
    DoStateTransition(CurrentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition_ == Transition::ColorTint) {
        Graphic* graphic = targetGraphic_.Get();
        if (graphic == nullptr) return;
        glm::vec4 color = colors_.normalColor;
        switch (state) {
            case SelectionState::Normal: color = colors_.normalColor; break;
            case SelectionState::Highlighted: color = colors_.highlightedColor; break;
            case SelectionState::Pressed: color = colors_.pressedColor; break;
            case SelectionState::Selected: color = colors_.selectedColor; break;
            case SelectionState::Disabled: color = colors_.disabledColor; break;
        }
        // The multiplier scales alpha along with the colour: opaque white at 0.5 becomes half grey
        // at half alpha. An instant change is a fade of zero length.
        graphic->CrossFadeColor(color * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
    } else if (transition_ == Transition::SpriteSwap) {
        Image* image = GetImage();
        if (image == nullptr) return;
        std::shared_ptr<const Sprite> sprite;
        switch (state) {
            // Normal has no sprite of its own: the empty pointer is passed on as the override.
            case SelectionState::Normal: break;
            case SelectionState::Highlighted: sprite = spriteState_.highlightedSprite; break;
            case SelectionState::Pressed: sprite = spriteState_.pressedSprite; break;
            case SelectionState::Selected: sprite = spriteState_.selectedSprite; break;
            case SelectionState::Disabled: sprite = spriteState_.disabledSprite; break;
        }
        image->SetOverrideSprite(sprite);
    }
}

void Selectable::Select() {
    EventSystem* system = EventSystem::Current(GetEngine());
    // Selecting from inside a selection change that is still under way is refused, so the two do
    // not nest.
    if (system == nullptr || system->AlreadySelecting()) return;
    system->SetSelectedGameObject(&GetSceneObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsInteractable()) Select();
    // Set even when the control cannot be used; CurrentSelectionState tests for Disabled first, so
    // no pressed look appears.
    pointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // Cleared wherever the pointer is now. What shows next depends on the other flags: Selected if
    // the press selected the control, else Highlighted or Normal.
    pointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition(false);
}

}  // namespace engine::ui
