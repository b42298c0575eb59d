/*
 * Feeds rectangles to guide mask materials and scrolls the texture of a raw image. Both mask
 * components write a "_Rect" vector to a material copy made in Awake; one derives it from a
 * target's place in the root canvas and can ease towards it frame by frame, the other from offsets
 * against a design resolution. The image mover hands its uv rectangle to a looping tween and keeps
 * the tween's handle, so that a new start or a stop can end it.
 */
#include "ui/UIGuideMask.h"

#include <algorithm>

#include <glm/common.hpp>

#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/VertexHelper.h"
#include "ui/GNewUITools.h"

namespace client {

namespace ui = engine::ui;

namespace {

constexpr const char* kRect = "_Rect";

// The graphic's own copy of its material, so writing "_Rect" changes no shared asset.
std::shared_ptr<engine::Material> OwnMaterial(ui::Graphic& graphic, const char* name) {
  // The name serves only a graphic that has no material yet; otherwise the copy is made from the
  // material in use.
  const std::shared_ptr<const engine::Material>& shared = graphic.GetMaterial();
  std::shared_ptr<engine::Material> own = shared != nullptr ? engine::Material::CopyOf(*shared)
                                                            : std::make_shared<engine::Material>(name, "UI/GuideMask");
  graphic.SetMaterial(own);
  return own;
}

}  // namespace

void UIGuideMaskTrsSet::DeclareFields(engine::FieldList<UIGuideMaskTrsSet>& fields) {
  fields.Add("_MaxTime", &UIGuideMaskTrsSet::_MaxTime).Add("IsLerp", &UIGuideMaskTrsSet::IsLerp);
}

void UIGuideMaskTrsSet::Awake() {
  // Without an Image the mask stays null: Write then sets no vector and Rect answers its default.
  if (auto* image = GetSceneObject().GetComponent<ui::Image>()) mask = OwnMaterial(*image, "GuideMask");
}

void UIGuideMaskTrsSet::Write(const glm::vec4& value) {
  if (mask != nullptr) mask->SetVector(kRect, value);
  // The vector changes inside a material the image already holds, so the image has to be told that
  // its material is dirty.
  if (auto* image = GetSceneObject().GetComponent<ui::Image>()) image->SetMaterialDirty();
}

glm::vec4 UIGuideMaskTrsSet::Rect() const {
  return mask != nullptr ? mask->GetVector(kRect).value_or(glm::vec4(0, 0, 1, 1)) : glm::vec4(0, 0, 1, 1);
}

void UIGuideMaskTrsSet::SetMaskTrs(engine::SceneObject* target) {
  // Progress is cleared before the target is checked, so a call that returns early still restarts
  // a running ease, towards the previous target.
  _CurTime = 0.0f;
  _CurV4 = glm::vec4(0.0f);
  auto* root = dynamic_cast<ui::RectTransform*>(Main::UIRootCanvas.Get());
  auto* item = target != nullptr ? dynamic_cast<ui::RectTransform*>(&target->GetTransform()) : nullptr;
  if (root == nullptr || item == nullptr) return;
  const ui::Rect r = GNewUITools::GetRelativeRect(root, item);
  const glm::vec2 size = root->GetRect().Size();
  // Both sizes are divisors below, so a canvas without an area leaves the target rectangle
  // unchanged.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // The first two values place the left and bottom edges, the last two are gaps from the right and
  // top. With a root 1000 wide and a target from x -100 to 300, x is -0.1 + 0.5 = 0.4 and z is 0.5
  // - 0.3 = 0.2.
  _TarV4 = {r.x / size.x + 0.5f, r.y / size.y + 0.5f, 0.5f - r.Max().x / size.x, 0.5f - r.Max().y / size.y};
  // While easing is on, Update does the writing instead.
  if (!IsLerp) Write(_TarV4);
}

void UIGuideMaskTrsSet::MaskTrsReset() {
  // Easing must be off, or the next Update would overwrite the rectangle written below.
  IsLerp = false;
  _CurTime = 0.0f;
  _CurV4 = glm::vec4(0.0f);
  Write({0.0f, 0.0f, 1.0f, 1.0f});
}

void UIGuideMaskTrsSet::Update() {
  if (!IsLerp) return;
  _CurTime += GetEngine().GetTime().DeltaTime();
  // A slide-in time of zero or less jumps rather than dividing by it.
  const float t = _MaxTime > 0.0f ? std::clamp(_CurTime / _MaxTime, 0.0f, 1.0f) : 1.0f;
  // The ease starts from zero, not from the rectangle last shown. With _MaxTime 0.5 and 0.125
  // elapsed, t is 0.25, and a target x of 0.4 is written as 0.1.
  _CurV4 = glm::mix(glm::vec4(0.0f), _TarV4, t);
  Write(_CurV4);
  // The clamp made t exactly 1 on this frame, so the full target is already written when easing
  // ends. IsLerp has to be set again for the next ease.
  if (_CurTime >= _MaxTime) {
    IsLerp = false;
    _CurV4 = glm::vec4(0.0f);
  }
}

void UIGuideMask::DeclareFields(engine::FieldList<UIGuideMask>& fields) {
  fields.Add("LeftOffset", &UIGuideMask::LeftOffset)
      .Add("RightOffset", &UIGuideMask::RightOffset)
      .Add("TopOffset", &UIGuideMask::TopOffset)
      .Add("BottomOffset", &UIGuideMask::BottomOffset)
      .Add("DesignResolution", &UIGuideMask::DesignResolution);
}

void UIGuideMask::Awake() {
  Graphic::Awake();
  material_ = OwnMaterial(*this, "GuideMask");
  UpdateMaterialRect();
}

// In each offset x is a fraction and y a length in design units. With a width of 1000, a
// LeftOffset of (0.1, 50) gives 0.15 and a RightOffset of (0.2, 100) gives 1 - 0.3 = 0.7. A
// resolution below one unit yields the full rectangle.
glm::vec4 UIGuideMask::Rect() const {
  const float w = static_cast<float>(static_cast<int>(DesignResolution.x));
  const float h = static_cast<float>(static_cast<int>(DesignResolution.y));
  if (w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
  return {LeftOffset.x + LeftOffset.y / w, BottomOffset.x + BottomOffset.y / h, 1.0f - (RightOffset.x + RightOffset.y / w),
          1.0f - (TopOffset.x + TopOffset.y / h)};
}

void UIGuideMask::RecomputeRect() {
  if (!RectDirtyFlag) return;
  RectDirtyFlag = false;
  if (material_ != nullptr) material_->SetVector(kRect, Rect());
  SetMaterialDirty();
}

void UIGuideMask::UpdateMaterialRect() {
  // Raising the flag first forces the write, since RecomputeRect returns at once when nothing is
  // marked dirty.
  RectDirtyFlag = true;
  RecomputeRect();
}

// The mask never counts as hit, so it does not claim pointer events itself.
bool UIGuideMask::Raycast(const glm::vec2&, const engine::Camera*) const { return false; }

void UIGuideMask::OnPopulateMesh(ui::VertexHelper& vh) {
  vh.Clear();
  const glm::vec4 color = Color();
  // The corners are fixed at -1 and 1, so the size of the graphic's own rectangle does not enter
  // the mesh.
  vh.AddVert({-1, -1, 0}, color, {0, 0});
  vh.AddVert({-1, 1, 0}, color, {0, 1});
  vh.AddVert({1, 1, 0}, color, {1, 1});
  vh.AddVert({1, -1, 0}, color, {1, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

// ---- UIImgMover --------------------------------------------------------------------------------

namespace {

// The tween and the field list work on vec4, so width and height travel in z and w; VecRect is the
// exact inverse.
glm::vec4 RectVec(const engine::ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }
engine::ui::Rect VecRect(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

void UIImgMover::DeclareFields(engine::FieldList<UIImgMover>& fields) {
  fields
      .Add<glm::vec4>(
          "StartValue", [](const UIImgMover& m) { return RectVec(m.StartValue); },
          [](UIImgMover& m, const glm::vec4& v) { m.StartValue = VecRect(v); })
      .Add<glm::vec4>(
          "EndValue", [](const UIImgMover& m) { return RectVec(m.EndValue); },
          [](UIImgMover& m, const glm::vec4& v) { m.EndValue = VecRect(v); })
      .Add("Duration", &UIImgMover::Duration)
      .Add<int>(
          "LoopEType", [](const UIImgMover& m) { return static_cast<int>(m.LoopEType); },
          [](UIImgMover& m, const int& v) {
            // A stored number outside 0 to 2, such as 3 or -1, becomes Restart instead of an
            // invalid enum value.
            m.LoopEType = v >= 0 && v <= 2 ? static_cast<engine::tween::LoopType>(v) : engine::tween::LoopType::Restart;
          });
}

void UIImgMover::Stop() {
  // A mover that had nothing to scroll has no tween to kill.
  if (tween_.IsActive()) tween_.Kill(false);
  tween_ = {};
}

void UIImgMover::StartUp(engine::tween::LoopType loop, const engine::ui::Rect& start, const engine::ui::Rect& end,
                         float duration) {
  // An earlier tween has to end first, or two would write the same uv rectangle.
  Stop();
  // The lookup happens once and a miss is remembered too, so a RawImage added afterwards is not
  // picked up.
  if (!imageLooked_) {
    image_ = GetComponent<engine::ui::RawImage>();
    imageLooked_ = true;
  }
  if (image_.Get() == nullptr) return;
  // The tween's getter reads the image's current rectangle, so the start value has to be in place
  // before the tween is built.
  image_->SetUvRect(start);
  // The tween's lambdas hold a handle, so a step after the image is destroyed writes nothing.
  const engine::Handle<engine::ui::RawImage> image = image_;
  tween_ = engine::tween::TweenManager::Of(GetEngine())
               .ToRect([image] { return image ? RectVec(image->UvRect()) : glm::vec4(0.0f); },
                       [image](const glm::vec4& v) {
                         if (image) image->SetUvRect(VecRect(v));
                       },
                       RectVec(end), duration)
               .SetLoops(-1, loop)
               .SetTarget(engine::ObjectRef(&GetSceneObject()));
}

}  // namespace client
