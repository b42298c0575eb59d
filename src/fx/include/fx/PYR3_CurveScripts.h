// The effect scripts that play an authored curve or gradient over time: an object's scale, a
// shader number or a shader colour. Each restarts its curve at every play.
#pragma once

#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/bundles/Material.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Gradient.h"
#include "fx/PYR3_ShaderProperties.h"
#include "fx/ReusableFx.h"

namespace engine {
class Projector;
}

namespace client {

// The curve authored scripts start with: a slow start and a slow end from 0 to 1.
engine::tween::AnimationCurve EaseInOutCurve(float from, float to);

// Scales the object (and a projector's size) by a curve; the effect system's scale requests
// multiply it by a run-time factor.
class PYR3_ScaleCurves : public ReusableFx {
 public:
  PYR3_ScaleCurves() { RegisterType(); }

  engine::tween::AnimationCurve FloatCurve = EaseInOutCurve(0.0f, 1.0f);
  float GraphTimeMultiplier = 1.0f;
  float GraphIntensityMultiplier = 1.0f;
  bool IsLoop = false;

  void SetActive(bool active) override;
  void Tick(float delta) override;
  void SetScaleFactor(float f) { factor_ = f; }
  float ScaleFactor() const { return factor_; }

  static void DeclareFields(engine::FieldList<PYR3_ScaleCurves>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void Update() override;

 private:
  bool isInitialized_ = false;
  bool canUpdate_ = false;
  float startTime_ = 0.0f;
  float factor_ = 1.0f;
  glm::vec3 startScale_{1.0f};
  engine::Projector* projector_ = nullptr;
};

// Plays a curve on a shader number of the effect's material.
class PYR3_ShaderFloatCurve : public ReusableFx {
 public:
  PYR3_ShaderFloatCurve() { RegisterType(); }

  PYR3_ShaderProperties ShaderFloatProperty = PYR3_ShaderProperties::_Cutoff;
  engine::tween::AnimationCurve FloatCurve = EaseInOutCurve(0.0f, 1.0f);
  float GraphTimeMultiplier = 1.0f;
  float GraphIntensityMultiplier = 1.0f;
  bool IsLoop = false;
  bool UseSharedMaterial = false;

  void SetActive(bool active) override;
  void Tick(float delta) override;

  static void DeclareFields(engine::FieldList<PYR3_ShaderFloatCurve>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void OnDisable() override { SetActive(false); }
  void Update() override;

 private:
  bool isInitialized_ = false;
  bool canUpdate_ = false;
  float startTime_ = 0.0f;
  float startValue_ = 0.0f;
  std::shared_ptr<engine::Material> material_;
};

// Plays a gradient on a shader colour of the effect's material, optionally turned to one hue.
class PYR3_ShaderColorGradient : public ReusableFx {
 public:
  PYR3_ShaderColorGradient() { RegisterType(); }

  PYR3_ShaderProperties ShaderColorProperty = PYR3_ShaderProperties::_TintColor;
  engine::tween::Gradient Color;
  float TimeMultiplier = 1.0f;
  bool IsLoop = false;
  bool UseSharedMaterial = false;
  float HUE = -1.0f;

  void SetActive(bool active) override;
  void Tick(float delta) override;

  static void DeclareFields(engine::FieldList<PYR3_ShaderColorGradient>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void OnDisable() override { SetActive(false); }
  void Update() override;

 private:
  bool Initialise();

  bool isInitialized_ = false;
  bool canUpdate_ = false;
  float startTime_ = 0.0f;
  glm::vec4 startColor_{1.0f};
  std::shared_ptr<engine::Material> material_;
};

}  // namespace client
