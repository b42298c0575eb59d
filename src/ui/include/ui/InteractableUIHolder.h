// The controls of a panel as its author listed them, so registering the panel reads these arrays
// instead of searching the whole hierarchy. Arrays of widgets that come with later containers
// join as those widgets do.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"
#include "ui/GButton.h"
#include "ui/GSlideButton.h"
#include "ui/widgets/GWebView.h"
#include "ui/containers/GDragablePageView.h"
#include "ui/containers/GNewListBase.h"
#include "ui/containers/GNewTableBase.h"
#include "ui/containers/GScrollWatcher.h"
#include "ui/widgets/TweenAnimation.h"

namespace client {

// A sub-panel of a panel: its sorting above the panel and how the safe area treats it.
struct PanelInfo {
  engine::Handle<engine::SceneObject> Panel;
  bool DontOverrideSorting = false;
  int OrderOffset = 0;
  bool IsIgnoreResizng = false;
  bool IsKeptFullScreen = false;
  bool IsNeedBlockRay = false;
  glm::vec2 OffsetMax{0.0f};
  glm::vec2 OffsetMin{0.0f};
  glm::vec4 LastArea{0.0f};
  static void DeclareFields(engine::RecordFieldList<PanelInfo>& f);
};

class InteractableUIHolder : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  std::vector<engine::Handle<GButton>> GBtns;
  std::vector<engine::Handle<engine::ui::Button>> Buttons;
  std::vector<engine::Handle<engine::ui::Toggle>> Toggles;
  std::vector<engine::Handle<engine::ui::Scrollbar>> Scrollbars;
  std::vector<engine::Handle<engine::ui::InputField>> InputFields;
  std::vector<engine::Handle<engine::ui::Dropdown>> Dropdowns;
  std::vector<engine::Handle<GSlideButton>> SlideButtons;
  std::vector<engine::Handle<GWebView>> newWebViews;
  std::vector<engine::Handle<GNewListBase>> NewLists;
  std::vector<engine::Handle<GNewTabList>> NewTabLists;
  std::vector<engine::Handle<GNewLayoutTable>> NewLayoutTables;
  std::vector<engine::Handle<GScrollWatcher>> ScrollDrags;
  std::vector<engine::Handle<GDragablePageView>> dragablePageViews;
  std::vector<engine::Handle<TweenAnimation>> newTweenAnims;
  std::vector<PanelInfo> PanelInfoList;

  // Sorts the panel and its sub-panels and brings the panel under safe-area adaptation.
  void SetupUISorting(int layerId, int baseOrder);

  static void DeclareFields(engine::FieldList<InteractableUIHolder>& fields);
};

}  // namespace client
