/*
 * Lets Lua scripts play and stop cut scenes and videos, and prepare, show and remove video units
 * tied to scene objects. Each script function reads its arguments from a ModuleCall, checks them,
 * and hands the work to CGManager, the current IVideoManager or VideoPlayerManager; a missing CG
 * or video manager makes the call do nothing. Script callbacks pass through OneShot, which parks
 * the Lua function in the registry so that it can outlive the call that passed it. Video names are
 * tested for leaving the video folder before a path is built from them. The table at the end binds
 * the functions to their script names.
 */
#include "cutscene/GameUtilCutscene.h"

#include <filesystem>
#include <memory>
#include <string>

#include "core/NiloDebuger.h"
#include "cutscene/CGManager.h"
#include "cutscene/CutsceneServices.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaCall.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "session/sdk/IVideoManager.h"
#include "session/sdk/VideoPlayerManager.h"

namespace client {
namespace {

// A registry reference to a script function, released when it is called or when nothing will
// call it any more; a state closed meanwhile is left alone.
class LuaOneShot {
 public:
  // The generation is the one live when the reference was made; LiveState compares it later,
  // because a number from one Lua state means nothing in the registry of the next.
  LuaOneShot(int reference, std::uint64_t generation) : reference_(reference), generation_(generation) {}
  // Two copies would both release the same registry slot, and the second release could free a slot
  // that Lua had meanwhile given to another value.
  LuaOneShot(const LuaOneShot&) = delete;
  LuaOneShot& operator=(const LuaOneShot&) = delete;
  // After Fire the reference is 0, so LiveState returns null here and the slot is not released
  // twice.
  ~LuaOneShot() {
    if (lua_State* L = LiveState()) LuaDLL::luaL_unref(L, LUA_REGISTRYINDEX, reference_);
  }

  void Fire() {
    lua_State* L = LiveState();
    if (L == nullptr) return;
    LuaDLL::lua_rawgeti(L, LUA_REGISTRYINDEX, reference_);
    // The slot is released and the number zeroed before the call. The function stays alive on the
    // stack, and a callback that reaches Fire again finds reference 0 and returns.
    LuaDLL::luaL_unref(L, LUA_REGISTRYINDEX, reference_);
    reference_ = 0;
    if (LuaDLL::lua_isnil(L, -1)) {
      LuaDLL::lua_pop(L, 1);
      return;
    }
    CallOnStack(L, 0, {LuaHandler::TraceBack, 0, nullptr});
  }

 private:
  lua_State* LiveState() const {
    // luaL_ref gives a negative number for nil and Fire leaves 0, so only a positive reference
    // counts as held.
    if (reference_ <= 0 || LuaScriptMgr::LiveGeneration() != generation_ || !LuaScriptMgr::HasInstance()) return nullptr;
    // The state is fetched afresh instead of keeping the one that made the reference, which may
    // have been a coroutine that has since been collected; the registry is common to them all.
    return LuaScriptMgr::Instance().GetL();
  }

  int reference_;
  std::uint64_t generation_;
};

// Both the service hook and the manager it returns may be absent, so callers test the result for
// null.
IVideoManager* Videos() {
  const CutsceneServices& services = CutsceneServices::Current();
  return services.videoManager ? services.videoManager() : nullptr;
}

// The video file of a script's name, or nothing (logged) for a name that leaves the folder.
std::optional<std::string> VideoFile(const char* function, std::string_view name) {
  if (!IsVideoNameInsideFolder(name)) {
    NiloDebuger::LogErrorFormat("{0}: the video name {1} leaves the video folder; it is not played", function, name);
    return std::nullopt;
  }
  return CutsceneServices::Current().FullResPath("Video", name);
}

void PlayCG(lua_State* L, const ModuleCall& call) {
  // A nil third argument means no callback. If there is no manager, the unused OneShot is dropped
  // at the end of the call and its reference released.
  std::function<void()> onStart = call.IsNil(3) ? nullptr : GameUtilCutscene::OneShot(L, 3);
  // The scripts ask whether it may be skipped; the manager keeps whether it may not.
  if (CGManager* manager = CGManager::Instance()) manager->PlayCG(call.String(1), call.Int(2), std::move(onStart), !call.Bool(4));
}

void StopCG(lua_State*, const ModuleCall&) {
  if (CGManager* manager = CGManager::Instance()) manager->StopCG();
}

// The position of each form matters: PlayVideo compares the chosen index with 0 and 2. Form 0
// starts with the object to draw on, form 1 drops that object, and form 2 has just the name and
// the loop flag.
constexpr ModuleFunction kPlayVideoShape{"PlayVideo", {"osbbF", "sbbF", "sb"}, "", 0, nullptr};

void PlayVideo(lua_State* L, const ModuleCall& call) {
  const int overload = ModuleBinder::ChooseOverload(L, kPlayVideoShape);
  if (overload < 0) {
    NiloDebuger::LogError("PlayVideo's param is WRONG");
    return;
  }
  engine::ui::RawImage* image = nullptr;
  std::string path;
  // The later arguments are read relative to the name. With the object first, the name is at 2,
  // loop at 3, stop on click at 4 and the callback at 5; without it they are at 1, 2, 3 and 4.
  int nameAt = 1;
  if (overload == 0) {
    engine::SceneObject* target = call.Object(1);
    if (target == nullptr) {
      NiloDebuger::LogWarning("PlayVideo: param 1 must be SceneObject");
      return;
    }
    image = target->GetComponent<engine::ui::RawImage>();
    if (image == nullptr) {
      NiloDebuger::LogWarning("PlayVideo: param 1 must be SceneObject, And this SceneObject must have a RawImage Component");
      return;
    }
    nameAt = 2;
  }
  const std::string name = call.String(nameAt);
  if (name.empty()) {
    NiloDebuger::LogWarning(overload == 0 ? "PlayVideo: param 2 must be string" : "PlayVideo: param 1 must be string");
    return;
  }
  // The callback is taken before the path is worked out, so that a refused name can still run it
  // at once and a script waiting for the end of the video goes on. The returns above this point do
  // not run it.
  std::function<void()> onEnd = overload != 2 && !call.IsNil(nameAt + 3) ? GameUtilCutscene::OneShot(L, nameAt + 3) : nullptr;
  // The form with an object resolves its file through the services' "Video" folder; the other two
  // take the name relative to the streaming assets folder and leave the image null.
  if (overload == 0) {
    const std::optional<std::string> file = VideoFile("PlayVideo", name);
    if (!file) {
      if (onEnd) onEnd();
      return;
    }
    path = *file;
  } else {
    engine::Engine* engine = engine::Engine::Current();
    if (!IsVideoNameInsideFolder(name) || engine == nullptr) {
      NiloDebuger::LogErrorFormat("PlayVideo: the video name {0} leaves the video folder; it is not played", name);
      if (onEnd) onEnd();
      return;
    }
    path = (engine->GetApplication().StreamingAssetsPath() / name).string();
  }
  const bool loop = call.Bool(nameAt + 1);
  // The short form has no third argument, so stop on click is false there without being read.
  const bool stopOnClick = overload != 2 && call.Bool(nameAt + 2);
  if (IVideoManager* videos = Videos()) videos->PlayVideo(path, image, nullptr, std::move(onEnd), loop, false, stopOnClick, SizeMode::CG);
}

void StopVideo(lua_State*, const ModuleCall& call) {
  if (call.Count() != 0) {
    NiloDebuger::LogError("StopVideo's param is WRONG");
    return;
  }
  if (IVideoManager* videos = Videos()) videos->StopVideo();
}

void IsPlayingVideo(lua_State* L, const ModuleCall& call) {
  IVideoManager* videos = Videos();
  // One boolean is pushed on every path; a call with arguments or without a manager answers false.
  LuaDLL::lua_pushboolean(L, call.Count() == 0 && videos != nullptr && videos->IsPlaying());
}

// The unit functions share their checks: the right arguments, then a live unit (and image).
template <int Objects>
bool UnitArguments(lua_State* L, const ModuleFunction& shape, const ModuleCall& call) {
  if (ModuleBinder::ChooseOverload(L, shape) < 0) {
    NiloDebuger::LogErrorFormat("{0}'s param is WRONG", shape.name);
    return false;
  }
  // An argument can match the shape and still yield no object, so the first Objects positions are
  // fetched one by one. With Objects at 2, a null second object is reported as param 2.
  for (int pos = 1; pos <= Objects; ++pos) {
    if (call.Object(pos) == nullptr) {
      NiloDebuger::LogWarningFormat("{0}: param {1} SceneObject got null", shape.name, pos);
      return false;
    }
  }
  return true;
}

// These shapes carry no function and are used for matching alone; the rows that scripts call are
// built from the constants further down.
constexpr ModuleFunction kPrepareShape{"PrepareVideoUnit", {"os"}, "", 0, nullptr};
constexpr ModuleFunction kActivateShape{"ActivateVideoUnit", {"oo"}, "", 0, nullptr};
constexpr ModuleFunction kDeactivateShape{"DeactivateVideoUnit", {"o"}, "", 0, nullptr};
constexpr ModuleFunction kReleaseShape{"ReleaseVideoUnit", {"o"}, "", 0, nullptr};

void PrepareVideoUnit(lua_State* L, const ModuleCall& call) {
  if (!UnitArguments<1>(L, kPrepareShape, call)) return;
  // A refused name has already been logged by VideoFile, and no unit is added for it.
  if (const std::optional<std::string> file = VideoFile("PrepareVideoUnit", call.String(2))) {
    VideoPlayerManager::AddVideoUnit(call.Object(1), *file);
  }
}

void ActivateVideoUnit(lua_State* L, const ModuleCall& call) {
  // The first object is the one PrepareVideoUnit was given for the unit; both objects are known to
  // be non-null here.
  if (UnitArguments<2>(L, kActivateShape, call)) VideoPlayerManager::ActivatedVideoUnit(call.Object(1), call.Object(2));
}

void DeactivateVideoUnit(lua_State* L, const ModuleCall& call) {
  if (UnitArguments<1>(L, kDeactivateShape, call)) VideoPlayerManager::DeactivateVideoUnit(call.Object(1));
}

void ReleaseVideoUnit(lua_State* L, const ModuleCall& call) {
  if (UnitArguments<1>(L, kReleaseShape, call)) VideoPlayerManager::RemoveVideoUnit(call.Object(1));
}

constexpr ModuleFunction kPlayCG{"PlayCG", {"siFb"}, "", 0, &PlayCG};
constexpr ModuleFunction kStopCG{"StopCG", {""}, "", 0, &StopCG};
// Functions bound with "*" count or match their own arguments, which lets them log their own
// messages. PlayCG and StopCG make no such check, so their signatures must agree with the
// positions they read.
constexpr ModuleFunction kPlayVideo{"PlayVideo", {"*"}, "", 0, &PlayVideo};
constexpr ModuleFunction kStopVideo{"StopVideo", {"*"}, "", 0, &StopVideo};
constexpr ModuleFunction kIsPlayingVideo{"IsPlayingVideo", {"*"}, "f", 1, &IsPlayingVideo};
constexpr ModuleFunction kPrepareVideoUnit{"PrepareVideoUnit", {"*"}, "", 0, &PrepareVideoUnit};
constexpr ModuleFunction kActivateVideoUnit{"ActivateVideoUnit", {"*"}, "", 0, &ActivateVideoUnit};
constexpr ModuleFunction kDeactivateVideoUnit{"DeactivateVideoUnit", {"*"}, "", 0, &DeactivateVideoUnit};
constexpr ModuleFunction kReleaseVideoUnit{"ReleaseVideoUnit", {"*"}, "", 0, &ReleaseVideoUnit};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kPlayCG>(),
    ModuleBinder::Row<kGameUtilModule, kStopCG>(),
    ModuleBinder::Row<kGameUtilModule, kPlayVideo>(),
    ModuleBinder::Row<kGameUtilModule, kStopVideo>(),
    ModuleBinder::Row<kGameUtilModule, kIsPlayingVideo>(),
    ModuleBinder::Row<kGameUtilModule, kPrepareVideoUnit>(),
    ModuleBinder::Row<kGameUtilModule, kActivateVideoUnit>(),
    ModuleBinder::Row<kGameUtilModule, kDeactivateVideoUnit>(),
    ModuleBinder::Row<kGameUtilModule, kReleaseVideoUnit>(),
};

}  // namespace

std::function<void()> GameUtilCutscene::OneShot(lua_State* L, int pos) {
  // luaL_ref pops the value it stores, so a copy is pushed first and the script's arguments stay
  // where they were.
  LuaDLL::lua_pushvalue(L, pos);
  // std::function must be copyable and LuaOneShot is not, so the closure shares it. All copies of
  // the closure lead to one reference: the first call uses it up, and the last copy to go releases
  // it if it was not called.
  auto callback = std::make_shared<LuaOneShot>(LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX), LuaScriptMgr::LiveGeneration());
  return [callback] { callback->Fire(); };
}

// The table has static storage, so the span stays valid for the life of the program.
std::span<const LuaMethod> GameUtilCutscene::Rows() { return kRows; }

}  // namespace client
