#include "startup/DiagnosticsGameUtil.h"

#include <ctime>
#include <exception>
#include <filesystem>

#include "core/NiloDebuger.h"
#include "startup/EntryPoint.h"
#include "diagnostics/EngineMemoryDump.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {
namespace {

void DumpCSharpMemory(lua_State*, const ModuleCall& call) { DiagnosticsGameUtil::DumpMemory(call.Int(1)); }

constexpr ModuleFunction kDumpCSharpMemory{"DumpCSharpMemory", {"i"}, "", 0, &DumpCSharpMemory};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kDumpCSharpMemory>(),
};

}  // namespace

std::span<const LuaMethod> DiagnosticsGameUtil::Rows() { return kRows; }

void DiagnosticsGameUtil::DumpMemory(int kind) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = EngineMemoryDump::FileName(kind, local);
  if (name.empty()) return;
  EntryPoint* entry = EntryPoint::Instance();
  if (entry == nullptr) return;
  const std::string path = (std::filesystem::path(entry->DocPath) / name).string();
  try {
    switch (kind) {
      case 0:
        EngineMemoryDump::DumpGameObjects(path, entry->TimerList.GetTimerCount(), entry->LateTimerList.GetTimerCount());
        break;
      case 1: EngineMemoryDump::DumpComponents(path); break;
      case 2: EngineMemoryDump::DumpTextures(path); break;
      default: EngineMemoryDump::DumpMaterials(path); break;
    }
  } catch (const std::exception& e) {
    NiloDebuger::LogError(std::string("DumpCSharpMemory: ") + e.what());
  }
}

}  // namespace client
