#include "engine/ui/Graphic.h"
#include "engine/ui/ComponentCast.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Graphic, Component>("Graphic");
        return true;
    }();
    (void)registered;
}

void Graphic::DeclareFields(FieldList<Graphic>& fields) {
    fields.Add<glm::vec4>("color", &Graphic::Color, &Graphic::SetColor)
        .Add("raycastTarget", &Graphic::raycastTarget_);
}

void Graphic::SetColor(const glm::vec4& color) {
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<const Material> material) {
    material_ = std::move(material);
    SetMaterialDirty();
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

CanvasUpdateRegistry& Graphic::Registry() {
    if (registry_ == nullptr) registry_ = &CanvasUpdateRegistry::Of(GetEngine());
    return *registry_;
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    // A fade marks its graphics every frame; all but the first mark of a pass stop here.
    if (IsAlive() && markedForPass_ != Registry().Pass()) Registry().MarkGraphic(*this);
}

void Graphic::SetMaterialDirty() {
    materialDirty_ = true;
    if (IsAlive()) Registry().MarkGraphic(*this);
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

RectTransform* Graphic::GetRectTransform() const { return ComponentCast<RectTransform>(&GetTransform()); }

Canvas* Graphic::GetCanvas() const { return GetSceneObject().GetComponentInParent<Canvas>(); }

Rect Graphic::GetPixelAdjustedRect() const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr ? rect->GetRect() : Rect{};
}

void Graphic::Rebuild() {
    if (verticesDirty_) UpdateGeometry();
    materialDirty_ = false;
}

namespace {

// The builders meshes are made in, kept with their room: a label whose text changes every frame
// would otherwise grow a fresh builder each time. A graphic may rebuild another from inside its
// own rebuild (a text placing its emoji board), so there is one builder for each level of that.
class ScratchBuilders {
public:
    class Lease {
    public:
        explicit Lease(ScratchBuilders& owner) : owner_(owner), helper_(owner.Take()) {}
        ~Lease() { --owner_.depth_; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        VertexHelper& Helper() { return helper_; }

    private:
        ScratchBuilders& owner_;
        VertexHelper& helper_;
    };

    static ScratchBuilders& Instance() {
        thread_local ScratchBuilders builders;
        return builders;
    }

private:
    VertexHelper& Take() {
        if (depth_ == helpers_.size()) {
            helpers_.push_back(std::make_unique<VertexHelper>());
            // Every mesh of the thread is made in these: room for a long paragraph of text from
            // the start, rather than a step up each time a text longer than any before appears.
            constexpr size_t kStartingQuads = 256;
            helpers_.back()->Reserve(4 * kStartingQuads, 6 * kStartingQuads);
        }
        VertexHelper& helper = *helpers_[depth_++];
        helper.Clear();
        return helper;
    }

    std::vector<std::unique_ptr<VertexHelper>> helpers_;
    size_t depth_ = 0;
};

}  // namespace

void Graphic::UpdateGeometry() {
    ScratchBuilders::Lease lease(ScratchBuilders::Instance());
    VertexHelper& vh = lease.Helper();
    OnPopulateMesh(vh);
    GetSceneObject().ForEachComponent([&vh](Component* c) {
        if (auto* effect = ComponentCast<BaseMeshEffect>(c); effect != nullptr && effect->IsActiveAndEnabled()) {
            effect->ModifyMesh(vh);
        }
    });
    vh.FillMesh(mesh_);
    verticesDirty_ = false;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = GetPixelAdjustedRect();
    vh.AddVert({r.x, r.y, 0.0f}, color_, {0.0f, 0.0f});
    vh.AddVert({r.x, r.y + r.height, 0.0f}, color_, {0.0f, 1.0f});
    vh.AddVert({r.x + r.width, r.y + r.height, 0.0f}, color_, {1.0f, 1.0f});
    vh.AddVert({r.x + r.width, r.y, 0.0f}, color_, {1.0f, 0.0f});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void Graphic::CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    glm::vec4 to = target;
    if (!useRGB) to = glm::vec4(glm::vec3(rendererColor_), target.a);
    if (!useAlpha) to.a = rendererColor_.a;
    if (rendererColor_ == to) {
        fade_.active = false;
        return;
    }
    if (duration <= 0.0f || !IsActiveAndEnabled()) {
        rendererColor_ = to;
        fade_.active = false;
        return;
    }
    fade_ = {rendererColor_, to, duration, 0.0f, ignoreTimeScale, true};
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(glm::vec4(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::Update() {
    if (!fade_.active) return;
    const Time& time = GetEngine().GetTime();
    fade_.elapsed += fade_.unscaled ? time.UnscaledDeltaTime() : time.DeltaTime();
    const float t = std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f);
    rendererColor_ = fade_.from + (fade_.to - fade_.from) * t;
    if (t >= 1.0f) fade_.active = false;
}

bool Graphic::Raycast(const glm::vec2& screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled()) return false;
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera)) {
        return false;
    }
    // Filters on the object and every ancestor up to the first group that ignores its parents.
    // The components are visited in place (a pointer over a panel asks every frame); once one
    // refuses, the rest are passed over unasked.
    bool refused = false;
    for (const SceneObject* o = &GetSceneObject(); o != nullptr && !refused; o = o->ParentObject()) {
        bool stop = false;
        o->ForEachComponent([&](Component* c) {
            if (refused) return;
            if (const auto* group = ComponentCast<const CanvasGroup>(c)) {
                if (!group->IsActiveAndEnabled()) return;
                if (!group->BlocksRaycasts()) {
                    refused = true;
                    return;
                }
                stop = stop || group->IgnoreParentGroups();
            } else if (const auto* filter = ComponentCast<const RaycastFilter>(c); filter != nullptr && c->IsActiveAndEnabled()) {
                refused = !filter->IsRaycastLocationValid(screenPoint, eventCamera);
            }
        });
        if (stop && !refused) {
            // Masks above still clip; only the groups stop here.
            for (const SceneObject* up = o->ParentObject(); up != nullptr && !refused; up = up->ParentObject()) {
                up->ForEachComponent([&](Component* c) {
                    if (refused) return;
                    if (const auto* mask = ComponentCast<const RectMask2D>(c)) {
                        refused = !mask->IsRaycastLocationValid(screenPoint, eventCamera);
                    }
                });
            }
            break;
        }
    }
    return !refused;
}

// ---- MaskableGraphic ----------------------------------------------------------------------------

void MaskableGraphic::RegisterType() {
    static const bool registered = [] {
        Graphic::RegisterType();
        ComponentTypeRegistry::Instance().Register<MaskableGraphic, Graphic>("MaskableGraphic");
        return true;
    }();
    (void)registered;
}

void MaskableGraphic::DeclareFields(FieldList<MaskableGraphic>& fields) { fields.Add("maskable", &MaskableGraphic::maskable_); }

bool MaskableGraphic::Raycast(const glm::vec2& screenPoint, const Camera* eventCamera) const {
    if (maskable_) return Graphic::Raycast(screenPoint, eventCamera);
    // Not clipped: only its own rectangle, groups and non-mask filters decide.
    if (!IsActiveAndEnabled()) return false;
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera)) return false;
    bool refused = false;
    for (const SceneObject* o = &GetSceneObject(); o != nullptr && !refused; o = o->ParentObject()) {
        o->ForEachComponent([&](Component* c) {
            if (refused) return;
            if (const auto* group = ComponentCast<const CanvasGroup>(c)) {
                refused = group->IsActiveAndEnabled() && !group->BlocksRaycasts();
            } else if (const auto* filter = ComponentCast<const RaycastFilter>(c);
                       filter != nullptr && c->IsActiveAndEnabled() && ComponentCast<const RectMask2D>(c) == nullptr) {
                refused = !filter->IsRaycastLocationValid(screenPoint, eventCamera);
            }
        });
    }
    return !refused;
}

// ---- mesh effects -------------------------------------------------------------------------------

void BaseMeshEffect::DirtyGraphic() {
    if (!IsAlive()) return;
    if (Graphic* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}

void Shadow::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Shadow>("Shadow");
        return true;
    }();
    (void)registered;
}

void Shadow::DeclareFields(FieldList<Shadow>& fields) {
    fields.Add("effectColor", &Shadow::effectColor_)
        .Add("effectDistance", &Shadow::effectDistance_)
        .Add("useGraphicAlpha", &Shadow::useGraphicAlpha_);
}

void Shadow::AppendShadow(const std::vector<UIVertex>& in, std::vector<UIVertex>& out, const glm::vec2& offset) const {
    for (UIVertex v : in) {
        v.position.x += offset.x;
        v.position.y += offset.y;
        const float alpha = useGraphicAlpha_ ? effectColor_.a * v.color.a : effectColor_.a;
        v.color = glm::vec4(glm::vec3(effectColor_), alpha);
        out.push_back(v);
    }
}

namespace {

// The streams the shadows are made in, kept with their room between rebuilds: an outlined label
// whose text changes every frame would otherwise copy its mesh into two fresh lists each time.
// Nothing a shadow calls while it fills them rebuilds another mesh.
struct ShadowStreams {
    std::vector<UIVertex> stream;
    std::vector<UIVertex> out;
    static ShadowStreams& Instance() {
        thread_local ShadowStreams streams;
        return streams;
    }
};

}  // namespace

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled()) return;
    ShadowStreams& scratch = ShadowStreams::Instance();
    std::vector<UIVertex>& stream = scratch.stream;
    vh.GetUIVertexStream(stream);
    // The copy goes first so that it draws beneath the original.
    std::vector<UIVertex>& out = scratch.out;
    out.clear();
    out.reserve(stream.size() * 2);
    AppendShadow(stream, out, effectDistance_);
    out.insert(out.end(), stream.begin(), stream.end());
    vh.AddUIVertexTriangleStream(out);
}

void Outline::RegisterType() {
    static const bool registered = [] {
        Shadow::RegisterType();
        ComponentTypeRegistry::Instance().Register<Outline, Shadow>("Outline");
        return true;
    }();
    (void)registered;
}

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled()) return;
    ShadowStreams& scratch = ShadowStreams::Instance();
    std::vector<UIVertex>& stream = scratch.stream;
    vh.GetUIVertexStream(stream);
    const glm::vec2 d = EffectDistance();
    std::vector<UIVertex>& out = scratch.out;
    out.clear();
    out.reserve(stream.size() * 5);
    for (const glm::vec2 offset : {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)}) {
        AppendShadow(stream, out, offset);
    }
    out.insert(out.end(), stream.begin(), stream.end());
    vh.AddUIVertexTriangleStream(out);
}

}  // namespace engine::ui
