// A small UI scene for pointer tests: an overlay canvas with a raycaster over a 1280 x 720
// screen, an event system with its input module, and helpers that place boxes and drive the
// pointer frame by frame.
#pragma once
#include <string>
#include <vector>
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "support/FrameHarness.h"

namespace uitest {

// Writes down every pointer event its object takes.
struct Recorder : engine::ui::UIBehaviour,
                  engine::ui::PointerEnterHandler,
                  engine::ui::PointerExitHandler,
                  engine::ui::PointerDownHandler,
                  engine::ui::PointerUpHandler,
                  engine::ui::PointerClickHandler,
                  engine::ui::BeginDragHandler,
                  engine::ui::DragHandler,
                  engine::ui::EndDragHandler,
                  engine::ui::DropHandler {
    // Not owned. While it is null, Note drops the event; UiScene::Record points it at the scene's
    // log, so several recorders can write into one list and a test can check the order of events
    // across objects.
    std::vector<std::string>* log = nullptr;
    // Gets one entry per click, in click order, even while log is null.
    std::vector<int> clickCounts;
    // Joins object name and event with a dot, so a press on an object named "Box" is written as
    // "Box.down".
    void Note(const char* what) {
        if (log != nullptr) log->push_back(GetSceneObject().Name() + "." + what);
    }
    void OnPointerEnter(engine::ui::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::ui::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(engine::ui::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::ui::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::ui::PointerEventData& e) override {
        Note("click");
        clickCounts.push_back(e.clickCount);
    }
    void OnBeginDrag(engine::ui::PointerEventData&) override { Note("begin"); }
    void OnDrag(engine::ui::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::ui::PointerEventData&) override { Note("end"); }
    void OnDrop(engine::ui::PointerEventData&) override { Note("drop"); }
};

struct UiScene {
    explicit UiScene(float step = 1.0f / 30.0f) : h(Options(step)) {
        h.Engine().GetSystemInfo().screenWidth = 1280;
        h.Engine().GetSystemInfo().screenHeight = 720;
        canvas = &AddCanvas("Canvas", 0);
        auto& system = h.CreateObject("EventSystem");
        events = &system.AddComponent<engine::ui::EventSystem>();
        system.AddComponent<engine::ui::StandaloneInputModule>();
        // Scenes start without a mouse, so touch tests have no second pointer. Mouse() switches it
        // on, and no helper here switches it off again.
        h.Engine().GetInput().Next().mousePresent = false;
    }
    // Static because the constructor calls it to initialise h, before any member of the scene
    // exists.
    static support::HarnessOptions Options(float step) {
        support::HarnessOptions o;
        o.fixedStep = step;
        return o;
    }
    // Can be called again to stack more canvases by sorting order. It leaves the canvas member
    // alone, so Box without a parent still lands on the canvas the constructor made.
    engine::SceneObject& AddCanvas(const char* name, int order) {
        auto& object = h.CreateObject(name);
        object.AddComponent<engine::ui::Canvas>().SetSortingOrder(order);
        object.AddComponent<engine::ui::GraphicRaycaster>();
        return object;
    }
    // A box with an image, centred at screen point `center`, under `parent` (the canvas).
    engine::SceneObject& Box(const char* name, glm::vec2 center, glm::vec2 size, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& p = parent != nullptr ? *parent : *canvas;
        auto& object = h.CreateObject(name, &p.GetTransform());
        auto& rect = engine::ui::EnsureRectTransform(object);
        rect.SetSizeDelta(size);
        rect.SetPosition({center.x, center.y, 0.0f});
        object.AddComponent<engine::ui::Image>();
        return object;
    }
    // The recorder keeps the address of this scene's log, so the scene must stay where it is while
    // its recorders take events.
    Recorder& Record(engine::SceneObject& object) {
        auto& r = object.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
    // Runs exactly one frame with the finger in the given phase. Entries of other fingers are left
    // as they are, which lets a test hold one finger while moving another. The delta passed is
    // zero, even for a finger that moved.
    void Touch(engine::TouchPhase phase, glm::vec2 at, int finger = 1) {
        auto& touches = h.Engine().GetInput().Next().touches;
        // Replaces the finger's earlier entry; without this the same finger would be listed twice
        // in one frame.
        std::erase_if(touches, [finger](const engine::Touch& t) { return t.fingerId == finger; });
        touches.push_back({finger, at, {0, 0}, phase, engine::TouchType::Direct});
        h.Step();
    }
    // Press and release need a frame each, so a tap takes two steps, both at the same point with
    // finger 1.
    void Tap(glm::vec2 at) {
        Touch(engine::TouchPhase::Began, at);
        Touch(engine::TouchPhase::Ended, at);
    }
    // Sets the state of button 0 for one frame, not a press or release as such. A click at p is
    // therefore Mouse(p, true) followed by Mouse(p), and repeated calls with true keep the button
    // held, as a drag needs.
    void Mouse(glm::vec2 at, bool down = false) {
        auto& next = h.Engine().GetInput().Next();
        next.mousePresent = true;
        next.mousePosition = at;
        next.mouseButtons[0] = down;
        h.Step();
    }

    support::FrameHarness h;
    engine::SceneObject* canvas = nullptr;
    engine::ui::EventSystem* events = nullptr;
    std::vector<std::string> log;
};

}  // namespace uitest
