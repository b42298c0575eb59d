#include "camera/DialogueCameras.h"

#include <memory>

#include "camera/CCamCtrlMan.h"
#include "camera/CameraWorldPlaceholders.h"
#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "entity/HangPointHolder.h"

namespace client {
namespace {

engine::tween::TweenManager* Tweens() {
  engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? &engine::tween::TweenManager::Of(*engine) : nullptr;
}

// The fallback point of that name under the target, made the first time it is needed.
engine::Transform* FallbackPoint(engine::SceneObject& target, const char* name) {
  engine::Transform& parent = target.GetTransform();
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    engine::Transform* child = parent.GetChild(i);
    if (child != nullptr && child->GetSceneObject().Name() == name) return child;
  }
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  // Made under the target with a zero local pose, so it sits at the target's origin.
  return &engine->CreateObject(name, &parent).GetTransform();
}

}  // namespace

// ---- NpcCameraPosInfo ----

int NpcCameraPosInfo::FindAnim(std::string_view name) const {
  for (std::size_t i = 0; i < AnimList.size(); ++i) {
    if (AnimList[i].AnimName == name) return static_cast<int>(i);
  }
  return -1;
}

std::int32_t NpcCameraPosInfo::GetPos(std::string_view name) const {
  const int index = FindAnim(name);
  return index >= 0 ? AnimList[static_cast<std::size_t>(index)].PosSet : 0;
}

std::string NpcCameraPosInfo::GetAnimAt(int index) const {
  return index >= 0 && index < GetCount() ? AnimList[static_cast<std::size_t>(index)].AnimName : std::string();
}

void NpcCameraPosInfo::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<NpcCameraPosInfo>("NpcCameraPosInfo");
    return true;
  }();
  (void)registered;
}

// ---- CNpcDialogueCam ----

CNpcDialogueCam::~CNpcDialogueCam() {
  // A glide of a dropped controller must not call back into it.
  StopTweens();
}

void CNpcDialogueCam::StopTweens() {
  engine::tween::TweenManager* tweens = Tweens();
  if (tweens == nullptr) return;
  if (engine::Transform* rig = _CameraTrans.Get()) tweens->Kill(engine::ObjectRef(rig));
  if (engine::Camera* camera = _MainCamera.Get()) tweens->Kill(engine::ObjectRef(camera));
  _MoveDone = nullptr;
}

void CNpcDialogueCam::CallMoveDone() {
  CameraMoveCallback done = std::move(_MoveDone);
  _MoveDone = nullptr;
  if (done) done();
}

void CNpcDialogueCam::GetHangPoint(engine::SceneObject* target, engine::Transform*& pos,
                                   engine::Transform*& lookAt) const {
  if (target == nullptr) return;
  std::int32_t set = 0;
  const auto* animation = target->GetComponentInChildren<engine::Animation>();
  const auto* info = target->GetComponentInChildren<NpcCameraPosInfo>();
  if (animation != nullptr && info != nullptr) {
    for (const NpcCameraPosInfo::CamInfo& entry : info->AnimList) {
      if (animation->IsPlaying(entry.AnimName)) {
        set = entry.PosSet;
        break;
      }
    }
  }
  const auto* holder = target->GetComponentInChildren<HangPointHolder>();
  if (holder == nullptr) return;
  auto point = [holder](HangPointHolder::HangPointType type) -> engine::Transform* {
    engine::SceneObject* object = holder->GetHangPoint(type);
    return object != nullptr ? &object->GetTransform() : nullptr;
  };
  if (set == 0) {
    pos = point(HangPointHolder::HangPointType::DCamPos);
    lookAt = point(HangPointHolder::HangPointType::DCamPosLookAt);
  } else if (set == 1) {
    pos = point(HangPointHolder::HangPointType::DCamPos1);
    lookAt = point(HangPointHolder::HangPointType::DCamPosLookAt1);
  } else {
    pos = nullptr;
    lookAt = nullptr;
  }
}

void CNpcDialogueCam::SetCameraLocation(engine::SceneObject* target, int type, CameraMoveCallback callback) {
  if (_CameraTrans.Get() == nullptr) return;
  _Target = target;
  _CtrlType = type;
  if (type == 1) {
    MoveIn(std::move(callback));
  } else if (type == 2) {
    MoveBack(std::move(callback));
  }
}

void CNpcDialogueCam::MoveIn(CameraMoveCallback callback) {
  // A second request while gliding in is ignored; its callback is dropped uncalled.
  if (_CurStage == MOVING_NEAR) return;
  engine::tween::TweenManager* tweens = Tweens();
  engine::SceneObject* target = _Target.Get();
  if (tweens == nullptr || target == nullptr) return;
  if (_CurStage == MOVING_FAR) StopTweens();
  // Cleared first, so a target without hang points never flies to the previous NPC's.
  engine::Transform* pos = nullptr;
  engine::Transform* lookAt = nullptr;
  GetHangPoint(target, pos, lookAt);
  if (pos == nullptr || lookAt == nullptr) {
    engine::Log::Warning("Npc Dialog [Camera Joint not Found!!!] At " + target->Name());
    pos = FallbackPoint(*target, "Pos");
    lookAt = FallbackPoint(*target, "LookAt");
    if (pos == nullptr || lookAt == nullptr) return;
  }
  _NpcCamPos = pos;
  _NpcCamLookAt = lookAt;
  _CurStage = MOVING_NEAR;
  engine::Transform& rig = *_CameraTrans.Get();
  engine::Camera* camera = _MainCamera.Get();
  // Every request passes the manager's switch, which stopped a glide still under way: taking the
  // halfway point as the origin would end the dialogue's glide back there.
  const bool replacesStoppedGlide = _GlideInStopped && _HasOrigin && rig.Position() == _StoppedAt;
  _GlideInStopped = false;
  if (!replacesStoppedGlide) {
    _OriginPos = rig.Position();
    _OriginLookAtPos = CCamCtrlMan::Instance().GetLookAtPosOfGameModel();
    _HasOrigin = true;
    if (camera != nullptr) _OriginalFOV = camera->FieldOfView();
  }

  const engine::Handle<engine::Transform> rigHandle(&rig);
  const engine::Handle<engine::Transform> lookHandle(lookAt);
  _MoveDone = std::move(callback);
  engine::tween::DoMove(*tweens, rig, pos->Position(), CAMERA_IN_DURATION)
      .SetEase(engine::tween::Ease::OutCirc)
      .OnUpdate([rigHandle, lookHandle] {
        if (rigHandle && lookHandle) rigHandle->LookAt(*lookHandle);
      })
      .OnComplete([this] {
        CameraDepthOfField::EnableDepthOfField(true, DOF_DISTANCE, DOF_RANGE, DOF_BOKEH);
        if (engine::Camera* cam = _MainCamera.Get()) cam->SetNearClipPlane(CAMERA_CULL_NEAR_IN);
        _CurStage = LOOKING_AT;
        CallMoveDone();
      });
  if (camera != nullptr) engine::tween::DoFieldOfView(*tweens, *camera, CAMERA_IN_FOV, CAMERA_IN_DURATION);
}

void CNpcDialogueCam::MoveBack(CameraMoveCallback callback) {
  if (_CurStage == MOVING_FAR) return;
  engine::tween::TweenManager* tweens = Tweens();
  if (tweens == nullptr) return;
  _GlideInStopped = false;
  if (_CurStage == MOVING_NEAR) StopTweens();
  _CurStage = MOVING_FAR;
  engine::Transform& rig = *_CameraTrans.Get();
  _MoveDone = std::move(callback);
  auto done = [this] {
    CameraDepthOfField::EnableDepthOfField(false, DOF_DISTANCE, DOF_RANGE, DOF_BOKEH);
    if (engine::Camera* cam = _MainCamera.Get()) cam->SetNearClipPlane(CAMERA_CULL_NEAR_OUT);
    _CurStage = NONE;
    CallMoveDone();
  };
  if (!_HasOrigin) {
    // Nothing to go back to: the rig and the view stay, but the move still ends as a move back
    // does, so scripts chained on its callback go on.
    auto elapsed = std::make_shared<float>(0.0f);
    tweens->To([elapsed] { return *elapsed; }, [elapsed](const float& v) { *elapsed = v; }, 1.0f, CAMERA_OUT_DURATION)
        .SetTarget(engine::ObjectRef(&rig))
        .OnComplete(std::move(done));
    return;
  }
  const engine::Handle<engine::Transform> rigHandle(&rig);
  // The way back looks at the origin's point, which only a new glide in (stopping this one first)
  // sets again: read where it is kept, the update needs no heap block.
  engine::tween::DoMove(*tweens, rig, _OriginPos, CAMERA_OUT_DURATION)
      .SetEase(engine::tween::Ease::OutCirc)
      .OnUpdate([this, rigHandle] {
        if (rigHandle) rigHandle->LookAt(_OriginLookAtPos, {0.0f, 1.0f, 0.0f});
      })
      .OnComplete(std::move(done));
  if (engine::Camera* camera = _MainCamera.Get()) {
    engine::tween::DoFieldOfView(*tweens, *camera, _OriginalFOV, CAMERA_OUT_DURATION);
  }
}

void CNpcDialogueCam::OnDisable() {
  CameraDepthOfField::EnableDepthOfField(false, DOF_DISTANCE, DOF_RANGE, DOF_BOKEH);
  // The glide belongs to the dialogue: once another mode rules the camera it must not switch the
  // depth of field or the near clip back on, nor call the scripts.
  if (_CurStage == MOVING_NEAR || _CurStage == MOVING_FAR) {
    StopTweens();
    _GlideInStopped = _CurStage == MOVING_NEAR;
    if (const engine::Transform* rig = _CameraTrans.Get()) _StoppedAt = rig->Position();
    _CurStage = NONE;
  }
}

// ---- CNpcSceneDialogCam ----

void CNpcSceneDialogCam::EnableDOF(bool enable) { CameraDepthOfField::EnableDepthOfField(enable, 0.01f, 0.01f, 1.0f); }

}  // namespace client
