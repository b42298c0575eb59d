// Sorting waiting for a canvas whose object was inactive when it was sorted: the engine does not
// take a sorting override then, so it is applied when the object becomes active.
#pragma once

#include "engine/FieldList.h"
#include "engine/ui/UIBehaviour.h"

namespace client {

class GIACanvFixer : public engine::ui::UIBehaviour {
 public:
  int SLayerID = -1;
  int SOrder = -1;

  static void DeclareFields(engine::FieldList<GIACanvFixer>& fields);

 protected:
  void OnEnable() override;
};

}  // namespace client
