#include "camera/CCamCtrlMan.h"

#include <array>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"

namespace client {
namespace {

const PlayerFollowCameraConfig* g_followConfig = nullptr;

}  // namespace

const PlayerFollowCameraConfig& CCamCtrlMan::FollowConfig() {
  static const PlayerFollowCameraConfig defaults;
  return g_followConfig != nullptr ? *g_followConfig : defaults;
}

void CCamCtrlMan::SetFollowConfig(const PlayerFollowCameraConfig* config) { g_followConfig = config; }

std::string_view CCamCtrlMan::ModeName(int mode) {
  static constexpr std::array<std::string_view, 11> kNames{"INVALID", "LOGIN",   "GAME", "CG",       "NPC",        "DUNGEON",
                                                           "EXTERIOR", "NEAR", "BOSS", "SKILLACT", "SCENEDIALOG"};
  return mode >= 0 && mode < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(mode)] : "";
}

CCamCtrlMan::CCamCtrlMan() { CreateControllers(); }

void CCamCtrlMan::CreateControllers() {
  _LoginCamCtrl = std::make_unique<CLoginCamCtrl>();
  _GameCamCtrl = std::make_unique<CPlayerFollowCam>();
  _CGCamCtrl = nullptr;
  _NpcCamCtrl = std::make_unique<CNpcDialogueCam>();
  _NearCamCtrl = std::make_unique<CPlayerNearCam>();
}

void CCamCtrlMan::SetCurCamCtrl(int ctrlType, bool isReset, engine::SceneObject* target, int type,
                                CameraMoveCallback callback) {
  // An unknown value must not leave the old controller disabled yet still ticking.
  if (ctrlType < INVALID || ctrlType > SCENEDIALOG) {
    NiloDebuger::LogErrorFormat("CCamCtrlMan.SetCurCamCtrl: unknown camera mode {0}", ctrlType);
    return;
  }
  if (_CurCamCtrl != nullptr) _CurCamCtrl->OnDisable();
  switch (ctrlType) {
    case INVALID:
      _CurCamCtrl = nullptr;
      break;
    case LOGIN:
      _CurCamCtrl = _LoginCamCtrl.get();
      break;
    case GAME:
      _CurCamCtrl = _GameCamCtrl.get();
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
    case NEAR:
      _CurCamCtrl = _NearCamCtrl.get();
      _NearCamCtrl->Reset();
      _NearCamCtrl->SetCameraLocation(type, std::move(callback));
      break;
    case SCENEDIALOG:
      _CurCamCtrl = _NpcDlgCamCtrl.get();
      _NpcDlgCamCtrl->Reset();
      _NpcDlgCamCtrl->Start();
      break;
    default:
      // These modes' controllers are not part of this client yet; the mode is still recorded so
      // the helpers that look at it behave as in that mode.
      _CurCamCtrl = nullptr;
      LogMissingController(ctrlType);
      break;
  }
  _CurCamType = ctrlType;
  if (_CurCamCtrl != nullptr && isReset) _CurCamCtrl->Reset();
}

void CCamCtrlMan::LogMissingController(int mode) {
  NiloDebuger::LogErrorFormat("CCamCtrlMan: no controller for camera mode {0}", ModeName(mode));
}

void CCamCtrlMan::SetDungeonCamParam(const glm::vec3& /*destPos*/, const glm::vec3& /*destRot*/, float /*destFov*/) {
  // The previous controller is disabled and the mode recorded, so a boss rig is detached and the
  // boss helpers stop acting once the dungeon's end takes the camera.
  if (_CurCamCtrl != nullptr) _CurCamCtrl->OnDisable();
  _CurCamCtrl = nullptr;
  _CurCamType = DUNGEON;
  LogMissingController(DUNGEON);
}

void CCamCtrlMan::SetSkillActInfo(float, float, float, float) { LogMissingController(SKILLACT); }

// The callback is released uncalled: there is no move to complete.
void CCamCtrlMan::StartBossCamMove(CameraMoveCallback /*callback*/, float /*duration*/) {
  if (_CurCamType == BOSS) LogMissingController(BOSS);
}

void CCamCtrlMan::SetExteriorCamParams(float, float, float, float, float) { LogMissingController(EXTERIOR); }
void CCamCtrlMan::SetExteriorCamHeightOffset(float) { LogMissingController(EXTERIOR); }

void CCamCtrlMan::AddOrSubForTest(int, bool) {
  if (_CurCamType == EXTERIOR) LogMissingController(EXTERIOR);
}

void CCamCtrlMan::SetExteriorDebugParams(float, float, float, float) {
  if (_CurCamType == EXTERIOR) LogMissingController(EXTERIOR);
}

void CCamCtrlMan::SetNearCamProfCfg(bool onRide) { _NearCamCtrl->SetProfConfig(onRide); }
void CCamCtrlMan::SetNearCamRollSensitivity(float sensitivity) { _NearCamCtrl->RollSensitivity = sensitivity; }
void CCamCtrlMan::EnableNearCamLookIK(bool enable) { _NearCamCtrl->EnableLookIK(enable); }

void CCamCtrlMan::Reset() {
  if (_CurCamCtrl != nullptr) _CurCamCtrl->OnDisable();
  _CurCamCtrl = nullptr;
  CreateControllers();
}

void CCamCtrlMan::Tick(float dt) {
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
      _CurCamCtrl->OnPointerMoveStop();
      break;
    default:
      break;
  }
}

CCamCtrlMan::CAM_CTRL_MODE CCamCtrlMan::GetCurCamCtrlMode() const {
  if (_CurCamCtrl == nullptr) return INVALID;
  if (_CurCamCtrl == _CGCamCtrl) return CG;
  if (_CurCamCtrl == _GameCamCtrl.get()) return GAME;
  if (_CurCamCtrl == _LoginCamCtrl.get()) return LOGIN;
  if (_CurCamCtrl == _NpcCamCtrl.get()) return NPC;
  if (_CurCamCtrl == _NpcDlgCamCtrl.get()) return SCENEDIALOG;
  if (_CurCamCtrl == _NearCamCtrl.get()) return NEAR;
  return INVALID;
}

glm::vec3 CCamCtrlMan::GetLookAtPosOfGameModel() const {
  return _GameCamCtrl->GetRealLookPos(_GameCamCtrl->GetHeightOffset());
}

void CCamCtrlMan::SetStretchingParams(float factor, float fadeIn, float stay, float fadeOut) {
  _GameCamCtrl->SetStretchingParams(factor, fadeIn, stay, fadeOut);
}
void CCamCtrlMan::StopCameraStretching() { _GameCamCtrl->StopCameraStretching(); }
void CCamCtrlMan::QuickRecoverCamToDest(float x, float z) { _GameCamCtrl->RecoverCameraBySkill(x, z); }
void CCamCtrlMan::DragScreenStart() { _GameCamCtrl->DragStart(); }
void CCamCtrlMan::DragScreenEnd() { _GameCamCtrl->DragEnd(); }

bool CCamCtrlMan::IsGameObjectInCamera(const engine::Transform* transform, const glm::vec3& size) const {
  const engine::Camera* camera = _MainCamera.Get();
  if (transform == nullptr || camera == nullptr) return false;
  const glm::vec3 center = transform->Position() + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
  return camera->IntersectsBox(center, size);
}

}  // namespace client
