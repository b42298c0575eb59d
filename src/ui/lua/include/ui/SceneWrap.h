// The scripts' class of the panels' 3-D stages, `GNewUI.GUIScene`.
#pragma once

#include "scripting/ComponentWrap.h"
#include "scripting/HostClass.h"
#include "scripting/HostObject.h"

namespace client {

namespace GNewUI {
class GUIScene;
}

template <class T>
struct LuaClassOf;

template <>
struct LuaClassOf<GNewUI::GUIScene> {
  static const HostClass& Type();
  static HostObject Wrap(GNewUI::GUIScene* component);
};

class SceneWrap {
 public:
  static void Register(lua_State* L);
};

}  // namespace client
