// Setting a rectangle's pivot, anchors, size or offsets walks all of its children even when the
// value is the one it already has, and a list's content has a child per item: a refill that set
// them again each time went over every item several times, out of cache once the items outgrow
// it. The lists set only what differs.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/RectTransform.h"

namespace client::rectedits {

inline void SetPivot(engine::ui::RectTransform& rect, const glm::vec2& pivot) {
  if (rect.Pivot() != pivot) rect.SetPivot(pivot);
}

inline void SetAnchors(engine::ui::RectTransform& rect, const glm::vec2& min, const glm::vec2& max) {
  if (rect.AnchorMin() != min) rect.SetAnchorMin(min);
  if (rect.AnchorMax() != max) rect.SetAnchorMax(max);
}

inline void SetSizeDelta(engine::ui::RectTransform& rect, const glm::vec2& size) {
  if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
}

inline void SetOffsetMin(engine::ui::RectTransform& rect, const glm::vec2& offset) {
  if (rect.OffsetMin() != offset) rect.SetOffsetMin(offset);
}

inline void SetOffsetMax(engine::ui::RectTransform& rect, const glm::vec2& offset) {
  if (rect.OffsetMax() != offset) rect.SetOffsetMax(offset);
}

// Pivot and both anchors at one point, as the lists place their content and items.
inline void PinAt(engine::ui::RectTransform& rect, const glm::vec2& point) {
  SetPivot(rect, point);
  SetAnchors(rect, point, point);
}

}  // namespace client::rectedits
