/*
 * Flies the camera rig from the game view to a close view of the host player, lets input orbit it
 * there, and flies it back. SetNearConfig and SetProfConfig must have supplied a config before
 * SetCameraLocation(1) can start. _CurStage decides who moves the rig: the tween started by
 * DoCamMove during MOVING_NEAR and MOVING_FAR, Tick at LOOKING_AT. Input changes the stored angles
 * and distance, which Tick turns into a pose; zooming past a stage's limits moves on to the
 * neighbouring stage or leaves the view. The tween callbacks capture this object, so teardown has
 * to stop them.
 */
#include "camera/CPlayerNearCam.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <glm/geometric.hpp>

#include "camera/CCamCtrlMan.h"
#include "camera/CameraWorldPlaceholders.h"
#include "internal/CameraRigMoves.h"
#include "core/NiloDebuger.h"
#include "core/scene/CEngineHelper.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/EngineExtension.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "entity/HangPointHolder.h"
#include "entity/SimpleLookIK2.h"
#include "world/CMapUtil.h"

namespace client {
namespace {

// Shared by all controllers and not owned here, so the config has to stay alive for as long as
// SetProfConfig may be called.
const PlayerNearCameraConfig* g_nearConfig = nullptr;

using camerarig::Tweens;

// Without an engine the step is zero, and the height in DoCamMove then stands still until the
// arrival sets it.
float FrameDelta() {
  engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->GetTime().DeltaTime() : 0.0f;
}

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

void CPlayerNearCam::SetNearConfig(const PlayerNearCameraConfig* config) { g_nearConfig = config; }

CPlayerNearCam::~CPlayerNearCam() {
  // A flight of a dropped controller must not call back into it.
  StopMoveTweens();
}

// Searches again whenever the cached handle is empty. The result is still null with no host or no
// "Model" child, so callers test it.
engine::Transform* CPlayerNearCam::HostModel() {
  if (_HostPlayerModel.Get() == nullptr) {
    if (engine::Transform* host = Main::HostPalyer.Get()) _HostPlayerModel = host->Find("Model");
  }
  return _HostPlayerModel.Get();
}

// The origin stands in for a missing host, which is why SetCameraLocation and Tick test for the
// host themselves first.
glm::vec3 CPlayerNearCam::HostPos() const {
  const engine::Transform* host = Main::HostPalyer.Get();
  return host != nullptr ? host->Position() : glm::vec3(0.0f);
}

// With no shared config _ProfCfg becomes null, and SetCameraLocation(1) then logs an error and
// refuses to start.
void CPlayerNearCam::SetProfConfig(bool bOnRide) {
  _ProfCfg = g_nearConfig != nullptr ? g_nearConfig->GetProfCfg(bOnRide) : nullptr;
}

SimpleLookIK2* CPlayerNearCam::LookIK() {
  if (_IKComponent.Get() == nullptr) {
    engine::Transform* model = HostModel();
    if (model == nullptr) return nullptr;
    engine::SceneObject& object = model->GetSceneObject();
    SimpleLookIK2* ik = object.GetComponent<SimpleLookIK2>();
    if (ik == nullptr) {
      ik = &object.AddComponent<SimpleLookIK2>();
      // A newly added component starts switched off, so the model does not follow the camera until
      // EnableLookIK(true) has filled in its nodes.
      ik->SetEnabled(false);
    }
    _IKComponent = ik;
  }
  return _IKComponent.Get();
}

engine::Transform* CPlayerNearCam::HostHead() {
  if (_HostPlayerHead.Get() == nullptr) {
    if (engine::Transform* host = Main::HostPalyer.Get()) {
      if (engine::SceneObject* head = CEngineHelper::FindChildRecursively(&host->GetSceneObject(), "Bip001 Head")) {
        _HostPlayerHead = &head->GetTransform();
      }
    }
  }
  return _HostPlayerHead.Get();
}

engine::Transform* CPlayerNearCam::HostEyes() {
  if (_HostPlayerEyes.Get() == nullptr) {
    if (engine::Transform* host = Main::HostPalyer.Get()) {
      const std::vector<HangPointHolder*> holders = host->GetSceneObject().GetComponentsInChildren<HangPointHolder>(true);
      engine::SceneObject* eyes = holders.empty() ? nullptr : holders.front()->HangPoint_LineOfSightDirection.Get();
      if (eyes != nullptr) _HostPlayerEyes = &eyes->GetTransform();
    }
  }
  return _HostPlayerEyes.Get();
}

// Without eyes the look component looks from the head itself.
void CPlayerNearCam::EnableLookIK(bool enable) {
  SimpleLookIK2* ik = LookIK();
  engine::Transform* head = HostHead();
  engine::Transform* cameraRig = _CameraTrans.Get();
  if (ik == nullptr || head == nullptr || cameraRig == nullptr) return;
  if (enable) {
    ik->HeadNode = head;
    ik->LookTarget = cameraRig;
    ik->EyeNode = HostEyes();
    ik->LookAngleLerp = 45.0f;
    ik->LookAngleMax = 65.0f;
  }
  ik->SetEnabled(enable);
}

// Maps pitch to look-at height along two straight lines that meet at _HPDivide, which holds the
// height in x and the pitch in y. _PitchDeg has the opposite sign to the config, hence the
// negation. Example: divide (1.5, 10), pitch limits (-20, 50), height limits (1.0, 1.9). At
// _PitchDeg -30, x is 20 of a span of 40, giving 1.5 + 0.5 * 0.4 = 1.7. At _PitchDeg 5, x is -15
// of a span of 30, giving 1.5 - 0.5 * 0.5 = 1.25.
float CPlayerNearCam::GetRealHeightOffset() const {
  if (!_StageCfg) return _CurHeightOffset;
  const PlayerNearCameraConfig::NearCamStageCfg& c = *_StageCfg;
  const float x = -_PitchDeg - c._HPDivide.y;
  if (x > 1e-6f) {
    const float span = c._PitchLimit.y - c._HPDivide.y;
    // A pivot on the limit leaves no interval: the limit's own height holds.
    if (std::abs(span) <= 1e-6f) return c._HeightOffsetLimit.y;
    return c._HPDivide.x + x / span * (c._HeightOffsetLimit.y - c._HPDivide.x);
  }
  if (x < -1e-6f) {
    const float span = c._HPDivide.y - c._PitchLimit.x;
    if (std::abs(span) <= 1e-6f) return c._HeightOffsetLimit.x;
    return c._HPDivide.x + x / span * (c._HPDivide.x - c._HeightOffsetLimit.x);
  }
  return c._HPDivide.x;
}

void CPlayerNearCam::UpdateDir() {
  _RealDir = GetDirFromPitchAndYaw(_PitchDeg, _YawDeg);
  _RealUp = {0.0f, 1.0f, 0.0f};
}

void CPlayerNearCam::ClampPitch() {
  // Negating the limits also swaps them: a config range of (-20, 50) allows _PitchDeg from -50 to
  // 20. std::clamp needs the lower bound first, so _PitchLimit.x must not exceed _PitchLimit.y.
  if (_StageCfg) _PitchDeg = std::clamp(_PitchDeg, -_StageCfg->_PitchLimit.y, -_StageCfg->_PitchLimit.x);
}

// Needs a non-null _ProfCfg. The defaults hold a yaw relative to the host in x, a pitch in y and a
// distance in z.
void CPlayerNearCam::InitDefaultParams() {
  const glm::vec3 d = _ProfCfg->DefaultParams();
  _YawDeg = 0.0f;
  if (const engine::Transform* host = Main::HostPalyer.Get()) {
    const glm::vec3 f = host->Forward();
    const float a = d.x * kDegToRad;
    // Turns the host's forward about the vertical by the default yaw: forward (0, 0, 1) with 90
    // degrees becomes (1, 0, 0). The camera stands on that side of the host, so the heading is
    // taken from the opposite direction, back at the host. A default yaw of 0 shows the host from
    // the front.
    glm::vec3 v(f.x * std::cos(a) + f.z * std::sin(a), 0.0f, -f.x * std::sin(a) + f.z * std::cos(a));
    if (glm::length(v) > 1e-6f) {
      v = glm::normalize(v);
      _YawDeg = HeadingDegree(-v);
    }
  }
  _PitchDeg = -d.y;
  _DistOffset = d.z;
  UpdateDir();
}

void CPlayerNearCam::EnableCameraEffect(bool enable) {
  engine::Camera* camera = _MainCamera.Get();
  if (camera != nullptr) {
    // Ends a running field-of-view tween on the camera. SetCameraLocation therefore calls this
    // method before DoCamMove; the other way round it would kill the tween just started.
    if (engine::tween::TweenManager* tweens = Tweens()) tweens->Kill(engine::ObjectRef(camera));
  }
  Main::SetTopPatesVisible(!enable);
  CameraDepthOfField::EnableDepthOfField(enable, DOF_DISTANCE, DOF_RANGE, DOF_BOKEH);
  if (camera == nullptr) return;
  if (enable) {
    // The originals are saved just once per on/off cycle. A second enable would otherwise save the
    // near plane and mask already changed here, and the real ones would be lost.
    if (!_EffectsOn) {
      _OriginNearClipPlane = camera->NearClipPlane();
      _OriginCullingMask = camera->CullingMask();
    }
    camera->SetCullingMask(camera->CullingMask() & ~CEngineUtil::LayerMaskFx);
    camera->SetNearClipPlane(kEffectNearClipPlane);
    _EffectsOn = true;
  } else {
    // Only the Fx layers the camera drew before come back.
    if (_EffectsOn) {
      // ORs bits into the present mask instead of writing the old one back, so changes made to
      // other layers meanwhile survive. With Fx bits 0110 and an original mask of 1011, 1001 is
      // left while the effect is on, and 0010 is added back.
      camera->SetCullingMask(camera->CullingMask() | (_OriginCullingMask & CEngineUtil::LayerMaskFx));
      camera->SetNearClipPlane(_OriginNearClipPlane);
    }
    _EffectsOn = false;
  }
}

// Drops the pending callback without calling it; whoever started the flight is not told that it
// ended early.
void CPlayerNearCam::StopMoveTweens() {
  camerarig::KillFlights(_CameraTrans.Get(), _MainCamera.Get());
  _MoveDone = nullptr;
}

void CPlayerNearCam::SetCameraLocation(int type, CameraMoveCallback callback) {
  _CtrlType = type;
  if (type == 1) {
    if (Main::HostPalyer.Get() == nullptr) {
      NiloDebuger::LogErrorFormat("CPlayerNearCam SetCameraLocation to Near failed, Host Player got null.");
      return;
    }
    if (!_ProfCfg) {
      NiloDebuger::LogErrorFormat("CPlayerNearCam SetCameraLocation failed, Prof Config got null.");
      return;
    }
    // A second entry while flying in starts nothing; its callback is dropped uncalled.
    if (_CurStage == MOVING_NEAR) return;
    // Read before the fly-in changes it; the exit flight and OnDisable both return to this value.
    if (engine::Camera* camera = _MainCamera.Get()) _OriginFOV = camera->FieldOfView();
    RollSensitivity = 0.05f;
    _IsQuitNearCam = false;
    try {
      // The stage and then the pitch must be in place before GetRealHeightOffset, which reads
      // both.
      _StageCfg = _ProfCfg->GetCurStageData(NearCamStage::Body);
      InitDefaultParams();
      const float h = GetRealHeightOffset();
      _CurLookAtPos = HostPos() + glm::vec3(0.0f, h, 0.0f);
      // Tells the arrival to switch the look on. Flights between stages do not set it and so leave
      // the look as it is.
      _IsEnterNearCam = true;
      EnableCameraEffect(true);
      DoCamMove(true, _CurLookAtPos - _RealDir * _DistOffset, h, _StageCfg ? _StageCfg->_FOV : _OriginFOV,
                std::move(callback));
    } catch (const std::exception& error) {
      NiloDebuger::LogErrorFormat("CPlayerNearCam SetCameraLocation to Near Exception:{0}", error.what());
    }
  } else if (type == 2) {
    if (Main::HostPalyer.Get() == nullptr) {
      NiloDebuger::LogErrorFormat("CPlayerNearCam SetCameraLocation to Far failed, Host Player got null.");
      return;
    }
    if (OpenOrCloseUIPanel) OpenOrCloseUIPanel("CPanelUINearCam", false);
    CPlayerFollowCam* game = CCamCtrlMan::Instance().GetGameCamCtrl();
    // Comes before the height and position are read from the game camera below, since those two
    // define where the exit flight ends.
    game->SetToDefaultCamera(false, false, true, true);
    // Marks this outward flight as an exit, so its arrival hands over to the game camera. An
    // outward stage change leaves the flag unset and ends at LOOKING_AT.
    _IsQuitNearCam = true;
    // The fly-in's arrival would switch the look on after the exit began.
    _IsEnterNearCam = false;
    EnableCameraEffect(false);
    EnableLookIK(false);
    const float h = game->GetHeightOffset();
    DoCamMove(false, GetGameCamPosAfterCollionFix(h), h, _OriginFOV, {});
  }
}

glm::vec3 CPlayerNearCam::GetGameCamPosAfterCollionFix(float h) const {
  return camerarig::CameraPosAfterCollisionFix(HostPos() + glm::vec3(0.0f, h, 0.0f),
                                               CCamCtrlMan::Instance().GetGameCamCtrl()->GetCamCurPos(), 0.02f);
}

// Starts one flight of the rig, with the height and field of view changing alongside. A request in
// the direction already being flown is ignored, and one in the other direction replaces the
// running flight. Whenever it returns early, the new callback is dropped uncalled.
void CPlayerNearCam::DoCamMove(bool bMoveNear, const glm::vec3& camDesPos, float desHeightOffset, float desFOV,
                               CameraMoveCallback callback) {
  engine::tween::TweenManager* tweens = Tweens();
  engine::Transform* rig = _CameraTrans.Get();
  if (tweens == nullptr || rig == nullptr) return;
  if (bMoveNear) {
    if (_CurStage == MOVING_NEAR) return;
    if (_CurStage == MOVING_FAR) tweens->Kill(engine::ObjectRef(rig));
  } else {
    if (_CurStage == MOVING_FAR) return;
    if (_CurStage == MOVING_NEAR) tweens->Kill(engine::ObjectRef(rig));
  }
  const float start = _CurHeightOffset;
  _CurStage = bMoveNear ? MOVING_NEAR : MOVING_FAR;
  if (engine::Camera* camera = _MainCamera.Get()) {
    // The field of view takes CAMERA_IN_DURATION in both directions, whatever the move itself
    // takes.
    engine::tween::DoFieldOfView(*tweens, *camera, desFOV, CAMERA_IN_DURATION).SetEase(engine::tween::Ease::Linear);
  }
  _MoveDone = std::move(callback);
  engine::tween::DoMove(*tweens, *rig, camDesPos, bMoveNear ? CAMERA_IN_DURATION : CAMERA_OUT_DURATION)
      .SetEase(engine::tween::Ease::Linear)
      .OnUpdate([this, start, desHeightOffset] {
        // An equal share of the whole height change per unit of time. From 1.5 to 1.0 with a
        // duration of 0.5 s, a frame of 0.1 s gives a step of -0.1.
        const float step = (desHeightOffset - start) * FrameDelta() / CAMERA_IN_DURATION;
        // Compared with the step's size, so a falling height stops at its target instead of
        // passing below it.
        if (std::abs(_CurHeightOffset - desHeightOffset) > std::abs(step)) {
          _CurHeightOffset += step;
        } else {
          _CurHeightOffset = desHeightOffset;
        }
        engine::Transform* cameraRig = _CameraTrans.Get();
        if (cameraRig == nullptr) return;
        // Uses the host's present position, so the view stays on a host that walks during the
        // flight, although the rig's destination was fixed at the start.
        const glm::vec3 lookAt = HostPos() + glm::vec3(0.0f, _CurHeightOffset, 0.0f);
        cameraRig->LookAt(lookAt, {0.0f, 1.0f, 0.0f});
        if (engine::Transform* model = HostModel()) {
          const bool tooClose = glm::length(cameraRig->Position() - lookAt) < kHideModelDistance;
          // The model is hidden by scaling it to zero. Just the exact scales 1 and 0 are switched,
          // so a model that has some other scale is left alone.
          if (tooClose && model->LocalScale() == glm::vec3(1.0f)) {
            model->SetLocalScale(glm::vec3(0.0f));
          } else if (!tooClose && model->LocalScale() == glm::vec3(0.0f)) {
            model->SetLocalScale(glm::vec3(1.0f));
          }
        }
      })
      .OnComplete([this, bMoveNear, desHeightOffset] {
        // Taken first: the switch to the game camera below stops the flights and what they hold.
        CameraMoveCallback done = std::move(_MoveDone);
        // Closes whatever gap the per-frame steps left, for instance when the move ends before
        // CAMERA_IN_DURATION has passed.
        _CurHeightOffset = desHeightOffset;
        _CurStage = LOOKING_AT;
        if (bMoveNear) {
          if (_IsEnterNearCam) {
            EnableLookIK(true);
            _IsEnterNearCam = false;
          }
        } else if (_IsQuitNearCam) {
          _IsQuitNearCam = false;
          // Settled before the switch, so the switch's OnDisable finds no flight to stop.
          _CurStage = NONE;
          CCamCtrlMan::Instance().SetCurCamCtrl(CCamCtrlMan::GAME, false, nullptr, 1, {});
          _CurStage = NONE;
        }
        // Runs last, when the stage is settled and any switch to the game camera is done, so the
        // callback may start a new move.
        if (done) done();
      });
}

// Returns false, leaving the rig untouched, while a flight is under way or nothing is being looked
// at.
bool CPlayerNearCam::Tick(float /*dt*/) {
  engine::Transform* rig = _CameraTrans.Get();
  if (rig == nullptr || Main::HostPalyer.Get() == nullptr || _CurStage != LOOKING_AT) return false;
  // Recomputed from the pitch, so tilting the view also slides the look-at point up or down the
  // body.
  _CurHeightOffset = GetRealHeightOffset();
  _CurLookAtPos = HostPos() + glm::vec3(0.0f, _CurHeightOffset, 0.0f);
  rig->SetPosition(_CurLookAtPos - _RealDir * _DistOffset);
  EngineExtension::SetDirAndUp(*rig, _RealDir, _RealUp);
  return true;
}

void CPlayerNearCam::OnYawChanged(float delta) {
  _YawDeg = ClipYawDegree(_YawDeg + delta);
  UpdateDir();
}

void CPlayerNearCam::OnPitchChanged(float delta) {
  // Subtracted because _PitchDeg is stored with the opposite sign to the config's pitch.
  _PitchDeg -= delta;
  ClampPitch();
  UpdateDir();
}

// Zooms within the stage's limits and changes stage when a step reaches one. With limits (1.0,
// 3.0), distance 1.2, sensitivity 0.05 and delta -10, the wanted distance is 0.7, so the next
// closer stage is entered. At Chest there is none closer, and the distance stops at 1.0. Reaching
// 3.0 outward leaves the near view from Body and steps back one stage from elsewhere.
void CPlayerNearCam::OnDistanceChanged(float delta) {
  if (!_StageCfg) return;
  try {
    const float a = _DistOffset + RollSensitivity * delta;
    if (delta < 0.0f && _StageCfg->_Stage != NearCamStage::Chest && a <= _StageCfg->_DistanceLimit.x) {
      MoveToStage(true);
      return;
    }
    if (delta > 0.0f && a >= _StageCfg->_DistanceLimit.y) {
      if (_StageCfg->_Stage == NearCamStage::Body) {
        SetCameraLocation(2, {});
      } else {
        MoveToStage(false);
      }
      return;
    }
    _DistOffset = std::clamp(a, _StageCfg->_DistanceLimit.x, _StageCfg->_DistanceLimit.y);
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("CPlayerNearCam OnDistanceChanged Excetion:{0}", error.what());
  }
}

// Relies on the NearCamStage values growing by one per step from Body towards Chest. Needs
// _StageCfg and _ProfCfg to be set; the caller has tested the first.
void CPlayerNearCam::MoveToStage(bool closer) {
  try {
    const int next = static_cast<int>(_StageCfg->_Stage) + (closer ? 1 : -1);
    PlayerNearCameraConfig::StageCfgPtr stage = _ProfCfg->GetCurStageData(static_cast<NearCamStage>(next));
    // A stage without data changes nothing, so the present stage and distance stay valid.
    if (!stage) return;
    _StageCfg = stage;
    // Must follow the assignment, because the limits are those of the new stage; the direction and
    // height below then build on the clamped pitch.
    ClampPitch();
    if (closer) {
      // Going closer starts at the new stage's far limit, so further zooming in has the stage's
      // whole range ahead of it.
      _DistOffset = _StageCfg->_DistanceLimit.y;
    } else if (_StageCfg->_Stage == NearCamStage::Body) {
      _DistOffset = _ProfCfg->DefaultParams().z;
    } else {
      _DistOffset = std::clamp(_DistOffset, _StageCfg->_DistanceLimit.x, _StageCfg->_DistanceLimit.y);
    }
    UpdateDir();
    const float h = GetRealHeightOffset();
    DoCamMove(closer, HostPos() + glm::vec3(0.0f, h, 0.0f) - _RealDir * _DistOffset, h, _StageCfg->_FOV, {});
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat(closer ? "CPlayerNearCam Move Near Exception:{0}" : "CPlayerNearCam Move Far Exception:{0}",
                                error.what());
  }
}

void CPlayerNearCam::OnDisable() {
  // A flight left behind would switch modes, look or call scripts after they moved on.
  if (_CurStage == MOVING_NEAR || _CurStage == MOVING_FAR) {
    StopMoveTweens();
    _CurStage = NONE;
  }
  _IsEnterNearCam = false;
  _IsQuitNearCam = false;
  // Also ends a field-of-view tween still running on the camera, which would otherwise overwrite
  // the value restored below.
  EnableCameraEffect(false);
  EnableLookIK(false);
  if (_OriginFOV > 0.0f) {
    if (engine::Camera* camera = _MainCamera.Get()) camera->SetFieldOfView(_OriginFOV);
  }
}

}  // namespace client
