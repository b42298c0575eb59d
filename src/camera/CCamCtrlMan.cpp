/*
 * Owns the camera controllers and decides which one drives the rig. SetCurCamCtrl disables the
 * running controller, picks and starts the next, and records the mode in _CurCamType; Tick and
 * ManualAdjustCamera then go to that controller alone. _CurCamCtrl is a plain pointer into the
 * owned controllers, so it has to be cleared before they are rebuilt. Settings for a particular
 * mode go straight to its controller, some of them whatever mode is current.
 */
#include "camera/CCamCtrlMan.h"

#include <array>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"

namespace client {
namespace {

// Not owned: the configuration passed to SetFollowConfig must stay alive until another one, or
// null, replaces it.
const PlayerFollowCameraConfig* g_followConfig = nullptr;

}  // namespace

const PlayerFollowCameraConfig& CCamCtrlMan::FollowConfig() {
  static const PlayerFollowCameraConfig defaults;
  // Null falls back to a default-constructed configuration, so callers can always use the
  // reference.
  return g_followConfig != nullptr ? *g_followConfig : defaults;
}

// CPlayerFollowCam reads limits and speeds through FollowConfig at each use, but copies its
// starting pitch, yaw and distance in its constructor. A configuration set later changes those
// starting values only for controllers built afterwards.
void CCamCtrlMan::SetFollowConfig(const PlayerFollowCameraConfig* config) { g_followConfig = config; }

std::string_view CCamCtrlMan::ModeName(int mode) {
  // The position in the list is the mode number, so the order must match the mode values: 8 gives
  // "BOSS", while -1 and 11 give an empty name.
  static constexpr std::array<std::string_view, 11> kNames{"INVALID", "LOGIN",   "GAME", "CG",       "NPC",        "DUNGEON",
                                                           "EXTERIOR", "NEAR", "BOSS", "SKILLACT", "SCENEDIALOG"};
  return mode >= 0 && mode < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(mode)] : "";
}

// The follow camera's constructor already reads the configuration here; that works because
// FollowConfig is static and needs no finished manager.
CCamCtrlMan::CCamCtrlMan() { CreateControllers(); }

void CCamCtrlMan::CreateControllers() {
  _LoginCamCtrl = std::make_unique<CLoginCamCtrl>();
  _GameCamCtrl = std::make_unique<CPlayerFollowCam>();
  // A plain pointer, unlike the owned controllers around it. While it is null, CG mode runs
  // without a controller.
  _CGCamCtrl = nullptr;
  _NpcCamCtrl = std::make_unique<CNpcDialogueCam>();
  _DungeonCamCtrl = std::make_unique<CDungeonEndCam>();
  _UIExteriorCamCtrl = std::make_unique<CUIExteriorCam>();
  _NearCamCtrl = std::make_unique<CPlayerNearCam>();
  _BossCamCtrl = std::make_unique<CBossActionCam>();
  _SkillActCamCtrl = std::make_unique<CSKillActionCam>();
}

void CCamCtrlMan::SetCurCamCtrl(int ctrlType, bool isReset, engine::SceneObject* target, int type,
                                CameraMoveCallback callback) {
  // An unknown value must not leave the old controller disabled yet still ticking.
  if (ctrlType < INVALID || ctrlType > SCENEDIALOG) {
    NiloDebuger::LogErrorFormat("CCamCtrlMan.SetCurCamCtrl: unknown camera mode {0}", ctrlType);
    return;
  }
  // A skill following a skill hands its swing over before the switch; disabling the running
  // swing here would wipe the new one.
  const bool nextSwing = ctrlType == SKILLACT && _CurCamCtrl == _SkillActCamCtrl.get();
  // Disabling comes before the next controller starts, so that flights, parenting and field of
  // view of the old one are undone first and the new one begins from a restored camera.
  if (_CurCamCtrl != nullptr && !nextSwing) _CurCamCtrl->OnDisable();
  switch (ctrlType) {
    case INVALID:
      // With no controller, Tick still refreshes the camera directions and manual input is
      // ignored.
      _CurCamCtrl = nullptr;
      break;
    case LOGIN:
      _CurCamCtrl = _LoginCamCtrl.get();
      break;
    case GAME:
      _CurCamCtrl = _GameCamCtrl.get();
      // Returning to the game view drops the mode locks collected earlier and applies the mode
      // last asked for.
      _GameCamCtrl->ResetCameraMode();
      break;
    case CG:
      _CurCamCtrl = _CGCamCtrl;
      break;
    case NPC:
      _CurCamCtrl = _NpcCamCtrl.get();
      _NpcCamCtrl->Reset();
      _NpcCamCtrl->SetCameraLocation(target, type, std::move(callback));
      break;
    case DUNGEON:
      _CurCamCtrl = _DungeonCamCtrl.get();
      _DungeonCamCtrl->Reset();
      // This starts a flight only from stage NONE; if the dungeon camera was already running, the
      // OnDisable above has brought it back there.
      _DungeonCamCtrl->SetCameraLocation(target, type, std::move(callback));
      break;
    case EXTERIOR:
      _CurCamCtrl = _UIExteriorCamCtrl.get();
      _UIExteriorCamCtrl->Reset();
      _UIExteriorCamCtrl->SetCameraLocation(type, std::move(callback));
      break;
    case NEAR:
      _CurCamCtrl = _NearCamCtrl.get();
      _NearCamCtrl->Reset();
      _NearCamCtrl->SetCameraLocation(type, std::move(callback));
      break;
    case BOSS:
      _CurCamCtrl = _BossCamCtrl.get();
      _BossCamCtrl->Reset();
      // The callback is not used in this mode; the one for the return flight arrives through
      // StartBossCamMove.
      _BossCamCtrl->Start(target);
      break;
    case SKILLACT:
      _CurCamCtrl = _SkillActCamCtrl.get();
      _SkillActCamCtrl->Reset();
      _SkillActCamCtrl->Start(target);
      break;
    case SCENEDIALOG:
      _CurCamCtrl = _NpcDlgCamCtrl.get();
      _NpcDlgCamCtrl->Reset();
      _NpcDlgCamCtrl->Start();
      break;
    default:
      break;
  }
  // Recorded even when the chosen controller is null, so it can say CG while GetCurCamCtrlMode
  // returns INVALID.
  _CurCamType = ctrlType;
  if (_CurCamCtrl != nullptr && isReset) _CurCamCtrl->Reset();
}

void CCamCtrlMan::SetDungeonCamParam(const glm::vec3& destPos, const glm::vec3& destRot, float destFov) {
  // The previous controller lets go of the rig first: a boss rig riding a model or a close-up
  // still flying would otherwise fight the shot. The mode is recorded too, so the helpers that
  // act only in their own mode (the boss return flight, the exterior orbit) stop acting once the
  // dungeon's end owns the camera.
  if (_CurCamCtrl != nullptr && _CurCamCtrl != _DungeonCamCtrl.get()) _CurCamCtrl->OnDisable();
  _CurCamCtrl = _DungeonCamCtrl.get();
  _CurCamType = DUNGEON;
  _DungeonCamCtrl->Reset();
  // This only stores the pose; the flight to it begins with SetCameraLocation.
  _DungeonCamCtrl->SetParam(destPos, destRot, destFov);
}

void CCamCtrlMan::SetSkillActInfo(float angle, float offset, float duration, float oriAngle) {
  _SkillActCamCtrl->SetData(angle, offset, duration, oriAngle);
}

// Outside the boss mode the callback is released uncalled: there is no flight to complete.
void CCamCtrlMan::StartBossCamMove(CameraMoveCallback callback, float duration) {
  if (_CurCamType == BOSS) _BossCamCtrl->StartRecoverByTween(std::move(callback), duration);
}

void CCamCtrlMan::SetExteriorCamParams(float yawDeg, float pitchDeg, float dist, float height, float minDistance) {
  // The destination is kept in every mode, but the rig moves only while the exterior view owns it.
  _UIExteriorCamCtrl->SetDestParams(yawDeg, pitchDeg, dist, height, minDistance);
  if (_CurCamType == EXTERIOR) _UIExteriorCamCtrl->MoveCamToDest();
}

void CCamCtrlMan::SetExteriorCamHeightOffset(float heightOffset) { _UIExteriorCamCtrl->SetHeightOffset(heightOffset); }

void CCamCtrlMan::AddOrSubForTest(int type, bool isAdd) {
  if (_CurCamType == EXTERIOR) _UIExteriorCamCtrl->AddOrSubForTest(type, isAdd);
}

void CCamCtrlMan::SetExteriorDebugParams(float yawDeg, float pitchDeg, float dist, float height) {
  if (_CurCamType == EXTERIOR) _UIExteriorCamCtrl->SetDegAndDistance(yawDeg, pitchDeg, dist, height);
}

void CCamCtrlMan::SetNearCamProfCfg(bool onRide) { _NearCamCtrl->SetProfConfig(onRide); }
void CCamCtrlMan::SetNearCamRollSensitivity(float sensitivity) { _NearCamCtrl->RollSensitivity = sensitivity; }
void CCamCtrlMan::EnableNearCamLookIK(bool enable) { _NearCamCtrl->EnableLookIK(enable); }

// The order matters: OnDisable needs the old controller alive, and the pointer must be cleared
// before CreateControllers destroys the object it points to.
void CCamCtrlMan::Reset() {
  if (_CurCamCtrl != nullptr) _CurCamCtrl->OnDisable();
  _CurCamCtrl = nullptr;
  CreateControllers();
}

void CCamCtrlMan::Tick(float dt) {
  // The camera is fetched anew each tick, before the controller runs. Without one, the last
  // directions stay in place.
  _MainCamera = Main::Main3DCamera.Get();
  if (engine::Camera* camera = _MainCamera.Get()) {
    _MainCameraDir = camera->GetTransform().Forward();
    _MainCameraRight = camera->GetTransform().Right();
  }
  if (_CurCamCtrl != nullptr) _CurCamCtrl->Tick(dt);
}

void CCamCtrlMan::ManualAdjustCamera(int type, float delta) {
  if (_CurCamCtrl == nullptr || !_CurCamCtrl->IsAllowManualAdjust()) return;
  switch (type) {
    case PITCH:
      _CurCamCtrl->OnPitchChanged(delta);
      break;
    case YAW:
      _CurCamCtrl->OnYawChanged(delta);
      break;
    case DISTANCE:
      _CurCamCtrl->OnDistanceChanged(delta);
      break;
    case NONE:
      // NONE reports that the pointer has stopped, so delta is not used.
      _CurCamCtrl->OnPointerMoveStop();
      break;
    default:
      break;
  }
}

CCamCtrlMan::CAM_CTRL_MODE CCamCtrlMan::GetCurCamCtrlMode() const {
  // Must come first: _CGCamCtrl may be null as well, and a missing controller would then be
  // reported as CG.
  if (_CurCamCtrl == nullptr) return INVALID;
  if (_CurCamCtrl == _CGCamCtrl) return CG;
  if (_CurCamCtrl == _GameCamCtrl.get()) return GAME;
  if (_CurCamCtrl == _LoginCamCtrl.get()) return LOGIN;
  if (_CurCamCtrl == _NpcCamCtrl.get()) return NPC;
  if (_CurCamCtrl == _NpcDlgCamCtrl.get()) return SCENEDIALOG;
  if (_CurCamCtrl == _DungeonCamCtrl.get()) return DUNGEON;
  if (_CurCamCtrl == _UIExteriorCamCtrl.get()) return EXTERIOR;
  if (_CurCamCtrl == _NearCamCtrl.get()) return NEAR;
  if (_CurCamCtrl == _BossCamCtrl.get()) return BOSS;
  if (_CurCamCtrl == _SkillActCamCtrl.get()) return SKILLACT;
  return INVALID;
}

glm::vec3 CCamCtrlMan::GetLookAtPosOfGameModel() const {
  // Asks the follow camera even when another mode is current; the boss return flight relies on
  // this to find its destination.
  return _GameCamCtrl->GetRealLookPos(_GameCamCtrl->GetHeightOffset());
}

void CCamCtrlMan::SetStretchingParams(float factor, float fadeIn, float stay, float fadeOut) {
  // Like the four calls below, this changes the follow camera whatever mode is current; its Tick
  // acts on the new state once it is the running controller.
  _GameCamCtrl->SetStretchingParams(factor, fadeIn, stay, fadeOut);
}
void CCamCtrlMan::StopCameraStretching() { _GameCamCtrl->StopCameraStretching(); }
void CCamCtrlMan::QuickRecoverCamToDest(float x, float z) { _GameCamCtrl->RecoverCameraBySkill(x, z); }
void CCamCtrlMan::DragScreenStart() { _GameCamCtrl->DragStart(); }
void CCamCtrlMan::DragScreenEnd() { _GameCamCtrl->DragEnd(); }

bool CCamCtrlMan::IsGameObjectInCamera(const engine::Transform* transform, const glm::vec3& size) const {
  const engine::Camera* camera = _MainCamera.Get();
  if (transform == nullptr || camera == nullptr) return false;
  // The box is centred half its height above the transform's position, which is taken as its foot:
  // at y 0 with size.y 2 the centre is at y 1. The camera is the one the last Tick remembered.
  const glm::vec3 center = transform->Position() + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
  return camera->IntersectsBox(center, size);
}

}  // namespace client
