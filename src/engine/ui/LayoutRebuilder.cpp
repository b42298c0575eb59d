#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// `active`: the caller has seen the object active in the hierarchy.
template <class T, class Fn>
void ForEachActive(const SceneObject& object, Fn&& fn, bool active = false) {
    if (!active && !object.ActiveInHierarchy()) return;
    object.ForEachComponent([&](Component* c) {
        if (!c->IsEnabledOnActiveObject()) return;
        if (T* t = ComponentCast<T>(c)) fn(t);
    });
}

bool IsGroup(const SceneObject& object) {
    bool group = false;
    ForEachActive<LayoutController>(object, [&](LayoutController* c) { group = group || c->ControlsChildren(); });
    return group;
}

// The walks below go down from an active object, so a child is active exactly when it is
// active itself; `parentActive` false makes the first call test the whole chain.
bool ActiveBelow(const RectTransform& rect, bool parentActive) {
    const SceneObject& object = rect.GetSceneObject();
    return parentActive ? object.ActiveSelf() : object.ActiveInHierarchy();
}

void CalculateInputs(RectTransform& rect, int axis, bool parentActive = false) {
    if (!ActiveBelow(rect, parentActive)) return;
    for (size_t i = 0; i < rect.ChildCount(); ++i) {
        if (auto* child = ComponentCast<RectTransform>(rect.GetChild(i))) CalculateInputs(*child, axis, true);
    }
    ForEachActive<LayoutElementSource>(
        rect.GetSceneObject(),
        [axis](LayoutElementSource* s) {
            if (axis == 0) s->CalculateLayoutInputHorizontal();
            else s->CalculateLayoutInputVertical();
        },
        true);
}

void SetLayouts(RectTransform& rect, int axis, bool parentActive = false) {
    if (!ActiveBelow(rect, parentActive)) return;
    // Fitters size the object before the groups place the children inside it.
    std::vector<LayoutController*> controllers;
    ForEachActive<LayoutController>(rect.GetSceneObject(), [&](LayoutController* c) { controllers.push_back(c); }, true);
    if (controllers.empty()) {
        for (size_t i = 0; i < rect.ChildCount(); ++i) {
            if (auto* child = ComponentCast<RectTransform>(rect.GetChild(i))) SetLayouts(*child, axis, true);
        }
        return;
    }
    std::stable_partition(controllers.begin(), controllers.end(), [](LayoutController* c) { return !c->ControlsChildren(); });
    for (LayoutController* c : controllers) {
        if (axis == 0) c->SetLayoutHorizontal();
        else c->SetLayoutVertical();
    }
    // A controller may have switched a child off or on; the children's own state is read anew.
    for (size_t i = 0; i < rect.ChildCount(); ++i) {
        if (auto* child = ComponentCast<RectTransform>(rect.GetChild(i))) SetLayouts(*child, axis, rect.GetSceneObject().ActiveSelf());
    }
}

// One layout property over the sources of an object: the highest priority wins, ties take the
// largest, negative values do not take part.
struct Combination {
    float value = 0.0f;
    int priority = -1000000;
    void Add(float v, int p) {
        if (v < 0.0f) return;
        if (p > priority) {
            value = v;
            priority = p;
        } else if (p == priority) {
            value = std::max(value, v);
        }
    }
};

float Combined(const RectTransform& rect, float (LayoutElementSource::*get)() const, float fallback) {
    Combination c{fallback};
    ForEachActive<const LayoutElementSource>(rect.GetSceneObject(),
                                             [&](const LayoutElementSource* s) { c.Add((s->*get)(), s->LayoutPriority()); });
    return c.value;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    for (auto* up = ComponentCast<RectTransform>(rect.Parent()); up != nullptr; up = ComponentCast<RectTransform>(up->Parent())) {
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

void LayoutUtility::GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible) {
    // Groups ask this of every child on both passes of both axes: one walk, not four.
    Combination mins;
    Combination preferreds;
    Combination flexibles;
    ForEachActive<const LayoutElementSource>(rect.GetSceneObject(), [&](const LayoutElementSource* s) {
        const int priority = s->LayoutPriority();
        mins.Add(axis == 0 ? s->MinWidth() : s->MinHeight(), priority);
        preferreds.Add(axis == 0 ? s->PreferredWidth() : s->PreferredHeight(), priority);
        flexibles.Add(axis == 0 ? s->FlexibleWidth() : s->FlexibleHeight(), priority);
    });
    min = mins.value;
    preferred = std::max(min, preferreds.value);
    flexible = flexibles.value;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Combined(rect, axis == 0 ? &LayoutElementSource::FlexibleWidth : &LayoutElementSource::FlexibleHeight, 0.0f);
}

}  // namespace engine::ui
