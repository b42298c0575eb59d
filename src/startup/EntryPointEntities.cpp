// EntryPoint: what the entities ask of the layers above them (the game camera, the joystick, the
// session, the current map), and what those layers ask of the entities (clicks, the host's speed
// and walk target, entity timers).
#include <optional>

#include "camera/CCamCtrlMan.h"
#include "camera/CPlayerFollowCam.h"
#include "camera/CameraWorldPlaceholders.h"
#include "camera/input/InputManager.h"
#include "camera/input/Joystick.h"
#include "core/ClientClock.h"
#include "core/scene/Main.h"
#include "startup/EntryPoint.h"
#include "entity/Behaviors.h"
#include "entity/ObjectBehaviour.h"
#include "scripting/modules/TimerUtilWrap.h"
#include "session/CGameSession.h"
#include "world/GameUtilNavigation.h"
#include "world/ScenesManager.h"

namespace client {
namespace {

// Null both when there is no host player and when its object carries no ObjectBehaviour.
ObjectBehaviour* HostComponent() {
  engine::Transform* host = Main::HostPalyer.Get();
  return host != nullptr ? host->GetSceneObject().GetComponent<ObjectBehaviour>() : nullptr;
}

// The entities hold the stick as a plain engine object, so its type is checked here; another type
// gives null and the callbacks below then do nothing or return zero.
Joystick* AsJoystick(engine::Object& object) { return dynamic_cast<Joystick*>(&object); }

}  // namespace

// Fills static callback slots so that entities and the layers above can reach each other without
// direct calls. The lambdas capture nothing and look up their targets on each call, so they hold
// no pointer that could go stale.
void EntryPoint::ConnectEntities() {
  EntityServices::SetCameraQuickFollow = [](bool quick) {
    // Checked before asking for the instance, so a request without a camera manager is simply
    // dropped.
    if (!CCamCtrlMan::HasInstance()) return;
    if (CPlayerFollowCam* cam = CCamCtrlMan::Instance().GetGameCamCtrl()) cam->IsQuickFollow = quick;
  };
  EntityServices::JoystickInstance = []() -> engine::Object* { return Joystick::Instance(); };
  EntityServices::JoystickMoveDir = [](engine::Object& stick) {
    Joystick* j = AsJoystick(stick);
    return j != nullptr ? j->MoveDir() : glm::vec3(0.0f);
  };
  EntityServices::SetJoystickDragEnd = [](engine::Object& stick, std::function<void()> cb) {
    if (Joystick* j = AsJoystick(stick)) j->JoystickDragEndCb = std::move(cb);
  };
  EntityServices::IsProcessingPaused = [] { return CGameSession::Instance().IsProcessingPaused; };
  EntityServices::CurrentMapId = []() -> std::int32_t {
    ScenesManager* scenes = ScenesManager::Instance();
    // Without a scenes manager the map id reads as 0.
    return scenes != nullptr ? scenes->GetCurrentMapID() : 0;
  };
  EntityServices::ServerTime = [] { return ClientClock::GetServerTime(); };

  TimerUtilWrap::SetObjectTimerLookup([](engine::SceneObject& object) -> CTimerList* {
    ObjectBehaviour* c = object.GetComponent<ObjectBehaviour>();
    return c != nullptr ? &c->Timers() : nullptr;
  });
  InputManager::EntityClick = [](engine::SceneObject& hit) {
    // The hit object may be a child of the entity, so the search goes up through its parents. The
    // result tells the input code whether an entity took the click.
    ObjectBehaviour* c = hit.GetComponentInParent<ObjectBehaviour>(true);
    if (c == nullptr) return false;
    c->OnClick();
    return true;
  };
  HostPlayerQueries::HasBehavior = [](const engine::SceneObject& object, int type) {
    const ObjectBehaviour* c = object.GetComponent<ObjectBehaviour>();
    return c != nullptr && c->HasBehavior(static_cast<BehaviorType>(type));
  };
  HostPlayerQueries::GetHostPlayerMoveSpeed = [](const engine::SceneObject& object) {
    const ObjectBehaviour* c = object.GetComponent<ObjectBehaviour>();
    return c != nullptr ? c->GetHostPlayerMoveSpeed() : 0.0f;
  };
  GameUtilNavigation::CurrentTargetPos = []() -> std::optional<glm::vec3> {
    const ObjectBehaviour* c = HostComponent();
    // A target exists only while a move behaviour is active; otherwise the answer is nullopt and
    // not a zero position.
    const MoveBehavior* move = c != nullptr ? c->GetActive<MoveBehavior>() : nullptr;
    if (move == nullptr) return std::nullopt;
    return move->TargetPos();
  };
}

void EntryPoint::DisconnectEntities() {
  // Reset covers the EntityServices slots; the slots of the other classes are cleared one by one.
  // A slot added to ConnectEntities outside EntityServices needs its own line here.
  EntityServices::Reset();
  TimerUtilWrap::SetObjectTimerLookup({});
  InputManager::EntityClick = nullptr;
  HostPlayerQueries::HasBehavior = nullptr;
  HostPlayerQueries::GetHostPlayerMoveSpeed = nullptr;
  GameUtilNavigation::CurrentTargetPos = nullptr;
}

}  // namespace client
