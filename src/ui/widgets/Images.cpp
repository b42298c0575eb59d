#include "ui/widgets/Images.h"

#include <algorithm>
#include <any>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "core/ListPool.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/GNewUITools.h"

namespace client {

namespace ui = engine::ui;

namespace {

glm::vec2 PivotOf(const ui::RectTransform* rect) { return rect != nullptr ? rect->Pivot() : glm::vec2(0.5f); }

}  // namespace

// ---- GImage ----

void GImage::DeclareFields(engine::FieldList<GImage>& fields) { fields.Add("m_UvFillMethod", &GImage::m_UvFillMethod); }

void GImage::AddQuad(ui::VertexHelper& vh, glm::vec2 min, glm::vec2 max, const glm::vec4& color, glm::vec2 uvMin,
                     glm::vec2 uvMax) {
  const int n = vh.CurrentVertCount();
  vh.AddVert({min.x, min.y, 0.0f}, color, {uvMin.x, uvMin.y});
  vh.AddVert({min.x, max.y, 0.0f}, color, {uvMin.x, uvMax.y});
  vh.AddVert({max.x, max.y, 0.0f}, color, {uvMax.x, uvMax.y});
  vh.AddVert({max.x, min.y, 0.0f}, color, {uvMax.x, uvMin.y});
  vh.AddTriangle(n, n + 1, n + 2);
  vh.AddTriangle(n + 2, n + 3, n);
}

glm::vec4 GImage::GetDrawingDimensions(bool shouldPreserveAspect) const {
  const auto& sprite = OverrideSprite();
  glm::vec2 size(0.0f);
  glm::vec4 padding(0.0f);
  if (sprite) {
    size = {sprite->Rect().width, sprite->Rect().height};
    padding = sprite->Padding();
  }
  ui::Rect r = GetPixelAdjustedRect();
  const float w = std::round(size.x), h = std::round(size.y);
  // A sprite under one pixel has no margins to trim; dividing by its size would give NaN corners.
  const glm::vec4 insets = w > 0.0f && h > 0.0f
                               ? glm::vec4(padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h)
                               : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  if (shouldPreserveAspect && size.x != 0.0f && size.y != 0.0f && r.height != 0.0f) {
    const glm::vec2 pivot = PivotOf(GetRectTransform());
    const float aspect = size.x / size.y;
    if (aspect > r.width / r.height) {
      const float old = r.height;
      r.height = r.width / aspect;
      r.y += (old - r.height) * pivot.y;
    } else {
      const float old = r.width;
      r.width = r.height * aspect;
      r.x += (old - r.width) * pivot.x;
    }
  }
  return {r.x + r.width * insets.x, r.y + r.height * insets.y, r.x + r.width * insets.z, r.y + r.height * insets.w};
}

void GImage::OnPopulateMesh(ui::VertexHelper& vh) {
  if (!OverrideSprite() || m_UvFillMethod == UVFillMethod::None) {
    Image::OnPopulateMesh(vh);
    return;
  }
  switch (Type()) {
    case ui::ImageType::Simple:
      BuildOwnLayout(vh);
      return;
    case ui::ImageType::Sliced:
      engine::Log::Error("GImage Type not supported for this method.");
      Image::OnPopulateMesh(vh);
      return;
    case ui::ImageType::Tiled:
    case ui::ImageType::Filled:
      engine::Log::Error("GImage Type not supported for this method.");
      vh.Clear();
      return;
  }
}

void GImage::BuildOwnLayout(ui::VertexHelper& vh) const {
  vh.Clear();
  const bool preserve = m_UvFillMethod != UVFillMethod::Contain && PreserveAspect();
  glm::vec4 d = GetDrawingDimensions(preserve);
  const auto& sprite = *OverrideSprite();
  const glm::vec4 uv = sprite.OuterUV();
  const float uL = uv.x, vB = uv.y, uR = uv.z, vT = uv.w;
  const float xm = d.x + (d.z - d.x) / 2.0f, ym = d.y + (d.w - d.y) / 2.0f;
  const glm::vec4& c = Color();
  auto vert = [&](float x, float y, float u, float v) { vh.AddVert({x, y, 0.0f}, c, {u, v}); };
  switch (m_UvFillMethod) {
    case UVFillMethod::SymmetryLR:
      vert(d.x, d.y, uL, vB);
      vert(d.x, d.w, uL, vT);
      vert(xm, d.w, uR, vT);
      vert(xm, d.y, uR, vB);
      vert(d.z, d.w, uL, vT);
      vert(d.z, d.y, uL, vB);
      vh.AddTriangle(0, 1, 2);
      vh.AddTriangle(2, 3, 0);
      vh.AddTriangle(3, 2, 4);
      vh.AddTriangle(4, 5, 3);
      break;
    case UVFillMethod::SymmetryUD:
      vert(d.x, d.y, uL, vT);
      vert(d.z, d.y, uR, vT);
      vert(d.x, ym, uL, vB);
      vert(d.z, ym, uR, vB);
      vert(d.x, d.w, uL, vT);
      vert(d.z, d.w, uR, vT);
      vh.AddTriangle(0, 2, 3);
      vh.AddTriangle(3, 1, 0);
      vh.AddTriangle(2, 4, 5);
      vh.AddTriangle(5, 3, 2);
      break;
    case UVFillMethod::SymmetryLRUD:
      AddQuad(vh, {d.x, d.y}, {xm, ym}, c, {uL, vT}, {uR, vB});
      AddQuad(vh, {d.x, ym}, {xm, d.w}, c, {uL, vB}, {uR, vT});
      AddQuad(vh, {xm, d.y}, {d.z, ym}, c, {uR, vT}, {uL, vB});
      AddQuad(vh, {xm, ym}, {d.z, d.w}, c, {uR, vB}, {uL, vT});
      break;
    case UVFillMethod::Contain: {
      const float w = sprite.Rect().width, h = sprite.Rect().height;
      const float rw = d.z - d.x, rh = d.w - d.y;
      const glm::vec2 pivot = PivotOf(GetRectTransform());
      if (w > 0.0f && h > 0.0f) {
        const float grow = rw * h / w - rh;
        if (grow >= 0.0f) {
          d.y -= pivot.y * grow;
          d.w += (1.0f - pivot.y) * grow;
        } else {
          const float wide = rh * w / h - rw;
          d.x -= pivot.x * wide;
          d.z += (1.0f - pivot.x) * wide;
        }
      }
      vert(d.x, d.y, uL, vB);
      vert(d.x, d.w, uL, vT);
      vert(d.z, d.w, uR, vT);
      vert(d.z, d.y, uR, vB);
      vh.AddTriangle(0, 1, 2);
      vh.AddTriangle(2, 3, 0);
      break;
    }
    case UVFillMethod::None:
      break;
  }
}

void GImage::SetNativeSize() {
  const auto& sprite = OverrideSprite();
  ui::RectTransform* rect = GetRectTransform();
  if (!sprite || rect == nullptr) return;
  const glm::vec2 size = glm::vec2(sprite->Rect().width, sprite->Rect().height) / PixelsPerUnit();
  glm::vec2 scale(1.0f);
  switch (m_UvFillMethod) {
    case UVFillMethod::SymmetryLR: scale = {2.0f, 1.0f}; break;
    case UVFillMethod::SymmetryUD: scale = {1.0f, 2.0f}; break;
    case UVFillMethod::SymmetryLRUD: scale = {2.0f, 2.0f}; break;
    default: break;
  }
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta(size * scale);
  SetAllDirty();
}

// ---- GRawImage ----

void GRawImage::DeclareFields(engine::FieldList<GRawImage>& fields) {
  fields.Add("Radius", &GRawImage::Radius).Add("TriangleNum", &GRawImage::TriangleNum);
}

void GRawImage::AddVert(glm::vec2 position, float width, float height, ui::VertexHelper& vh, ui::UIVertex vertex) {
  vertex.position = {position.x, position.y, 0.0f};
  vertex.uv0 = {position.x / width + 0.5f, position.y / height + 0.5f};
  vh.AddVert(vertex);
}

std::vector<glm::vec2> GRawImage::GetTextureUVS(const std::vector<glm::vec2>& points, float width, float height) {
  std::vector<glm::vec2> uvs;
  uvs.reserve(points.size());
  for (const glm::vec2& p : points) uvs.push_back({p.x / width + 0.5f, p.y / height + 0.5f});
  return uvs;
}

void GRawImage::OnPopulateMesh(ui::VertexHelper& vh) {
  vh.Clear();
  const ui::Rect rect = GetPixelAdjustedRect();
  const float tw = rect.width, th = rect.height;
  // An empty rectangle has no texture coordinates to give its corners.
  if (tw <= 0.0f || th <= 0.0f) return;
  const float a = tw / 2.0f, b = th / 2.0f;
  if (Radius < 0.0f) Radius = 0.0f;
  float r = Radius == 0.0f ? a : std::min(tw / Radius, a);
  if (!(r > 0.0f)) r = 0.0f;
  if (TriangleNum < 1) TriangleNum = 3;

  ui::UIVertex templ;
  templ.color = Color();
  std::vector<glm::vec2> points = ListPool<glm::vec2>::Get();
  auto rectangle = [&](glm::vec2 p, glm::vec2 q, glm::vec2 s, glm::vec2 t) {
    const int n = vh.CurrentVertCount();
    for (glm::vec2 v : {p, q, s, t}) AddVert(v, tw, th, vh, templ);
    vh.AddTriangle(n, n + 1, n + 2);
    vh.AddTriangle(n, n + 2, n + 3);
  };
  rectangle({-a, r - b}, {-a, b - r}, {r - a, b - r}, {r - a, r - b});
  rectangle({r - a, -b}, {r - a, b}, {a - r, b}, {a - r, -b});
  rectangle({a - r, r - b}, {a - r, b - r}, {a, b - r}, {a, r - b});

  struct Corner {
    glm::vec2 centre, first;
    float start;
  };
  const float pi = glm::pi<float>();
  const Corner corners[] = {{{r - a, r - b}, {-a, r - b}, pi},
                            {{r - a, b - r}, {r - a, b}, pi / 2.0f},
                            {{a - r, b - r}, {a, b - r}, 0.0f},
                            {{a - r, r - b}, {a - r, -b}, 3.0f * pi / 2.0f}};
  for (const Corner& corner : corners) {
    points.clear();
    points.push_back(corner.centre);
    points.push_back(corner.first);
    for (int k = 1; k <= TriangleNum; ++k) {
      const float angle = corner.start + static_cast<float>(k) * (pi / 2.0f) / static_cast<float>(TriangleNum);
      points.push_back(corner.centre + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    const int centre = vh.CurrentVertCount();
    for (glm::vec2 p : points) AddVert(p, tw, th, vh, templ);
    for (int k = 1; k <= TriangleNum; ++k) vh.AddTriangle(centre, centre + k, centre + k + 1);
  }
  ListPool<glm::vec2>::Release(std::move(points));
}

// ---- GAtlas and GImageGroup ----

std::shared_ptr<const engine::Sprite> GAtlas::FindSprite(const std::string& name) const {
  for (const auto& sprite : SpriteList) {
    if (sprite && sprite->Name() == name) return sprite;
  }
  return nullptr;
}

void GImageGroup::DeclareFields(engine::FieldList<GImageGroup>& fields) { fields.Add("UseNativeSize", &GImageGroup::UseNativeSize); }

void GImageGroup::SetData(std::any data) {
  if (const auto* name = std::any_cast<std::string>(&data)) SetImage(*name);
}

void GImageGroup::SetImage(const std::string& name) {
  if (name.empty()) return;
  ApplySprite(GetSprite(name));
}

void GImageGroup::SetImageIndex(int index) { ApplySprite(GetSprite(index)); }

std::shared_ptr<const engine::Sprite> GImageGroup::GetSprite(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= _Sprites.size()) return nullptr;
  return _Sprites[static_cast<std::size_t>(index)];
}

std::shared_ptr<const engine::Sprite> GImageGroup::GetSprite(const std::string& name) const {
  if (Atlas) {
    if (auto found = Atlas->FindSprite(name)) return found;
  }
  for (const auto& sprite : _Sprites) {
    if (sprite && sprite->Name() == name) return sprite;
  }
  return nullptr;
}

void GImageGroup::ApplySprite(const std::shared_ptr<const engine::Sprite>& sprite) {
  if (!sprite) return;
  if (_Image.Get() == nullptr) _Image = GetSceneObject().GetComponent<ui::Image>();
  ui::Image* image = _Image.Get();
  if (image == nullptr) {
    engine::Log::Error("This node doesnt have an Image on it! " + GNewUITools::PrintScenePath(&GetTransform(), 0));
    return;
  }
  image->SetOverrideSprite(sprite);
  if (!UseNativeSize) return;
  if (auto* own = dynamic_cast<GImage*>(image)) {
    own->SetNativeSize();
  } else {
    image->SetNativeSize();
  }
}

// ---- GImageGroupPlayer ----

void GImageGroupPlayer::DeclareFields(engine::FieldList<GImageGroupPlayer>& fields) {
  fields.Add("IsLoop", &GImageGroupPlayer::IsLoop)
      .Add("_FrameSpeed", &GImageGroupPlayer::_FrameSpeed)
      .Add("_MaxCount", &GImageGroupPlayer::_MaxCount);
}

void GImageGroupPlayer::Awake() {
  _Group = GetSceneObject().GetComponent<GImageGroup>();
  if (GImageGroup* group = _Group.Get(); group != nullptr && !group->_Sprites.empty()) {
    _MaxCount = static_cast<int>(group->_Sprites.size());
    ResetAnimation();
  }
}

void GImageGroupPlayer::Show(int frame) {
  if (GImageGroup* group = _Group.Get()) group->SetImageIndex(frame);
}

void GImageGroupPlayer::ResetAnimation() {
  Show(0);
  _IsPlaying = false;
  _OnComplete = nullptr;
  _StartTime = 0.0;
}

void GImageGroupPlayer::Play(std::function<void()> onComplete) {
  if (!GetSceneObject().ActiveSelf()) GetSceneObject().SetActive(true);
  ResetAnimation();
  _IsPlaying = true;
  _OnComplete = std::move(onComplete);
  _StartTime = GetEngine().GetTime().GameTimeExact();
}

void GImageGroupPlayer::Stop() {
  GetSceneObject().SetActive(false);
  ResetAnimation();
}

void GImageGroupPlayer::Update() {
  if (!_IsPlaying) return;
  const int frame = static_cast<int>(std::floor((GetEngine().GetTime().GameTimeExact() - _StartTime) * _FrameSpeed));
  if (IsLoop) {
    // A player without frames has nothing to cycle through.
    if (_MaxCount > 0) Show(frame % _MaxCount);
    return;
  }
  if (frame < _MaxCount) Show(frame);
  if (frame >= _MaxCount - 1) {
    _IsPlaying = false;
    if (std::function<void()> done = std::move(_OnComplete)) {
      _OnComplete = nullptr;
      done();
    }
  }
}

}  // namespace client
