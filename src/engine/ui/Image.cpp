#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

constexpr float kHalfPi = 1.57079632679f;

glm::vec2 Lerp2(const glm::vec2& a, const glm::vec2& b, const glm::vec2& t) { return a + (b - a) * t; }

void AddQuad(VertexHelper& vh, const glm::vec2& posMin, const glm::vec2& posMax, const glm::vec4& color,
             const glm::vec2& uvMin, const glm::vec2& uvMax) {
    const int start = vh.CurrentVertCount();
    vh.AddVert({posMin.x, posMin.y, 0.0f}, color, {uvMin.x, uvMin.y});
    vh.AddVert({posMin.x, posMax.y, 0.0f}, color, {uvMin.x, uvMax.y});
    vh.AddVert({posMax.x, posMax.y, 0.0f}, color, {uvMax.x, uvMax.y});
    vh.AddVert({posMax.x, posMin.y, 0.0f}, color, {uvMax.x, uvMin.y});
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

// A quad given by four points of the unit square, mapped onto the drawn rectangle and the uvs.
void AddUnitQuad(VertexHelper& vh, const glm::vec2 (&unit)[4], const Rect& r, const glm::vec4& uv, const glm::vec4& color) {
    const int start = vh.CurrentVertCount();
    for (const glm::vec2& p : unit) {
        const glm::vec2 pos = Lerp2(r.Min(), r.Max(), p);
        const glm::vec2 tex = Lerp2({uv.x, uv.y}, {uv.z, uv.w}, p);
        vh.AddVert({pos.x, pos.y, 0.0f}, color, tex);
    }
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

glm::vec2 RotateClockwise(const glm::vec2& v) { return {v.y, -v.x}; }

// The part of the quarter square c + u*e1 + v*e2 (u, v in 0..1) swept from e1 toward e2 by
// `amount` of a right angle, as four points (a triangle repeats its last point).
bool RadialQuarter(const glm::vec2& c, const glm::vec2& e1, const glm::vec2& e2, float amount, glm::vec2 (&out)[4]) {
    if (amount <= 0.0f) return false;
    amount = std::min(amount, 1.0f);
    auto at = [&](float u, float v) { return c + e1 * u + e2 * v; };
    const float angle = amount * kHalfPi;
    if (amount <= 0.5f) {
        const float t = std::tan(angle);
        out[0] = at(0.0f, 0.0f);
        out[1] = at(1.0f, 0.0f);
        out[2] = at(1.0f, t);
        out[3] = out[2];
    } else {
        const float cot = amount >= 1.0f ? 0.0f : 1.0f / std::tan(angle);
        out[0] = at(0.0f, 0.0f);
        out[1] = at(1.0f, 0.0f);
        out[2] = at(1.0f, 1.0f);
        out[3] = at(cot, 1.0f);
    }
    return true;
}

}  // namespace

void Image::RegisterType() {
    static const bool registered = [] {
        MaskableGraphic::RegisterType();
        ComponentTypeRegistry::Instance().Register<Image, MaskableGraphic>("Image");
        return true;
    }();
    (void)registered;
}

void Image::DeclareFields(FieldList<Image>& fields) {
    fields.Add<int>("type", [](const Image& i) { return static_cast<int>(i.type_); },
                    [](Image& i, const int& v) { i.SetType(static_cast<ImageType>(std::clamp(v, 0, 3))); })
        .Add<int>("fillMethod", [](const Image& i) { return static_cast<int>(i.fillMethod_); },
                  [](Image& i, const int& v) { i.SetFillMethod(static_cast<FillMethod>(std::clamp(v, 0, 4))); })
        .Add("fillOrigin", &Image::fillOrigin_)
        .Add("fillAmount", &Image::fillAmount_)
        .Add("fillClockwise", &Image::fillClockwise_)
        .Add("fillCenter", &Image::fillCenter_)
        .Add("preserveAspect", &Image::preserveAspect_)
        .Add("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier_)
        .Add("alphaHitTestMinimumThreshold", &Image::alphaHitThreshold_);
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == overrideSprite_) return;
    overrideSprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(ImageType type) {
    type_ = type;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    if (method != fillMethod_) fillOrigin_ = 0;
    fillMethod_ = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    const float clamped = std::clamp(amount, 0.0f, 1.0f);
    if (clamped == fillAmount_) return;
    fillAmount_ = clamped;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool on) {
    fillClockwise_ = on;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool on) {
    fillCenter_ = on;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool on) {
    preserveAspect_ = on;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float m) {
    pixelsPerUnitMultiplier_ = std::max(0.01f, m);
    SetVerticesDirty();
}

float Image::PixelsPerUnit() const {
    const float spritePpu = OverrideSprite() ? OverrideSprite()->PixelsPerUnit() : 100.0f;
    const Canvas* canvas = IsAlive() ? GetCanvas() : nullptr;
    const float reference = canvas != nullptr ? canvas->ReferencePixelsPerUnit() : 100.0f;
    return spritePpu / reference;
}

void Image::SetNativeSize() {
    const auto& sprite = OverrideSprite();
    RectTransform* rect = GetRectTransform();
    if (!sprite || rect == nullptr) return;
    const float ppu = PixelsPerUnit();
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(glm::vec2(sprite->Rect().width, sprite->Rect().height) / ppu);
    SetAllDirty();
}

float Image::PreferredWidth() const {
    const auto& sprite = OverrideSprite();
    if (!sprite) return 0.0f;
    if (type_ == ImageType::Sliced || type_ == ImageType::Tiled) return (sprite->Border().x + sprite->Border().z) / PixelsPerUnit();
    return sprite->Rect().width / PixelsPerUnit();
}

float Image::PreferredHeight() const {
    const auto& sprite = OverrideSprite();
    if (!sprite) return 0.0f;
    if (type_ == ImageType::Sliced || type_ == ImageType::Tiled) return (sprite->Border().y + sprite->Border().w) / PixelsPerUnit();
    return sprite->Rect().height / PixelsPerUnit();
}

Rect Image::DrawingRect() const {
    Rect r = GetPixelAdjustedRect();
    const auto& sprite = OverrideSprite();
    if (!sprite || sprite->Rect().width <= 0.0f || sprite->Rect().height <= 0.0f) return r;
    const glm::vec4 pad = sprite->Padding();
    const glm::vec2 size(sprite->Rect().width, sprite->Rect().height);
    const glm::vec2 whole = size + glm::vec2(pad.x + pad.z, pad.y + pad.w);
    if (preserveAspect_) {
        const float spriteRatio = whole.x / whole.y;
        const float rectRatio = r.height != 0.0f ? r.width / r.height : 0.0f;
        if (spriteRatio > rectRatio) {
            const float h = r.width / spriteRatio;
            r.y += (r.height - h) * sprite->Pivot().y;
            r.height = h;
        } else {
            const float w = r.height * spriteRatio;
            r.x += (r.width - w) * sprite->Pivot().x;
            r.width = w;
        }
    }
    // Padding is the transparent margin cut off the sprite: draw only the kept part.
    const glm::vec4 frac(pad.x / whole.x, pad.y / whole.y, (whole.x - pad.z) / whole.x, (whole.y - pad.w) / whole.y);
    return Rect::MinMax({r.x + r.width * frac.x, r.y + r.height * frac.y}, {r.x + r.width * frac.z, r.y + r.height * frac.w});
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (!OverrideSprite()) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    switch (type_) {
        case ImageType::Simple: GenerateSimple(vh); break;
        case ImageType::Sliced: GenerateSliced(vh); break;
        case ImageType::Tiled: GenerateTiled(vh); break;
        case ImageType::Filled: GenerateFilled(vh); break;
    }
}

void Image::GenerateSimple(VertexHelper& vh) const {
    const Rect r = DrawingRect();
    const glm::vec4 uv = OverrideSprite()->OuterUV();
    AddQuad(vh, r.Min(), r.Max(), Color(), {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::GenerateSliced(VertexHelper& vh) const {
    const auto& sprite = *OverrideSprite();
    const Rect r = GetPixelAdjustedRect();
    glm::vec4 border = sprite.Border() / (PixelsPerUnit() * pixelsPerUnitMultiplier_);
    // Borders wider than the rectangle shrink together so the slices never cross.
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = border[axis] + border[axis + 2];
        const float size = axis == 0 ? r.width : r.height;
        if (sum > size && sum > 0.0f) {
            border[axis] *= size / sum;
            border[axis + 2] *= size / sum;
        }
    }
    const glm::vec4 outer = sprite.OuterUV();
    const glm::vec4 inner = sprite.InnerUV();
    const float xs[4] = {r.x, r.x + border.x, r.x + r.width - border.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + border.y, r.y + r.height - border.w, r.y + r.height};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1) continue;
            AddQuad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, Color(), {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
    }
}

void Image::GenerateTiled(VertexHelper& vh) const {
    const auto& sprite = *OverrideSprite();
    const Rect r = GetPixelAdjustedRect();
    const float ppu = PixelsPerUnit() * pixelsPerUnitMultiplier_;
    const glm::vec4 border = sprite.Border();
    const glm::vec4 inner = sprite.InnerUV();
    // The middle of the sprite repeats; a tile smaller than a unit would make a flood of quads.
    const glm::vec2 tile(std::max(1.0f, (sprite.Rect().width - border.x - border.z) / ppu),
                         std::max(1.0f, (sprite.Rect().height - border.y - border.w) / ppu));
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    for (float y = r.y; y < r.y + r.height - 1e-4f; y += tile.y) {
        const float y2 = std::min(y + tile.y, r.y + r.height);
        for (float x = r.x; x < r.x + r.width - 1e-4f; x += tile.x) {
            const float x2 = std::min(x + tile.x, r.x + r.width);
            const glm::vec2 uvMax(inner.x + (inner.z - inner.x) * (x2 - x) / tile.x,
                                  inner.y + (inner.w - inner.y) * (y2 - y) / tile.y);
            AddQuad(vh, {x, y}, {x2, y2}, Color(), {inner.x, inner.y}, uvMax);
        }
    }
}

void Image::GenerateFilled(VertexHelper& vh) const {
    if (fillAmount_ <= 0.0f) return;
    const Rect r = DrawingRect();
    const glm::vec4 uv = OverrideSprite()->OuterUV();
    const float a = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        glm::vec2 lo(0.0f), hi(1.0f);
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        if (fillOrigin_ == 1) lo[axis] = 1.0f - a;
        else hi[axis] = a;
        const glm::vec2 unit[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        AddUnitQuad(vh, unit, r, uv, Color());
        return;
    }
    // Radial fills: quarter squares around a centre, each swept in turn. Directions are unit
    // steps; `reach` scales them to the distance from the centre to the square's edge.
    glm::vec2 center;
    glm::vec2 start;
    glm::vec2 reach(1.0f);
    int quarters = 1;
    auto turn = [this](const glm::vec2& v) { return fillClockwise_ ? RotateClockwise(v) : -RotateClockwise(v); };
    const int o = std::clamp(fillOrigin_, 0, 3);
    if (fillMethod_ == FillMethod::Radial90) {
        static const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        center = corners[o];
        const glm::vec2 alongX(center.x == 0.0f ? 1.0f : -1.0f, 0.0f);
        const glm::vec2 alongY(0.0f, center.y == 0.0f ? 1.0f : -1.0f);
        // Of the corner's two edges the sweep starts on the one that turns onto the other.
        start = turn(alongX) == alongY ? alongX : alongY;
    } else if (fillMethod_ == FillMethod::Radial180) {
        static const glm::vec2 edges[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        center = edges[o];
        const glm::vec2 inward = glm::normalize(glm::vec2(0.5f) - center);
        reach = inward.x == 0.0f ? glm::vec2(0.5f, 1.0f) : glm::vec2(1.0f, 0.5f);
        // Start along the origin edge, on the side from which the turn points inward.
        start = glm::vec2(inward.y, inward.x);
        if (glm::dot(turn(start), inward) <= 0.0f) start = -start;
        quarters = 2;
    } else {
        static const glm::vec2 dirs[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
        center = {0.5f, 0.5f};
        reach = glm::vec2(0.5f);
        start = dirs[o];
        quarters = 4;
    }
    glm::vec2 d1 = start;
    for (int q = 0; q < quarters; ++q) {
        const glm::vec2 d2 = turn(d1);
        const float share = std::clamp(a * static_cast<float>(quarters) - static_cast<float>(q), 0.0f, 1.0f);
        glm::vec2 unit[4];
        if (RadialQuarter(center, d1 * reach, d2 * reach, share, unit)) AddUnitQuad(vh, unit, r, uv, Color());
        d1 = d2;
    }
}

bool Image::IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const {
    if (alphaHitThreshold_ <= 0.0f) return true;
    if (alphaHitThreshold_ > 1.0f) return false;
    const auto& sprite = OverrideSprite();
    const RectTransform* rect = GetRectTransform();
    if (!sprite || !sprite->Texture() || rect == nullptr) return true;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, eventCamera, local)) return false;
    const Rect r = DrawingRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    const glm::vec2 t = (local - r.Min()) / r.Size();
    const glm::vec4 uv = sprite->OuterUV();
    const Texture2D& tex = *sprite->Texture();
    const int px = std::clamp(static_cast<int>((uv.x + (uv.z - uv.x) * t.x) * static_cast<float>(tex.Width())), 0, tex.Width() - 1);
    const int py = std::clamp(static_cast<int>((uv.y + (uv.w - uv.y) * t.y) * static_cast<float>(tex.Height())), 0, tex.Height() - 1);
    const int bpp = BytesPerPixel(tex.Format());
    const size_t index = (static_cast<size_t>(py) * static_cast<size_t>(tex.Width()) + static_cast<size_t>(px)) * static_cast<size_t>(bpp);
    if (tex.Format() == TextureFormat::RGB24 || index + static_cast<size_t>(bpp) > tex.Pixels().size()) return true;
    const uint8_t alpha = tex.Pixels()[index + static_cast<size_t>(bpp - 1)];
    return static_cast<float>(alpha) / 255.0f >= alphaHitThreshold_;
}

// ---- RawImage -----------------------------------------------------------------------------------

void RawImage::RegisterType() {
    static const bool registered = [] {
        MaskableGraphic::RegisterType();
        ComponentTypeRegistry::Instance().Register<RawImage, MaskableGraphic>("RawImage");
        return true;
    }();
    (void)registered;
}

void RawImage::DeclareFields(FieldList<RawImage>& fields) {
    fields.Add<glm::vec4>("uvRect", [](const RawImage& i) { return glm::vec4(i.uvRect_.x, i.uvRect_.y, i.uvRect_.width, i.uvRect_.height); },
                          [](RawImage& i, const glm::vec4& v) { i.SetUvRect({v.x, v.y, v.z, v.w}); });
}

void RawImage::SetTexture(std::shared_ptr<const Texture2D> texture) {
    texture_ = std::move(texture);
    if (texture_) renderTexture_ = RenderTextureRef();
    SetAllDirty();
}

void RawImage::SetRenderTexture(RenderTexture* texture) {
    renderTexture_ = RenderTextureRef(texture);
    if (texture != nullptr) texture_.reset();
    SetAllDirty();
}

void RawImage::SetUvRect(const Rect& rect) {
    uvRect_ = rect;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    if (!texture_ || rect == nullptr) return;
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({static_cast<float>(texture_->Width()) * uvRect_.width, static_cast<float>(texture_->Height()) * uvRect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = GetPixelAdjustedRect();
    AddQuad(vh, r.Min(), r.Max(), Color(), uvRect_.Min(), uvRect_.Max());
}

}  // namespace engine::ui
