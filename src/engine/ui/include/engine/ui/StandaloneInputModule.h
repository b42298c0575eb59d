// Turns the engine's input snapshot into UI events: the selected object's update and submit
// (on Return), then the touches (indirect ones skipped) or, with none, the mouse. Presses,
// releases, enter and exit up the hierarchy, clicks counted within 0.3 s of unscaled time,
// dragging past the event system's threshold, drops and scrolls, each to the first handler
// among the object's ancestors. The press handling is split into overridable steps, with a
// hook at the moment a release completes a click.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>
#include "engine/Input.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class EventSystem;

class StandaloneInputModule : public UIBehaviour {
public:
    StandaloneInputModule() { RegisterType(); }
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr float kDoubleClickTime = 0.3f;

    void Process();
    // The pointer data of a pointer id, or null.
    PointerEventData* GetPointerData(int pointerId) const;
    bool IsPointerOverGameObject(int pointerId) const;
    // Whether `object` was the last object the player selected, for modules that track it; this
    // module does not (nullopt), and callers then read the event system's selected object.
    virtual std::optional<bool> FindLastSelectedObject(const SceneObject& object) const {
        (void)object;
        return std::nullopt;
    }

    static void RegisterType();

protected:
    EventSystem* GetEventSystem() const;
    virtual void ProcessTouches();
    virtual void ProcessMouse();
    virtual void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    virtual void ProcessMove(PointerEventData& data);
    virtual void ProcessDrag(PointerEventData& data);
    // Called when a release completes a click on `pressed`, before the click goes out.
    virtual void OnClickCompleting(SceneObject& pressed) { (void)pressed; }
    // Called at the start of every pass, and after each touch (before a lifted finger's data
    // goes) or the mouse's left pointer has been processed.
    virtual void OnProcessBegin() {}
    virtual void OnPointerProcessed(const PointerEventData& data, bool isTouch) { (void)data, (void)isTouch; }
    void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter);
    PointerEventData& DataFor(int pointerId);
    void UpdateRaycast(PointerEventData& data);

private:
    bool SendUpdateEventToSelectedObject();
    void SendSubmitEventToSelectedObject();
    void DeselectIfSelectionChanged(SceneObject* currentOverGo, BaseEventData& data);
    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    // The entry of the last finger that lifted, reused by the next one to touch.
    std::map<int, std::unique_ptr<PointerEventData>>::node_type spare_;
    // A finger's pointer data goes when it lifts; its last press stays so taps can be counted.
    struct LastClick {
        Handle<SceneObject> press;
        float time = 0.0f;
        int count = 0;
    };
    std::map<int, LastClick> lastClicks_;
    void ForgetPointer(int pointerId);
    glm::vec2 lastMousePosition_{0.0f};
    bool mouseSeen_ = false;
    // The event system on this object, as found at a hierarchy version: asked several times for
    // every pointer event, while what an object holds changes only with that version.
    mutable EventSystem* system_ = nullptr;
    mutable uint64_t systemVersion_ = ~uint64_t{0};
    std::vector<RaycastResult> hits_;
};

}  // namespace engine::ui
