/*
 * Looks up a control's scene object by number. The first entry with the ID decides: if its object
 * is gone the answer is null, even when a later duplicate exists.
 */
#include "ui/UITemplate.h"

namespace client {

void UIControl::DeclareFields(engine::RecordFieldList<UIControl>& f) {
  f.Add("ID", &UIControl::ID).Add("Object", &UIControl::Object);
}

void UITemplate::DeclareFields(engine::FieldList<UITemplate>& fields) { fields.Add("ItemList", &UITemplate::ItemList); }

engine::SceneObject* UITemplate::GetControl(int id) const {
  for (const UIControl& control : ItemList) {
    if (control.ID == id) {
      engine::ui::RectTransform* object = control.Object.Get();
      return object != nullptr ? &object->GetSceneObject() : nullptr;
    }
  }
  return nullptr;
}

}  // namespace client
