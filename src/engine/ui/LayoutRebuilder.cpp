#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

template <class T>
std::vector<T*> ActiveOn(const SceneObject& object) {
    std::vector<T*> found;
    for (Component* c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (T* t = dynamic_cast<T*>(c)) found.push_back(t);
    }
    return found;
}

bool IsGroup(const SceneObject& object) {
    for (LayoutController* c : ActiveOn<LayoutController>(object)) {
        if (c->ControlsChildren()) return true;
    }
    return false;
}

void CalculateInputs(RectTransform& rect, int axis) {
    if (!rect.GetSceneObject().ActiveInHierarchy()) return;
    for (size_t i = 0; i < rect.ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i))) CalculateInputs(*child, axis);
    }
    for (LayoutElementSource* s : ActiveOn<LayoutElementSource>(rect.GetSceneObject())) {
        if (axis == 0) s->CalculateLayoutInputHorizontal();
        else s->CalculateLayoutInputVertical();
    }
}

void SetLayouts(RectTransform& rect, int axis) {
    if (!rect.GetSceneObject().ActiveInHierarchy()) return;
    // Fitters size the object before the groups place the children inside it.
    auto controllers = ActiveOn<LayoutController>(rect.GetSceneObject());
    std::stable_partition(controllers.begin(), controllers.end(), [](LayoutController* c) { return !c->ControlsChildren(); });
    for (LayoutController* c : controllers) {
        if (axis == 0) c->SetLayoutHorizontal();
        else c->SetLayoutVertical();
    }
    for (size_t i = 0; i < rect.ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i))) SetLayouts(*child, axis);
    }
}

float Combined(const RectTransform& rect, float (LayoutElementSource::*get)() const, float fallback) {
    float value = fallback;
    int priority = -1000000;
    for (Component* c : rect.GetSceneObject().Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        const auto* s = dynamic_cast<const LayoutElementSource*>(c);
        if (s == nullptr) continue;
        const float v = (s->*get)();
        if (v < 0.0f) continue;
        if (s->LayoutPriority() > priority) {
            value = v;
            priority = s->LayoutPriority();
        } else if (s->LayoutPriority() == priority) {
            value = std::max(value, v);
        }
    }
    return value;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    for (auto* up = dynamic_cast<RectTransform*>(rect.Parent()); up != nullptr; up = dynamic_cast<RectTransform*>(up->Parent())) {
        if (!IsGroup(up->GetSceneObject())) break;
        root = up;
    }
    CanvasUpdateRegistry::Of(rect.GetEngine()).MarkLayoutRoot(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    for (const int axis : {0, 1}) {
        CalculateInputs(root, axis);
        SetLayouts(root, axis);
    }
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Combined(rect, axis == 0 ? &LayoutElementSource::MinWidth : &LayoutElementSource::MinHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float min = GetMinSize(rect, axis);
    return std::max(min, Combined(rect, axis == 0 ? &LayoutElementSource::PreferredWidth : &LayoutElementSource::PreferredHeight, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Combined(rect, axis == 0 ? &LayoutElementSource::FlexibleWidth : &LayoutElementSource::FlexibleHeight, 0.0f);
}

}  // namespace engine::ui
