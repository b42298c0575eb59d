// The events a UI component can take, one interface each, and the dispatch that finds the
// components that take one. A handler that throws is logged and the other handlers still run.
#pragma once
#include <functional>
#include <string_view>
#include "engine/SceneObject.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class EventSystemHandler {
public:
    virtual ~EventSystemHandler() = default;
};

#define ENGINE_UI_HANDLER(Name, Method, Data)              \
    class Name : public virtual EventSystemHandler {        \
    public:                                                 \
        virtual void Method(Data& eventData) = 0;           \
    };

ENGINE_UI_HANDLER(PointerEnterHandler, OnPointerEnter, PointerEventData)
ENGINE_UI_HANDLER(PointerExitHandler, OnPointerExit, PointerEventData)
ENGINE_UI_HANDLER(PointerDownHandler, OnPointerDown, PointerEventData)
ENGINE_UI_HANDLER(PointerUpHandler, OnPointerUp, PointerEventData)
ENGINE_UI_HANDLER(PointerClickHandler, OnPointerClick, PointerEventData)
ENGINE_UI_HANDLER(InitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
ENGINE_UI_HANDLER(BeginDragHandler, OnBeginDrag, PointerEventData)
ENGINE_UI_HANDLER(DragHandler, OnDrag, PointerEventData)
ENGINE_UI_HANDLER(EndDragHandler, OnEndDrag, PointerEventData)
ENGINE_UI_HANDLER(DropHandler, OnDrop, PointerEventData)
ENGINE_UI_HANDLER(ScrollHandler, OnScroll, PointerEventData)
ENGINE_UI_HANDLER(UpdateSelectedHandler, OnUpdateSelected, BaseEventData)
ENGINE_UI_HANDLER(SelectHandler, OnSelect, BaseEventData)
ENGINE_UI_HANDLER(DeselectHandler, OnDeselect, BaseEventData)
ENGINE_UI_HANDLER(SubmitHandler, OnSubmit, BaseEventData)
ENGINE_UI_HANDLER(CancelHandler, OnCancel, BaseEventData)

#undef ENGINE_UI_HANDLER

namespace ExecuteEvents {

void Guarded(Component& target, std::string_view event, const std::function<void()>& call);

// Calls `call` on every active handler of type H on the object; true when there was one.
template <class H, class Data>
bool Execute(SceneObject* object, Data& data, void (H::*method)(Data&)) {
    if (object == nullptr || !object->ActiveInHierarchy()) return false;
    bool any = false;
    // A copy of the list: a handler may add or remove components.
    for (Component* c : object->Components()) {
        H* handler = ComponentCast<H>(c);
        if (handler == nullptr || !c->IsActiveAndEnabled()) continue;
        any = true;
        Guarded(*c, typeid(H).name(), [&] { (handler->*method)(data); });
    }
    return any;
}

// The object itself or its nearest ancestor with an active handler of type H. Asked up the
// hierarchy for several kinds of event on every press and release, of objects that mostly take
// none: the components are read in place and through the remembered cast.
template <class H>
SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* o = object; o != nullptr; o = o->ParentObject()) {
        bool takes = false;
        o->ForEachComponent([&takes](Component* c) { takes = takes || (ComponentCast<H>(c) != nullptr && c->IsActiveAndEnabled()); });
        if (takes) return o;
    }
    return nullptr;
}

// Sends the event to the first object among `object` and its ancestors that takes it.
template <class H, class Data>
SceneObject* ExecuteHierarchy(SceneObject* object, Data& data, void (H::*method)(Data&)) {
    SceneObject* target = GetEventHandler<H>(object);
    if (target != nullptr) Execute<H>(target, data, method);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace engine::ui
