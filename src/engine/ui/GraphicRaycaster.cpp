#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cstddef>
#include <limits>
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
template <class Target>
void CollectGraphics(const SceneObject& object, bool isRoot, std::vector<Target>& out) {
    if (isRoot ? !object.ActiveInHierarchy() : !object.ActiveSelf()) return;
    const size_t mark = out.size();
    bool nestedCanvas = false;
    const Transform* transform = &object.GetTransform();
    object.ForEachComponent([&](Component* c) {
        if (c == transform) return;
        if (auto* g = ComponentCast<Graphic>(c)) {
            out.push_back({g, g->GetRectTransform()});
        } else if (!isRoot && c->IsActiveAndEnabled() && ComponentCast<Canvas>(c) != nullptr) {
            nestedCanvas = true;
        }
    });
    if (nestedCanvas) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(mark), out.end());
        return;
    }
    for (size_t i = 0; i < transform->ChildCount(); ++i) CollectGraphics(transform->GetChild(i)->GetSceneObject(), false, out);
}

}  // namespace

void GraphicRaycaster::OnEnable() { EnabledRaycasters().push_back(this); }

void GraphicRaycaster::OnDisable() { std::erase(EnabledRaycasters(), this); }

std::vector<GraphicRaycaster*> GraphicRaycaster::Enabled(const Engine& engine) {
    std::vector<GraphicRaycaster*> found;
    Enabled(engine, found);
    return found;
}

void GraphicRaycaster::Enabled(const Engine& engine, std::vector<GraphicRaycaster*>& found) {
    found.clear();
    for (GraphicRaycaster* r : EnabledRaycasters()) {
        if (&r->GetEngine() == &engine && r->IsActiveAndEnabled()) found.push_back(r);
    }
}

std::vector<GraphicRaycaster::Target>& GraphicRaycaster::Targets() const {
    if (targetsVersion_ != SceneObject::HierarchyVersion()) {
        // Gathered straight into the kept list: a canvas that switches a panel on or off is
        // gathered again in that frame, and the list's room from before holds it.
        targets_.clear();
        CollectGraphics(GetSceneObject(), true, targets_);
        boxes_.assign(targets_.size(), ScreenBox{});
        targetsVersion_ = SceneObject::HierarchyVersion();
        boxesComplete_ = false;
    }
    return targets_;
}

void GraphicRaycaster::RefreshBox(size_t index) const {
    using RectTransformUtility::OverlayBox;
    Target& target = targets_[index];
    ScreenBox& box = boxes_[index];
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (target.rect == nullptr) {
        // Never under the point: a box no point is inside.
        target.boxKind = OverlayBox::Kind::Empty;
        box = {kInf, kInf, -kInf, -kInf};
        target.boxKept = true;
        return;
    }
    if (target.boxKept && target.boxVersion == target.rect->ShapeVersion()) return;
    const OverlayBox made = RectTransformUtility::OverlayScreenBox(*target.rect);
    // Read after the box: making it cleaned the matrix and rectangle, so any later change moves
    // the version.
    target.boxVersion = target.rect->ShapeVersion();
    target.boxKept = true;
    target.boxKind = made.kind;
    switch (made.kind) {
        case OverlayBox::Kind::Empty: box = {kInf, kInf, -kInf, -kInf}; break;
        case OverlayBox::Kind::Upright: box = {made.minX, made.minY, made.maxX, made.maxY}; break;
        // Every point passes the box; the full test decides.
        case OverlayBox::Kind::Turned: box = {-kInf, -kInf, kInf, kInf}; break;
    }
}

void GraphicRaycaster::FindUnderPoint(const glm::vec2& point, const Camera* camera, std::vector<uint32_t>& under) const {
    under.clear();
    const size_t count = targets_.size();
    if (camera != nullptr) {
        boxesComplete_ = false;
        for (size_t i = 0; i < count; ++i) {
            const RectTransform* rect = targets_[i].rect;
            if (rect != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*rect, point, camera)) {
                under.push_back(static_cast<uint32_t>(i));
            }
        }
        return;
    }
    const uint64_t uiVersion = Transform::UiShapeVersion();
    if (!boxesComplete_ || boxesUiVersion_ != uiVersion) {
        for (size_t i = 0; i < count; ++i) RefreshBox(i);
        boxesComplete_ = true;
        boxesUiVersion_ = uiVersion;
    }
    // Read through a local pointer: the appends could otherwise be taken to change the boxes.
    const ScreenBox* const boxes = boxes_.data();
    const glm::vec2 p = point;
    for (size_t i = 0; i < count; ++i) {
        if (boxes[i].Contains(p)) under.push_back(static_cast<uint32_t>(i));
    }
    // A turned rectangle passed its box whatever the point; only the full test can tell.
    std::erase_if(under, [&](uint32_t i) {
        const Target& t = targets_[i];
        return t.boxKind == RectTransformUtility::OverlayBox::Kind::Turned &&
               !RectTransformUtility::RectangleContainsScreenPoint(*t.rect, point, nullptr);
    });
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = GetCanvas();
    if (canvas == nullptr || !IsActiveAndEnabled()) return;
    const Camera* camera = canvas->EventCamera();
    std::vector<RaycastResult>& hits = hits_;
    hits.clear();
    const int sortingLayer = canvas->SortingLayerValue();
    const int sortingOrder = canvas->SortingOrder();
    const std::vector<Target>& targets = Targets();
    // Every graphic's own test starts with its rectangle, and nearly every target fails there, so
    // that part is asked first for all, without a virtual call and from the kept boxes.
    FindUnderPoint(data.position, camera, under_);
    for (const uint32_t index : under_) {
        const Target& target = targets[index];
        // Graphics draw in tree order, so their place in it is their depth.
        const int depth = static_cast<int>(index) + 1;
        Graphic* g = target.graphic;
        // Collected from active objects: only its own switch is left to ask.
        if (!g->RaycastTarget() || !g->IsEnabledOnActiveObject()) continue;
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
    // The topmost first. The hits came in drawing order, each at a depth of its own, so the order
    // by depth is theirs reversed (a sort would take a buffer every frame a pointer is over two).
    std::reverse(hits.begin(), hits.end());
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
