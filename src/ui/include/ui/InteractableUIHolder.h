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

namespace client {

class InteractableUIHolder : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  std::vector<engine::Handle<GButton>> GBtns;
  std::vector<engine::Handle<engine::ui::Button>> Buttons;
  std::vector<engine::Handle<engine::ui::Toggle>> Toggles;
  std::vector<engine::Handle<engine::ui::Scrollbar>> Scrollbars;
  std::vector<engine::Handle<engine::ui::InputField>> InputFields;
  std::vector<engine::Handle<engine::ui::Dropdown>> Dropdowns;
  // The panel's sub-canvases, sorted above the panel's own canvas.
  std::vector<engine::Handle<engine::ui::Canvas>> PanelInfoList;

  static void DeclareFields(engine::FieldList<InteractableUIHolder>& fields);
};

}  // namespace client
