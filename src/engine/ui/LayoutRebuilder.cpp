#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

template <class T, class Fn>
void ForEachActive(const SceneObject& object, Fn&& fn) {
    object.ForEachComponent([&](Component* c) {
        if (!c->IsActiveAndEnabled()) return;
        if (T* t = dynamic_cast<T*>(c)) fn(t);
    });
}

bool IsGroup(const SceneObject& object) {
    bool group = false;
    ForEachActive<LayoutController>(object, [&](LayoutController* c) { group = group || c->ControlsChildren(); });
    return group;
}

void CalculateInputs(RectTransform& rect, int axis) {
    if (!rect.GetSceneObject().ActiveInHierarchy()) return;
    for (size_t i = 0; i < rect.ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i))) CalculateInputs(*child, axis);
    }
    ForEachActive<LayoutElementSource>(rect.GetSceneObject(), [axis](LayoutElementSource* s) {
        if (axis == 0) s->CalculateLayoutInputHorizontal();
        else s->CalculateLayoutInputVertical();
    });
}

void SetLayouts(RectTransform& rect, int axis) {
    if (!rect.GetSceneObject().ActiveInHierarchy()) return;
    // Fitters size the object before the groups place the children inside it.
    std::vector<LayoutController*> controllers;
    ForEachActive<LayoutController>(rect.GetSceneObject(), [&](LayoutController* c) { controllers.push_back(c); });
    if (controllers.empty()) {
        for (size_t i = 0; i < rect.ChildCount(); ++i) {
            if (auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i))) SetLayouts(*child, axis);
        }
        return;
    }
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
    ForEachActive<const LayoutElementSource>(rect.GetSceneObject(), [&](const LayoutElementSource* s) {
        const float v = (s->*get)();
        if (v < 0.0f) return;
        if (s->LayoutPriority() > priority) {
            value = v;
            priority = s->LayoutPriority();
        } else if (s->LayoutPriority() == priority) {
            value = std::max(value, v);
        }
    });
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
