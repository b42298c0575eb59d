// The base of every UI component: it hears when the rectangle of its object changes size, when the
// object's children change, and when an enclosing canvas group changes, so widgets rebuild only
// what those changes touch.
#pragma once
#include "engine/Component.h"

namespace engine::ui {

class UIBehaviour : public Component {
public:
    bool TicksEachFrame() const override { return false; }
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnCanvasGroupChanged() {}
    bool IsActive() const { return IsActiveAndEnabled(); }
};

}  // namespace engine::ui
