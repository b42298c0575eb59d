/*
 * Turns the state of touches and mouse into pointer, drag, scroll, submit and selection events for
 * scene objects. Each Process call raycasts a pointer, then handles its press or release, its
 * hover changes and its drag, in that order. What must last between calls, such as the pressed
 * object, the drag target and the hovered chain, lives in one PointerEventData per pointer id. A
 * lifted finger's record is set aside for reuse, while its click history stays behind for double
 * taps.
 */
#include "engine/ui/StandaloneInputModule.h"

#include <algorithm>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine::ui {
namespace {

// Finds the deepest object that is an ancestor of both, counting each object as its own ancestor:
// if b lies inside a, the answer is a. Null when either is null or they share no root.
SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x != nullptr; x = x->ParentObject()) {
        for (SceneObject* y = b; y != nullptr; y = y->ParentObject()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

bool ShouldStartDrag(const glm::vec2& press, const glm::vec2& current, float threshold, bool useThreshold) {
    if (!useThreshold) return true;
    const glm::vec2 d = press - current;
    // Compares squares to avoid a root, and reaching the threshold is enough: a move of (6, 8)
    // against 10 gives 100 >= 100 and starts the drag.
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

}  // namespace

const Camera* PointerEventData::EnterEventCamera() const {
    return pointerCurrentRaycast.module != nullptr ? pointerCurrentRaycast.module->EventCamera() : nullptr;
}

// The camera of the raycaster hit at press time. Drags convert positions with it, so they keep one
// frame of reference when the pointer moves over something else. Null if the press hit nothing.
const Camera* PointerEventData::PressEventCamera() const {
    return pointerPressRaycast.module != nullptr ? pointerPressRaycast.module->EventCamera() : nullptr;
}

void StandaloneInputModule::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<StandaloneInputModule>("StandaloneInputModule");
        return true;
    }();
    (void)registered;
}

EventSystem* StandaloneInputModule::GetEventSystem() const {
    // The component lookup is repeated only after the hierarchy version changes; a null result is
    // cached in the same way.
    if (systemVersion_ != SceneObject::HierarchyVersion()) {
        system_ = GetComponent<EventSystem>();
        systemVersion_ = SceneObject::HierarchyVersion();
    }
    return system_;
}

PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() ? it->second.get() : nullptr;
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetPointerData(pointerId);
    return data != nullptr && data->pointerEnter.Get() != nullptr;
}

// Returns the pointer's record, trying the live ones, then the spare, then a new allocation. A
// reused or new record gets its id and the finger's last click back, since a double tap spans two
// touches with the record dropped in between.
PointerEventData& StandaloneInputModule::DataFor(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) return *it->second;
    if (spare_) {
        // A lifted finger's data, made fresh again; only the list's storage is kept.
        PointerEventData& data = *spare_.mapped();
        // Taken out before the assignment below replaces the whole record, which would drop the
        // list's storage.
        std::vector<Handle<SceneObject>> hovered = std::move(data.hovered);
        hovered.clear();
        data = PointerEventData(GetEventSystem());
        data.hovered = std::move(hovered);
        spare_.key() = pointerId;
        // The id was not found above, so the insertion succeeds and leaves spare_ empty. The
        // record stays at the same address, as only its map node moves.
        it = pointers_.insert(std::move(spare_)).position;
    } else {
        it = pointers_.emplace(pointerId, std::make_unique<PointerEventData>(GetEventSystem())).first;
    }
    PointerEventData& data = *it->second;
    data.pointerId = pointerId;
    if (const auto last = lastClicks_.find(pointerId); last != lastClicks_.end()) {
        data.lastPress = last->second.press;
        data.clickTime = last->second.time;
        data.clickCount = last->second.count;
    }
    return data;
}

// Call this last for a released touch, since the record leaves the live map. There is room for one
// spare: when two fingers lift, the second record replaces the first.
void StandaloneInputModule::ForgetPointer(int pointerId) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    lastClicks_[pointerId] = {it->second->lastPress, it->second->clickTime, it->second->clickCount};
    // Every tap makes and drops a finger's data: the entry is kept for the next one.
    spare_ = pointers_.extract(it);
}

void StandaloneInputModule::UpdateRaycast(PointerEventData& data) {
    // The list is kept between events (RaycastAll empties it first): one fewer allocation for
    // every event that hits something.
    std::vector<RaycastResult>& hits = hits_;
    // Needed for the case with no event system, where RaycastAll does not run and old hits would
    // otherwise be taken as current.
    hits.clear();
    if (EventSystem* system = GetEventSystem()) system->RaycastAll(data, hits);
    // The first hit is taken as the target; an empty result clears what the pointer was over.
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void StandaloneInputModule::Process() {
    // The steps below use the event system without testing it again.
    if (GetEventSystem() == nullptr) return;
    OnProcessBegin();
    const bool usedEvent = SendUpdateEventToSelectedObject();
    // A selected object that marks its update event as used keeps the Return key from also
    // submitting.
    if (!usedEvent && GetEngine().GetInput().ReturnPressed()) SendSubmitEventToSelectedObject();
    // Touches take precedence: while there is one, the mouse is not processed.
    if (GetEngine().GetInput().TouchCount() > 0) {
        ProcessTouches();
    } else if (GetEngine().GetInput().MousePresent()) {
        ProcessMouse();
    }
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* system = GetEventSystem();
    SceneObject* selected = system->CurrentSelectedGameObject();
    if (selected == nullptr) return false;
    BaseEventData data(system);
    ExecuteEvents::Execute<UpdateSelectedHandler>(selected, data, &UpdateSelectedHandler::OnUpdateSelected);
    return data.used;
}

void StandaloneInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* system = GetEventSystem();
    BaseEventData data(system);
    ExecuteEvents::Execute<SubmitHandler>(system->CurrentSelectedGameObject(), data, &SubmitHandler::OnSubmit);
}

// Clears the selection when the press lands outside the selected object. The comparison uses the
// select handler found for the pressed object, so pressing a label inside a selected button keeps
// the button selected. Choosing a new selection is left to the handlers of the press.
void StandaloneInputModule::DeselectIfSelectionChanged(SceneObject* currentOverGo, BaseEventData& data) {
    EventSystem* system = GetEventSystem();
    SceneObject* selectHandler = ExecuteEvents::GetEventHandler<SelectHandler>(currentOverGo);
    if (selectHandler != system->CurrentSelectedGameObject()) system->SetSelectedGameObject(nullptr, data);
}

void StandaloneInputModule::ProcessTouches() {
    const Input& input = GetEngine().GetInput();
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        if (touch.type == TouchType::Indirect) continue;
        PointerEventData& data = DataFor(touch.fingerId);
        const bool pressed = touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A new touch has no earlier position of its own, so its first delta is zero instead of a
        // jump from whatever the record held.
        data.delta = pressed ? glm::vec2(0.0f) : touch.position - data.position;
        data.position = touch.position;
        data.button = InputButton::Left;
        data.scrollDelta = glm::vec2(0.0f);
        UpdateRaycast(data);
        ProcessPress(data, pressed, released, true);
        // On release ProcessPress has already sent the exits; moving again would enter the object
        // under a finger that is gone.
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        }
        OnPointerProcessed(data, true);
        if (released) ForgetPointer(touch.fingerId);
    }
}

void StandaloneInputModule::ProcessMouse() {
    const Input& input = GetEngine().GetInput();
    const glm::vec2 position = input.MousePosition();
    // The first pass has no earlier position to compare with.
    const glm::vec2 delta = mouseSeen_ ? position - lastMousePosition_ : glm::vec2(0.0f);
    lastMousePosition_ = position;
    mouseSeen_ = true;
    // This reference stays valid while DataFor adds the other buttons below, because each record
    // is held by its own pointer and does not move with the map.
    PointerEventData& left = DataFor(kMouseLeftId);
    left.position = position;
    left.delta = delta;
    left.scrollDelta = input.MouseScrollDelta();
    left.button = InputButton::Left;
    UpdateRaycast(left);
    // The right and middle buttons see what the left one sees.
    for (const int id : {kMouseRightId, kMouseMiddleId}) {
        PointerEventData& other = DataFor(id);
        other.position = position;
        other.delta = delta;
        other.scrollDelta = glm::vec2(0.0f);
        other.button = id == kMouseRightId ? InputButton::Right : InputButton::Middle;
        other.pointerCurrentRaycast = left.pointerCurrentRaycast;
    }
    // The press comes before the drag, so a release in this pass clears the drag target and no
    // further OnDrag follows it.
    ProcessPress(left, input.GetMouseButtonDown(0), input.GetMouseButtonUp(0), false);
    ProcessMove(left);
    ProcessDrag(left);
    PointerEventData& right = DataFor(kMouseRightId);
    ProcessPress(right, input.GetMouseButtonDown(1), input.GetMouseButtonUp(1), false);
    ProcessDrag(right);
    if (left.IsScrolling()) {
        // The wheel goes to the scroll handler found for the object under the pointer, which lets
        // a list scroll while the pointer is over one of its items.
        SceneObject* target = ExecuteEvents::GetEventHandler<ScrollHandler>(left.pointerCurrentRaycast.gameObject.Get());
        ExecuteEvents::Execute<ScrollHandler>(target, left, &ScrollHandler::OnScroll);
    }
    OnPointerProcessed(left, false);
}

// Handles a press, a release or both: a mouse button that goes down and up between two passes runs
// the two blocks in order. The press picks the objects that will get the up, click and drag
// events; the release sends them and clears the record.
void StandaloneInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    SceneObject* current = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = glm::vec2(0.0f);
        data.dragging = false;
        data.used = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Must come before the pointer-down event, whose handler may select the new object;
        // clearing afterwards would undo that.
        DeselectIfSelectionChanged(current, data);
        // A finger does not hover before it lands, so the enter events are sent here, ahead of the
        // pointer-down.
        if (isTouch && data.pointerEnter.Get() != current) HandlePointerExitAndEnter(data, current);
        SceneObject* newPressed = ExecuteEvents::ExecuteHierarchy<PointerDownHandler>(current, data, &PointerDownHandler::OnPointerDown);
        // With no pointer-down handler in the hierarchy, the click handler stands as the pressed
        // object, so it can still be clicked.
        if (newPressed == nullptr) newPressed = ExecuteEvents::GetEventHandler<PointerClickHandler>(current);
        const float time = GetEngine().GetTime().UnscaledTime();
        if (newPressed != nullptr && newPressed == data.lastPress.Get()) {
            // clickTime still holds the previous press here and is overwritten below. A second
            // press on the same object 0.2 seconds later makes the count 2 if that is under
            // kDoubleClickTime; a slower one starts again at 1.
            data.clickCount = time - data.clickTime < kDoubleClickTime ? data.clickCount + 1 : 1;
        } else {
            data.clickCount = 1;
        }
        data.SetPointerPress(newPressed);
        data.rawPointerPress = current;
        data.clickTime = time;
        // The drag target is fixed at press time and stays the same until release, wherever the
        // pointer goes.
        data.pointerDrag = ExecuteEvents::GetEventHandler<DragHandler>(current);
        ExecuteEvents::Execute<InitializePotentialDragHandler>(data.pointerDrag.Get(), data,
                                                               &InitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute<PointerUpHandler>(data.PointerPress(), data, &PointerUpHandler::OnPointerUp);
        SceneObject* clickHandler = ExecuteEvents::GetEventHandler<PointerClickHandler>(current);
        SceneObject* pressedObject = data.PointerPress();
        // A click needs the release to be over the same click handler that was pressed, so moving
        // from a button's icon to its label still counts. ProcessDrag clears eligibleForClick when
        // a drag takes over.
        if (pressedObject != nullptr && pressedObject == clickHandler && data.eligibleForClick) {
            OnClickCompleting(*pressedObject);
            ExecuteEvents::Execute<PointerClickHandler>(pressedObject, data, &PointerClickHandler::OnPointerClick);
        } else if (data.pointerDrag.Get() != nullptr && data.dragging) {
            // The drop is sent before the end of the drag, while pointerDrag still names the
            // object being dropped.
            ExecuteEvents::ExecuteHierarchy<DropHandler>(current, data, &DropHandler::OnDrop);
        }
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
        if (data.pointerDrag.Get() != nullptr && data.dragging) {
            ExecuteEvents::Execute<EndDragHandler>(data.pointerDrag.Get(), data, &EndDragHandler::OnEndDrag);
        }
        data.dragging = false;
        data.pointerDrag = nullptr;
        if (isTouch) {
            // A lifted finger is over nothing, so everything it had entered is left.
            HandlePointerExitAndEnter(data, nullptr);
        } else if (current != data.pointerEnter.Get()) {
            // For a mouse over a new object the whole chain is left and entered again, shared
            // parents included, unlike an ordinary move.
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, current);
        }
    }
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
    // A still pointer sends no drag events, even while its button is held.
    if (!data.IsPointerMoving() || data.pointerDrag.Get() == nullptr) return;
    const EventSystem* system = GetEventSystem();
    const float threshold = system != nullptr ? static_cast<float>(system->PixelDragThreshold()) : 10.0f;
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        // dragging is set after this event, so the handler still sees it as false.
        ExecuteEvents::Execute<BeginDragHandler>(data.pointerDrag.Get(), data, &BeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // A drag takes the pointer from whatever it pressed: that press will not become a click.
    if (data.PointerPress() != data.pointerDrag.Get()) {
        ExecuteEvents::Execute<PointerUpHandler>(data.PointerPress(), data, &PointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<DragHandler>(data.pointerDrag.Get(), data, &DragHandler::OnDrag);
}

// Moves the hover from one object to another, telling just the parts of the hierarchy that
// changed. Going from C to D, both under B, C gets an exit and D an enter, while B and its parents
// hear nothing.
void StandaloneInputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
    if (newEnter == nullptr || data.pointerEnter.Get() == nullptr) {
        // Reached when the pointer leaves everything, or when the old object is gone and its
        // parents can no longer be walked. The hovered list then says who still needs an exit.
        for (const auto& h : data.hovered) {
            ExecuteEvents::Execute<PointerExitHandler>(h.Get(), data, &PointerExitHandler::OnPointerExit);
        }
        data.hovered.clear();
        if (newEnter == nullptr) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnter) return;
    SceneObject* common = FindCommonRoot(data.pointerEnter.Get(), newEnter);
    for (SceneObject* t = data.pointerEnter.Get(); t != nullptr && t != common; t = t->ParentObject()) {
        ExecuteEvents::Execute<PointerExitHandler>(t, data, &PointerExitHandler::OnPointerExit);
        // Taken off as it is left, so the list keeps matching the objects that were entered and
        // not yet exited.
        std::erase(data.hovered, Handle<SceneObject>(t));
    }
    data.pointerEnter = newEnter;
    // Enters from the innermost object outwards and stops at the shared ancestor, which is already
    // hovered.
    for (SceneObject* t = newEnter; t != nullptr && t != common; t = t->ParentObject()) {
        ExecuteEvents::Execute<PointerEnterHandler>(t, data, &PointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(t);
    }
}

}  // namespace engine::ui
