/*
 * Collects stateless helpers for UI layout, scrolling, effects and canvas sorting, most of which
 * answer null input with a neutral value. The sorting helpers work as a group: SetupUILayerOrder
 * writes order and layer to the canvas, or leaves them on a GIACanvFixer if the canvas does not
 * accept the override yet, and GetUIOrder and GetUILayer look in the same two places.
 */
#include "ui/GNewUITools.h"

#include <algorithm>
#include <vector>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "ui/UiServices.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SortingLayers.h"
#include "ui/GIACanvFixer.h"
#include "ui/UISizeAdapter.h"

namespace client {

namespace ui = engine::ui;

// Hides by scaling to zero, so the object stays active. Showing sets the scale to 1 on every axis
// and does not bring back an earlier custom scale.
void GNewUITools::SetVisible(engine::Transform* transform, bool visible) {
  if (transform == nullptr) return;
  transform->SetLocalScale(visible ? glm::vec3(1.0f) : glm::vec3(0.0f));
}

glm::vec2 GNewUITools::GetAlignedPivot(NewAlign align) {
  switch (align) {
    case NewAlign::Top: return {0.5f, 1.0f};
    case NewAlign::Bottom: return {0.5f, 0.0f};
    case NewAlign::Center: return {0.5f, 0.5f};
    case NewAlign::Left: return {0.0f, 0.5f};
    case NewAlign::Right: return {1.0f, 0.5f};
    case NewAlign::TopLeft: return {0.0f, 1.0f};
    case NewAlign::TopRight: return {1.0f, 1.0f};
    case NewAlign::BottomLeft: return {0.0f, 0.0f};
    case NewAlign::BottomRight: return {1.0f, 0.0f};
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return {0.0f, 0.0f};
}

ui::Rect GNewUITools::GetRelativeRect(ui::RectTransform* root, ui::RectTransform* item) {
  if (item == nullptr) return {};
  ui::Rect rect = item->GetRect();
  if (root == nullptr || root == item) return rect;
  // Only the origin is moved into root's space. Width and height stay in the item's own units, so
  // a scale or rotation between the two is not reflected in the size.
  const glm::vec3 position = root->InverseTransformPoint(item->Position());
  rect.x += position.x;
  rect.y += position.y;
  return rect;
}

ui::Rect GNewUITools::GetRelativeBoundingRect(engine::Transform* root, engine::Transform* item) {
  if (root == nullptr || item == nullptr) return {};
  return ui::CalculateRelativeRectTransformBounds(*root, *item);
}

float GNewUITools::ClampScrollPos(float position, ui::RectTransform* content, ui::ScrollRect* scroll) {
  if (scroll == nullptr || content == nullptr) return position;
  ui::RectTransform* viewport = scroll->Viewport();
  if (viewport == nullptr) viewport = dynamic_cast<ui::RectTransform*>(&scroll->GetTransform());
  if (viewport == nullptr) return position;
  const bool vertical = scroll->Vertical();
  const float contentLength = vertical ? content->GetRect().height : content->GetRect().width;
  const float viewLength = vertical ? viewport->GetRect().height : viewport->GetRect().width;
  // The furthest scroll is content length minus view length: 800 in a view of 500 turns 450 into
  // 300. Content of 300 gives a limit of -200, which the next line raises to 0, so short content
  // stays at the start.
  position = std::min(position, contentLength - viewLength);
  return position > 0.0f ? position : 0.0f;
}

glm::vec2 GNewUITools::GetDeltaSize(ui::RectTransform* rect, glm::vec2 size) {
  if (rect == nullptr) return {};
  const auto* parent = dynamic_cast<const ui::RectTransform*>(rect->Parent());
  if (parent == nullptr) return {};
  // A size delta is measured against the span between the anchors. With a 400 by 300 parent,
  // anchors stretched across x and joined in y, a wanted size of 200 by 100 gives (-200, 100).
  return size - parent->GetRect().Size() * (rect->AnchorMax() - rect->AnchorMin());
}

glm::vec4 GNewUITools::GetScrollViewBorder(ui::ScrollRect* scroll) {
  if (scroll == nullptr) return {};
  const ui::RectTransform* viewport = scroll->AuthoredViewport();
  if (viewport == nullptr) return {};
  const glm::vec2 min = viewport->OffsetMin();
  const glm::vec2 max = viewport->OffsetMax();
  // The order is left, top, right, bottom. The max offsets are negative when inset, hence the sign
  // change: min (10, 20) and max (-30, -40) give (10, 40, 30, 20).
  return {min.x, -max.y, -max.x, min.y};
}

void GNewUITools::SetAspectMode(engine::SceneObject* object, float ratio, int mode) {
  if (object == nullptr) return;
  auto* fitter = object->GetComponent<ui::AspectRatioFitter>();
  if (fitter == nullptr) return;
  // Clamping keeps the cast within the modes 0 to 4, so 7 becomes 4.
  fitter->SetAspectMode(static_cast<ui::AspectRatioFitter::AspectMode>(std::clamp(mode, 0, 4)));
  fitter->SetAspectRatio(ratio);
}

// Walks from the transform up to the root and joins the names in reverse. A positive maxNames
// keeps the names nearest the transform: a/b/c with a limit of 2 gives b/c. Zero or less means no
// limit, and a null transform gives an empty string.
std::string GNewUITools::PrintScenePath(const engine::Transform* transform, int maxNames) {
  std::vector<const std::string*> names;
  for (const engine::Transform* t = transform; t != nullptr && (maxNames <= 0 || static_cast<int>(names.size()) < maxNames);
       t = t->Parent()) {
    names.push_back(&t->GetSceneObject().Name());
  }
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) path += '/';
    path += **it;
  }
  return path;
}

engine::SceneObject* GNewUITools::PlayFx(engine::Transform* hook, engine::Transform* anchor, engine::SceneObject* clipper,
                                         const std::string& path, float lifeTime, bool isUI, int orderOffset) {
  if (isUI) {
    if (hook == nullptr || anchor == nullptr) {
      NiloDebuger::LogError("PlayFx: the UI effect " + path + " needs both a hook and an anchor");
      return nullptr;
    }
    // The services are replaceable functions; until one is set the call returns null without an
    // error.
    return UiServices::PlayUIFx ? UiServices::PlayUIFx(path, *hook, *anchor, clipper, lifeTime, orderOffset) : nullptr;
  }
  // A world effect needs no hook: without one it plays at the scene's root, where the anchor puts it.
  return UiServices::PlayWorldFx ? UiServices::PlayWorldFx(path, hook, anchor, lifeTime) : nullptr;
}

int GNewUITools::Num2SortingLayerID(int n) {
  const auto& layers = ui::SortingLayers::All();
  // The number is a position in the layer list, not an id. Position 0 and anything out of range
  // give id 0.
  return n > 0 && n < static_cast<int>(layers.size()) ? layers[static_cast<std::size_t>(n)].id : 0;
}

void GNewUITools::SetupUILayerOrder(ui::Canvas* canvas, int order, int layerId, bool needRay) {
  if (canvas == nullptr) return;
  engine::SceneObject& object = canvas->GetSceneObject();
  if (needRay && object.GetComponent<ui::GraphicRaycaster>() == nullptr) object.AddComponent<ui::GraphicRaycaster>();
  canvas->SetOverrideSorting(true);
  // Reading the flag back shows whether the canvas took the override. If it did not, order and
  // layer wait on the fixer, which applies them in its OnEnable.
  if (canvas->OverrideSorting()) {
    canvas->SetSortingOrder(order);
    canvas->SetSortingLayerID(layerId);
    return;
  }
  GIACanvFixer& fixer = GetOrAddComponent<GIACanvFixer>(object);
  fixer.SLayerID = layerId;
  fixer.SOrder = order;
  // The fixer disables itself after each pass, so it has to be enabled again for the new values.
  fixer.SetEnabled(true);
}

int GNewUITools::GetUIOrder(const ui::Canvas* canvas) {
  if (canvas == nullptr) return -1;
  if (canvas->OverrideSorting()) return canvas->SortingOrder();
  const auto* fixer = canvas->GetSceneObject().GetComponent<GIACanvFixer>();
  return fixer != nullptr ? fixer->SOrder : -1;
}

int GNewUITools::GetUILayer(const ui::Canvas* canvas) {
  if (canvas == nullptr) return -1;
  if (canvas->OverrideSorting()) return canvas->SortingLayerID();
  const auto* fixer = canvas->GetSceneObject().GetComponent<GIACanvFixer>();
  return fixer != nullptr ? fixer->SLayerID : -1;
}

ui::Rect GNewUITools::GetRootCanvasSafeRect() {
  const auto* root = dynamic_cast<const ui::RectTransform*>(Main::UIRootCanvas.Get());
  if (root == nullptr) return {};
  ui::Rect rect = root->GetRect();
  const glm::vec4 padding = UISizeAdapter::Instance() != nullptr ? UISizeAdapter::Instance()->CurSafePadding() : glm::vec4(0.0f);
  // The larger padding of each opposite pair is used on both sides, which keeps the result
  // centred. A 1000 by 600 rect at (-500, -300) with padding (40, 0, 20, 10) becomes 920 by 580 at
  // (-460, -290).
  const float m = std::max(padding.x, padding.z);
  const float n = std::max(padding.y, padding.w);
  return {rect.x + m, rect.y + n, rect.width - 2 * m, rect.height - 2 * n};
}

}  // namespace client
