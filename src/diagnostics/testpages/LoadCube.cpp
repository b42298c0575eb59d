#include "diagnostics/testpages/LoadCube.h"

#include <exception>

#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "scripting/LuaScriptMgr.h"

namespace client {

// Three arguments where the Lua API takes four: the chunk was written for an older API, and the
// call shows how the API reports such a call.
const char* const LoadCube::kDefaultChunk =
    "GameUtil.AsyncLoad(\"Assets/Outputs/Test/cube_prefabs\", \"cube.prefab\", function(obj)\n"
    "  print(\"load successfully\")\n"
    "  Object.Instantiate(obj)\n"
    "end)\n";

LoadCube::LoadCube() { RegisterType(); }

void LoadCube::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<LoadCube>("LoadCube");
    return true;
  }();
  (void)registered;
}

void LoadCube::DeclareFields(engine::FieldList<LoadCube>& fields) { fields.Add("lua_exp", &LoadCube::lua_exp); }

void LoadCube::Start() {
  if (!LuaScriptMgr::HasInstance()) {
    NiloDebuger::LogError("LoadCube: no Lua state to run the chunk in");
    return;
  }
  // A chunk that fails is the test scene's fault, not the frame's: it is logged and the frame
  // goes on.
  try {
    LuaScriptMgr::Instance().DoString(lua_exp);
  } catch (const std::exception& error) {
    NiloDebuger::LogLuaError(error.what());
  }
}

}  // namespace client
