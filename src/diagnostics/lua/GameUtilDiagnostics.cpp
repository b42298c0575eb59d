#include "diagnostics/GameUtilDiagnostics.h"

#include "core/NiloDebuger.h"
#include "diagnostics/CDebugUIMan.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {
namespace {

// Both take any call and answer a wrong one with their own message: the scripts' developers
// know these two texts, not the module's parameter error.
void EnableFpsPingDisplay(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TBOOLEAN) {
    NiloDebuger::LogError("EnableFPSDisplay: must have 1 params");
    return;
  }
  if (CDebugUIMan* man = CDebugUIMan::Instance()) man->EnableDisplay(call.Bool(1));
}

void UpdatePingDisplay(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TNUMBER) {
    NiloDebuger::LogError("UpdatePing: must have 1 params");
    return;
  }
  if (CDebugUIMan* man = CDebugUIMan::Instance()) man->UpdatePing(call.Float(1));
}

constexpr ModuleFunction kEnableFpsPingDisplay{"EnableFpsPingDisplay", {"*"}, "", 0, &EnableFpsPingDisplay};
constexpr ModuleFunction kUpdatePingDisplay{"UpdatePingDisplay", {"*"}, "", 0, &UpdatePingDisplay};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kEnableFpsPingDisplay>(),
    ModuleBinder::Row<kGameUtilModule, kUpdatePingDisplay>(),
};

}  // namespace

std::span<const LuaMethod> GameUtilDiagnostics::Rows() { return kRows; }

}  // namespace client
