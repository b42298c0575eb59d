/*
 * An input module that records the pointers it processes, so that other code can ask by pointer id
 * what a finger hovers or presses. OnPointerProcessed adds the records, Find looks them up, and
 * the queries read from the record found. An unknown id gives null or false. ProcessPress also
 * exposes the pointer being handled while the base class works on it, which lets a selection query
 * made during a press take that pointer into account.
 */
#include "camera/input/NewStandaloneInputModule.h"

#include <sstream>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"

namespace client {
namespace {

std::string NameOf(const engine::SceneObject* object) { return object != nullptr ? object->Name() : std::string(); }

std::string Vec(const glm::vec2& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ")";
  return out.str();
}

std::string RaycastText(const engine::ui::RaycastResult& r) {
  std::ostringstream out;
  out << "Name: " << (r.gameObject.Get() != nullptr ? r.gameObject.Get()->Name() : std::string("Null"))
      << "\nmodule: " << (r.module != nullptr ? "GraphicRaycaster" : "Null") << "\ndistance: " << r.distance
      << "\ndepth: " << r.depth << "\nworldPosition: (" << r.worldPosition.x << ", " << r.worldPosition.y << ", "
      << r.worldPosition.z << ")\nsortingLayer: " << r.sortingLayer << "\nsortingOrder: " << r.sortingOrder;
  return out.str();
}

}  // namespace

void NewEventSystem::RegisterType() {
  static const bool registered = [] {
    // The base type is registered first because the next line names it as the parent. The static
    // initialiser makes repeated calls harmless.
    engine::ui::EventSystem::RegisterType();
    engine::ComponentTypeRegistry::Instance().Register<NewEventSystem, engine::ui::EventSystem>("NewEventSystem");
    return true;
  }();
  (void)registered;
}

void NewStandaloneInputModule::RegisterType() {
  static const bool registered = [] {
    engine::ui::StandaloneInputModule::RegisterType();
    engine::ComponentTypeRegistry::Instance().Register<NewStandaloneInputModule, engine::ui::StandaloneInputModule>(
        "NewStandaloneInputModule");
    return true;
  }();
  (void)registered;
}

NewStandaloneInputModule* NewStandaloneInputModule::Current(engine::Engine& engine) {
  engine::ui::EventSystem* system = engine::ui::EventSystem::Current(engine);
  if (system == nullptr) return nullptr;
  // The cast also fails when the current module is of another type, and the search below then runs
  // as well.
  if (auto* module = dynamic_cast<NewStandaloneInputModule*>(system->CurrentInputModule())) return module;
  // Before the system's first pass no module is current yet: take its first enabled one.
  for (auto* module : system->GetSceneObject().GetComponents<NewStandaloneInputModule>()) {
    if (module->IsActiveAndEnabled()) return module;
  }
  return nullptr;
}

void NewStandaloneInputModule::OnPointerProcessed(const engine::ui::PointerEventData& data, bool isTouch) {
  if (!isTouch) {
    const engine::Input& input = GetEngine().GetInput();
    // The mouse counts as a pointer only while a button is held or has just come up.
    const bool active = input.GetMouseButton(0) || input.GetMouseButtonUp(0) || input.GetMouseButton(1) ||
                        input.GetMouseButtonUp(1);
    // An idle mouse leaves no record, so merely moving it over the UI does not make it a hovering
    // pointer.
    if (!active) return;
  }
  // The flag is fixed here from the raycast: it tells whether the pointer hit an object when it
  // was processed.
  _lastPoints.push_back({data, data.pointerCurrentRaycast.gameObject.Get() != nullptr});
}

void NewStandaloneInputModule::OnClickCompleting(engine::SceneObject& pressed) {
  // Runs the optional hook with the pressed object; InputManager uses it to pass clicks on to the
  // registered tips.
  if (beforeClickCallBack) beforeClickCallBack(pressed);
}

// Returns the first record with this id, or null. The pointer leads into the list, so use it
// before records are added or removed.
const NewStandaloneInputModule::PointerHist* NewStandaloneInputModule::Find(int id) const {
  for (const PointerHist& hist : _lastPoints) {
    if (hist.data.pointerId == id) return &hist;
  }
  return nullptr;
}

engine::SceneObject* NewStandaloneInputModule::GetPressedUI(int id) const {
  const PointerHist* hist = Find(id);
  // A record can exist without a pressed object, so null means either an unknown pointer or one
  // that presses nothing.
  return hist != nullptr ? hist->data.PointerPress() : nullptr;
}

engine::SceneObject* NewStandaloneInputModule::GetHoveredUI(int id) const {
  const PointerHist* hist = Find(id);
  return hist != nullptr ? hist->data.pointerEnter.Get() : nullptr;
}

bool NewStandaloneInputModule::IsHoveredUI(int id) const {
  const PointerHist* hist = Find(id);
  // Answers from the raycast flag, whereas GetHoveredUI reads pointerEnter; the two come from
  // different fields and need not agree.
  return hist != nullptr && hist->notEmpty;
}

namespace {

bool EnteredAtOrBelow(const engine::ui::PointerEventData& data, const engine::SceneObject& go) {
  // Climbs from the entered object through its parents, so a pointer on a label inside a button
  // counts as being on the button.
  for (const engine::SceneObject* o = data.pointerEnter.Get(); o != nullptr; o = o->ParentObject()) {
    if (o == &go) return true;
  }
  return false;
}

}  // namespace

bool NewStandaloneInputModule::FindLastSelectedObject(const engine::SceneObject* go) const {
  // Null never matches, so callers may pass an object that was not found.
  if (go == nullptr) return false;
  for (const PointerHist& hist : _lastPoints) {
    if (EnteredAtOrBelow(hist.data, *go)) return true;
  }
  return false;
}

std::optional<bool> NewStandaloneInputModule::FindLastSelectedObject(const engine::SceneObject& object) const {
  // The pointer now being pressed may not be in the records yet, so it is checked as well. The
  // optional returned here always holds a value.
  return FindLastSelectedObject(&object) || (_pressing != nullptr && EnteredAtOrBelow(*_pressing, object));
}

void NewStandaloneInputModule::ProcessPress(engine::ui::PointerEventData& data, bool pressed, bool released,
                                            bool isTouch) {
  // Points at the caller's data and is valid only during the base call. It is reset right
  // afterwards so that no later query reads a pointer event that has gone.
  _pressing = &data;
  engine::ui::StandaloneInputModule::ProcessPress(data, pressed, released, isTouch);
  _pressing = nullptr;
}

std::string NewStandaloneInputModule::ToString() const {
  std::ostringstream out;
  out << "<b>Pointer Input Module of type: </b>NewStandaloneInputModule\n";
  for (const PointerHist& hist : _lastPoints) {
    const engine::ui::PointerEventData& d = hist.data;
    // An Id of -1 lists all recorded pointers; another value limits the text to that pointer.
    if (debugParam.Id != -1 && d.pointerId != debugParam.Id) continue;
    out << "<B>Pointer:</b> " << d.pointerId << "\n<B>IsPointUI:</b> " << (hist.notEmpty ? "True" : "False") << "\n";
    if (debugParam.isWantPos) out << "<b>Position</b>: " << Vec(d.position) << "\n<b>delta</b>: " << Vec(d.delta) << "\n";
    if (debugParam.isWantHover) {
      out << (d.pointerEnter.Get() != nullptr ? "<b>pointerEnter</b>: " + NameOf(d.pointerEnter.Get()) : "<b>pointerEnter</b>: Null")
          << "\n";
    }
    if (debugParam.isWantPress) {
      out << "<b>eligibleForClick</b>: " << (d.eligibleForClick ? "True" : "False") << "\n"
          << (d.PointerPress() != nullptr ? "<b>pointerPress</b>: " + NameOf(d.PointerPress()) : "<b>pointerPress</b>: Null") << "\n"
          << (d.lastPress.Get() != nullptr ? "<b>lastPress</b>: " + NameOf(d.lastPress.Get()) : "<b>lastPress</b>: Null") << "\n";
    }
    if (debugParam.isWantDrag) {
      out << (d.pointerDrag.Get() != nullptr ? "<b>pointerDrag</b>: " + NameOf(d.pointerDrag.Get()) : "<b>pointerDrag</b>: Null")
          << "\n<b>Use Drag Threshold</b>: " << (d.useDragThreshold ? "True" : "False") << "\n";
    }
    if (debugParam.isWantRay) {
      out << "<b>Current Rayast:</b>\n" << RaycastText(d.pointerCurrentRaycast) << "\n<b>Press Rayast:</b>\n"
          << RaycastText(d.pointerPressRaycast) << "\n";
    }
  }
  return out.str();
}

}  // namespace client
