// The base of every control the player presses: whether it takes input (its own switch and the
// canvas groups above it), how it shows its state (tinting its target graphic, or swapping the
// sprite), and the steps it takes on pointer and selection events, each overridable.
#pragma once
#include <memory>
#include <glm/vec4.hpp>
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/bundles/Sprite.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Image;

enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    // A colour block also travels as a packaged data asset ("ColorBlock"), so a skin can restyle
    // every control of a kind from one asset.
    static void DeclareFields(RecordFieldList<ColorBlock>& fields) {
        fields.Add("normalColor", &ColorBlock::normalColor)
            .Add("highlightedColor", &ColorBlock::highlightedColor)
            .Add("pressedColor", &ColorBlock::pressedColor)
            .Add("selectedColor", &ColorBlock::selectedColor)
            .Add("disabledColor", &ColorBlock::disabledColor)
            .Add("colorMultiplier", &ColorBlock::colorMultiplier)
            .Add("fadeDuration", &ColorBlock::fadeDuration);
    }
};

struct SpriteState {
    std::shared_ptr<const Sprite> highlightedSprite;
    std::shared_ptr<const Sprite> pressedSprite;
    std::shared_ptr<const Sprite> selectedSprite;
    std::shared_ptr<const Sprite> disabledSprite;
};

class Selectable : public UIBehaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    Selectable() { RegisterType(); }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Its own switch and every canvas group above it.
    bool IsInteractable() const;
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    const SpriteState& GetSpriteState() const { return spriteState_; }
    void SetSpriteState(SpriteState state) { spriteState_ = std::move(state); }
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    Image* GetImage() const;
    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }

    // Makes it the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    static void DeclareFields(FieldList<Selectable>& fields);
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override { EvaluateAndTransition(true); }
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant);
    bool IsHighlighted() const;

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    Handle<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace engine::ui
