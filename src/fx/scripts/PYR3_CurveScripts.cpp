/*
 * Three scripts that play a curve or gradient over time: one on the object's scale, one on a float
 * of its material and one on a colour of it. Each keeps the same clock: SetActive(true) captures
 * the starting state once, notes the start time and sets canUpdate_, and Tick works from the time
 * elapsed since then. At the end of the span a looping script restarts its clock, and any other
 * clears canUpdate_ until the next activation. Time comes from the engine clock, so the delta
 * handed to Tick is not used.
 */
#include "fx/PYR3_CurveScripts.h"

#include <string>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/tween/CurveFields.h"
#include "fx/PYR3_ColorHelper.h"
#include "fx/RunTimeMaterial.h"

namespace client {

namespace {

float Now(const engine::Component& c) { return c.GetEngine().GetTime().TimeSinceStart(); }

// Enumerations are authored as their numbers.
template <class T, class E>
void AddEnumField(engine::FieldList<T>& fields, std::string name, E T::*member) {
  // The two lambdas convert on the way out and on the way in, so the field list deals only with an
  // int and needs to know nothing of the enumeration.
  fields.template Add<int>(
      std::move(name), [member](const T& t) { return static_cast<int>(t.*member); },
      [member](T& t, const int& v) { t.*member = static_cast<E>(v); });
}

}  // namespace

engine::tween::AnimationCurve EaseInOutCurve(float from, float to) {
  return engine::tween::AnimationCurve({{0.0f, from, 0.0f, 0.0f}, {1.0f, to, 0.0f, 0.0f}});
}

// ---- PYR3_ScaleCurves ----

void PYR3_ScaleCurves::DeclareFields(engine::FieldList<PYR3_ScaleCurves>& fields) {
  fields.Add("FloatCurve", &PYR3_ScaleCurves::FloatCurve)
      .Add("GraphTimeMultiplier", &PYR3_ScaleCurves::GraphTimeMultiplier)
      .Add("GraphIntensityMultiplier", &PYR3_ScaleCurves::GraphIntensityMultiplier)
      .Add("IsLoop", &PYR3_ScaleCurves::IsLoop);
}

void PYR3_ScaleCurves::RegisterType() {
  static const bool registered = (ReusableFx::RegisterScript<PYR3_ScaleCurves>("PYR3_ScaleCurves"), true);
  (void)registered;
}

void PYR3_ScaleCurves::SetActive(bool active) {
  if (active) {
    if (!isInitialized_) {
      isInitialized_ = true;
      // Read only at the first activation, before the scale is zeroed below. A later read would
      // pick up zero or a value the curve had written.
      startScale_ = GetTransform().LocalScale();
      projector_ = GetComponent<engine::Projector>();
    }
    // Nothing shows at full size for the frame before the curve's first value.
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    startTime_ = Now(*this);
    canUpdate_ = true;
  }
  ReusableFx::SetActive(active);
}

void PYR3_ScaleCurves::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

void PYR3_ScaleCurves::Tick(float) {
  if (!canUpdate_) return;
  const float elapsed = Now(*this) - startTime_;
  const float length = GraphTimeMultiplier;
  const bool ended = elapsed > length;
  // Past the end the curve is read at exactly 1, so the final scale does not depend on where the
  // last frame fell. With a length of 2, an elapsed time of 0.5 reads the curve at 0.25.
  const float v = FloatCurve.Evaluate(ended ? 1.0f : elapsed / length) * GraphIntensityMultiplier * factor_;
  GetTransform().SetLocalScale(startScale_ * v);
  // The projector takes the curve's value alone, without the object's starting scale.
  if (projector_ != nullptr) projector_->SetOrthographicSize(v);
  if (!ended) return;
  // The loop restarts from this frame's time, so any overrun is dropped: with a length of 1 and a
  // frame at 1.03, the next round counts from 1.03.
  if (IsLoop) startTime_ = Now(*this);
  else canUpdate_ = false;
}

// ---- PYR3_ShaderFloatCurve ----

void PYR3_ShaderFloatCurve::DeclareFields(engine::FieldList<PYR3_ShaderFloatCurve>& fields) {
  AddEnumField(fields, "ShaderFloatProperty", &PYR3_ShaderFloatCurve::ShaderFloatProperty);
  fields.Add("FloatCurve", &PYR3_ShaderFloatCurve::FloatCurve)
      .Add("GraphTimeMultiplier", &PYR3_ShaderFloatCurve::GraphTimeMultiplier)
      .Add("GraphIntensityMultiplier", &PYR3_ShaderFloatCurve::GraphIntensityMultiplier)
      .Add("IsLoop", &PYR3_ShaderFloatCurve::IsLoop)
      .Add("UseSharedMaterial", &PYR3_ShaderFloatCurve::UseSharedMaterial);
}

void PYR3_ShaderFloatCurve::RegisterType() {
  static const bool registered = (ReusableFx::RegisterScript<PYR3_ShaderFloatCurve>("PYR3_ShaderFloatCurve"), true);
  (void)registered;
}

void PYR3_ShaderFloatCurve::SetActive(bool active) {
  const std::string_view property = PropertyName(ShaderFloatProperty);
  if (active) {
    if (!isInitialized_) {
      // Set before the material is looked up, so the search happens once: if the material or the
      // property is absent, the script stays idle on later activations too.
      isInitialized_ = true;
      material_ = UseSharedMaterial ? SharedEffectMaterial(GetSceneObject()) : RunTimeEffectMaterial(GetSceneObject());
      if (material_ != nullptr && material_->HasProperty(property)) {
        // The value must be read before the curve's first one is written over it, since
        // deactivation puts it back on a shared material.
        startValue_ = material_->GetFloat(property).value_or(0.0f);
        material_->SetFloat(property, FloatCurve.Evaluate(0.0f) * GraphIntensityMultiplier);
      } else {
        material_ = nullptr;
      }
    }
    startTime_ = Now(*this);
    canUpdate_ = material_ != nullptr;
  } else if (isInitialized_ && UseSharedMaterial && material_ != nullptr) {
    // The shared material is every instance's: leave it as it was found.
    material_->SetFloat(property, startValue_);
  }
  ReusableFx::SetActive(active);
}

void PYR3_ShaderFloatCurve::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

void PYR3_ShaderFloatCurve::Tick(float) {
  if (!canUpdate_) return;
  const float elapsed = Now(*this) - startTime_;
  // A frame past the span writes nothing, so the property keeps the value of the last frame within
  // it, and a loop picks up again at the next tick.
  if (elapsed <= GraphTimeMultiplier) {
    material_->SetFloat(PropertyName(ShaderFloatProperty),
                        FloatCurve.Evaluate(elapsed / GraphTimeMultiplier) * GraphIntensityMultiplier);
    return;
  }
  if (IsLoop) startTime_ = Now(*this);
  else canUpdate_ = false;
}

// ---- PYR3_ShaderColorGradient ----

void PYR3_ShaderColorGradient::DeclareFields(engine::FieldList<PYR3_ShaderColorGradient>& fields) {
  AddEnumField(fields, "ShaderColorProperty", &PYR3_ShaderColorGradient::ShaderColorProperty);
  fields.Add("Color", &PYR3_ShaderColorGradient::Color)
      .Add("TimeMultiplier", &PYR3_ShaderColorGradient::TimeMultiplier)
      .Add("IsLoop", &PYR3_ShaderColorGradient::IsLoop)
      .Add("UseSharedMaterial", &PYR3_ShaderColorGradient::UseSharedMaterial)
      .Add("HUE", &PYR3_ShaderColorGradient::HUE);
}

void PYR3_ShaderColorGradient::RegisterType() {
  static const bool registered = (ReusableFx::RegisterScript<PYR3_ShaderColorGradient>("PYR3_ShaderColorGradient"), true);
  (void)registered;
}

bool PYR3_ShaderColorGradient::Initialise() {
  // The shared material is only taken from a renderer; a projector's is always copied.
  const bool shared = UseSharedMaterial && GetComponent<engine::MeshRenderer>() != nullptr;
  material_ = shared ? SharedEffectMaterial(GetSceneObject()) : RunTimeEffectMaterial(GetSceneObject());
  const std::string_view property = PropertyName(ShaderColorProperty);
  if (material_ == nullptr || !material_->HasProperty(property)) {
    // Dropping the material marks the failure for SetActive(false) as well, which then writes
    // nothing.
    material_ = nullptr;
    return false;
  }
  startColor_ = material_->GetVector(property).value_or(glm::vec4(1.0f));
  // A HUE of -0.9 or less means no recolouring. Otherwise both the starting colour here and the
  // gradient's colour in Tick take the same hue, before the two are multiplied.
  if (HUE > -0.9f) startColor_ = PYR3_ColorHelper::ConvertRGBColorByHUE(startColor_, HUE);
  return true;
}

void PYR3_ShaderColorGradient::SetActive(bool active) {
  if (active) {
    // Without its material the script stays uninitialised and tries again at the next play.
    if (!isInitialized_) isInitialized_ = Initialise();
    startTime_ = Now(*this);
    canUpdate_ = isInitialized_;
  } else if (material_ != nullptr) {
    // Leaves the colour at zero, alpha included, until the first Tick of the next play, so the
    // last colour of this play does not show again.
    material_->SetVector(PropertyName(ShaderColorProperty), glm::vec4(0.0f));
  }
  ReusableFx::SetActive(active);
}

void PYR3_ShaderColorGradient::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

void PYR3_ShaderColorGradient::Tick(float) {
  if (!canUpdate_) return;
  const float elapsed = Now(*this) - startTime_;
  if (elapsed <= TimeMultiplier) {
    glm::vec4 color = Color.Evaluate(elapsed / TimeMultiplier);
    if (HUE > -0.9f) color = PYR3_ColorHelper::ConvertRGBColorByHUE(color, HUE);
    // The gradient tints the material's own colour channel by channel: a gradient value of (1,
    // 0.5, 0, 1) on a start colour of (0.5, 0.5, 0.5, 1) gives (0.5, 0.25, 0, 1).
    material_->SetVector(PropertyName(ShaderColorProperty), color * startColor_);
    return;
  }
  if (IsLoop) startTime_ = Now(*this);
  else canUpdate_ = false;
}

}  // namespace client
