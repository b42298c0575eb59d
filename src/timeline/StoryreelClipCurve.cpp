/*
 * Animates an actor's transform or its camera's field of view from curves. Initialize may first
 * move the end keys of the transform curves to the pose of the host player or main camera; after
 * that CurveTrack calls SampleTime, which evaluates every entry of curveData at the given time and
 * writes the result to the actor. CacheState records the properties that the curves drive, so that
 * they can be put back.
 */
#include "timeline/StoryreelClipCurve.h"

#include "timeline/TimelineTrack.h"
#include "timeline/TrackGroup.h"
#include "core/scene/Main.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"

namespace client::Storyreel {

namespace {

// Null means that the keys keep their authored values. That is the result for Common, and also
// when the player or camera isn't there.
engine::Transform* InfoPose(StartInfoType type) {
  switch (type) {
    case StartInfoType::HostPlayer: return Main::HostPalyer.Get();
    case StartInfoType::MainCamera: {
      engine::Camera* camera = Main::Main3DCamera.Get();
      return camera != nullptr ? &camera->GetTransform() : nullptr;
    }
    case StartInfoType::Common: break;
  }
  return nullptr;
}

// Moves the first (or last) key of each of the three curves to `value`.
void MoveKeys(MemberClipCurveData& data, const glm::vec3& value, bool last) {
  engine::tween::AnimationCurve* curves[] = {&data.Curve1, &data.Curve2, &data.Curve3};
  for (int axis = 0; axis < 3; ++axis) {
    engine::tween::AnimationCurve& curve = *curves[axis];
    // An empty curve has no key to move, and KeyCount() - 1 would not be a valid index. With a
    // single key, first and last are the same key.
    if (curve.KeyCount() == 0) continue;
    curve.SetKeyValue(last ? curve.KeyCount() - 1 : 0, value[axis]);
  }
}

void MoveToPose(std::vector<MemberClipCurveData>& curveData, const engine::Transform& pose, bool last) {
  for (MemberClipCurveData& data : curveData) {
    // Only transform entries can take a value from a pose; camera and particle entries keep their
    // keys.
    if (data._CurveDataType != CurveDataType::Transform) continue;
    switch (data._CurveDataPropertyName) {
      case CurveDataPropertyName::Position: MoveKeys(data, pose.Position(), last); break;
      case CurveDataPropertyName::Rotation: MoveKeys(data, pose.LocalEulerAngles(), last); break;
      case CurveDataPropertyName::Scale: MoveKeys(data, pose.LocalScale(), last); break;
      default: break;
    }
  }
}

}  // namespace

std::optional<glm::vec4> MemberClipCurveData::Evaluate(float time) const {
  // PropertyType decides how many curves count. Results are packed from x onwards and the rest is
  // zero, so a Vector2 with curves at 3 and 4 gives (3, 4, 0, 0). None gives no value at all,
  // which callers must tell apart from a zero.
  switch (PropertyType) {
    case PropertyTypeInfo::Float:
    case PropertyTypeInfo::Double:
    case PropertyTypeInfo::Int:
    case PropertyTypeInfo::Long: return glm::vec4(Curve1.Evaluate(time), 0.0f, 0.0f, 0.0f);
    case PropertyTypeInfo::Vector2: return glm::vec4(Curve1.Evaluate(time), Curve2.Evaluate(time), 0.0f, 0.0f);
    case PropertyTypeInfo::Vector3:
      return glm::vec4(Curve1.Evaluate(time), Curve2.Evaluate(time), Curve3.Evaluate(time), 0.0f);
    case PropertyTypeInfo::Vector4:
    case PropertyTypeInfo::Quaternion:
    case PropertyTypeInfo::Color:
      return glm::vec4(Curve1.Evaluate(time), Curve2.Evaluate(time), Curve3.Evaluate(time), Curve4.Evaluate(time));
    case PropertyTypeInfo::None: break;
  }
  return std::nullopt;
}

void MemberClipCurveData::DeclareFields(engine::RecordFieldList<MemberClipCurveData>& fields) {
  fields.Add("_CurveDataType", &MemberClipCurveData::_CurveDataType)
      .Add("_CurveDataPropertyName", &MemberClipCurveData::_CurveDataPropertyName)
      .Add("PropertyType", &MemberClipCurveData::PropertyType)
      .Add("Curve1", &MemberClipCurveData::Curve1)
      .Add("Curve2", &MemberClipCurveData::Curve2)
      .Add("Curve3", &MemberClipCurveData::Curve3)
      .Add("Curve4", &MemberClipCurveData::Curve4);
}

void StoryreelClipCurve::DeclareFields(engine::FieldList<StoryreelClipCurve>& fields) {
  fields.Add("curveData", &StoryreelClipCurve::curveData);
}

void StoryreelActorClipCurve::DeclareFields(engine::FieldList<StoryreelActorClipCurve>& fields) {
  Helpers::RevertModes::DeclareFields(fields);
  fields.Add("_StartInfoType", &StoryreelActorClipCurve::_StartInfoType)
      .Add("_EndInfoType", &StoryreelActorClipCurve::_EndInfoType);
}

// Climbs from the clip to its track and on to the group. Only an ActorTrackGroup yields an actor;
// under a MultiActorTrackGroup the result is null, and the clip neither samples nor caches
// anything.
engine::Transform* StoryreelActorClipCurve::ClipActor() const {
  TimelineTrack* track = FindTrack();
  if (track == nullptr) return nullptr;
  auto* group = dynamic_cast<ActorTrackGroup*>(track->FindTrackGroup());
  return group != nullptr ? group->Actor() : nullptr;
}

void StoryreelActorClipCurve::Initialize() {
  // The pose is copied into the keys here, so later movement of the player or camera is not
  // followed. Start goes before end, which means that a curve with one key finishes with the end
  // pose if both are set.
  if (const engine::Transform* start = InfoPose(_StartInfoType)) MoveToPose(curveData, *start, false);
  if (const engine::Transform* end = InfoPose(_EndInfoType)) MoveToPose(curveData, *end, true);
}

void StoryreelActorClipCurve::SampleTime(float time) {
  engine::Transform* actor = ClipActor();
  // Both limits are included, so a clip from 2 to 5 is still sampled at exactly 5 and can reach
  // its last pose. Outside that span the actor keeps whatever was written last.
  if (actor == nullptr || time < firetime || time > EndTime()) return;
  for (const MemberClipCurveData& data : curveData) {
    if (data._CurveDataType == CurveDataType::Particle) return;
    engine::Camera* camera = nullptr;
    if (data._CurveDataType == CurveDataType::Camera) {
      camera = actor->GetSceneObject().GetComponent<engine::Camera>();
      if (camera == nullptr) return;
    }
    // The curves receive the track's time, not the time since firetime: a clip that fires at 2 is
    // evaluated at 2.5, not 0.5, half a second in. Keys must be placed accordingly.
    const std::optional<glm::vec4> value = data.Evaluate(time);
    if (!value) continue;
    const glm::vec3 vector(*value);
    switch (data._CurveDataPropertyName) {
      case CurveDataPropertyName::Position: actor->SetLocalPosition(vector); break;
      case CurveDataPropertyName::Rotation: actor->SetLocalEulerAngles(vector); break;
      case CurveDataPropertyName::Scale: actor->SetLocalScale(vector); break;
      case CurveDataPropertyName::Fov:
        // The camera is looked up for camera entries only, so an Fov property on any other entry
        // is ignored.
        if (camera != nullptr) camera->SetFieldOfView(value->x);
        break;
      // The clip planes follow the camera's own settings, not the curves.
      case CurveDataPropertyName::Near:
      case CurveDataPropertyName::Far: break;
    }
  }
}

void StoryreelActorClipCurve::CacheState(std::vector<Helpers::RevertInfo>& records) {
  engine::Transform* actor = ClipActor();
  if (actor == nullptr) return;
  for (const MemberClipCurveData& data : curveData) {
    if (data._CurveDataType == CurveDataType::Camera) {
      // Only the field of view is recorded, because SampleTime leaves the clip planes alone.
      if (auto* camera = actor->GetSceneObject().GetComponent<engine::Camera>();
          camera != nullptr && data._CurveDataPropertyName == CurveDataPropertyName::Fov) {
        records.push_back(Helpers::RevertInfo::OfCamera(*this, *camera, Helpers::RevertValueType::Fov));
      }
      continue;
    }
    if (data._CurveDataType != CurveDataType::Transform) continue;
    switch (data._CurveDataPropertyName) {
      case CurveDataPropertyName::Position:
        // The local position is recorded because SampleTime writes the local one; the two must
        // stay in the same space for a revert to be exact.
        records.push_back(Helpers::RevertInfo::OfTransform(*this, *actor, Helpers::RevertValueType::LocalPosition));
        break;
      case CurveDataPropertyName::Rotation:
        records.push_back(Helpers::RevertInfo::OfTransform(*this, *actor, Helpers::RevertValueType::LocalEulerAngles));
        break;
      case CurveDataPropertyName::Scale:
        records.push_back(Helpers::RevertInfo::OfTransform(*this, *actor, Helpers::RevertValueType::Scale));
        break;
      default: break;
    }
  }
}

// A new clip starts with one default entry in curveData.
StoryreelMultiActorCurveClip::StoryreelMultiActorCurveClip() { curveData.emplace_back(); }

}  // namespace client::Storyreel
