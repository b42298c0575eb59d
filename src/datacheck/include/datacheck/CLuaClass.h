// One Lua class of the UI scripts as the UI-script check reads it from the source text.
#pragma once

#include <memory>
#include <string>

#include "datacheck/OrderedMap.h"

namespace client {

struct CLuaClass {
  CLuaClass* parent = nullptr;
  std::string strName;
  std::string prefabPath;  // the resource-path key named by `_PrefabPath`
  std::string fileName;    // full path of the declaring file; empty for a base met only by name
  bool isReferenced = false;
  OrderedSet uiOjbectSet;        // own controls, read with self:GetUIObject
  OrderedSet uiParentOjbectSet;  // host panel controls, read with self._Parent:GetUIObject
};

}  // namespace client
