// Click callbacks put on a widget's buttons by Lua owners: each record calls its function with
// (owner, object, data), or (object, data) without an owner, when its object is clicked.
#pragma once

#include <optional>
#include <vector>

#include "engine/Handle.h"
#include "scripting/LuaValue.h"
#include "ui/GNewUIBase.h"

namespace client {

class GButton;

class GNewUICallBack : public GBase {
 public:
  enum class CallType { OnClick = 0 };

  struct LuaCallSt {
    LuaFunctionPtr luaCall;
    LuaTablePtr owner;
    engine::Handle<engine::SceneObject> go;
    LuaValue data;
  };

  // A record already made for the same object, owner and function only takes the new data: it is
  // neither listed nor put on the button twice.
  void RegisterCall(CallType type, engine::SceneObject* go, LuaTablePtr owner, LuaFunctionPtr function, LuaValue data);
  void UnRegisterCall(CallType type, engine::SceneObject* go, const LuaTablePtr& owner, const LuaFunctionPtr& function);
  std::size_t Count() const { return clicks ? clicks->size() : 0; }

 private:
  std::vector<LuaCallSt>::iterator Find(engine::SceneObject* go, const LuaTablePtr& owner, const LuaFunctionPtr& function);
  void OnClicked(engine::SceneObject* clicked);
  void Hook(GButton& button);

  std::optional<std::vector<LuaCallSt>> clicks;
  std::vector<engine::Handle<GButton>> hooked_;
};

}  // namespace client
