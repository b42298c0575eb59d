// The widget layer's toolbox: hiding by scale, alignment pivots, rectangles relative to a root,
// scroll clamping, size deltas and small component helpers shared by the panels and containers.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace client {

// Alignment of grid and list content.
enum class NewAlign { Top = 1, Bottom = 2, Center = 3, Left = 4, Right = 5, TopLeft = 6, TopRight = 7, BottomLeft = 8, BottomRight = 9 };

class GNewUITools {
 public:
  // Hides without deactivating, so pooled items and canvases keep their state and components.
  static void SetVisible(engine::Transform* transform, bool visible);
  static glm::vec2 GetAlignedPivot(NewAlign align);
  // The item's rectangle in the root's local space; the item's own one without a root or for the
  // root itself; zero without an item.
  static engine::ui::Rect GetRelativeRect(engine::ui::RectTransform* root, engine::ui::RectTransform* item);
  static engine::ui::Rect GetRelativeBoundingRect(engine::Transform* root, engine::Transform* item);
  static float ClampScrollPos(float position, engine::ui::RectTransform* content, engine::ui::ScrollRect* scroll);
  static glm::vec2 GetDeltaSize(engine::ui::RectTransform* rect, glm::vec2 size);
  // (left, top, right, bottom) of the viewport inside its scroll view.
  static glm::vec4 GetScrollViewBorder(engine::ui::ScrollRect* scroll);
  static void SetAspectMode(engine::SceneObject* object, float ratio, int mode);
  static std::string PrintScenePath(const engine::Transform* transform, int maxNames);

  template <class T>
  static T& GetOrAddComponent(engine::SceneObject& object) {
    if (T* found = object.GetComponent<T>()) return *found;
    return object.AddComponent<T>();
  }
  // Searches the parent and further up, never the transform itself.
  template <class T>
  static T* SecureComponetInParent(const engine::Transform* transform) {
    for (const engine::Transform* t = transform != nullptr ? transform->Parent() : nullptr; t != nullptr; t = t->Parent()) {
      if (T* found = t->GetSceneObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
};

}  // namespace client
