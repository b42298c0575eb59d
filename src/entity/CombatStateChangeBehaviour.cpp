/*
 * Moves a character's weapons between the hand and back points when it enters or leaves combat,
 * and swaps the stand or run clip to match. ChangeState either does everything at once or starts
 * the weapon animation and schedules the moves to fall within it. The weapon steps read
 * _Change2Combat when they run, so the latest request decides where the weapons go. They also look
 * the weapons up again each time, so a weapon exchanged in between is picked up.
 */
#include "entity/CombatStateChangeBehaviour.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "entity/AnimationUnit.h"
#include "entity/HangPointHolder.h"

namespace client {
namespace {

constexpr std::string_view kChangeWeaponSize = "ChangeWeaponSize";
constexpr std::string_view kChangeWeaponHangPoint = "ChangeWeaponHangPoint";
constexpr std::string_view kResetChangingFlag = "ResetChangingFlag";

using Point = HangPointHolder::HangPointType;

engine::Transform* FirstChildOf(const HangPointHolder& holder, Point point) {
  engine::SceneObject* hang = holder.GetHangPoint(point);
  return hang != nullptr ? hang->GetTransform().GetChild(0) : nullptr;
}

void Play(AnimationUnit& unit, std::string_view clip, float speed = 1.0f) {
  unit.PlayAnimation(clip, 0.1f, false, -1.0f, false, speed);
}

void MoveWeapon(engine::Transform* weapon, engine::SceneObject* point) {
  if (weapon == nullptr || point == nullptr) return;
  weapon->SetParent(&point->GetTransform(), false);
  // Clearing the local position and rotation makes the weapon take the pose of its point; the
  // scale is left to ChangeWeaponSize.
  weapon->SetLocalPosition(glm::vec3(0.0f));
  weapon->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Each variant child shows only in the stance whose keyword its name carries.
void SwitchVariants(engine::Transform* weapon, std::string_view keyword) {
  if (weapon == nullptr) return;
  for (size_t i = 0; i < weapon->ChildCount(); ++i) {
    engine::SceneObject& child = weapon->GetChild(i)->GetSceneObject();
    const bool show = child.Name().find(keyword) != std::string::npos;
    // Only children whose state differs are touched, which avoids needless activation work.
    if (child.ActiveSelf() != show) child.SetActive(show);
  }
}

}  // namespace

void CombatStateChangeBehaviour::Awake() {
  _AnimationUnitComp = GetComponent<AnimationUnit>();
  _HangPointHolderComp = GetComponent<HangPointHolder>();
  AnimationUnit* unit = _AnimationUnitComp.Get();
  // Without a battle stand clip, ChangeState does nothing at all, immediate requests included.
  _HasCombatAnimation = unit != nullptr && unit->HasAnimation(AnimationUnit::BATTLE_STAND);
  _AnimationLength = unit != nullptr ? unit->GetAniLength(AnimationUnit::UNLOAD_WEAPON) : 0.0f;
  // Each weapon point gets room for one more child now: a stance change moves the weapons between
  // the hand and back points in whatever frame it happens.
  if (const HangPointHolder* holder = _HangPointHolderComp.Get()) {
    for (const Point point : {Point::WeaponLeft, Point::WeaponRight, Point::WeaponBack1, Point::WeaponBack2}) {
      if (engine::SceneObject* hang = holder->GetHangPoint(point)) {
        engine::Transform& t = hang->GetTransform();
        t.ReserveChildren(t.ChildCount() + 1);
      }
    }
  }
}

void CombatStateChangeBehaviour::CancelTimedSteps() {
  CancelInvoke(kChangeWeaponSize);
  CancelInvoke(kChangeWeaponHangPoint);
  CancelInvoke(kResetChangingFlag);
}

void CombatStateChangeBehaviour::ChangeState(bool changeImmediatelly, bool is2Combat, float scaleChangeTime,
                                             float hangPointChangeTime) {
  AnimationUnit* unit = _AnimationUnitComp.Get();
  if (unit == nullptr || !_HasCombatAnimation) return;
  // A repeated request to draw would restart the animation, so it is dropped; a request for the
  // other stance or an immediate one still goes through.
  if (_IsChangingNow && _Change2Combat == is2Combat && !changeImmediatelly) return;

  unit->StopAnimation(AnimationUnit::UNLOAD_WEAPON, 1);
  // Steps left from an earlier change must not fire in the middle of this one.
  CancelTimedSteps();

  if (is2Combat) {
    // A clip is swapped only if its counterpart is playing, so other animations run on
    // undisturbed. The run clips also carry over the unit's FixedSpeed.
    if (unit->IsPlaying(AnimationUnit::NORMAL_STAND)) {
      Play(*unit, AnimationUnit::BATTLE_STAND);
    } else if (unit->IsPlaying(AnimationUnit::NORMAL_RUN)) {
      Play(*unit, AnimationUnit::BATTLE_RUN, unit->FixedSpeed);
    }
  } else {
    if (unit->IsPlaying(AnimationUnit::BATTLE_STAND)) {
      Play(*unit, AnimationUnit::NORMAL_STAND);
    } else if (unit->IsPlaying(AnimationUnit::BATTLE_RUN)) {
      Play(*unit, AnimationUnit::NORMAL_RUN, unit->FixedSpeed);
    }
  }
  // Set before any weapon step, because hang points, variants and scale are all chosen from it.
  _Change2Combat = is2Combat;

  if (changeImmediatelly) {
    // The timed reset was cancelled above: nothing is changing once the weapons are in place, and a
    // flag left standing would refuse the next request toward this state for good.
    _IsChangingNow = false;
    FindWeapons();
    ChangeWeaponHangPoint();
    ChangeWeaponSize();
    return;
  }
  // Only drawing marks the change: sheathing may be interrupted by combat at any time.
  if (is2Combat) _IsChangingNow = true;
  unit->PlayUnloadWeaponAni(is2Combat);

  // The two weapon steps have their own delays and may fire in either order; the hang point step
  // applies the size again, so the end state is the same.
  Invoke(kChangeWeaponSize, scaleChangeTime, [this] { ChangeWeaponSize(); });
  Invoke(kChangeWeaponHangPoint, hangPointChangeTime, [this] { ChangeWeaponHangPoint(); });
  // The flag falls after the length of the unload clip, measured in Awake; from then on a request
  // to draw is accepted again.
  Invoke(kResetChangingFlag, _AnimationLength, [this] { _IsChangingNow = false; });
}

void CombatStateChangeBehaviour::FindWeapons() {
  if (_HangPointHolderComp.Get() == nullptr) _HangPointHolderComp = GetComponent<HangPointHolder>();
  const HangPointHolder* holder = _HangPointHolderComp.Get();
  if (holder == nullptr) return;
  // The back point is tried before the hand, so the weapon is found in either stance: once drawn,
  // it is no longer under WeaponBack1 and turns up under WeaponLeft. If neither has a child, the
  // earlier reference stays.
  engine::Transform* left = FirstChildOf(*holder, Point::WeaponBack1);
  if (left == nullptr) left = FirstChildOf(*holder, Point::WeaponLeft);
  if (left != nullptr) _LeftHandWeaponTrans = left;
  engine::Transform* right = FirstChildOf(*holder, Point::WeaponBack2);
  if (right == nullptr) right = FirstChildOf(*holder, Point::WeaponRight);
  if (right != nullptr) _RightHandWeaponTrans = right;
}

void CombatStateChangeBehaviour::ChangeWeaponHangPoint() {
  FindWeapons();
  if (const HangPointHolder* holder = _HangPointHolderComp.Get()) {
    MoveWeapon(_LeftHandWeaponTrans.Get(), holder->GetHangPoint(_Change2Combat ? Point::WeaponLeft : Point::WeaponBack1));
    MoveWeapon(_RightHandWeaponTrans.Get(),
               holder->GetHangPoint(_Change2Combat ? Point::WeaponRight : Point::WeaponBack2));
  }
  // Variants and size follow the move, so a weapon first found by this step gets them too.
  ChangeWeaponState();
  ChangeWeaponSize();
}

void CombatStateChangeBehaviour::ChangeWeaponSize() {
  FindWeapons();
  // Full size in the hand, WeaponSmallSize on the back.
  const glm::vec3 scale = _Change2Combat ? glm::vec3(1.0f) : WeaponSmallSize;
  if (engine::Transform* left = _LeftHandWeaponTrans.Get()) left->SetLocalScale(scale);
  if (engine::Transform* right = _RightHandWeaponTrans.Get()) right->SetLocalScale(scale);
}

void CombatStateChangeBehaviour::ChangeWeaponState() {
  if (!_WeaponStateSwtichable) return;
  FindWeapons();
  SwitchVariants(_LeftHandWeaponTrans.Get(), _Change2Combat ? LeftHandKeywords : BackKeywords);
  SwitchVariants(_RightHandWeaponTrans.Get(), _Change2Combat ? RightHandKeywords : BackKeywords);
}

void CombatStateChangeBehaviour::EnableWeaponStateSwtichable(bool enable) {
  _WeaponStateSwtichable = enable;
  // Enabling applies the current stance at once. Disabling leaves the variants as they are, since
  // ChangeWeaponState then returns early.
  ChangeWeaponState();
}

void CombatStateChangeBehaviour::OnRecycle() {
  _WeaponStateSwtichable = false;
  CancelTimedSteps();
}

}  // namespace client
