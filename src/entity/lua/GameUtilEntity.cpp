/*
 * Lets Lua scripts attach and adjust the entity component, colliders, attachments and behaviours
 * of scene objects. The functions read their arguments from a ModuleCall by position counted from
 * 1, find the object and the component they need on it, and leave early when one is missing. The
 * ModuleFunction constants tie a script name and its argument patterns to a function, kRows
 * gathers them, and Rows hands the table out. The movement functions work through the model's
 * ObjectBehaviour, which AddObjectComponent puts there, so a script has to make that call before
 * it adds behaviours.
 */
#include "entity/GameUtilEntity.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/animation/DynamicBone.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "entity/BodyPartCollector.h"
#include "entity/Behaviors.h"
#include "entity/CBulletTimeAnimation.h"
#include "entity/CLogicObjectMan.h"
#include "entity/EntityCompanions.h"
#include "entity/HangPointHolder.h"
#include "entity/ObjectBehaviour.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {
namespace {

// Rows whose parameter error names another function check their arguments in the body against
// this form of the row.
bool Accepts(lua_State* L, const ModuleCall& call, const ModuleFunction& named) {
  // A negative index means that no pattern of `named` fits the arguments on the stack. The log
  // then carries the name held in the form, which can differ from the row's own name, so renaming
  // a form changes the error text that scripts see.
  if (ModuleBinder::ChooseOverload(L, named) >= 0) return true;
  ModuleBinder::LogParamError(kGameUtilModule, named.name, call.Count());
  return false;
}

// The model's component, or null after logging `missing` (nothing logged for a null model
// beyond `nullText`). The texts are views: the scripts ask every frame, and a copy of either
// would go to the heap on each call.
ObjectBehaviour* ComponentOf(engine::SceneObject* model, std::string_view nullText, bool trace,
                             std::string_view missing) {
  // `trace` only picks how the null model is reported. Every null return from here has already
  // logged once, so callers just return without a message of their own.
  if (model == nullptr) {
    if (trace) GameUtilWrap::LogErrorWithTraceBack(nullText);
    else NiloDebuger::LogError(nullText);
    return nullptr;
  }
  ObjectBehaviour* c = model->GetComponent<ObjectBehaviour>();
  if (c == nullptr) NiloDebuger::LogError(missing);
  return c;
}

// ---- The entity component, colliders and attachments ----

void AddObjectComponent(lua_State* L, const ModuleCall& call) {
  // The model is checked before anything is stored in the registry, so a refused call leaves no
  // reference behind.
  engine::SceneObject* model = call.ObjectOrNull(2);
  if (model == nullptr) {
    NiloDebuger::LogError("AddObjectBehaviour: param 1 must be SceneObject");
    return;
  }
  const std::int32_t id = call.Int(3);
  const auto type = static_cast<OBJ_TYPE>(call.Int(4));
  const float radius = call.Float(5);
  // luaL_ref pops the value it stores, so a copy of argument 1 is pushed first and the stack ends
  // at the height it had. The registry entry keeps the table alive for as long as the reference
  // exists; SetInfo receives the number below.
  LuaDLL::lua_pushvalue(L, 1);
  const int reference = LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX);
  ObjectBehaviour* comp = model->GetComponent<ObjectBehaviour>();
  // A model that already has the component keeps it, so a second call updates the same component
  // with a new reference, id and radius.
  if (comp == nullptr) comp = &model->AddComponent<ObjectBehaviour>();
  CLogicObjectMan<ObjectBehaviour>::Instance().Add(comp);
  const auto raw = static_cast<std::int32_t>(type);
  engine::Transform& root = model->GetTransform();
  // Types 0 to 3 get their physics events passed on from the first child. Type 2 with one child
  // links that child to the component, while type 4, or a model without children, skips the block.
  // The count test also guards GetChild(0).
  if (raw >= 0 && raw <= 3 && root.ChildCount() > 0) {
    engine::SceneObject& child = root.GetChild(0)->GetSceneObject();
    CPhysicsEventTransfer* transfer = child.GetComponent<CPhysicsEventTransfer>();
    if (transfer == nullptr) transfer = &child.AddComponent<CPhysicsEventTransfer>();
    transfer->Link(*comp);
  }
  // The flag is only ever raised here: another type leaves NeedSyncPos as it was, which matters
  // when the component is reused.
  if (type == OBJ_TYPE::HOSTPLAYER) comp->NeedSyncPos = true;
  comp->ObjType = type;
  // Runs last, when the type, the event link and the manager entry are already in place.
  comp->SetInfo(reference, id, radius);
}

// A form has no function and is not listed in kRows; it serves only to match arguments inside the
// body. Its letters must follow the positions read there: here an object at 1 and integers at 2
// and 3.
constexpr ModuleFunction kChangeAttachForm{"ChangeAttach", {"oii"}, "", 0, nullptr};

void ChangeAttach(lua_State* L, const ModuleCall& call) {
  // The row for this function takes any arguments, so this test has to come before the first read
  // from `call`.
  if (ModuleBinder::ChooseOverload(L, kChangeAttachForm) < 0) {
    NiloDebuger::LogError("invalid arguments to method: GameUtilWrap.ResetGameObject");
    return;
  }
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    NiloDebuger::LogError("ChangeAttach: param 1 must be SceneObject");
    return;
  }
  const HangPointHolder* holder = model->GetComponent<HangPointHolder>();
  if (holder == nullptr) {
    NiloDebuger::LogError("ChangeAttach: param 1 must be has HangPointHolder");
    return;
  }
  engine::SceneObject* from = holder->GetHangPoint(call.Int(2));
  engine::SceneObject* to = holder->GetHangPoint(call.Int(3));
  // An unknown hang point or an empty source is not treated as an error: the call ends quietly and
  // nothing moves.
  if (from == nullptr || to == nullptr || from->GetTransform().ChildCount() == 0) return;
  // Only the first child is moved; further children stay on the old hang point.
  engine::Transform* moved = from->GetTransform().GetChild(0);
  moved->SetParent(&to->GetTransform(), false);
  // The child is placed exactly on the new hang point. glm::quat takes w first, so (1, 0, 0, 0) is
  // the identity rotation. The local scale is not touched here.
  moved->SetLocalPosition(glm::vec3(0.0f));
  moved->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

constexpr ModuleFunction kChangePartMeshForm{"ChangePartMesh", {"oib"}, "", 0, nullptr};

void ChangePartMesh(lua_State* L, const ModuleCall& call) {
  if (ModuleBinder::ChooseOverload(L, kChangePartMeshForm) < 0) {
    NiloDebuger::LogError("invalid arguments to method: GameUtilWrap.ChangePartMesh");
    return;
  }
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    NiloDebuger::LogError("ChangePartMesh: param 1 must be SceneObject");
    return;
  }
  const BodyPartCollector* collector = model->GetComponent<BodyPartCollector>();
  if (collector == nullptr) {
    NiloDebuger::LogError("shot of script BodyPartCollector");
    return;
  }
  const bool visible = call.Bool(3);
  // The id is cast without a range check, so the lookup decides whether it is known. A null answer
  // changes nothing and logs nothing. The part is only switched on or off, not removed.
  if (engine::Component* part = collector->GetRenderById(static_cast<BodyPartEnum>(call.Int(2)))) part->SetEnabled(visible);
}

void GetHangPoint(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    // The row declares one result, so even the failure path pushes a value, here nil.
    GameUtilWrap::LogErrorWithTraceBack("GetHangPoint: param 1 must be SceneObject");
    LuaDLL::lua_pushnil(L);
    return;
  }
  const HangPointHolder* holder = model->GetComponent<HangPointHolder>();
  // A model without a HangPointHolder is handled like an unknown hang point: a null object is
  // pushed and nothing is logged.
  LuaStack<engine::SceneObject*>::Push(L, holder != nullptr ? holder->GetHangPoint(call.Int(2)) : nullptr);
}

void ResizeCollider(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("ResizeCollider: param 1 must be SceneObject");
    return;
  }
  const glm::vec3 size(call.Float(2), call.Float(3), call.Float(4));
  engine::BoxCollider* box = model->GetComponent<engine::BoxCollider>();
  if (box == nullptr) {
    box = &model->AddComponent<engine::BoxCollider>();
    // The centre is reset only for a box made here. A box that was already on the model keeps its
    // own centre and just changes size.
    box->SetCenter(glm::vec3(0.0f));
  }
  // Needed because DisableCollider leaves the box on the model in a disabled state; resizing
  // brings it back into use.
  box->SetEnabled(true);
  box->SetSize(size);
}

void DisableCollider(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  // A null model is ignored without a log, and a model without a box is left as it is.
  if (model == nullptr) return;
  if (engine::BoxCollider* box = model->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void SetupDynamicBones(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) return;
  for (engine::DynamicBone* bone : model->GetComponentsInChildren<engine::DynamicBone>(true)) bone->SetupParticles();
}

void RotateByAngle(lua_State* L, const ModuleCall& call) {
  const float angle = call.Float(1);
  engine::SceneObject* obj = call.ObjectOrNull(2);
  if (obj == nullptr) {
    // The zero vector keeps the promise of one result when there is no object to rotate.
    LuaScriptMgr::Push(L, glm::vec3(0.0f));
    GameUtilWrap::LogErrorWithTraceBack("RotateByAngle: param 2 must be SceneObject");
    return;
  }
  // The angle comes in degrees and turns about the world Y axis. With angle 90 and a forward of
  // (0, 0, 1) the script gets (1, 0, 0). The object itself is not rotated; only the direction is
  // returned.
  const glm::quat turn = glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f));
  LuaScriptMgr::Push(L, turn * obj->GetTransform().Forward());
}

void EnableHostPosSyncWhenMove(lua_State*, const ModuleCall& call) {
  engine::Transform* host = Main::HostPalyer.Get();
  // There may be no host player at the moment of the call; the request is then dropped, not
  // remembered for later.
  if (host == nullptr) return;
  if (ObjectBehaviour* c = host->GetSceneObject().GetComponent<ObjectBehaviour>()) c->NeedSyncPos = call.Bool(1);
}

// Shares its flow with the other checked forms: the row accepts anything, and Accepts reports a
// mismatch under this name, not under EnableGroundNormal.
constexpr ModuleFunction kEnableGroundNormalForm{"SetGameObjectUseGroundNormal", {"ob"}, "", 0, nullptr};

void EnableGroundNormal(lua_State* L, const ModuleCall& call) {
  if (!Accepts(L, call, kEnableGroundNormalForm)) return;
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("SetGameObjectUseGroundNormal: param 1 must be SceneObject");
    return;
  }
  if (ObjectBehaviour* c = model->GetComponent<ObjectBehaviour>()) c->SetUseGroundNormal(call.Bool(2));
}

void SetGameObjectYOffset(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("SetGameObjectYOffset: param 1 must be SceneObject");
    return;
  }
  const float offset = call.Float(2);
  ObjectBehaviour* c = model->GetComponent<ObjectBehaviour>();
  // The component gets the first say. Only when there is none, or when SetYOffset returns false,
  // is the transform moved directly below.
  if (c != nullptr && c->SetYOffset(offset)) return;
  engine::Transform& t = model->GetTransform();
  glm::vec3 p = t.Position();
  // The height is measured from the map, not from the current y, so repeated calls do not add up.
  // Ground at 12 with an offset of 1.5 gives y = 13.5 each time; x and z stay.
  p.y = CEngineUtil::GetMapHeight(p, 0.0f) + offset;
  t.SetPosition(p);
}

void EnablePhysicsCollision(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("EnablePhysicsCollision: param 1 must be SceneObject");
    return;
  }
  const bool on = call.Bool(2);
  const std::int32_t ownerId = call.Int(3);
  // Only an existing box is switched. No box is created here, but the owner is still recorded
  // below when collision is turned on.
  if (engine::BoxCollider* box = model->GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
  // Turning collision off leaves any earlier owner id in place, and the third argument has no
  // effect.
  if (!on) return;
  CWeaponOwnerInfo* info = model->GetComponent<CWeaponOwnerInfo>();
  if (info == nullptr) info = &model->AddComponent<CWeaponOwnerInfo>();
  info->Owner32BitID = ownerId;
}

void EnableLockWingYZRotation(lua_State*, const ModuleCall& call) {
  const bool on = call.Bool(1);
  engine::SceneObject* wing = call.ObjectOrNull(2);
  if (wing == nullptr) {
    NiloDebuger::LogError("EnableLockWingYZRotation: param 2 SceneObject got null");
    return;
  }
  LockRotationComponent* lock = wing->GetComponent<LockRotationComponent>();
  // Unlocking needs only the wing, so it is handled before the root is looked up and works with a
  // null third argument.
  if (!on) {
    // The lock is switched off before the rotation is reset to identity, and it stays on the wing
    // so that a later call can reuse it.
    if (lock != nullptr) lock->SetEnabled(false);
    wing->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  engine::SceneObject* root = call.ObjectOrNull(3);
  if (root == nullptr) {
    NiloDebuger::LogError("EnableLockWingYZRotation: param 3 SceneObject got null");
    return;
  }
  if (lock == nullptr) lock = &wing->AddComponent<LockRotationComponent>();
  // The root is set before enabling, so the lock is not switched on while it still points to an
  // earlier root.
  lock->Root = &root->GetTransform();
  lock->SetEnabled(true);
}

void EnableAnimationBulletTime(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    NiloDebuger::LogError("EnableAnimationBulletTime: param 1 SceneObject got null");
    return;
  }
  CBulletTimeAnimation* bullet = model->GetComponent<CBulletTimeAnimation>();
  if (call.Bool(2)) {
    // The component is created on the first start and kept afterwards. A finish request for a
    // model that never started finds null and does nothing.
    if (bullet == nullptr) bullet = &model->AddComponent<CBulletTimeAnimation>();
    bullet->OnStart(call.Float(3));
  } else if (bullet != nullptr) {
    bullet->OnFinish();
  }
}

void SetEntityColliderRadius(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    NiloDebuger::LogError("SetEntityColliderRadius: param 1 SceneObject got null");
    return;
  }
  engine::CapsuleCollider* capsule = model->GetComponent<engine::CapsuleCollider>();
  // Unlike ResizeCollider, this does not add the collider it needs; a model without a capsule is
  // reported and left alone.
  if (capsule == nullptr) {
    NiloDebuger::LogError("SetEntityColliderRadius: param 1 SceneObject got no CapsuleCollider");
    return;
  }
  capsule->SetRadius(call.Float(2));
}

// ---- Behaviours ----

void AddMoveBehavior(lua_State*, const ModuleCall& call) {
  // The row accepts eight or five arguments, and the count tells which form was used. The short
  // form lacks the offset and the last two flags, so its callback sits at 4 instead of 5 and its
  // direction flag at 5 instead of 6.
  const bool full = call.Count() == 8;
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "AddMoveBehavior: param 1 must be SceneObject", !full,
                                   "Can not AddMoveBehavior to a SceneObject without ObjectBehaviour");
  if (c == nullptr) return;
  const glm::vec3 target = call.Vector(2);
  const float speed = call.Float(3);
  // A negative offset is raised to zero: -0.5 becomes 0, while 2 stays 2. The short form uses 0.
  const float offset = full ? std::max(call.Float(4), 0.0f) : 0.0f;
  LuaFunctionPtr cb = call.Function(full ? 5 : 4);
  const bool dirChanged = call.Bool(full ? 6 : 5);
  const bool autoPathing = full && call.Bool(7);
  const bool ignoreCollision = full && call.Bool(8);
  // Following and moving to a point would both steer the object, so Follow goes first. All
  // arguments have been read by now.
  c->RemoveBehavior(BehaviorType::Follow);
  auto* move = dynamic_cast<MoveBehavior*>(c->AddBehavior(BehaviorType::Move));
  // The cast gives null both for a null result and for a behaviour of another class, so one test
  // covers the two.
  if (move == nullptr) return;
  move->SetData(target, speed, std::move(cb), offset, autoPathing);
  move->IsDirChanged = dirChanged;
  move->IgnoreCollisionDetect = ignoreCollision;
}

void SetMoveBehaviorSpeed(lua_State* L, const ModuleCall& call) {
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "SetMoveBehaviorSpeed: param 1 must be SceneObject", true,
                                   "Can not SetMoveBehaviorSpeed to a SceneObject without ObjectBehaviour");
  // Looks only for a move that is active and never adds one. The script gets false for a null
  // model, a missing component or no active move, and true once the new speed is set.
  MoveBehavior* move = c != nullptr ? c->GetActive<MoveBehavior>() : nullptr;
  if (move != nullptr) move->SetMoveSpeed(call.Float(2));
  LuaDLL::lua_pushboolean(L, move != nullptr ? 1 : 0);
}

void AddJoyStickMoveBehavior(lua_State*, const ModuleCall& call) {
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "AddJoyStickMoveBehavior: param 1 must be SceneObject",
                                   false, "Can not AddJoyStickMoveBehavior to a SceneObject without ObjectBehaviour");
  if (c == nullptr) return;
  const float speed = call.Float(2);
  const bool changeDir = call.Bool(3);
  // Joystick movement turns position syncing on, and nothing here turns it off again. For the host
  // player, EnableHostPosSyncWhenMove can change the flag later.
  c->NeedSyncPos = true;
  // Both other ways of moving are dropped, so that a pending target does not compete with the
  // stick.
  c->RemoveBehavior(BehaviorType::Move);
  c->RemoveBehavior(BehaviorType::Follow);
  if (auto* stick = dynamic_cast<JoyStickBehavior*>(c->AddBehavior(BehaviorType::JoyStickMove))) stick->SetData(speed, changeDir);
}

void AddFollowBehavior(lua_State*, const ModuleCall& call) {
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "AddFollowBehavior: param 1 must be SceneObject", true,
                                   "Can not AddFollowBehavior to a SceneObject without ObjectBehaviour");
  if (c == nullptr) return;
  engine::SceneObject* target = call.ObjectOrNull(2);
  // Checked before Move is removed below, so a call with a bad target leaves the current movement
  // running.
  if (target == nullptr) {
    NiloDebuger::LogError("AddFollowBehavior: param 2 must be SceneObject");
    return;
  }
  const float speed = call.Float(3), maxDistance = call.Float(4), minDistance = call.Float(5);
  const bool once = call.Bool(6);
  // The callback is optional. With six arguments position 7 does not exist, so a null function is
  // passed on.
  LuaFunctionPtr cb = call.Count() >= 7 ? call.Function(7) : nullptr;
  c->RemoveBehavior(BehaviorType::Move);
  if (auto* follow = dynamic_cast<FollowBehavior*>(c->AddBehavior(BehaviorType::Follow))) {
    // The behaviour is given the target's transform, not a position copied at this moment.
    follow->SetData(&target->GetTransform(), speed, maxDistance, minDistance, once, std::move(cb));
  }
}

void AddTurnBehavior(lua_State*, const ModuleCall& call) {
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "AddTurnBehavior: param 1 must be SceneObject", true,
                                   "AddTurnBehavior: param 1 must have ObjectBehaviour");
  if (c == nullptr) return;
  const glm::vec3 dir = call.Vector(2);
  const float speed = call.Float(3);
  LuaFunctionPtr cb = call.Function(4);
  const bool continued = call.Bool(5);
  const float angle = call.Float(6);
  // No other behaviour is removed, so a turn can be added while the object is moving or following.
  if (auto* turn = dynamic_cast<TurnBehavior*>(c->AddBehavior(BehaviorType::Turn))) {
    turn->SetData(dir, speed, std::move(cb), continued, angle);
  }
}

void AddDashBehavior(lua_State*, const ModuleCall& call) {
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "AddChargeBehavior: param 1 must be SceneObject", true,
                                   "AddChargeBehavior: param 1 must have ObjectBehaviour");
  if (c == nullptr) return;
  const glm::vec3 dest = call.Vector(2);
  const float time = call.Float(3);
  const bool canPierce = call.Bool(4), goOn = call.Bool(5);
  // The row allows five or seven arguments. The last two flags are read only in the long form;
  // with five arguments both are false.
  const bool onlyTarget = call.Count() >= 7 && call.Bool(6);
  const bool canChangeDir = call.Count() >= 7 && call.Bool(7);
  c->RemoveBehavior(BehaviorType::Move);
  c->RemoveBehavior(BehaviorType::Follow);
  if (auto* dash = dynamic_cast<DashBehavior*>(c->AddBehavior(BehaviorType::Dash))) {
    // The script has no way to pass a callback for a dash, so the callback slot is always null.
    dash->SetData(dest, time, nullptr, canPierce, goOn, onlyTarget, canChangeDir);
  }
}

constexpr ModuleFunction kAddAdsorbForm{"AddAdsorbBehavior", {"oifv"}, "", 0, nullptr};

void AddAdsorbEffect(lua_State* L, const ModuleCall& call) {
  if (!Accepts(L, call, kAddAdsorbForm)) return;
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "AddAdsorbBehavior: param 1 must be SceneObject", true,
                                   "AddAdsorbBehavior: param 1 must have ObjectBehaviour");
  if (c == nullptr) return;
  const std::int32_t origin = call.Int(2);
  const float speed = call.Float(3);
  const glm::vec3 position = call.Vector(4);
  if (auto* adsorb = dynamic_cast<AdsorbBehavior*>(c->AddBehavior(BehaviorType::Adsorb))) {
    // The data goes in through an add call on the behaviour, not through SetData as with the
    // movement behaviours.
    adsorb->AddAdsorbData(origin, speed, position);
  }
}

constexpr ModuleFunction kRemoveAdsorbForm{"RemoveOneAdsorb", {"oi"}, "", 0, nullptr};

void RemoveAdsorbEffect(lua_State* L, const ModuleCall& call) {
  if (!Accepts(L, call, kRemoveAdsorbForm)) return;
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "AddAdsorbBehavior: param 1 must be SceneObject", true,
                                   "AddAdsorbBehavior: param 1 must have ObjectBehaviour");
  if (c != nullptr) c->RemoveBehavior(BehaviorType::Adsorb);
}

void RemoveBehavior(lua_State*, const ModuleCall& call) {
  const std::int32_t kind = call.Int(2);
  // The number is checked before it is cast, with Count as the first value out of range. This
  // comes before the model lookup, so a bad number is the only thing logged even if the model is
  // null too.
  if (kind < 0 || kind >= static_cast<std::int32_t>(BehaviorType::Count)) {
    NiloDebuger::LogError("RemoveBehavior invalid type_id: " + std::to_string(kind));
    return;
  }
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "RemoveBehavior: param 1 must be SceneObject", true,
                                   "Can not use RemoveBehavior to SceneObject without ObjectBehaviour");
  if (c != nullptr) c->RemoveBehavior(static_cast<BehaviorType>(kind));
}

void HasBehavior(lua_State* L, const ModuleCall& call) {
  ObjectBehaviour* c = ComponentOf(call.ObjectOrNull(1), "HasBehavior: param 1 must be SceneObject", true,
                                   "HasBehavior's SceneObject must have ObjectBehaviour");
  const std::int32_t kind = call.Int(2);
  // Unlike RemoveBehavior, an unknown number is no error here: the answer is simply false. The
  // test also comes before the cast in the condition below, so the component is not asked about
  // such a value.
  const bool known = kind >= 0 && kind < static_cast<std::int32_t>(BehaviorType::Count);
  LuaDLL::lua_pushboolean(L, c != nullptr && known && c->HasBehavior(static_cast<BehaviorType>(kind)) ? 1 : 0);
}

// In these rows the pattern letters stand in argument order and must agree with the positions read
// in the function: o for objects, i for integers, b for booleans, v for vectors, F for callbacks,
// and both f and n where a float is read. The number before the function is 1 exactly for those
// that push a result.
constexpr ModuleFunction kAddObjectComponent{"AddObjectComponent", {"toiif+"}, "", 0, &AddObjectComponent};
// The star leaves the argument check to the function, which does it with its own form constant.
constexpr ModuleFunction kChangeAttach{"ChangeAttach", {"*"}, "", 0, &ChangeAttach};
constexpr ModuleFunction kChangePartMesh{"ChangePartMesh", {"*"}, "", 0, &ChangePartMesh};
constexpr ModuleFunction kGetHangPoint{"GetHangPoint", {"oi"}, "n", 1, &GetHangPoint};
constexpr ModuleFunction kResizeCollider{"ResizeCollider", {"offf"}, "", 0, &ResizeCollider};
constexpr ModuleFunction kDisableCollider{"DisableCollider", {"o"}, "", 0, &DisableCollider};
constexpr ModuleFunction kSetupDynamicBones{"SetupDynamicBones", {"o"}, "", 0, &SetupDynamicBones};
constexpr ModuleFunction kRotateByAngle{"RotateByAngle", {"fo"}, "v", 1, &RotateByAngle};
constexpr ModuleFunction kEnableHostPosSyncWhenMove{"EnableHostPosSyncWhenMove", {"b"}, "", 0, &EnableHostPosSyncWhenMove};
constexpr ModuleFunction kEnableGroundNormal{"EnableGroundNormal", {"*"}, "", 0, &EnableGroundNormal};
constexpr ModuleFunction kSetGameObjectYOffset{"SetGameObjectYOffset", {"ob"}, "", 0, &SetGameObjectYOffset};
constexpr ModuleFunction kEnablePhysicsCollision{"EnablePhysicsCollision", {"obi"}, "", 0, &EnablePhysicsCollision};
constexpr ModuleFunction kEnableLockWingYZRotation{"EnableLockWingYZRotation", {"boo"}, "", 0, &EnableLockWingYZRotation};
constexpr ModuleFunction kEnableAnimationBulletTime{"EnableAnimationBulletTime", {"obf"}, "", 0, &EnableAnimationBulletTime};
constexpr ModuleFunction kSetEntityColliderRadius{"SetEntityColliderRadius", {"of"}, "", 0, &SetEntityColliderRadius};
// The bodies tell such patterns apart by argument count, eight or five here. Another pattern with
// one of these lengths, or a new length, needs a matching change in AddMoveBehavior.
constexpr ModuleFunction kAddMoveBehavior{"AddMoveBehavior", {"ovnnFbbb", "ovnFb"}, "", 0, &AddMoveBehavior};
constexpr ModuleFunction kSetMoveBehaviorSpeed{"SetMoveBehaviorSpeed", {"on"}, "f", 1, &SetMoveBehaviorSpeed};
constexpr ModuleFunction kAddJoyStickMoveBehavior{"AddJoyStickMoveBehavior", {"onb"}, "", 0, &AddJoyStickMoveBehavior};
constexpr ModuleFunction kAddFollowBehavior{"AddFollowBehavior", {"oonnnbF", "oonnnb"}, "", 0, &AddFollowBehavior};
constexpr ModuleFunction kAddTurnBehavior{"AddTurnBehavior", {"ovfFbf"}, "", 0, &AddTurnBehavior};
constexpr ModuleFunction kAddDashBehavior{"AddDashBehavior", {"ovfbbbb", "ovfbb"}, "", 0, &AddDashBehavior};
constexpr ModuleFunction kAddAdsorbEffect{"AddAdsorbEffect", {"*"}, "", 0, &AddAdsorbEffect};
constexpr ModuleFunction kRemoveAdsorbEffect{"RemoveAdsorbEffect", {"*"}, "", 0, &RemoveAdsorbEffect};
constexpr ModuleFunction kRemoveBehavior{"RemoveBehavior", {"oi"}, "", 0, &RemoveBehavior};
constexpr ModuleFunction kHasBehavior{"HasBehavior", {"oi"}, "f", 1, &HasBehavior};

// A constant has to be listed here to be part of what Rows returns. Row takes it as a template
// argument, so it must stay a compile-time constant.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kAddObjectComponent>(),
    ModuleBinder::Row<kGameUtilModule, kChangeAttach>(),
    ModuleBinder::Row<kGameUtilModule, kChangePartMesh>(),
    ModuleBinder::Row<kGameUtilModule, kGetHangPoint>(),
    ModuleBinder::Row<kGameUtilModule, kResizeCollider>(),
    ModuleBinder::Row<kGameUtilModule, kDisableCollider>(),
    ModuleBinder::Row<kGameUtilModule, kSetupDynamicBones>(),
    ModuleBinder::Row<kGameUtilModule, kRotateByAngle>(),
    ModuleBinder::Row<kGameUtilModule, kEnableHostPosSyncWhenMove>(),
    ModuleBinder::Row<kGameUtilModule, kEnableGroundNormal>(),
    ModuleBinder::Row<kGameUtilModule, kSetGameObjectYOffset>(),
    ModuleBinder::Row<kGameUtilModule, kEnablePhysicsCollision>(),
    ModuleBinder::Row<kGameUtilModule, kEnableLockWingYZRotation>(),
    ModuleBinder::Row<kGameUtilModule, kEnableAnimationBulletTime>(),
    ModuleBinder::Row<kGameUtilModule, kSetEntityColliderRadius>(),
    ModuleBinder::Row<kGameUtilModule, kAddMoveBehavior>(),
    ModuleBinder::Row<kGameUtilModule, kSetMoveBehaviorSpeed>(),
    ModuleBinder::Row<kGameUtilModule, kAddJoyStickMoveBehavior>(),
    ModuleBinder::Row<kGameUtilModule, kAddFollowBehavior>(),
    ModuleBinder::Row<kGameUtilModule, kAddTurnBehavior>(),
    ModuleBinder::Row<kGameUtilModule, kAddDashBehavior>(),
    ModuleBinder::Row<kGameUtilModule, kAddAdsorbEffect>(),
    ModuleBinder::Row<kGameUtilModule, kRemoveAdsorbEffect>(),
    ModuleBinder::Row<kGameUtilModule, kRemoveBehavior>(),
    ModuleBinder::Row<kGameUtilModule, kHasBehavior>(),
};

}  // namespace

// The span points to a table with static storage, so it stays valid for the whole run and the
// caller has nothing to free.
std::span<const LuaMethod> GameUtilEntity::Rows() { return kRows; }

}  // namespace client
