/*
 * Binds view values of cameras and lighting values of lights as readable and writable Lua fields.
 * Small free functions adapt the engine's accessors, and the field tables wrap them in LuaGlue
 * getters and setters. Install hands Register to the script manager, which calls it with a Lua
 * state to add the classes. The class descriptions come from BoundClasses by name.
 */
#include "world/RenderWrap.h"

#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"

namespace client {
namespace {

using engine::Camera;
using engine::Light;

// These adapters give the glue plain functions of one shape: the object first, then the value for
// a setter. They are template arguments in the tables below, so their value types decide what Lua
// reads and writes.
float GetDepth(Camera* c) { return c->Depth(); }
void SetDepth(Camera* c, float v) { c->SetDepth(v); }
int GetCameraMask(Camera* c) { return c->CullingMask(); }
void SetCameraMask(Camera* c, int v) { c->SetCullingMask(v); }
float GetFieldOfView(Camera* c) { return c->FieldOfView(); }
void SetFieldOfView(Camera* c, float v) { c->SetFieldOfView(v); }
float GetNear(Camera* c) { return c->NearClipPlane(); }
void SetNear(Camera* c, float v) { c->SetNearClipPlane(v); }
float GetFar(Camera* c) { return c->FarClipPlane(); }
void SetFar(Camera* c, float v) { c->SetFarClipPlane(v); }
float GetAspect(Camera* c) { return c->Aspect(); }
void SetAspect(Camera* c, float v) { c->SetAspect(v); }

float GetIntensity(Light* l) { return l->Intensity(); }
void SetIntensity(Light* l, float v) { l->SetIntensity(v); }
float GetBounce(Light* l) { return l->BounceIntensity(); }
void SetBounce(Light* l, float v) { l->SetBounceIntensity(v); }
int GetLightMask(Light* l) { return l->CullingMask(); }
void SetLightMask(Light* l, int v) { l->SetCullingMask(v); }
// The enum crosses to Lua as its integer value, the same form that SetShadows accepts.
int GetShadows(Light* l) { return static_cast<int>(l->Shadows()); }
void SetShadows(Light* l, int v) {
  // Only 0, 1 and 2 are cast to the enum. Any other number, such as 3 or -1, is ignored without an
  // error and the light keeps its present mode.
  if (v >= 0 && v <= 2) l->SetShadows(static_cast<engine::LightShadows>(v));
}

// The name stands three times in a row: as the field's key and as an argument of both glue
// templates. Keep them the same when adding or renaming a field.
const LuaField kCameraFields[] = {
    {"depth", &LuaGlue::Getter<"depth", &GetDepth>, &LuaGlue::Setter<"depth", &SetDepth>},
    {"cullingMask", &LuaGlue::Getter<"cullingMask", &GetCameraMask>, &LuaGlue::Setter<"cullingMask", &SetCameraMask>},
    {"fieldOfView", &LuaGlue::Getter<"fieldOfView", &GetFieldOfView>, &LuaGlue::Setter<"fieldOfView", &SetFieldOfView>},
    {"nearClipPlane", &LuaGlue::Getter<"nearClipPlane", &GetNear>, &LuaGlue::Setter<"nearClipPlane", &SetNear>},
    {"farClipPlane", &LuaGlue::Getter<"farClipPlane", &GetFar>, &LuaGlue::Setter<"farClipPlane", &SetFar>},
    {"aspect", &LuaGlue::Getter<"aspect", &GetAspect>, &LuaGlue::Setter<"aspect", &SetAspect>},
};

// "cullingMask" is also a camera field; the tables are separate, so each class uses its own
// adapters.
const LuaField kLightFields[] = {
    {"intensity", &LuaGlue::Getter<"intensity", &GetIntensity>, &LuaGlue::Setter<"intensity", &SetIntensity>},
    {"bounceIntensity", &LuaGlue::Getter<"bounceIntensity", &GetBounce>, &LuaGlue::Setter<"bounceIntensity", &SetBounce>},
    {"cullingMask", &LuaGlue::Getter<"cullingMask", &GetLightMask>, &LuaGlue::Setter<"cullingMask", &SetLightMask>},
    {"shadows", &LuaGlue::Getter<"shadows", &GetShadows>, &LuaGlue::Setter<"shadows", &SetShadows>},
};

}  // namespace

void RenderWrap::Register(lua_State* L) {
  // Camera and Light reach Component through Behaviour, which has no members of its own.
  const HostClass& behaviour = BoundClasses::Get("Behaviour");
  // Behaviour is registered with empty lists, only to give the chain its middle link; its own base
  // is passed on so that lookups can continue upwards.
  LuaScriptMgr::RegisterLib(L, "Behaviour", behaviour, {}, {}, behaviour.base);
  const HostClass& camera = LuaClassOf<Camera>::Type();
  // The base comes from the class description, so the parent is not named a second time here.
  LuaScriptMgr::RegisterLib(L, "Camera", camera, {}, kCameraFields, camera.base);
  const HostClass& light = LuaClassOf<Light>::Type();
  LuaScriptMgr::RegisterLib(L, "Light", light, {}, kLightFields, light.base);
}

const HostClass& LuaClassOf<Camera>::Type() { return BoundClasses::Get("Camera"); }
const HostClass& LuaClassOf<Light>::Type() { return BoundClasses::Get("Light"); }

// Only adds the binder; no Lua state is touched until the manager calls Register.
void RenderWrap::Install() { LuaScriptMgr::AddManualBinder(&Register); }

}  // namespace client
