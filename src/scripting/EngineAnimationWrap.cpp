#include "scripting/EngineAnimationWrap.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/ComponentTypeRegistry.h"
#include "scripting/BoundClasses.h"
#include "scripting/ComponentWrap.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"

namespace client {
namespace {

using engine::Animation;
using engine::AnimationClip;

// The engine's numbers for the play modes, as authored scripts pass them.
constexpr int kStopSameLayer = 0;
constexpr int kStopAll = 4;
// And for the queue modes of the queued plays (0 after the others complete, 2 at once).
constexpr int kPlayNow = 2;

engine::PlayMode ModeOf(int mode) { return mode == kStopAll ? engine::PlayMode::StopAll : engine::PlayMode::StopSameLayer; }
engine::QueueMode QueueOf(int queue) { return queue == kPlayNow ? engine::QueueMode::PlayNow : engine::QueueMode::CompleteOthers; }

bool Play1(Animation* self, std::string name) { return self->Play(name); }
bool Play2(Animation* self, std::string name, int mode) { return self->Play(name, ModeOf(mode)); }
bool CrossFade1(Animation* self, std::string name) { return self->CrossFade(name); }
bool CrossFade2(Animation* self, std::string name, float fade) { return self->CrossFade(name, fade); }
bool CrossFade3(Animation* self, std::string name, float fade, int mode) {
  return self->CrossFade(name, fade, ModeOf(mode));
}
bool Blend1(Animation* self, std::string name) { return self->Blend(name); }
bool Blend2(Animation* self, std::string name, float weight) { return self->Blend(name, weight); }
bool Blend3(Animation* self, std::string name, float weight, float fade) { return self->Blend(name, weight, fade); }
bool PlayQueued1(Animation* self, std::string name) { return self->PlayQueued(name); }
bool PlayQueued2(Animation* self, std::string name, int queue) { return self->PlayQueued(name, QueueOf(queue)); }
bool PlayQueued3(Animation* self, std::string name, int queue, int mode) {
  return self->PlayQueued(name, QueueOf(queue), ModeOf(mode));
}
void Stop0(Animation* self) { self->Stop(); }
void Stop1(Animation* self, std::string name) { self->Stop(name); }
bool IsPlaying(Animation* self, std::string name) { return self->IsPlaying(name); }
void Sample(Animation* self) { self->Sample(); }
int GetClipCount(Animation* self) { return static_cast<int>(self->States().size()); }

// The clip under a name of the caller's: its length, whether it loops and its events.
void AddClip(Animation* self, AnimationClip* clip, std::string newName) {
  if (clip == nullptr) {
    throw std::invalid_argument("Animation.AddClip: the clip is null");
  }
  engine::AnimationState& state =
      self->AddClip(newName, clip->Length(), clip->Loops() ? engine::WrapMode::Loop : engine::WrapMode::Default);
  state.events.clear();
  for (const engine::AnimationClipEvent& event : clip->Events()) {
    state.events.push_back({event.time, event.functionName, event.stringParameter});
  }
}

bool GetIsPlaying(Animation* self) { return self->IsPlaying(); }
int GetWrapMode(Animation* self) { return static_cast<int>(self->wrapMode); }
void SetWrapMode(Animation* self, int mode) {
  switch (mode) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
      self->wrapMode = static_cast<engine::WrapMode>(mode);
      break;
    default:
      break;  // not one of the engine's wrap modes: ignored, as the engine ignores it
  }
}

const LuaMethod kAnimationMethods[] = {
    {"Play", &LuaGlue::Overloads<&Play1, &Play2>},
    {"CrossFade", &LuaGlue::Overloads<&CrossFade1, &CrossFade2, &CrossFade3>},
    {"Blend", &LuaGlue::Overloads<&Blend1, &Blend2, &Blend3>},
    {"PlayQueued", &LuaGlue::Overloads<&PlayQueued1, &PlayQueued2, &PlayQueued3>},
    {"Stop", &LuaGlue::Overloads<&Stop0, &Stop1>},
    {"IsPlaying", &LuaGlue::Method<&IsPlaying>},
    {"Sample", &LuaGlue::Method<&Sample>},
    {"AddClip", &LuaGlue::Method<&AddClip>},
    {"GetClipCount", &LuaGlue::Method<&GetClipCount>},
};
const LuaField kAnimationFields[] = {
    {"isPlaying", &LuaGlue::Getter<"isPlaying", &GetIsPlaying>, nullptr},
    {"wrapMode", &LuaGlue::Getter<"wrapMode", &GetWrapMode>, &LuaGlue::Setter<"wrapMode", &SetWrapMode>},
};

std::string ClipName(AnimationClip* clip) { return clip->Name(); }
float ClipLength(AnimationClip* clip) { return clip->Length(); }
bool ClipIsLooping(AnimationClip* clip) { return clip->Loops(); }
int ClipWrapMode(AnimationClip* clip) {
  return static_cast<int>(clip->Loops() ? engine::WrapMode::Loop : engine::WrapMode::Default);
}
const LuaField kClipFields[] = {
    {"name", &LuaGlue::Getter<"name", &ClipName>, nullptr},
    {"length", &LuaGlue::Getter<"length", &ClipLength>, nullptr},
    {"isLooping", &LuaGlue::Getter<"isLooping", &ClipIsLooping>, nullptr},
    {"wrapMode", &LuaGlue::Getter<"wrapMode", &ClipWrapMode>, nullptr},
};

// A play mode member crosses as the number the plays take, so scripts pass it straight on.
template <int Value>
int PlayModeMember(lua_State* L) {
  lua_pushinteger(L, Value);
  return 1;
}
// PlayMode.IntToEnum(n): the member of that number, which is the number itself (truncated).
int PlayModeIntToEnum(lua_State* L) {
  LuaScriptMgr::Push(L, LuaScriptMgr::GetInt32(L, 1));
  return 1;
}
// Members first; the last row goes into the enumeration table itself.
const LuaMethod kPlayModeRows[] = {
    {"StopSameLayer", &PlayModeMember<kStopSameLayer>},
    {"StopAll", &PlayModeMember<kStopAll>},
    {"IntToEnum", &PlayModeIntToEnum},
};

bool ClipAlive(std::uint32_t slot, std::uint32_t generation) {
  return engine::Object::Resolve(slot, generation) != nullptr;
}

}  // namespace

const HostClass& LuaClassOf<Animation>::Type() { return BoundClasses::Get("Animation"); }
HostObject LuaClassOf<Animation>::Wrap(Animation* component) { return ComponentWrap::Wrap(component); }

const HostClass& LuaClassOf<AnimationClip>::Type() { return BoundClasses::Get("AnimationClip"); }
HostObject LuaClassOf<AnimationClip>::Wrap(AnimationClip* clip) {
  return HostObject::Tracked(clip, Type(), &ClipAlive, clip->SlotIndex(), clip->SlotGeneration());
}

void EngineAnimationWrap::Register(lua_State* L) {
  // The component crosses with the class of its registered type name; registering again is a
  // no-op, so whichever layer registers it first, the name is the same.
  engine::ComponentTypeRegistry::Instance().Register<Animation>("Animation");
  const HostClass& animation = BoundClasses::Get("Animation");
  LuaScriptMgr::RegisterLib(L, "Animation", animation, kAnimationMethods, kAnimationFields, animation.base);
  const HostClass& clip = BoundClasses::Get("AnimationClip");
  LuaScriptMgr::RegisterLib(L, "AnimationClip", clip, {}, kClipFields, clip.base);
  LuaScriptMgr::RegisterEnum(L, "PlayMode", BoundClasses::Get("PlayMode").qualifiedName, kPlayModeRows);
}

}  // namespace client
