#include "engine/ui/GraphicRaycaster.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = GetCanvas();
    if (canvas == nullptr || !IsActiveAndEnabled()) return;
    const Camera* camera = EventCamera();
    // Graphics draw in tree order, so their place in it is their depth; a nested canvas's
    // graphics belong to that canvas and its own raycaster.
    const std::vector<Graphic*> graphics = GetSceneObject().GetComponentsInChildren<Graphic>();
    std::vector<RaycastResult> hits;
    int depth = 0;
    for (Graphic* g : graphics) {
        ++depth;
        if (g->GetCanvas() != canvas || !g->RaycastTarget() || !g->IsActiveAndEnabled()) continue;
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
        hit.sortingLayer = canvas->SortingLayerValue();
        hit.sortingOrder = canvas->SortingOrder();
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
