/*
 * Finds UI objects by numeric id through a map built from the Links list on the first lookup.
 */
#include "ui/GUILinkHolder.h"

namespace client {

void LinkItem::DeclareFields(engine::RecordFieldList<LinkItem>& f) {
  f.Add("Name", &LinkItem::Name).Add("UIObject", &LinkItem::UIObject).Add("ID", &LinkItem::ID);
}

void GUILinkHolder::DeclareFields(engine::FieldList<GUILinkHolder>& fields) { fields.Add("Links", &GUILinkHolder::Links); }

void GUILinkHolder::BuildMap() {
  linkItemMap_.reserve(Links.size());
  for (LinkItem& item : Links) {
    // With duplicate ids the first entry wins. Links is emptied afterwards, so it cannot be read
    // or extended once a lookup has been made.
    linkItemMap_.try_emplace(item.ID, std::move(item));
  }
  Links.clear();
  Links.shrink_to_fit();
  mapBuilt_ = true;
}

engine::SceneObject* GUILinkHolder::GetUIObject(int id) {
  if (!mapBuilt_) BuildMap();
  const auto found = linkItemMap_.find(id);
  if (found == linkItemMap_.end()) return nullptr;
  engine::ui::RectTransform* object = found->second.UIObject.Get();
  return object != nullptr ? &object->GetSceneObject() : nullptr;
}

}  // namespace client
