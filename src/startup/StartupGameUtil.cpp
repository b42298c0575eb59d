#include "startup/StartupGameUtil.h"

#include "startup/EntryPoint.h"
#include "scripting/gameutil/GameUtilWrap.h"

namespace client {

namespace {

void QuitGame(lua_State*, const ModuleCall&) { EntryPoint::ExitGame(); }

void DebugCommand(lua_State*, const ModuleCall& call) {
  const std::string command = call.String(1);
  if (EntryPoint* entry = EntryPoint::Instance()) entry->OnDebugCmd(command);
}

// The re-read's answer stays on the host side: the scripts read the values through the cameras.
void ReadNearCameraProfConfig(lua_State*, const ModuleCall& call) {
  if (EntryPoint* entry = EntryPoint::Instance()) entry->ReadPlayerNearCameraConfig(call.Int(1));
}

// QuitGame takes whatever the scripts pass: quitting must never be refused over its arguments.
constexpr ModuleFunction kQuitGame{"QuitGame", {"*"}, "", 0, &QuitGame};
constexpr ModuleFunction kDebugCommand{"DebugCommand", {"s"}, "", 0, &DebugCommand};
constexpr ModuleFunction kReadNearCameraProfConfig{"ReadNearCameraProfConfig", {"i"}, "", 0, &ReadNearCameraProfConfig};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kDebugCommand>(),
    ModuleBinder::Row<kGameUtilModule, kQuitGame>(),
    ModuleBinder::Row<kGameUtilModule, kReadNearCameraProfConfig>(),
};

}  // namespace

std::span<const LuaMethod> StartupGameUtil::Rows() { return kRows; }

}  // namespace client
