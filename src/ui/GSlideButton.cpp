/*
 * Reports a slide when a drag ends far enough from where it was pressed, measured as a fraction of
 * the screen.
 */
#include "ui/GSlideButton.h"

#include "engine/Engine.h"

namespace client {

namespace {

bool Passes(float threshold, float fraction) {
  return (threshold < 0.0f && fraction < threshold) || (threshold > 0.0f && fraction > threshold);
}

}  // namespace

void GSlideButton::DeclareFields(engine::FieldList<GSlideButton>& fields) { fields.Add("Thresehold", &GSlideButton::Thresehold); }

void GSlideButton::OnEndDrag(engine::ui::PointerEventData& eventData) {
  if (!Enabled() || !OnSlide) return;
  const auto& info = GetEngine().GetSystemInfo();
  if (info.screenWidth <= 0 || info.screenHeight <= 0) return;
  const glm::vec2 d = eventData.position - eventData.pressPosition;
  const float fx = d.x / static_cast<float>(info.screenWidth);
  const float fy = d.y / static_cast<float>(info.screenHeight);
  if (Passes(Thresehold.x, fx) || Passes(Thresehold.y, fy)) OnSlide(&GetSceneObject());
}

void GCommonUI::DeclareFields(engine::FieldList<GCommonUI>& fields) { fields.Add("PanelTemplate", &GCommonUI::PanelTemplate); }

}  // namespace client
