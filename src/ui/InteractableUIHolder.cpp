/*
 * Applies canvas layer and order to a panel and its listed sub-panels, and declares the lists of
 * controls by kind. UIEventListener reads those lists, when a holder is present, instead of
 * searching the panel's subtree. The sorting is computed from the arguments on each call, so
 * calling again with a new base moves the whole panel.
 */
#include "ui/InteractableUIHolder.h"

#include "ui/GNewUITools.h"
#include "ui/UISizeAdapter.h"

namespace client {

void PanelInfo::DeclareFields(engine::RecordFieldList<PanelInfo>& f) {
  f.Add("Panel", &PanelInfo::Panel)
      .Add("DontOverrideSorting", &PanelInfo::DontOverrideSorting)
      .Add("OrderOffset", &PanelInfo::OrderOffset)
      .Add("IsIgnoreResizng", &PanelInfo::IsIgnoreResizng)
      .Add("IsKeptFullScreen", &PanelInfo::IsKeptFullScreen)
      .Add("IsNeedBlockRay", &PanelInfo::IsNeedBlockRay)
      .Add("OffsetMax", &PanelInfo::OffsetMax)
      .Add("OffsetMin", &PanelInfo::OffsetMin)
      .Add("LastArea", &PanelInfo::LastArea);
}

void InteractableUIHolder::SetupUISorting(int layerId, int baseOrder) {
  engine::SceneObject& root = GetSceneObject();
  GNewUITools::SetupUILayerOrder(&GNewUITools::GetOrAddComponent<engine::ui::Canvas>(root), baseOrder, layerId, true);
  // Offsets are relative to the root's order, not to the previous entry: with baseOrder 100, an
  // OrderOffset of 5 gives 105 wherever the entry stands in the list.
  for (const PanelInfo& info : PanelInfoList) {
    engine::SceneObject* panel = info.Panel.Get();
    if (info.DontOverrideSorting || panel == nullptr) continue;
    // The root canvas passes true as the last argument, while each sub-panel decides through
    // IsNeedBlockRay. A sub-panel without a Canvas gets one here.
    GNewUITools::SetupUILayerOrder(&GNewUITools::GetOrAddComponent<engine::ui::Canvas>(*panel), baseOrder + info.OrderOffset,
                                   layerId, info.IsNeedBlockRay);
  }
  if (UISizeAdapter* adapter = root.GetComponentInParent<UISizeAdapter>(true)) adapter->Register(&root);
}

void InteractableUIHolder::DeclareFields(engine::FieldList<InteractableUIHolder>& fields) {
  fields.Add("GBtns", &InteractableUIHolder::GBtns)
      .Add("Buttons", &InteractableUIHolder::Buttons)
      .Add("Toggles", &InteractableUIHolder::Toggles)
      .Add("Scrollbars", &InteractableUIHolder::Scrollbars)
      .Add("InputFields", &InteractableUIHolder::InputFields)
      .Add("Dropdowns", &InteractableUIHolder::Dropdowns)
      .Add("SlideButtons", &InteractableUIHolder::SlideButtons)
      .Add("newWebViews", &InteractableUIHolder::newWebViews)
      .Add("NewLists", &InteractableUIHolder::NewLists)
      .Add("NewTabLists", &InteractableUIHolder::NewTabLists)
      .Add("NewLayoutTables", &InteractableUIHolder::NewLayoutTables)
      .Add("ScrollDrags", &InteractableUIHolder::ScrollDrags)
      .Add("dragablePageViews", &InteractableUIHolder::dragablePageViews)
      .Add("newTweenAnims", &InteractableUIHolder::newTweenAnims)
      .Add("PanelInfoList", &InteractableUIHolder::PanelInfoList);
}

}  // namespace client
