// Numbered links of a panel to its controls, for the scripts and the offline data check. The
// authored list is turned into an id map on the first lookup and then dropped: panels ask for
// many controls, and each later lookup is one map search.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/Component.h"

namespace client {

struct LinkItem {
  std::string Name;
  engine::Handle<engine::ui::RectTransform> UIObject;
  int ID = 0;
  static void DeclareFields(engine::RecordFieldList<LinkItem>& f);
};

class GUILinkHolder : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  std::vector<LinkItem> Links;

  // The object linked under that id (a repeated id keeps its first record); null when none or
  // its transform is gone.
  engine::SceneObject* GetUIObject(int id);
  // The records by id once a lookup has run; empty before.
  const std::unordered_map<int, LinkItem>& LinkItemMap() const { return linkItemMap_; }
  bool IsMapBuilt() const { return mapBuilt_; }

  static void DeclareFields(engine::FieldList<GUILinkHolder>& fields);

 private:
  void BuildMap();

  std::unordered_map<int, LinkItem> linkItemMap_;
  bool mapBuilt_ = false;
};

}  // namespace client
