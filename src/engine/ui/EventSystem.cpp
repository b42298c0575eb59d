/*
 * Chooses which event system serves an engine, drives its input module every frame, tracks the
 * selected object and orders raycast hits. Enabled systems share one static list, and each hooks a
 * callback before the update; only the system that Current returns runs its pass, which finds an
 * active input module and lets it process input. A selection change notifies the old object, then
 * the new one. RaycastAll gathers the hits of the engine's raycasters and sorts them with the
 * foremost first, reusing its working vectors between calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/ComponentCast.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/StandaloneInputModule.h"

namespace engine::ui {
namespace {

// Shared by all engines and kept in the order of enabling, which is why Current filters by engine.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Sorts keeping equal elements in their order, through `scratch` (kept with its room by the
// caller): the library's stable sort takes a buffer of its own on every call, and a pointer over a
// button on a panel sorts its hits every frame. Merges of doubling runs, so the order is the one a
// stable sort gives, in n log n.
template <class T, class Less>
void StableSort(std::vector<T>& items, std::vector<T>& scratch, Less less) {
    const size_t n = items.size();
    if (n < 2) return;
    scratch.assign(items.begin(), items.end());
    T* from = scratch.data();
    T* to = items.data();
    // Five items take three passes, with runs of 1, 2 and 4. Each pass merges neighbouring runs
    // from one buffer into the other, then the buffers change roles.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t begin = 0; begin < n; begin += 2 * width) {
            // Both bounds stop at n, so a run without a partner is merged with an empty one, which
            // copies it across. On ties std::merge takes from the first run, and that keeps equal
            // elements in order.
            const size_t middle = std::min(begin + width, n);
            const size_t end = std::min(begin + 2 * width, n);
            std::merge(from + begin, from + middle, from + middle, from + end, to + begin, less);
        }
        std::swap(from, to);
    }
    // After an even number of passes the result lies in scratch: three items take two passes and
    // are copied back, two items take one and are already in place.
    if (from != items.data()) std::copy(from, from + n, items.data());
}

}  // namespace

namespace ExecuteEvents {
// The target is used again after a throw to name its object in the log, so it has to outlive the
// call.
void Guarded(Component& target, std::string_view event, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(std::string(target.GetSceneObject().Name()) + " " + std::string(event) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(target.GetSceneObject().Name()) + " " + std::string(event) + ": unknown exception");
    }
}
}  // namespace ExecuteEvents

void EventSystem::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<EventSystem>("EventSystem");
        return true;
    }();
    (void)registered;
}

void EventSystem::DeclareFields(FieldList<EventSystem>& fields) {
    fields.Add("pixelDragThreshold", &EventSystem::dragThreshold_).Add("sendNavigationEvents", &EventSystem::sendNavigationEvents_);
}

EventSystem* EventSystem::Current(Engine& engine) {
    auto& systems = EnabledSystems();
    // Searched from the back, so the system enabled last wins; when it is disabled, the one
    // enabled before it for the same engine takes over.
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        if (&(*it)->GetEngine() == &engine) return *it;
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(this);
    token_ = GetEngine().BeforeUpdate().Add([this] {
        // Checked on every frame rather than once, because enabling or disabling another system
        // changes which one is current.
        if (Current(GetEngine()) == this) RunPass();
    });
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    GetEngine().BeforeUpdate().Remove(token_);
}

void EventSystem::RunPass() {
    // Found in place, without a list of the modules: this runs every frame.
    StandaloneInputModule* module = nullptr;
    GetSceneObject().ForEachComponent([&module](Component* c) {
        // The walk goes on over the remaining components, so this test is what makes the first
        // active module win.
        if (module != nullptr) return;
        if (auto* m = ComponentCast<StandaloneInputModule>(c); m != nullptr && m->IsActiveAndEnabled()) module = m;
    });
    // Stored before Process, so handlers called during the pass already see this module as the
    // current one. It becomes null when no module is active.
    module_ = module;
    if (module != nullptr) module->Process();
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    BaseEventData data(this);
    SetSelectedGameObject(object, data);
}

void EventSystem::SetSelectedGameObject(SceneObject* object, BaseEventData& data) {
    // A handler that selects something from within OnDeselect or OnSelect is refused here, and the
    // change under way continues.
    if (selecting_) {
        Log::Error("Attempting to select " + (object != nullptr ? object->Name() : std::string("null")) +
                   " while already selecting an object.");
        return;
    }
    // Selecting the current object again sends no events.
    if (object == selected_.Get()) return;
    selecting_ = true;
    ExecuteEvents::Execute<DeselectHandler>(selected_.Get(), data, &DeselectHandler::OnDeselect);
    // Changes between the two events: OnDeselect still sees the old object as selected, OnSelect
    // already sees the new one.
    selected_ = object;
    ExecuteEvents::Execute<SelectHandler>(object, data, &SelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    GraphicRaycaster::Enabled(GetEngine(), raycasters_);
    for (GraphicRaycaster* r : raycasters_) r->Raycast(data, results);
    if (results.size() < 2) return;
    StableSort(results, sortScratch_, [](const RaycastResult& a, const RaycastResult& b) {
        // Canvas-level order matters only between different raycasters; hits from the same one go
        // straight to the layer and depth tests.
        if (a.module != b.module) {
            const Camera* ca = a.module->EventCamera();
            const Camera* cb = b.module->EventCamera();
            const float da = ca != nullptr ? ca->Depth() : 1e9f;  // overlay draws over every camera
            const float db = cb != nullptr ? cb->Depth() : 1e9f;
            // Higher camera depth comes first: hits at depth 5 precede those at depth 2, and later
            // tests count only when depths are equal.
            if (da != db) return da > db;
            if (a.module->SortOrderPriority() != b.module->SortOrderPriority()) {
                return a.module->SortOrderPriority() > b.module->SortOrderPriority();
            }
            if (a.module->RenderOrderPriority() != b.module->RenderOrderPriority()) {
                return a.module->RenderOrderPriority() > b.module->RenderOrderPriority();
            }
        }
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        // Here the smaller value wins, unlike the tests above: the nearer hit comes first, then
        // the lower index.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    });
}

// The cast relies on RunPass storing nothing but a StandaloneInputModule or null in this handle.
StandaloneInputModule* EventSystem::CurrentInputModule() const { return static_cast<StandaloneInputModule*>(module_.Get()); }

// False for any pointer while there is no current input module.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const StandaloneInputModule* module = CurrentInputModule();
    return module != nullptr && module->IsPointerOverGameObject(pointerId);
}

}  // namespace engine::ui
