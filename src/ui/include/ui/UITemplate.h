// Numbered controls of a panel template: the scripts find a control by the number the panel's
// author gave it, so renaming or moving an object in the template does not break a script.
#pragma once

#include <vector>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/Component.h"

namespace client {

struct UIControl {
  int ID = 0;
  engine::Handle<engine::ui::RectTransform> Object;
  static void DeclareFields(engine::RecordFieldList<UIControl>& f);
};

class UITemplate : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  std::vector<UIControl> ItemList;

  // The object of the first record with that id; null when none or its transform is gone.
  engine::SceneObject* GetControl(int id) const;
  int GetLength() const { return static_cast<int>(ItemList.size()); }

  static void DeclareFields(engine::FieldList<UITemplate>& fields);
};

}  // namespace client
