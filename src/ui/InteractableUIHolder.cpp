#include "ui/InteractableUIHolder.h"

namespace client {

void InteractableUIHolder::DeclareFields(engine::FieldList<InteractableUIHolder>& fields) {
  fields.Add("GBtns", &InteractableUIHolder::GBtns)
      .Add("Buttons", &InteractableUIHolder::Buttons)
      .Add("Toggles", &InteractableUIHolder::Toggles)
      .Add("Scrollbars", &InteractableUIHolder::Scrollbars)
      .Add("InputFields", &InteractableUIHolder::InputFields)
      .Add("Dropdowns", &InteractableUIHolder::Dropdowns)
      .Add("PanelInfoList", &InteractableUIHolder::PanelInfoList);
}

}  // namespace client
