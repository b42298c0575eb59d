// The UI's input module as the client uses it: it keeps, for the current frame only, the pointer
// events it processed, so the input manager can ask which UI object a finger hovers or presses,
// and it calls a hook just before every UI click (tip panels close on a click elsewhere).
// NewEventSystem is the scene's event system; it adds nothing of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

namespace client {

class NewEventSystem : public engine::ui::EventSystem {
 public:
  NewEventSystem() { RegisterType(); }
  static void RegisterType();
};

class NewStandaloneInputModule : public engine::ui::StandaloneInputModule {
 public:
  NewStandaloneInputModule() { RegisterType(); }
  static void RegisterType();

  struct PointerHist {
    engine::ui::PointerEventData data;
    // The pointer's ray cast found a scene object when it was recorded.
    bool notEmpty = false;
  };
  struct DebugParam {
    int Id = -1;  // -1: every pointer
    bool isWantPos = false;
    bool isWantHover = true;
    bool isWantPress = true;
    bool isWantDrag = false;
    bool isWantRay = false;
  };

  // Of the first record of this frame with that pointer id; null or false without one.
  engine::SceneObject* GetPressedUI(int id) const;
  engine::SceneObject* GetHoveredUI(int id) const;
  bool IsHoveredUI(int id) const;
  // Some record of this frame entered `go` or an object below it.
  bool FindLastSelectedObject(const engine::SceneObject* go) const;
  // The same question as the UI asks it: the panel binding lets a toggle's change through only
  // when this is true, so a toggle that code switches reaches no script. The pointer whose press
  // or release is being processed counts too: a click goes out before its pointer is recorded.
  std::optional<bool> FindLastSelectedObject(const engine::SceneObject& object) const override;
  const std::vector<PointerHist>& LastPoints() const { return _lastPoints; }

  std::function<void(engine::SceneObject&)> beforeClickCallBack;
  DebugParam debugParam;

  // The records of this frame as rich text, for the debug panel.
  std::string ToString() const;

  // The module of the engine's current event system when it is one of these.
  static NewStandaloneInputModule* Current(engine::Engine& engine);

 protected:
  void OnDestroy() override { beforeClickCallBack = nullptr; }
  void OnProcessBegin() override { _lastPoints.clear(); }
  void OnPointerProcessed(const engine::ui::PointerEventData& data, bool isTouch) override;
  void OnClickCompleting(engine::SceneObject& pressed) override;
  void ProcessPress(engine::ui::PointerEventData& data, bool pressed, bool released, bool isTouch) override;

 private:
  const PointerHist* Find(int id) const;
  std::vector<PointerHist> _lastPoints;
  // The pointer inside ProcessPress, else null.
  const engine::ui::PointerEventData* _pressing = nullptr;
};

}  // namespace client
