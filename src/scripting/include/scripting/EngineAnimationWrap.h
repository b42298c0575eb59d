// The engine's legacy animation as the scripts see it: the `Animation` component (class id 56),
// the `AnimationClip` asset (class id 6) and the `PlayMode` numbers its plays take.
#pragma once

#include "engine/animation/Animation.h"
#include "engine/bundles/AnimationClip.h"
#include "scripting/HostClass.h"
#include "scripting/HostObject.h"

struct lua_State;

namespace client {

template <class T>
struct LuaClassOf;

template <>
struct LuaClassOf<engine::Animation> {
  static const HostClass& Type();
  static HostObject Wrap(engine::Animation* component);
};

template <>
struct LuaClassOf<engine::AnimationClip> {
  static const HostClass& Type();
  static HostObject Wrap(engine::AnimationClip* clip);
};

class EngineAnimationWrap {
 public:
  static void Register(lua_State* L);
};

}  // namespace client
