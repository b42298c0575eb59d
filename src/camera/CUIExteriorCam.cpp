/*
 * Shows the host player from a set yaw, pitch, distance and height, and lets input orbit and zoom
 * around that view. SetDestParams stores the wanted view, and SetCameraLocation(1) or
 * MoveCamToDest flies there through Approach. On arrival _CurStage becomes LOOKING_AT, and from
 * then on Tick places the rig, easing height and distance and keeping it clear of obstacles and
 * ground. SetCameraLocation(2) flies to the game camera's position and settles at NONE. The last
 * methods show and nudge the values for testing.
 */
#include "camera/CUIExteriorCam.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "camera/CCamCtrlMan.h"
#include "core/NiloDebuger.h"
#include "core/NiloText.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/EngineExtension.h"
#include "core/scene/Main.h"
#include "engine/tween/TransformTweens.h"
#include "internal/CameraRigMoves.h"

namespace client {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kTraceRadius = 0.02f;
constexpr const char* kNoHostError = "the 'hang_point' object cant be found in Host Player.";

glm::vec3 HostPos() {
  const engine::Transform* host = Main::HostPalyer.Get();
  return host != nullptr ? host->Position() : glm::vec3(0.0f);
}

glm::vec3 HostForward() {
  const engine::Transform* host = Main::HostPalyer.Get();
  return host != nullptr ? host->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
}

// Returns the target itself once it is within one step, so it cannot overshoot and exact
// comparison with the target works. From 1.0 towards 2.0 by 0.3 gives 1.3; from 1.9 it gives 2.0.
float MoveTowards(float current, float target, float maxStep) {
  if (std::abs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

}  // namespace

CUIExteriorCam::~CUIExteriorCam() {
  // A flight of a dropped controller must not call back into it.
  if (_CurStage == MOVING_NEAR || _CurStage == MOVING_FAR) StopFlights(_CameraTrans.Get());
}

engine::Transform* CUIExteriorCam::HostPlayerModel() {
  if (_HostPlayerModel.Get() == nullptr) {
    if (engine::Transform* host = Main::HostPalyer.Get()) _HostPlayerModel = host->Find("Model");
  }
  return _HostPlayerModel.Get();
}

engine::Transform* CUIExteriorCam::LookAtTarget() const { return Main::HostPalyer.Get(); }

// Stores the view without moving anything; the next Approach reads it. The minimum distance
// applies at once to zoom input.
void CUIExteriorCam::SetDestParams(float yaw, float pitch, float distance, float heightOffset, float minDistance) {
  _Params = {yaw, pitch, distance, heightOffset};
  _MinDistance = minDistance;
}

void CUIExteriorCam::ApplyDirAndUp() {
  _RealDir = GetDirFromPitchAndYaw(_PitchDeg, _YawDeg);
  _RealUp = kUp;
}

void CUIExteriorCam::SetDegAndDistance(float yaw, float pitch, float distance, float height) {
  // The camera stands on the host's facing turned by yaw clockwise seen from above: yaw 0 faces it.
  const glm::vec3 f = HostForward();
  // With forward (0, 0, 1) and yaw 90, a is 270 degrees and d becomes (1, 0, 0). The camera stands
  // there and looks along -d.
  const float a = glm::radians(360.0f - yaw);
  glm::vec3 d(f.x * std::cos(a) - f.z * std::sin(a), 0.0f, f.z * std::cos(a) + f.x * std::sin(a));
  if (glm::length(d) > 1e-6f) d = glm::normalize(d);
  _YawDeg = HeadingDegree(-d);
  // Both distances are set alike, so Tick has nothing left to ease after the arrival.
  _DistOffset = _DistOffsetDest = distance;
  _PitchDeg = -pitch;
  _HeightOffset = height;
  ApplyDirAndUp();
}

// Traces from _CurTargetPos, so callers must update that point before asking for a corrected
// position.
glm::vec3 CUIExteriorCam::GetCamPosAfterCollionFix(const glm::vec3& wanted) const {
  return camerarig::CameraPosAfterCollisionFix(_CurTargetPos, wanted, kTraceRadius);
}

void CUIExteriorCam::UpdateHostPlayerIsNeedHide() {
  engine::Transform* model = HostPlayerModel();
  const engine::Transform* rig = _CameraTrans.Get();
  if (model == nullptr || rig == nullptr) return;
  const bool tooClose = glm::length(rig->Position() - _CurTargetPos) < kHideModelDistance;
  // Acts on the exact scales 1 and 0, so it writes just when the state changes and leaves a model
  // of another scale alone.
  if (tooClose && model->LocalScale() == glm::vec3(1.0f)) {
    model->SetLocalScale(glm::vec3(0.0f));
  } else if (!tooClose && model->LocalScale() == glm::vec3(0.0f)) {
    model->SetLocalScale(glm::vec3(1.0f));
  }
}

void CUIExteriorCam::SetCameraLocation(int type, CameraMoveCallback callback) {
  _CtrlType = type;
  engine::Transform* rig = _CameraTrans.Get();
  engine::tween::TweenManager* tweens = camerarig::Tweens();
  if (type == 1) {
    if (Main::HostPalyer.Get() == nullptr) {
      NiloDebuger::LogError(kNoHostError);
      return;
    }
    // A second fly-in changes nothing; its callback is dropped uncalled.
    if (_CurStage == MOVING_NEAR) return;
    if (_CurStage == MOVING_FAR) StopFlights(rig);
    Approach(std::move(callback));
  } else if (type == 2) {
    if (_CurStage == MOVING_FAR || rig == nullptr || tweens == nullptr) return;
    if (_CurStage == MOVING_NEAR) StopFlights(rig);
    const CPlayerFollowCam& game = *CCamCtrlMan::Instance().GetGameCamCtrl();
    // Looks at the height the game camera will use at its own target distance, so the view
    // direction matches when it takes over.
    _CurTargetPos = HostPos() + glm::vec3(0.0f, game.GetHeightOffsetByDistOffset(game.DistOffsetDest()), 0.0f);
    const glm::vec3 destination = GetCamPosAfterCollionFix(game.GetCamCurPos());
    _CurStage = MOVING_FAR;
    // Stored after StopFlights, which would clear it.
    _MoveDone = std::move(callback);
    engine::tween::DoMove(*tweens, *rig, destination, CAMERA_OUT_DURATION)
        .SetEase(engine::tween::Ease::OutCirc)
        .OnUpdate([this] {
          UpdateHostPlayerIsNeedHide();
          if (engine::Transform* cameraRig = _CameraTrans.Get()) cameraRig->LookAt(_CurTargetPos, kUp);
        })
        .OnComplete([this] {
          // Settled before the callback runs, so a callback that flies in again is not treated as
          // interrupting a flight.
          _CurStage = NONE;
          CallMoveDone();
        });
  }
}

// Unlike SetCameraLocation(1), this restarts a fly-in already under way, so newly set parameters
// take effect at once. The stopped flight's callback is dropped.
void CUIExteriorCam::MoveCamToDest() {
  if (Main::HostPalyer.Get() == nullptr) {
    NiloDebuger::LogError(kNoHostError);
    return;
  }
  if (_CurStage == MOVING_NEAR || _CurStage == MOVING_FAR) StopFlights(_CameraTrans.Get());
  Approach({});
}

void CUIExteriorCam::Approach(CameraMoveCallback callback) {
  engine::Transform* rig = _CameraTrans.Get();
  engine::tween::TweenManager* tweens = camerarig::Tweens();
  if (rig == nullptr || tweens == nullptr) return;
  _CurStage = MOVING_NEAR;
  // The order matters: this sets the direction and height, the next line needs the height, and the
  // destination needs the direction and the target point.
  SetDegAndDistance(_Params.x, _Params.y, _Params.z, _Params.w);
  _CurTargetPos = HostPos() + glm::vec3(0.0f, _HeightOffset, 0.0f);
  const glm::vec3 destination = GetCamPosAfterCollionFix(_CurTargetPos - _RealDir * _DistOffset);
  _MoveDone = std::move(callback);
  engine::tween::DoMove(*tweens, *rig, destination, CAMERA_IN_DURATION)
      .SetEase(engine::tween::Ease::OutCirc)
      .OnUpdate([this] {
        UpdateHostPlayerIsNeedHide();
        if (engine::Transform* cameraRig = _CameraTrans.Get()) cameraRig->LookAt(_CurTargetPos, kUp);
      })
      .OnComplete([this] {
        // Measured against the host's present height. If the host rose by 0.2 during a flight at
        // offset 1.5, this gives 1.3, and Tick eases back to 1.5 without a jump.
        _CurHeightOffset = _CurTargetPos.y - HostPos().y;
        if (const engine::Transform* cameraRig = _CameraTrans.Get()) _RealPos = cameraRig->Position();
        // Makes the first trace use the new distance instead of one remembered from an earlier
        // view.
        _CamTraceResult = CameraTraceResult::NoHit;
        // Settled before the scripts hear of it, so a callback may already adjust the orbit.
        _CurStage = LOOKING_AT;
        CallMoveDone();
      });
}

void CUIExteriorCam::StopFlights(engine::Transform* rig) {
  camerarig::KillFlights(rig, nullptr);
  _MoveDone = nullptr;
}

void CUIExteriorCam::CallMoveDone() {
  // Moved out before the call, because the callback may start another flight that stores its own
  // callback in _MoveDone.
  CameraMoveCallback done = std::move(_MoveDone);
  _MoveDone = nullptr;
  if (done) done();
}

// Traces backwards from the look-at point and, when something is in the way, sets _RealPos and
// returns true. While blocked it keeps tracing the distance held before the hit, so it notices
// when the full way is clear again. Example: at distance 5 with terrain at 3, the camera stands at
// the hit and _DistOffset eases towards 3, while later traces still reach out to 5. Once clear,
// both distances return to 5.
bool CUIExteriorCam::CollisionFix() {
  float length = dist_before_hit;
  // New zoom input replaces the remembered distance even while the view is blocked.
  if (_CamTraceResult == CameraTraceResult::NoHit || _IsDistChange) {
    length = _DistOffset;
    dist_before_hit = _DistOffset;
    _IsDistChange = false;
  }
  // Kept before the trace overwrites it; the clear case below needs to know whether a hit has just
  // ended.
  const CameraTraceResult previous = _CamTraceResult;
  const glm::vec3 back = -_RealDir;
  glm::vec3 end(0.0f);
  float hitDistance = 0.0f;
  _CamTraceResult = CMapUtil::CameraTrace(CEngineUtil::LayerMaskTerrainCameraCollision, _CurTargetPos, kTraceRadius,
                                          back * length, end, hitDistance);
  switch (_CamTraceResult) {
    case CameraTraceResult::HitTerrain:
      // Keeps the camera at least 0.1 behind the look-at point, so a hit at 0.05 does not place it
      // on the point itself.
      _RealPos = hitDistance > 0.1f ? end : _CurTargetPos + back * 0.1f;
      _DistOffsetDest = hitDistance;
      return true;
    case CameraTraceResult::HitCameraCollision:
      _RealPos = hitDistance > _MinCamCollisionDist ? end : _CurTargetPos + back * _MinCamCollisionDist;
      // Unlike terrain, this kind of hit leaves the wanted distance as it was and moves just the
      // position.
      return true;
    case CameraTraceResult::NoHit:
      // Clear again: back to the distance the camera had before the hit, at once.
      if (previous != CameraTraceResult::NoHit) _DistOffset = _DistOffsetDest = dist_before_hit;
      return false;
  }
  return false;
}

bool CUIExteriorCam::Tick(float dt) {
  engine::Transform* rig = _CameraTrans.Get();
  if (_CurStage != LOOKING_AT || rig == nullptr || Main::HostPalyer.Get() == nullptr) return false;
  if (_HeightOffset != _CurHeightOffset) {
    _CurHeightOffset = MoveTowards(_CurHeightOffset, _HeightOffset, HEIGHT_OFFSET_SPEED * dt);
  }
  // Only the height follows the host here; x and z stay where Approach put them.
  _CurTargetPos.y = HostPos().y + _CurHeightOffset;
  _DistOffset = MoveTowards(_DistOffset, _DistOffsetDest, DIS_OFFSET_SPEED * dt);
  // CollisionFix may restore _DistOffset when the way clears, so the distance has to be read after
  // the call.
  if (!CollisionFix()) _RealPos = _CurTargetPos - _RealDir * _DistOffset;
  if (float ground = 0.0f; CMapUtil::GetMapHeight(_RealPos, _CameraRadius, ground)) {
    // Done after the collision fix, so the ground limit has the last word on height. With ground
    // at 10 and a hit height of 0.5, a camera at 10.2 is lifted to 10.5.
    _RealPos.y = std::max(_RealPos.y, ground + _CameraTerrainHitHeight);
  }
  UpdateHostPlayerIsNeedHide();
  rig->SetPosition(_RealPos);
  EngineExtension::SetDirAndUp(*rig, _RealDir, _RealUp);
  return true;
}

void CUIExteriorCam::OnYawChanged(float delta) {
  _YawDeg = ClipYawDegree(_YawDeg + delta);
  ApplyDirAndUp();
}

void CUIExteriorCam::OnPitchChanged(float delta) {
  _PitchDeg = ClipPitchDegree(std::clamp(_PitchDeg - delta, MIN_PITCH, MAX_PITCH));
  ApplyDirAndUp();
}

void CUIExteriorCam::OnDistanceChanged(float delta) {
  // Written as max-then-min so a minimum set above the maximum cannot invert the bounds.
  const float wanted = _DistOffset + CCamCtrlMan::FollowConfig().CamRollSensitivity * delta;
  // If _MinDistance exceeds MAX_DISTANCE the result is MAX_DISTANCE; std::clamp has undefined
  // behaviour for such bounds.
  _DistOffset = std::min(std::max(wanted, _MinDistance), MAX_DISTANCE);
  // Set alike so that zoom input acts at once instead of being eased back by Tick.
  _DistOffsetDest = _DistOffset;
  _IsDistChange = true;
}

void CUIExteriorCam::OnDisable() {
  // Makes the next ShowData search for the input fields again.
  inputField.Reset();
  // A stopped flight settles at NONE, so the next fly-in is not taken for one still under way.
  if (_CurStage == MOVING_NEAR || _CurStage == MOVING_FAR) {
    StopFlights(_CameraTrans.Get());
    _CurStage = NONE;
  }
}

// ---- Debug display ----

void CUIExteriorCam::FindInputField() {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return;
  auto find = [engine](engine::Handle<engine::ui::InputField>& field, const char* name) {
    // A field still held is kept, so just the missing ones are searched for.
    if (field.Get() != nullptr) return;
    if (engine::SceneObject* object = engine->GetSceneManager().FindObject(name)) {
      field = object->GetComponent<engine::ui::InputField>();
    }
  };
  find(_Yaw_InputField, "InputField_Yaw");
  find(_Pitch_InputField, "InputField_Pitch");
  find(_Dist_InputField, "InputField_Dist");
  find(_Height_InputField, "InputField_Height");
  if (engine::ui::InputField* yaw = _Yaw_InputField.Get()) inputField = &yaw->GetSceneObject();
}

// Gives the angle from the host's forward to the direction, counted the same way as the yaw in
// SetDestParams: forward (0, 0, 1) and direction (1, 0, 0) give 90. The sign of the cross product
// tells the two half-turns apart, as acos alone stops at 180.
float CUIExteriorCam::ShowYawDeg(const glm::vec3& direction) const {
  glm::vec3 v(direction.x, 0.0f, direction.z);
  glm::vec3 f = HostForward();
  if (glm::length(v) <= 1e-6f || glm::length(f) <= 1e-6f) return 0.0f;
  v = glm::normalize(v);
  f = glm::normalize(f);
  // Rounding can push the dot product slightly past 1, where acos would return NaN.
  const float angle = glm::degrees(std::acos(std::clamp(glm::dot(f, v), -1.0f, 1.0f)));
  return glm::cross(f, v).y > 0.0f ? angle : 360.0f - angle;
}

void CUIExteriorCam::ShowData() {
  if (inputField.Get() == nullptr) FindInputField();
  auto show = [](engine::Handle<engine::ui::InputField>& field, float value) {
    if (engine::ui::InputField* input = field.Get()) input->SetText(NiloText::Format("{0}", value));
  };
  // The reversed direction points to the side the camera stands on, and the pitch is negated
  // likewise, so the numbers shown can be used in SetDestParams.
  show(_Yaw_InputField, ShowYawDeg(-_RealDir));
  show(_Pitch_InputField, -_PitchDeg);
  show(_Dist_InputField, _DistOffset);
  show(_Height_InputField, _CurHeightOffset);
}

void CUIExteriorCam::AddOrSubForTest(int type, bool isAdd) {
  const float sign = isAdd ? 1.0f : -1.0f;
  switch (type) {
    case 1:
      _YawDeg = ClipYawDegree(_YawDeg + sign * yaw_adjust);
      break;
    case 2:
      _PitchDeg = ClipPitchDegree(_PitchDeg + sign * pitch_adjust);
      break;
    case 3:
      // Current and wanted values move together, here and for the height, so Tick does not ease
      // the change away.
      _DistOffset += sign * dist_adjust;
      _DistOffsetDest += sign * dist_adjust;
      break;
    case 4:
      _HeightOffset += sign * height_adjust;
      _CurHeightOffset += sign * height_adjust;
      // Height does not affect the view direction, so ApplyDirAndUp is skipped.
      ShowData();
      return;
    default:
      return;
  }
  ApplyDirAndUp();
  ShowData();
}

}  // namespace client
