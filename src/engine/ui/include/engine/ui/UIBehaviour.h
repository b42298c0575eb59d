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
    // This plain one hears nothing and notes so, and groups then stop sending it (a fading group
    // sends it to its whole subtree every frame). An override therefore must not call it.
    virtual void OnCanvasGroupChanged() { hearsCanvasGroup_ = false; }
    // False once the notice above has been found to do nothing here.
    bool HearsCanvasGroup() const { return hearsCanvasGroup_; }
    bool IsActive() const { return IsActiveAndEnabled(); }

private:
    bool hearsCanvasGroup_ = true;
};

}  // namespace engine::ui
