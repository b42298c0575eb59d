#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ComponentCast.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

namespace {

std::vector<GraphicRaycaster*>& EnabledRaycasters() {
    static std::vector<GraphicRaycaster*> raycasters;
    return raycasters;
}

// The graphics of the canvas on `object`, in drawing order; a nested canvas's subtree belongs to
// that canvas (and its own raycaster), so the walk does not enter it.
// The walk goes down from an active object, so below the root an object is active exactly when
// it is active itself.
void CollectGraphics(const SceneObject& object, bool isRoot, std::vector<Graphic*>& out) {
    if (isRoot ? !object.ActiveInHierarchy() : !object.ActiveSelf()) return;
    const size_t mark = out.size();
    bool nestedCanvas = false;
    const Transform* transform = &object.GetTransform();
    object.ForEachComponent([&](Component* c) {
        if (c == transform) return;
        if (auto* g = ComponentCast<Graphic>(c)) {
            out.push_back(g);
        } else if (!isRoot && c->IsActiveAndEnabled() && ComponentCast<Canvas>(c) != nullptr) {
            nestedCanvas = true;
        }
    });
    if (nestedCanvas) {
        out.resize(mark);
        return;
    }
    for (size_t i = 0; i < transform->ChildCount(); ++i) CollectGraphics(transform->GetChild(i)->GetSceneObject(), false, out);
}

}  // namespace

void GraphicRaycaster::OnEnable() { EnabledRaycasters().push_back(this); }

void GraphicRaycaster::OnDisable() { std::erase(EnabledRaycasters(), this); }

std::vector<GraphicRaycaster*> GraphicRaycaster::Enabled(const Engine& engine) {
    std::vector<GraphicRaycaster*> found;
    for (GraphicRaycaster* r : EnabledRaycasters()) {
        if (&r->GetEngine() == &engine && r->IsActiveAndEnabled()) found.push_back(r);
    }
    return found;
}

const std::vector<GraphicRaycaster::Target>& GraphicRaycaster::Targets() const {
    if (targetsVersion_ != SceneObject::HierarchyVersion()) {
        std::vector<Graphic*> graphics;
        CollectGraphics(GetSceneObject(), true, graphics);
        targets_.clear();
        targets_.reserve(graphics.size());
        for (Graphic* g : graphics) targets_.push_back({g, g->GetRectTransform()});
        targetsVersion_ = SceneObject::HierarchyVersion();
    }
    return targets_;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = GetCanvas();
    if (canvas == nullptr || !IsActiveAndEnabled()) return;
    const Camera* camera = EventCamera();
    std::vector<RaycastResult>& hits = hits_;
    hits.clear();
    int depth = 0;
    const int sortingLayer = canvas->SortingLayerValue();
    const int sortingOrder = canvas->SortingOrder();
    for (const Target& target : Targets()) {
        // Graphics draw in tree order, so their place in it is their depth.
        ++depth;
        Graphic* g = target.graphic;
        // Collected from active objects: only its own switch is left to ask.
        if (!g->RaycastTarget() || !g->IsEnabledOnActiveObject()) continue;
        // Every graphic's own test starts with its rectangle, and nearly every target fails
        // there, so that part is asked first without a virtual call.
        if (target.rect == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(*target.rect, data.position, camera)) {
            continue;
        }
        if (!g->Raycast(data.position, camera)) continue;
        const Transform& t = g->GetTransform();
        if (ignoreReversed_) {
            const glm::vec3 facing = t.TransformDirection({0.0f, 0.0f, 1.0f});
            const glm::vec3 view = camera != nullptr ? camera->GetTransform().Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
            if (glm::dot(facing, view) < 0.0f) continue;
        }
        RaycastResult hit;
        hit.gameObject = &g->GetSceneObject();
        hit.module = const_cast<GraphicRaycaster*>(this);
        hit.depth = depth;
        hit.sortingLayer = sortingLayer;
        hit.sortingOrder = sortingOrder;
        hit.screenPosition = data.position;
        hit.worldPosition = t.Position();
        if (camera != nullptr) hit.distance = glm::length(t.Position() - camera->GetTransform().Position());
        hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    for (RaycastResult& hit : hits) {
        hit.index = static_cast<int>(results.size());
        results.push_back(hit);
    }
}

void GraphicRaycaster::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<GraphicRaycaster>("GraphicRaycaster");
        return true;
    }();
    (void)registered;
}

void GraphicRaycaster::DeclareFields(FieldList<GraphicRaycaster>& fields) {
    fields.Add("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversed_);
}

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

const Camera* GraphicRaycaster::EventCamera() const {
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->EventCamera() : nullptr;
}

int GraphicRaycaster::SortOrderPriority() const {
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay ? canvas->SortingOrder() : -1000000;
}

int GraphicRaycaster::RenderOrderPriority() const {
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay ? canvas->RenderOrder() : -1000000;
}

}  // namespace engine::ui
