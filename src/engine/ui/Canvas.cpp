#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/physics/Camera.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

RectTransform& EnsureRectTransform(SceneObject& object) {
    // Widgets ask this on every move (tweens each frame), so the cast is the remembered one.
    if (auto* rect = ComponentCast<RectTransform>(&object.GetTransform())) return *rect;
    RectTransform::RegisterType();
    auto& rect = static_cast<RectTransform&>(object.ReplaceTransform(std::make_unique<RectTransform>()));
    rect.AnnounceToParent();
    return rect;
}

// ---- Canvas -------------------------------------------------------------------------------------

void Canvas::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Canvas>("Canvas");
        return true;
    }();
    (void)registered;
}

void Canvas::DeclareFields(FieldList<Canvas>& fields) {
    fields.Add<int>("renderMode", [](const Canvas& c) { return static_cast<int>(c.renderMode_); },
                    [](Canvas& c, const int& v) { c.SetRenderMode(static_cast<RenderMode>(std::clamp(v, 0, 2))); })
        .Add("planeDistance", &Canvas::planeDistance_)
        .Add("sortingLayerID", &Canvas::sortingLayerId_)
        .Add("sortingOrder", &Canvas::sortingOrder_)
        .Add("overrideSorting", &Canvas::overrideSorting_)
        .Add("pixelPerfect", &Canvas::pixelPerfect_)
        .Add("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit_);
}

int Canvas::sortingLayerValueOf(int id) { return SortingLayers::ValueOf(id); }

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    Refresh();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    Refresh();
}

void Canvas::SetPlaneDistance(float distance) {
    planeDistance_ = distance;
    Refresh();
}

void Canvas::SetScaleFactor(float factor) {
    if (!(factor > 0.0f)) return;
    scaleFactor_ = factor;
    Refresh();
}

void Canvas::FindPlace() const {
    const SceneObject* parent = GetSceneObject().ParentObject();
    parentCanvas_ = parent != nullptr ? parent->GetComponentInParent<Canvas>() : nullptr;
    Canvas* root = const_cast<Canvas*>(this);
    for (const SceneObject* o = parent; o != nullptr; o = o->ParentObject()) {
        if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->Enabled()) root = c;
    }
    rootCanvas_ = root;
    placeVersion_ = SceneObject::HierarchyVersion();
}

const Canvas* Canvas::ParentCanvas() const {
    if (placeVersion_ != SceneObject::HierarchyVersion()) FindPlace();
    return parentCanvas_;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::RootCanvas() const {
    if (placeVersion_ != SceneObject::HierarchyVersion()) FindPlace();
    return rootCanvas_;
}

bool Canvas::OverrideSorting() const {
    if (IsRootCanvas()) return false;
    return overrideSorting_ && IsActiveAndEnabled();
}

void Canvas::SetOverrideSorting(bool override) {
    // An inactive nested canvas does not take the override: the game re-applies it once the
    // canvas is shown.
    if (override && !IsActiveAndEnabled()) return;
    overrideSorting_ = override;
}

int Canvas::SortingLayerID() const {
    const Canvas* parent = ParentCanvas();
    if (parent == nullptr || OverrideSorting()) return sortingLayerId_;
    return parent->SortingLayerID();
}

int Canvas::SortingOrder() const {
    const Canvas* parent = ParentCanvas();
    if (parent == nullptr || OverrideSorting()) return sortingOrder_;
    return parent->SortingOrder();
}

int Canvas::RenderOrder() const {
    int depth = 0;
    for (const SceneObject* o = GetSceneObject().ParentObject(); o != nullptr; o = o->ParentObject()) ++depth;
    return depth;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera_.Get();
}

Canvas::AuthoredRect Canvas::AuthoredRectOf(const RectTransform& rect) {
    return AuthoredRect{rect.AnchorMin(), rect.AnchorMax(), rect.SizeDelta(), rect.AnchoredPosition3D(),
                        rect.LocalScale(), rect.LocalRotation()};
}

void Canvas::NoteRectBeforeMove(const RectTransform& rect) {
    if (!authoredRect_) rectBeforeMove_ = AuthoredRectOf(rect);
}

void Canvas::HoldAuthoredRect(const RectTransform& rect) {
    if (authoredRect_) return;
    authoredRect_ = rectBeforeMove_ ? *rectBeforeMove_ : AuthoredRectOf(rect);
}

void Canvas::Recount() {
    const bool below = authoredRect_.has_value() && GetSceneObject().ParentObject() != nullptr;
    if (below == counted_) return;
    heldRects_ += below ? 1 : -1;
    counted_ = below;
}

void Canvas::GiveBackAuthoredRect() {
    if (!authoredRect_) return;
    const AuthoredRect held = *authoredRect_;
    authoredRect_.reset();
    auto* rect = ComponentCast<RectTransform>(&GetTransform());
    if (rect == nullptr) return;
    rect->SetAnchorMin(held.anchorMin);
    rect->SetAnchorMax(held.anchorMax);
    rect->SetSizeDelta(held.sizeDelta);
    rect->SetLocalScale(held.scale);
    rect->SetLocalRotation(held.rotation);
    rect->SetAnchoredPosition3D(held.anchoredPosition);
}

Canvas::~Canvas() {
    if (counted_) --heldRects_;
}

void Canvas::Refresh() {
    if (!IsRootCanvas()) {
        GiveBackAuthoredRect();
        Recount();
        return;
    }
    if (renderMode_ == RenderMode::WorldSpace) {
        Recount();
        return;
    }
    RectTransform& rect = EnsureRectTransform(GetSceneObject());
    HoldAuthoredRect(rect);
    Recount();
    const SystemInfo& info = GetEngine().GetSystemInfo();
    const glm::vec2 screen(static_cast<float>(info.screenWidth), static_cast<float>(info.screenHeight));
    const glm::vec2 size = screen / scaleFactor_;
    Camera* camera = worldCamera_.Get();
    if (renderMode_ == RenderMode::ScreenSpaceCamera && camera != nullptr) {
        // The plane at the given distance, scaled so the canvas fills the camera's view.
        const float worldHeight = 2.0f * planeDistance_ * std::tan(glm::radians(camera->FieldOfView()) * 0.5f);
        const float scale = worldHeight / std::max(size.y, 1e-6f);
        const Transform& eye = camera->GetTransform();
        rect.DriveAsRoot(size, eye.Position() + eye.Forward() * planeDistance_, glm::vec3(scale));
        rect.SetRotation(eye.Rotation());
        return;
    }
    rect.DriveAsRoot(size, glm::vec3(screen * 0.5f, 0.0f), glm::vec3(scaleFactor_));
    rect.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// ---- CanvasScaler -------------------------------------------------------------------------------

void CanvasScaler::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<CanvasScaler>("CanvasScaler");
        return true;
    }();
    (void)registered;
}

void CanvasScaler::DeclareFields(FieldList<CanvasScaler>& fields) {
    fields.Add<int>("uiScaleMode", [](const CanvasScaler& c) { return static_cast<int>(c.scaleMode_); },
                    [](CanvasScaler& c, const int& v) { c.scaleMode_ = static_cast<ScaleMode>(std::clamp(v, 0, 2)); })
        .Add("scaleFactor", &CanvasScaler::scaleFactor_)
        .Add("referenceResolution", &CanvasScaler::referenceResolution_)
        .Add<int>("screenMatchMode", [](const CanvasScaler& c) { return static_cast<int>(c.matchMode_); },
                  [](CanvasScaler& c, const int& v) { c.matchMode_ = static_cast<ScreenMatchMode>(std::clamp(v, 0, 2)); })
        .Add("matchWidthOrHeight", &CanvasScaler::match_)
        .Add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit_)
        .Add("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit_);
}

float CanvasScaler::FactorFor(const glm::vec2& screen) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    if (scaleMode_ == ScaleMode::ConstantPhysicalSize) {
        // Points (1/72 inch) of the device; without a known density the design's 96 dpi.
        const float dpi = GetSceneObject().IsAlive() ? GetEngine().GetSystemInfo().screenDpi : 96.0f;
        return (dpi > 0.0f ? dpi : 96.0f) / 72.0f;
    }
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) return 1.0f;
    const glm::vec2 ratio = screen / referenceResolution_;
    switch (matchMode_) {
        case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space keeps 2x wider and 2x narrower screens symmetric.
            const float blend = std::lerp(std::log2(ratio.x), std::log2(ratio.y), std::clamp(match_, 0.0f, 1.0f));
            return std::exp2(blend);
        }
    }
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsRootCanvas() || !IsActiveAndEnabled()) return;
    if (canvas->GetRenderMode() == RenderMode::WorldSpace) {
        canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
        canvas->SetScaleFactor(dynamicPixelsPerUnit_);
        return;
    }
    const SystemInfo& info = GetEngine().GetSystemInfo();
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
    canvas->SetScaleFactor(FactorFor({static_cast<float>(info.screenWidth), static_cast<float>(info.screenHeight)}));
}

// ---- CanvasGroup --------------------------------------------------------------------------------

void CanvasGroup::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<CanvasGroup>("CanvasGroup");
        return true;
    }();
    (void)registered;
}

void CanvasGroup::DeclareFields(FieldList<CanvasGroup>& fields) {
    fields.Add("alpha", &CanvasGroup::alpha_)
        .Add("interactable", &CanvasGroup::interactable_)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

void CanvasGroup::SetInteractable(bool on) {
    interactable_ = on;
    Changed();
}
void CanvasGroup::SetBlocksRaycasts(bool on) {
    blocksRaycasts_ = on;
    Changed();
}
void CanvasGroup::SetIgnoreParentGroups(bool on) {
    ignoreParentGroups_ = on;
    Changed();
}

CanvasGroup::Effect CanvasGroup::Of(const SceneObject& object) {
    Effect effect;
    for (const SceneObject* o = &object; o != nullptr; o = o->ParentObject()) {
        bool stop = false;
        // Every press and hover asks this of each ancestor: no list copies, and the remembered
        // cast rather than a dynamic_cast per component.
        o->ForEachComponent([&](const Component* c) {
            const CanvasGroup* g = ComponentCast<const CanvasGroup>(c);
            if (g == nullptr || !g->IsActiveAndEnabled()) return;
            effect.alpha *= g->alpha_;
            effect.interactable = effect.interactable && g->interactable_;
            effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        });
        if (stop) break;
    }
    return effect;
}

namespace {

// Every behaviour on the object and below it but the group itself, enabled or not, components in
// order before children, leaving out those known to ignore the notice. The walk copies no lists.
template <class Listener>
void GatherGroupListeners(const SceneObject& object, const CanvasGroup* group, SmallList<Listener, 2>& out) {
    object.ForEachComponent([group, &out](Component* c) {
        if (c == group) return;
        if (UIBehaviour* b = ComponentCast<UIBehaviour>(c); b != nullptr && b->HearsCanvasGroup()) {
            out.push_back({b, ComponentCast<Graphic>(c)});
        }
    });
    const Transform& t = object.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) GatherGroupListeners(t.GetChild(i)->GetSceneObject(), group, out);
}

}  // namespace

void CanvasGroup::Changed() {
    if (listenersVersion_ != SceneObject::HierarchyVersion()) return GatherAndNotice();
    // Until the first behaviour's handler runs, the list is exactly as gathered at the hierarchy's
    // present version, and every destruction moves that version: the graphics at its head are all
    // alive and no rebuild pass can have run, so they are marked without asking either. For most
    // groups (a fading panel and its images) that is the whole list. Those not yet listed for the
    // rebuild are listed after, in the same order, which ends as listing each as it is marked.
    const Listener* const head = listeners_.data();
    const size_t graphics = graphicHead_;
    const uint64_t pass = registry_->Pass();
    bool unlisted = false;
    for (size_t i = 0; i < graphics; ++i) {
        Graphic* const g = head[i].graphic;
        g->verticesDirty_ = true;
        unlisted |= g->markedForPass_ != pass;
    }
    if (unlisted || graphics != listeners_.size()) NoticeRest(unlisted);
}

void CanvasGroup::GatherAndNotice() {
    listeners_.clear();
    GatherGroupListeners(GetSceneObject(), this, listeners_);
    graphicHead_ = 0;
    while (graphicHead_ < listeners_.size() && listeners_[graphicHead_].graphic != nullptr) ++graphicHead_;
    registry_ = &CanvasUpdateRegistry::Of(GetEngine());
    listenersVersion_ = SceneObject::HierarchyVersion();
    Changed();
}

void CanvasGroup::NoticeRest(bool unlisted) {
    if (unlisted) {
        for (size_t i = 0; i < graphicHead_; ++i) registry_->MarkGraphic(*listeners_[i].graphic);
    }
    // The handlers only mark state dirty. Should one destroy a listener all the same, its memory
    // lasts to the end of the frame and it reads as dead here; the next notice walks afresh. By
    // index: a notice from inside a handler may gather the list again.
    for (size_t i = graphicHead_; i < listeners_.size(); ++i) {
        const Listener listener = listeners_[i];
        if (Graphic* g = listener.graphic) {
            // What the graphic's own notice does; a graphic always hears it. The pass is read for
            // each: a handler before may have run the rebuild.
            if (!g->IsAlive()) continue;
            g->verticesDirty_ = true;
            if (g->markedForPass_ != registry_->Pass()) registry_->MarkGraphic(*g);
            continue;
        }
        UIBehaviour* b = listener.behaviour;
        if (!b->IsAlive()) continue;
        b->OnCanvasGroupChanged();
        // One that turned out deaf leaves the list, unless the handler already replaced the list.
        if (!b->HearsCanvasGroup() && i < listeners_.size() && listeners_[i].behaviour == b) {
            listeners_.erase(i);
            --i;
        }
    }
}

// ---- RectMask2D ---------------------------------------------------------------------------------

void RectMask2D::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<RectMask2D>("RectMask2D");
        return true;
    }();
    (void)registered;
}

bool RectMask2D::IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled()) return true;
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    return rect == nullptr || RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

}  // namespace engine::ui
