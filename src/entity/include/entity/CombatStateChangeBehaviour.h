// Draws and sheathes a character's weapons when it enters or leaves combat: the stance clips, the
// weapon stow clip played forward or backward, and, on timed steps, the weapons' hang points,
// their size and the variant children that show which hand holds them.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "assets/IRecyclable.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace client {

class AnimationUnit;
class HangPointHolder;

class CombatStateChangeBehaviour : public engine::Component, public IRecyclable {
 public:
  static constexpr glm::vec3 WeaponSmallSize{0.7f, 0.7f, 0.7f};
  static constexpr std::string_view LeftHandKeywords = "_L_";
  static constexpr std::string_view RightHandKeywords = "_R_";
  static constexpr std::string_view BackKeywords = "_B_";

  void ChangeState(bool changeImmediatelly, bool is2Combat, float scaleChangeTime, float hangPointChangeTime);
  void EnableWeaponStateSwtichable(bool enable);
  void OnRecycle() override;

  bool IsChangingNow() const { return _IsChangingNow; }
  bool IsToCombat() const { return _Change2Combat; }
  bool TicksEachFrame() const override { return false; }

 protected:
  void Awake() override;

 private:
  void FindWeapons();
  void ChangeWeaponHangPoint();
  void ChangeWeaponSize();
  void ChangeWeaponState();
  void CancelTimedSteps();

  engine::Handle<AnimationUnit> _AnimationUnitComp;
  bool _HasCombatAnimation = false;
  engine::Handle<HangPointHolder> _HangPointHolderComp;
  bool _Change2Combat = false;
  bool _IsChangingNow = false;
  float _AnimationLength = 0.0f;
  engine::Handle<engine::Transform> _LeftHandWeaponTrans;
  engine::Handle<engine::Transform> _RightHandWeaponTrans;
  bool _WeaponStateSwtichable = false;
};

}  // namespace client
