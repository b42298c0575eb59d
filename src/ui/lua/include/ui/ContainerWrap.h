// The scripts' classes of the recycling containers: the grid base, the lists, the looping list, the
// page view, the table base, the tab list, the layout table and the zoomable scroll view.
#pragma once

#include "ui/UiWrap.h"

namespace client {

class GNewGridBase;
class GNewListBase;
class GNewList;
class GNewListLoop;
class GDragablePageView;
class GNewTableBase;
class GNewTabList;
class GNewLayoutTable;
class GScaleScroll;

#define CLIENT_CONTAINER_LUA_CLASS(Cls)     \
  template <>                                \
  struct LuaClassOf<Cls> {                   \
    static const HostClass& Type();          \
    static HostObject Wrap(Cls* component);  \
  };
CLIENT_CONTAINER_LUA_CLASS(GNewGridBase)
CLIENT_CONTAINER_LUA_CLASS(GNewListBase)
CLIENT_CONTAINER_LUA_CLASS(GNewList)
CLIENT_CONTAINER_LUA_CLASS(GNewListLoop)
CLIENT_CONTAINER_LUA_CLASS(GDragablePageView)
CLIENT_CONTAINER_LUA_CLASS(GNewTableBase)
CLIENT_CONTAINER_LUA_CLASS(GNewTabList)
CLIENT_CONTAINER_LUA_CLASS(GNewLayoutTable)
CLIENT_CONTAINER_LUA_CLASS(GScaleScroll)
#undef CLIENT_CONTAINER_LUA_CLASS

class ContainerWrap {
 public:
  static void Register(lua_State* L);
};

}  // namespace client
