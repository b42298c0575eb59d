#include "ui/widgets/GResizer.h"

#include <algorithm>

namespace client {

void GResizer::DeclareFields(engine::FieldList<GResizer>& fields) {
  fields.Add("_TargetRect", &GResizer::_TargetRect).Add("_TextSize", &GResizer::_TextSize).Add("_TargetSize", &GResizer::_TargetSize);
}

void GResizer::Awake() {
  ContentSizeFitter::Awake();
  _Offset = _TargetSize - _TextSize;
}

void GResizer::OnRectTransformDimensionsChange() {
  ContentSizeFitter::OnRectTransformDimensionsChange();
  engine::ui::RectTransform* target = _TargetRect.Get();
  if (target == nullptr) return;
  const glm::vec2 size = _Rect().GetRect().Size() + _Offset;
  target->SetSizeDelta({std::max(size.x, _TextSize.x), std::max(size.y, _TextSize.y)});
}

}  // namespace client
