// The UI's event system: which object is selected, the ray casts of every enabled graphic
// raycaster merged in drawing order, and the once-per-frame pass of its input module (run by the
// engine after Start and before Update, so the managers ticking in Update see this frame's
// pointer state). The newest enabled event system of an engine is its current one.
#pragma once
#include <map>
#include <memory>
#include <vector>
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class StandaloneInputModule;

class EventSystem : public UIBehaviour {
public:
    EventSystem() { RegisterType(); }
    static EventSystem* Current(Engine& engine);

    SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old object and selects the new one (their handlers hear it); re-entrant
    // calls while a selection change runs are ignored.
    void SetSelectedGameObject(SceneObject* object);
    void SetSelectedGameObject(SceneObject* object, BaseEventData& data);
    bool AlreadySelecting() const { return selecting_; }
    int PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels; }
    bool SendNavigationEvents() const { return sendNavigationEvents_; }
    void SetSendNavigationEvents(bool on) { sendNavigationEvents_ = on; }
    StandaloneInputModule* CurrentInputModule() const;

    // Every hit at the pointer's position, best first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // Whether the pointer (-1 the mouse's left button; finger ids for touches) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // The frame's pass: the module processes the input snapshot.
    void RunPass();

    static void DeclareFields(FieldList<EventSystem>& fields);
    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<SceneObject> selected_;
    Handle<Component> module_;
    int dragThreshold_ = 10;
    bool sendNavigationEvents_ = true;
    bool selecting_ = false;
    Event<>::Token token_ = 0;
    // Reused by every cast, which runs for each pointer of each frame.
    mutable std::vector<GraphicRaycaster*> raycasters_;
    mutable std::vector<RaycastResult> sortScratch_;
};

}  // namespace engine::ui
