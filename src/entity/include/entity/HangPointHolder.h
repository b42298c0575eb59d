// The named attachment points of a character, NPC, monster or mount model, authored in its
// template, so that weapons, effects, cameras and riders find their place without searching the
// model's bones.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace client {

class HangPointHolder : public engine::Component {
 public:
  // Shared with Lua as plain numbers; 13 is not used and there is no 0.
  enum class HangPointType : std::int32_t {
    Hurt = 1,
    WeaponLeft = 2,
    WeaponRight = 3,
    WeaponBack1 = 4,
    WeaponBack2 = 5,
    WaistTrans = 6,
    Wing = 7,
    Carry = 8,
    Ride_alipriest_f = 9,
    Ride_casassassin_m = 10,
    Ride_humwarrior_m = 11,
    Ride_sprarcher_f = 12,
    DCamPos = 14,
    DCamPosLookAt = 15,
    DCamPos1 = 16,
    DCamPosLookAt1 = 17,
    Headwear = 18,
    LineOfSightDirection = 19,
    Talent = 20,
  };

  // Null for an empty point and for a number that names none (0, 13, negatives, above 20).
  engine::SceneObject* GetHangPoint(HangPointType id) const;
  engine::SceneObject* GetHangPoint(std::int32_t id) const { return GetHangPoint(static_cast<HangPointType>(id)); }

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<HangPointHolder>& fields);

  engine::Handle<engine::SceneObject> HangPoint_Hurt;
  engine::Handle<engine::SceneObject> HangPoint_WeaponLeft;
  engine::Handle<engine::SceneObject> HangPoint_WeaponRight;
  engine::Handle<engine::SceneObject> HangPoint_WeaponBack1;
  engine::Handle<engine::SceneObject> HangPoint_WeaponBack2;
  engine::Handle<engine::SceneObject> HangPoint_WaistTrans;
  engine::Handle<engine::SceneObject> HangPoint_Wings;
  engine::Handle<engine::SceneObject> HangPoint_Carry;
  engine::Handle<engine::SceneObject> HangPoint_Ride_alipriest_f;
  engine::Handle<engine::SceneObject> HangPoint_Ride_casassassin_m;
  engine::Handle<engine::SceneObject> HangPoint_Ride_humwarrior_m;
  engine::Handle<engine::SceneObject> HangPoint_Ride_sprarcher_f;
  engine::Handle<engine::SceneObject> HangPoint_DCamPos;
  engine::Handle<engine::SceneObject> HangPoint_DCamPosLookAt;
  engine::Handle<engine::SceneObject> HangPoint_DCamPos1;
  engine::Handle<engine::SceneObject> HangPoint_DCamPosLookAt1;
  engine::Handle<engine::SceneObject> HangPoint_Headwear;
  engine::Handle<engine::SceneObject> HangPoint_LineOfSightDirection;
  engine::Handle<engine::SceneObject> HangPoint_Talent;
};

}  // namespace client
