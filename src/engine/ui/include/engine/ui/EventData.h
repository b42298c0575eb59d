// What the event system hands to handlers: the pointer's state for pointer events, and the
// ray-cast hit that found an object under it.
#pragma once
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class EventSystem;
class GraphicRaycaster;
class StandaloneInputModule;

struct RaycastResult {
    Handle<SceneObject> gameObject;
    GraphicRaycaster* module = nullptr;
    float distance = 0.0f;
    int index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    glm::vec3 worldPosition{0.0f};
    glm::vec2 screenPosition{0.0f};
    // Judged by the object alone: when the handle gives no object the result is invalid, whatever
    // the distance, depth and positions hold.
    bool IsValid() const { return gameObject.Get() != nullptr; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system) : eventSystem(system) {}
    virtual ~BaseEventData() = default;
    EventSystem* eventSystem;
    bool used = false;
    // Nothing in this class clears the flag again, so data reused for another event stays used
    // until `used` is written directly.
    void Use() { used = true; }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    int pointerId = 0;
    InputButton button = InputButton::Left;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    float clickTime = 0.0f;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;
    Handle<SceneObject> pointerEnter;
    Handle<SceneObject> rawPointerPress;
    Handle<SceneObject> pointerDrag;
    Handle<SceneObject> lastPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Handle<SceneObject>> hovered;

    SceneObject* PointerPress() const { return pointerPress_.Get(); }
    // Remembers the previous pressed object as the last press, for counting clicks.
    void SetPointerPress(SceneObject* object) {
        // Setting the same object again must leave `lastPress` alone. After A, then null, a second
        // null returns here and `lastPress` stays A; without this it would become empty.
        if (pointerPress_.Get() == object) return;
        // Has to come before the next line overwrites the handle. Going from null back to A
        // therefore leaves `lastPress` empty, not A.
        lastPress = pointerPress_;
        pointerPress_ = object;
    }
    const Camera* EnterEventCamera() const;
    const Camera* PressEventCamera() const;
    // The squared length needs no root, and opposite signs cannot cancel: a delta of (3, -3) gives
    // 18, not 0.
    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.0f; }
    bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0.0f; }

private:
    // Private so that outside code changes it through `SetPointerPress`, which keeps `lastPress`
    // in step.
    Handle<SceneObject> pointerPress_;
};

}  // namespace engine::ui
