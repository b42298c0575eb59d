#include "scripting/modules/EngineUtilWrap.h"

#include <string>

#include "engine/animation/Animation.h"
#include "scripting/gameutil/ModuleRows.h"

namespace client {
namespace {

// Reads its arguments and nothing else: the scripts call these names, the host has no work left
// for them.
void CheckOnly(lua_State*, const ModuleCall& call) {
  (void)call.Object(1);
  (void)call.String(2);
}

void PlayAnimation(lua_State*, const ModuleCall& call) {
  // The reads that may raise come before the text is made (a PUC Lua raise runs no destructor).
  engine::SceneObject* object = call.Object(1);
  const float speed = call.Float(3);
  const std::string clip = call.String(2);
  engine::Animation* animation = object != nullptr ? object->GetComponent<engine::Animation>() : nullptr;
  engine::AnimationState* state = animation != nullptr ? animation->GetState(clip) : nullptr;
  if (state == nullptr) {
    return;
  }
  state->speed = speed;
  state->time = speed < 0.0f ? state->length : 0.0f;
  animation->Play(clip);
}

constexpr ModuleFunction kSetPosition{"SetPosition", {"os"}, "", 0, &CheckOnly};
constexpr ModuleFunction kSetLocalPosition{"SetLocalPosition", {"os"}, "", 0, &CheckOnly};
constexpr ModuleFunction kSetQuaternion{"SetQuaternion", {"os"}, "", 0, &CheckOnly};
constexpr ModuleFunction kPlayAnimation{"PlayAnimation", {"osn"}, "", 0, &PlayAnimation};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kEngineUtilModule, kSetPosition>(),
    ModuleBinder::Row<kEngineUtilModule, kSetLocalPosition>(),
    ModuleBinder::Row<kEngineUtilModule, kSetQuaternion>(),
    ModuleBinder::Row<kEngineUtilModule, kPlayAnimation>(),
};

ModuleRows& List() {
  static ModuleRows rows(kRows);
  return rows;
}

}  // namespace

std::span<const LuaMethod> EngineUtilWrap::Rows() { return kRows; }
void EngineUtilWrap::Register(lua_State* L) { List().Register(L, "EngineUtil"); }
void EngineUtilWrap::PrepareRows() { List().Prepare(); }

}  // namespace client
