// A content size fitter that also sizes a second rectangle (a frame or a bubble) to follow the
// fitted content with a fixed margin, never smaller than the content's designed size.
#pragma once

#include <glm/vec2.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace client {

class GResizer : public engine::ui::ContentSizeFitter {
 public:
  engine::Handle<engine::ui::RectTransform> _TargetRect;
  glm::vec2 _TextSize{0.0f};
  glm::vec2 _TargetSize{0.0f};

  engine::ui::RectTransform& _Rect() const { return engine::ui::EnsureRectTransform(GetSceneObject()); }
  const glm::vec2& Offset() const { return _Offset; }

  static void DeclareFields(engine::FieldList<GResizer>& fields);

 protected:
  void Awake() override;
  void OnRectTransformDimensionsChange() override;

 private:
  glm::vec2 _Offset{0.0f};
};

}  // namespace client
