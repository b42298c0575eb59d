/*
 * Gives scripts the UI effects: preloading, playing, stopping and sorting them. The handlers
 * unpack the Lua arguments, fill in defaults for those left out and pass the work to
 * UISfxBehaviour, UISfxLayer or the renderer helpers. The argument count decides which form of a
 * function was called, so the shapes in the descriptors and the counts tested in the handlers have
 * to change together.
 */
#include "fx/GameUtilUISfx.h"

#include <string>

#include "core/NiloDebuger.h"
#include "fx/uisfx/EffectRenderers.h"
#include "fx/uisfx/UISfxBehaviour.h"
#include "fx/uisfx/UISfxLayer.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {
namespace {

// What the scripts' UI effects get when they name no stay or offset.
constexpr float kStayInCache = 20.0f;
constexpr int kOrderOffset = 1;

// Anything but exactly one string is ignored without an error. A number is ignored too, since
// lua_type does not treat it as a string.
void PreLoadUIFX(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1 || lua_type(L, 1) != LUA_TSTRING) return;
  UISfxBehaviour::PreLoadUIFX(call.String(1));
}

void IsPlayingUISfx(lua_State* L, const ModuleCall& call) {
  LuaDLL::lua_pushboolean(L, UISfxBehaviour::IsPlaying(call.StringView(1), call.Object(2), call.Object(3)));
}

// Takes four to seven arguments, each missing one falling back on its own. With five, the last
// being 8, the stay is 8, the offset 1 and there is no callback. The null passed to Play is where
// PlayUISfxClipped gives its fourth object.
void PlayUISfx(lua_State* L, const ModuleCall& call) {
  const int count = call.Count();
  const float stay = count >= 5 ? call.Float(5) : kStayInCache;
  const int offset = count >= 6 ? call.Int(6) : kOrderOffset;
  LuaFunctionPtr callback = count >= 7 ? call.Function(7) : nullptr;
  engine::SceneObject* fx = UISfxBehaviour::Play(call.String(1), call.Object(2), call.Object(3), nullptr, call.Float(4),
                                                 stay, offset, std::move(callback));
  LuaStack<engine::SceneObject*>::Push(L, fx);
}

// Has two forms and nothing between them: with eight arguments all values come from the script,
// otherwise the duration is -1, the stay 20, the offset 1 and the callback empty.
void PlayUISfxClipped(lua_State* L, const ModuleCall& call) {
  const bool limited = call.Count() == 8;
  const float duration = limited ? call.Float(5) : -1.0f;
  const float stay = limited ? call.Float(6) : kStayInCache;
  const int offset = limited ? call.Int(7) : kOrderOffset;
  LuaFunctionPtr callback = limited ? call.Function(8) : nullptr;
  engine::SceneObject* fx = UISfxBehaviour::Play(call.String(1), call.Object(2), call.Object(3), call.Object(4), duration,
                                                 stay, offset, std::move(callback));
  LuaStack<engine::SceneObject*>::Push(L, fx);
}

void StopUISfx(lua_State*, const ModuleCall& call) {
  const bool withDestroy = call.Count() == 3;
  engine::SceneObject* target = call.Object(2);
  if (target == nullptr) {
    NiloDebuger::LogError(withDestroy ? "StopUISfx2: param 1 must be SceneObject" : "StopUISfx: param 1 must be SceneObject");
    return;
  }
  // With two arguments the flag is not passed at all, so whether to destroy is left to Stop.
  if (withDestroy) {
    UISfxBehaviour::Stop(call.String(1), target, call.Bool(3));
  } else {
    UISfxBehaviour::Stop(call.String(1), target);
  }
}

void SetUISfxLayer(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) return;
  UISfxLayer* layer = object->GetComponent<UISfxLayer>();
  // Added when missing, so a second call finds the same component and just changes its layer.
  if (layer == nullptr) layer = &object->AddComponent<UISfxLayer>();
  layer->SetSortingLayer(call.Int(2));
}

void SetFxSorting(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("the SceneObject param to method SetFxSorting is null. ");
    return;
  }
  const int layerId = call.Int(2);
  const int order = call.Int(3);
  // The parameter is auto& so that one lambda serves renderers of different types, provided each
  // has these two setters.
  const auto set = [layerId, order](auto& renderer) {
    renderer.SetSortingOrder(order);
    renderer.SetSortingLayerID(layerId);
  };
  // The fourth argument chooses how far the change reaches; the same lambda is used either way.
  if (call.Bool(4)) {
    ForEachSortedRenderer(*object, true, set);
  } else {
    ForEachOwnSortedRenderer(*object, set);
  }
}

constexpr ModuleFunction kPreLoadUIFX{"PreLoadUIFX", {"*"}, "", 0, &PreLoadUIFX};
constexpr ModuleFunction kIsPlayingUISfx{"IsPlayingUISfx", {"soo"}, "f", 1, &IsPlayingUISfx};
// One shape for each count the handler knows, four to seven letters long.
constexpr ModuleFunction kPlayUISfx{"PlayUISfx", {"soof", "sooff", "sooffi", "sooffiF"}, "n", 1, &PlayUISfx};
constexpr ModuleFunction kPlayUISfxClipped{"PlayUISfxClipped", {"sooo", "soooffiF"}, "n", 1, &PlayUISfxClipped};
constexpr ModuleFunction kStopUISfx{"StopUISfx", {"so", "sob"}, "", 0, &StopUISfx};
constexpr ModuleFunction kSetUISfxLayer{"SetUISfxLayer", {"oi"}, "", 0, &SetUISfxLayer};
constexpr ModuleFunction kSetFxSorting{"SetFxSorting", {"oiib"}, "", 0, &SetFxSorting};

// A handler is offered to scripts once its descriptor is listed here.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kPreLoadUIFX>(),     ModuleBinder::Row<kGameUtilModule, kIsPlayingUISfx>(),
    ModuleBinder::Row<kGameUtilModule, kPlayUISfx>(),       ModuleBinder::Row<kGameUtilModule, kPlayUISfxClipped>(),
    ModuleBinder::Row<kGameUtilModule, kStopUISfx>(),       ModuleBinder::Row<kGameUtilModule, kSetUISfxLayer>(),
    ModuleBinder::Row<kGameUtilModule, kSetFxSorting>(),
};

}  // namespace

std::span<const LuaMethod> GameUtilUISfx::Rows() { return kRows; }

}  // namespace client
