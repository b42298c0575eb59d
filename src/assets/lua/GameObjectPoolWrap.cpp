/*
 * Exposes the scene-object pool component to Lua: Install registers the component type and hands
 * over Register as a binder, which publishes a method table whose entries forward to the pool's
 * own methods.
 */
#include "assets/GameObjectPoolWrap.h"

#include "assets/GameObjectPool.h"
#include "scripting/BoundClasses.h"
#include "scripting/ComponentWrap.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/SceneObjectWrap.h"

namespace client {
namespace {

void Regist(GameObjectPool* self, engine::SceneObject* templateObject, int maxCount) {
  self->Regist(templateObject, maxCount);
}
engine::SceneObject* Get(GameObjectPool* self) { return self->Get(); }
void Release(GameObjectPool* self, engine::SceneObject* element) { self->Release(element); }

// The strings are the names scripts call, so changing one breaks scripts while the C++ still
// compiles.
const LuaMethod kMethods[] = {
    {"Regist", &LuaGlue::Method<&Regist>},
    {"Get", &LuaGlue::Method<&Get>},
    {"Release", &LuaGlue::Method<&Release>},
};

}  // namespace

// Looks up the same class name as Register, so both use one class entry; the two strings must
// change together.
const HostClass& LuaClassOf<GameObjectPool>::Type() { return BoundClasses::Get("GameObjectPool"); }
HostObject LuaClassOf<GameObjectPool>::Wrap(GameObjectPool* component) { return ComponentWrap::Wrap(component); }

void GameObjectPoolWrap::Register(lua_State* L) {
  const HostClass& type = BoundClasses::Get("GameObjectPool");
  LuaScriptMgr::RegisterLib(L, BoundClasses::LuaPath(type), type, kMethods, {}, type.base);
}

void GameObjectPoolWrap::Install() {
  GameObjectPool::RegisterType();
  LuaScriptMgr::AddManualBinder(&GameObjectPoolWrap::Register);
}

}  // namespace client
