// Curve clips: actions that drive an actor's transform or camera from authored curves while the
// curve track's time lies inside them.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "timeline/RevertInfo.h"
#include "timeline/TimelineItem.h"
#include "engine/FieldList.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CurveFields.h"

namespace client::Storyreel {

enum class CurveDataType { Transform = 0, Camera = 1, Particle = 2 };
enum class CurveDataPropertyName { Position = 0, Rotation = 1, Scale = 2, Fov = 3, Near = 4, Far = 5 };
enum class PropertyTypeInfo { Color = 0, Double = 1, Float = 2, Int = 3, Long = 4, None = 5, Quaternion = 6, Vector2 = 7, Vector3 = 8, Vector4 = 9 };
enum class StartInfoType { Common = 0, HostPlayer = 1, MainCamera = 2 };
using EndInfoType = StartInfoType;

struct MemberClipCurveData {
  CurveDataType _CurveDataType = CurveDataType::Transform;
  CurveDataPropertyName _CurveDataPropertyName = CurveDataPropertyName::Position;
  PropertyTypeInfo PropertyType = PropertyTypeInfo::None;
  engine::tween::AnimationCurve Curve1;
  engine::tween::AnimationCurve Curve2;
  engine::tween::AnimationCurve Curve3;
  engine::tween::AnimationCurve Curve4;

  // The value at `time`, as many components as the property type has (the rest 0); nothing for None.
  std::optional<glm::vec4> Evaluate(float time) const;

  static void DeclareFields(engine::RecordFieldList<MemberClipCurveData>& fields);
};

class StoryreelClipCurve : public TimelineAction {
 public:
  std::vector<MemberClipCurveData> curveData;

  static void DeclareFields(engine::FieldList<StoryreelClipCurve>& fields);
};

class StoryreelActorClipCurve : public StoryreelClipCurve, public Helpers::RevertModes {
 public:
  StartInfoType _StartInfoType = StartInfoType::Common;
  EndInfoType _EndInfoType = StartInfoType::Common;

  // Moves the first or last keys to the host player's or main camera's pose when asked.
  void Initialize() override;
  // Applies the curves at track time `time` when it lies inside the clip.
  void SampleTime(float time);

  void CacheState(std::vector<Helpers::RevertInfo>& records) override;

  static void DeclareFields(engine::FieldList<StoryreelActorClipCurve>& fields);

 private:
  engine::Transform* ClipActor() const;
};

// Kept so authored multi-actor clips load; at run time such clips change nothing.
class StoryreelMultiActorCurveClip : public StoryreelClipCurve {
 public:
  StoryreelMultiActorCurveClip();
  void SampleTime(float time) { (void)time; }
};

}  // namespace client::Storyreel
