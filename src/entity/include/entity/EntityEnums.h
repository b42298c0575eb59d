// The entity numbers shared with the scripts: entity kinds, collision kinds, behaviour kinds and
// the result codes handed to the finish callbacks.
#pragma once

#include <cstdint>

namespace client {

enum class OBJ_TYPE : std::int32_t {
  NONE = -1,
  HOSTPLAYER = 0,
  ELSEPLAYER = 1,
  NPC = 2,
  MONSTER = 3,
  SUBOBJECT = 4,
  LOOT = 5,
};

inline bool IsPlayer(OBJ_TYPE type) { return type == OBJ_TYPE::HOSTPLAYER || type == OBJ_TYPE::ELSEPLAYER; }

enum class CollideEntityType : std::int32_t { All = 0, OnlyTarget = 1, Enemy = 2 };

enum class BehaviorType : std::int32_t {
  Invalid = -1,
  Move = 0,
  Turn = 1,
  Jump = 2,
  Dash = 3,
  Follow = 4,
  Adsorb = 5,
  JoyStickMove = 6,
  Count = 7,
  WanderMove = 500,
};

enum class BEHAVIOR_RETCODE : std::int32_t { Failed = 0, Success = 1, Blocked = 2, InvalidPos = 3 };

}  // namespace client
