// Displays of a quantity: the health bar whose back bar trails a loss, the countdown ring with a
// marker on its edge, the vertical mesh gradient, the pulsing danger vignette and the pop-up that
// rises, fades and removes itself. Bars and rings run on game time, as the fight they show.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/bundles/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "ui/GNewUIBase.h"

namespace client {

class GBlood : public GBase {
 public:
  engine::Handle<engine::ui::RectTransform> _FrontRect, _BackRect, _BGRect;
  bool _UseFilled = false;
  float _Delay = 0.3f;
  float _Time = 0.5f;
  std::shared_ptr<const engine::Sprite> SpFront1, SpFront2, SpBG;
  engine::Handle<engine::ui::Image> _FrontImg, _BackImg, _BGImg, _GuardImg;
  std::function<void(const std::string&, const std::string&)> OnTweenFinishCallBack;

  void SetParam(float delay, float time) {
    _Delay = delay;
    _Time = time;
  }
  void SetValue(float value);
  void SetValueImmediately(float value);
  void SetGuardValue(float value);
  void MakeInvalid();
  void SetLineStyle(int line);
  void SafeInit();
  float Value() const { return _Value; }
  float GuardValue() const { return _GuardValue; }
  bool Following() const { return _Tween.IsActive(); }

  static void DeclareFields(engine::FieldList<GBlood>& fields);

 protected:
  void Awake() override { SafeInit(); }
  void OnEnable() override { SyncValue(); }
  void OnDestroy() override;

 private:
  // The value as a fill or a width; false when the value was not a change.
  bool Store(float value);
  void ShowOn(engine::ui::Image* image, engine::ui::RectTransform* rect, float value) const;
  void SyncValue();
  void PlayValue();
  void OnTweenComplete();

  float _GuardValue = 0.0f;
  float _Value = 1.0f;
  bool _IsInited = false;
  glm::vec2 _OriSize{0.0f};
  engine::tween::Tween _Tween;
};

class GCircleProgress : public GBase {
 public:
  bool TicksEachFrame() const override { return true; }

  engine::Handle<engine::ui::Image> _Ring, _Spot;
  float _OffsetRadius = 6.0f;

  void SetTime(float seconds);
  void TimeChange(float delta);
  float Remaining() const { return _Second; }

  static void DeclareFields(engine::FieldList<GCircleProgress>& fields);

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _MaxSecond = 0.0f, _Second = 0.0f, _OffsetAngle = 0.0f, _OffsetRadian = 0.0f, _Radius = 0.0f;
  glm::quat _OldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class GGradient : public engine::ui::BaseMeshEffect {
 public:
  glm::vec4 topColor{1.0f};
  glm::vec4 bottomColor{0.0f, 0.0f, 0.0f, 1.0f};

  void ChangeBottomColor(const glm::vec4& color) { bottomColor = color; }
  void ModifyMesh(engine::ui::VertexHelper& vh) override;
  void ModifyVertices(std::vector<engine::ui::UIVertex>& vertices) const;

  static void DeclareFields(engine::FieldList<GGradient>& fields);
};

class GInExtremis : public engine::Component {
 public:
  float Duration = 1.0f;

  static void DeclareFields(engine::FieldList<GInExtremis>& fields) { fields.Add("Duration", &GInExtremis::Duration); }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Handle<engine::ui::Image> _ExtremisImage;
  glm::vec4 _StartColor{1.0f}, _EndColor{1.0f};
};

class GFlyAndFade : public GBase {
 public:
  float _StayTime = 1.0f;
  float _FlyTime = 1.0f;
  float _FlyDistance = 2.0f;
  int _easeType = 24;  // out-elastic

  static void DeclareFields(engine::FieldList<GFlyAndFade>& fields);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void DoRun();
  glm::vec2 _OriginPos{0.0f};
};

}  // namespace client
