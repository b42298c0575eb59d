/*
 * Maps hang point numbers and template field names to the scene object handles of a
 * HangPointHolder. One constant table drives both the lookup by number and the field declaration,
 * so a new point needs one row here beside its enum value and member.
 */
#include "entity/HangPointHolder.h"

#include <string_view>

namespace client {
namespace {

using Point = engine::Handle<engine::SceneObject> HangPointHolder::*;

// One hang point: its number, its field name and a pointer to the member that holds it. The name
// is spelled out because it can't be derived from the number's name: Wing goes with
// "HangPoint_Wings".
struct PointRow {
  HangPointHolder::HangPointType type;
  std::string_view field;
  Point member;
};

using T = HangPointHolder::HangPointType;
// In field order: the templates list them in this order, and the type numbers follow it.
constexpr PointRow kPoints[] = {
    {T::Hurt, "HangPoint_Hurt", &HangPointHolder::HangPoint_Hurt},
    {T::WeaponLeft, "HangPoint_WeaponLeft", &HangPointHolder::HangPoint_WeaponLeft},
    {T::WeaponRight, "HangPoint_WeaponRight", &HangPointHolder::HangPoint_WeaponRight},
    {T::WeaponBack1, "HangPoint_WeaponBack1", &HangPointHolder::HangPoint_WeaponBack1},
    {T::WeaponBack2, "HangPoint_WeaponBack2", &HangPointHolder::HangPoint_WeaponBack2},
    {T::WaistTrans, "HangPoint_WaistTrans", &HangPointHolder::HangPoint_WaistTrans},
    {T::Wing, "HangPoint_Wings", &HangPointHolder::HangPoint_Wings},
    {T::Carry, "HangPoint_Carry", &HangPointHolder::HangPoint_Carry},
    {T::Ride_alipriest_f, "HangPoint_Ride_alipriest_f", &HangPointHolder::HangPoint_Ride_alipriest_f},
    {T::Ride_casassassin_m, "HangPoint_Ride_casassassin_m", &HangPointHolder::HangPoint_Ride_casassassin_m},
    {T::Ride_humwarrior_m, "HangPoint_Ride_humwarrior_m", &HangPointHolder::HangPoint_Ride_humwarrior_m},
    {T::Ride_sprarcher_f, "HangPoint_Ride_sprarcher_f", &HangPointHolder::HangPoint_Ride_sprarcher_f},
    {T::DCamPos, "HangPoint_DCamPos", &HangPointHolder::HangPoint_DCamPos},
    {T::DCamPosLookAt, "HangPoint_DCamPosLookAt", &HangPointHolder::HangPoint_DCamPosLookAt},
    {T::DCamPos1, "HangPoint_DCamPos1", &HangPointHolder::HangPoint_DCamPos1},
    {T::DCamPosLookAt1, "HangPoint_DCamPosLookAt1", &HangPointHolder::HangPoint_DCamPosLookAt1},
    {T::Headwear, "HangPoint_Headwear", &HangPointHolder::HangPoint_Headwear},
    {T::LineOfSightDirection, "HangPoint_LineOfSightDirection", &HangPointHolder::HangPoint_LineOfSightDirection},
    {T::Talent, "HangPoint_Talent", &HangPointHolder::HangPoint_Talent},
};

}  // namespace

// A plain scan of 19 rows. The member pointer is applied to this holder, so Carry yields the
// object in HangPoint_Carry.
engine::SceneObject* HangPointHolder::GetHangPoint(HangPointType id) const {
  for (const PointRow& row : kPoints) {
    if (row.type == id) {
      return (this->*row.member).Get();
    }
  }
  // A number without a row gives null, as an unset handle does, so callers need one check.
  return nullptr;
}

void HangPointHolder::DeclareFields(engine::FieldList<HangPointHolder>& fields) {
  for (const PointRow& row : kPoints) {
    fields.Add(std::string(row.field), row.member);
  }
}

}  // namespace client
