// The scripts' class `CGameSession`: the session singleton as Lua sees it
// (`CGameSession.Instance:ConnectToServer(address, port, user, password)` and the state queries).
#pragma once

#include "scripting/HostClass.h"
#include "scripting/HostObject.h"

namespace client {

class CGameSession;

template <class T>
struct LuaClassOf;

template <>
struct LuaClassOf<CGameSession> {
  static const HostClass& Type();
  // The session lives for the whole process, so Lua holds it untracked.
  static HostObject Wrap(CGameSession* session) { return HostObject::Of(session, Type()); }
};

class CGameSessionWrap {
 public:
  // Adds the class to the bindings made when the Lua state is bound.
  static void Install();
};

}  // namespace client
