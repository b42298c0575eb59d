/*
 * Binds the ghost functions into a Lua state as a class table and makes the appearance components
 * known to the engine by name. Install registers the types straight away but hands Register to the
 * script manager, which runs it when a state is bound. A scripted call then goes through the
 * argument count check, the glue that converts the arguments and a thin forwarder into
 * CGhostEffectMan.
 */
#include "appearance/AppearanceWrap.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/ComponentTypeRegistry.h"
#include "appearance/CGhostEffectMan.h"
#include "appearance/EntityEffectComponent.h"
#include "appearance/OutwardComponent.h"
#include "appearance/OutwardRecords.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"

namespace client {
namespace {

// Class functions take no self, so the glue's own count check (self plus arguments) does not
// apply; a wrong count raises the bridge's error under the member's full name.
template <FixedString Name, int Count, lua_CFunction Body>
int Counted(lua_State* L) {
  // Runs ahead of the body, so a call of the wrong length raises before any argument is converted.
  LuaScriptMgr::CheckArgsCount(L, Count, Name.c_str());
  return Body(L);
}

engine::SceneObject* CreateGhostModel(std::int32_t skillId, engine::SceneObject* model, float r, float g, float b,
                                      float pow) {
  return CGhostEffectMan::CreateGhostModel(skillId, model, r, g, b, pow);
}
void ReleaseGhostModel(std::int32_t skillId, engine::SceneObject* ghost) { CGhostEffectMan::ReleaseGhostModel(skillId, ghost); }

// Each count must equal the forwarder's parameter count: 6 for skillId, model, r, g, b and pow, 2
// for skillId and ghost.
const LuaMethod kGhostMethods[] = {
    {"CreateGhostModel", &Counted<"CGhostEffectMan.CreateGhostModel", 6, &LuaGlue::Static<&CreateGhostModel>>},
    {"ReleaseGhostModel", &Counted<"CGhostEffectMan.ReleaseGhostModel", 2, &LuaGlue::Static<&ReleaseGhostModel>>},
};

void RegisterClass(lua_State* L, std::string_view name, std::span<const LuaMethod> methods) {
  const HostClass& type = BoundClasses::Get(name);
  LuaScriptMgr::RegisterLib(L, BoundClasses::LuaPath(type), type, methods, {}, type.base);
}

}  // namespace

void AppearanceWrap::Register(lua_State* L) { RegisterClass(L, "CGhostEffectMan", kGhostMethods); }

void AppearanceWrap::Install() {
  RegisterTypes();
  LuaScriptMgr::AddManualBinder(&AppearanceWrap::Register);
}

void AppearanceWrap::RegisterTypes() {
  engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  registry.Register<EntityEffectComponent>("EntityEffectComponent");
  registry.Register<OutwardComponent>("OutwardComponent");
  OutwardRecords::RegisterTypes();
}

}  // namespace client
