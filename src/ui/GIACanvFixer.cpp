/*
 * Applies a sorting order and layer to the object's canvas when enabled, then disables itself, so
 * each enabling does one pass; a negative SOrder leaves the canvas order as it is.
 */
#include "ui/GIACanvFixer.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace client {

void GIACanvFixer::DeclareFields(engine::FieldList<GIACanvFixer>& fields) {
  fields.Add("SLayerID", &GIACanvFixer::SLayerID).Add("SOrder", &GIACanvFixer::SOrder);
}

void GIACanvFixer::OnEnable() {
  if (auto* canvas = GetSceneObject().GetComponent<engine::ui::Canvas>()) {
    canvas->SetOverrideSorting(true);
    if (SOrder >= 0) canvas->SetSortingOrder(SOrder);
    SOrder = -1;
    canvas->SetSortingLayerID(SLayerID);
    SLayerID = -1;
  }
  SetEnabled(false);
}

}  // namespace client
