/*
 * Fills the engine's component registry with the names that stand for engine and entity component
 * types. The whole list sits in one initialiser that runs on the first call of Register, so later
 * calls change nothing. Call it before anything looks a component up by name.
 */
#include "entity/EntityTypes.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/DynamicBone.h"
#include "entity/AnimationInfo.h"
#include "entity/AnimationUnit.h"
#include "entity/BodyPartCollector.h"
#include "entity/CBallCurvMotor.h"
#include "entity/CBulletTimeAnimation.h"
#include "entity/CLinearMotor.h"
#include "entity/CMutantBezierMotor.h"
#include "entity/CParabolicMotor.h"
#include "entity/CTargetMotor.h"
#include "entity/CombatStateChangeBehaviour.h"
#include "entity/EntityCompanions.h"
#include "entity/HangPointHolder.h"
#include "entity/HorseStandBehaviour.h"
#include "entity/NpcStandBehaviour.h"
#include "entity/ObjectBehaviour.h"
#include "entity/SMRInfos.h"
#include "entity/SimpleLookIK2.h"

namespace client {

void EntityTypes::Register() {
  // A function-local static is initialised once, even with several threads calling, so no type is
  // registered twice through here. The lambda returns a value just to give the static something to
  // hold.
  static const bool registered = [] {
    engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
    registry.Register<engine::Animation>("Animation");
    registry.Register<engine::Animator>("Animator");
    registry.Register<engine::DynamicBone>("DynamicBone");
    registry.Register<CMotor>("CMotor");
    // The second type argument names the base class. CMotor has its own entry above, and each
    // concrete motor below is tied to it; a new motor needs the same form.
    registry.Register<CLinearMotor, CMotor>("CLinearMotor");
    registry.Register<CTargetMotor, CMotor>("CTargetMotor");
    registry.Register<CParabolicMotor, CMotor>("CParabolicMotor");
    registry.Register<CMutantBezierMotor, CMotor>("CMutantBezierMotor");
    registry.Register<CBallCurvMotor, CMotor>("CBallCurvMotor");
    registry.Register<AnimationUnit>("AnimationUnit");
    registry.Register<CBulletTimeAnimation>("CBulletTimeAnimation");
    registry.Register<HangPointHolder>("HangPointHolder");
    registry.Register<BodyPartCollector>("BodyPartCollector");
    registry.Register<SMRInfos>("SMRInfos");
    registry.Register<AnimationInfo>("AnimationInfo");
    registry.Register<ObjectBehaviour>("ObjectBehaviour");
    registry.Register<CPhysicsEventTransfer>("CPhysicsEventTransfer");
    registry.Register<CWeaponOwnerInfo>("CWeaponOwnerInfo");
    registry.Register<LockRotationComponent>("LockRotationComponent");
    registry.Register<CombatStateChangeBehaviour>("CombatStateChangeBehaviour");
    registry.Register<HorseStandBehaviour>("HorseStandBehaviour");
    registry.Register<NpcStandBehaviour>("NpcStandBehaviour");
    registry.Register<SimpleLookIK2>("SimpleLookIK2");
    return true;
  }();
  (void)registered;
}

}  // namespace client
