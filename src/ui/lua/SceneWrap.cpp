/*
 * Makes GUIScene usable from Lua. Free functions taking a GUIScene self forward to the scene, two
 * constant tables pair them with script names, and SceneWrap::Register hands both tables to
 * LuaScriptMgr. The LuaClassOf members supply the host class and the wrapping for a GUIScene
 * pointer that crosses into a script.
 */
#include "ui/SceneWrap.h"

#include <string>

#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/SceneObjectWrap.h"
#include "ui/scene/GUIScene.h"

namespace client {

// GUIScene lives in the GNewUI namespace while its lookup key is the bare name, which has to match
// the one used in Register.
const HostClass& LuaClassOf<GNewUI::GUIScene>::Type() { return BoundClasses::Get("GUIScene"); }
HostObject LuaClassOf<GNewUI::GUIScene>::Wrap(GNewUI::GUIScene* component) { return ComponentWrap::Wrap(component); }

namespace {

using GNewUI::GUIScene;

void SceneInit(GUIScene* self) { self->Init(); }
void SceneSetLuaHandler(GUIScene* self, LuaTablePtr luaObj, LuaFunctionPtr onFinish, LuaFunctionPtr onEvent) {
  self->SetLuaHandler(std::move(luaObj), std::move(onFinish), std::move(onEvent));
}
float ScenePlaySequence(GUIScene* self, int channel, std::string sequence) { return self->PlaySequence(channel, sequence); }
void SceneSetVisible(GUIScene* self, bool show) { self->SetVisible(show); }
void SceneSetCameraDepth(GUIScene* self, int depth) { self->SetCameraDepth(depth); }
void ScenePossessImage(GUIScene* self, engine::SceneObject* object, float alpha) { self->PossessImage(object, alpha); }
// EnvEffectID is a plain data member, so this getter and setter give the field glue functions to
// call.
int SceneGetEnvEffectID(GUIScene* self) { return self->EnvEffectID; }
void SceneSetEnvEffectID(GUIScene* self, int id) { self->EnvEffectID = id; }

const LuaMethod kSceneMethods[] = {
    {"Init", &LuaGlue::Method<&SceneInit>},
    {"SetLuaHandler", &LuaGlue::Method<&SceneSetLuaHandler>},
    {"PlaySequence", &LuaGlue::Method<&ScenePlaySequence>},
    {"SetVisible", &LuaGlue::Method<&SceneSetVisible>},
    {"SetCameraDepth", &LuaGlue::Method<&SceneSetCameraDepth>},
    {"PossessImage", &LuaGlue::Method<&ScenePossessImage>},
};
const LuaField kSceneFields[] = {
    {"EnvEffectID", &LuaGlue::Getter<"EnvEffectID", &SceneGetEnvEffectID>, &LuaGlue::Setter<"EnvEffectID", &SceneSetEnvEffectID>},
};

}  // namespace

void SceneWrap::Register(lua_State* L) {
  const HostClass& type = BoundClasses::Get("GUIScene");
  LuaScriptMgr::RegisterLib(L, BoundClasses::LuaPath(type), type, kSceneMethods, kSceneFields, type.base);
}

}  // namespace client
