// The two colour-grading image effects that sit on the chain's camera and run as engine image
// effects of their own, after the chain: brightness/contrast/gamma and shadows/midtones/
// highlights. The weather blender sets their parameters; the chain switches them off while their
// settings are neutral or the quality setting forbids them. They are one family, so one header.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Shader.h"
#include "engine/render/ImageEffect.h"

namespace client::Tintwork {

// Shared by the two: a material made from the effect's shader on first use; a copy without one.
class ColorGradingEffect : public engine::Component, public engine::ImageEffect {
 public:
  bool TicksEachFrame() const override { return false; }
  std::shared_ptr<engine::Shader> Shader;
  void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

 protected:
  virtual void WriteProperties(engine::Material& material) const = 0;
  virtual int Pass() const { return 0; }

 private:
  std::shared_ptr<engine::Material> material_;
};

class BrightnessContrastGamma final : public ColorGradingEffect {
 public:
  BrightnessContrastGamma() { RegisterType(); }
  float Brightness = 0.0f;
  float Contrast = 0.0f;
  float Gamma = 1.0f;
  // Neutral settings change nothing, so the effect may be off.
  bool CanTurnOff() const { return Brightness == 0.0f && Contrast == 0.0f && Gamma == 1.0f; }

  static void DeclareFields(engine::FieldList<BrightnessContrastGamma>& fields);
  static void RegisterType();

 protected:
  void WriteProperties(engine::Material& material) const override;
};

class ShadowsMidtonesHighlights final : public ColorGradingEffect {
 public:
  ShadowsMidtonesHighlights() { RegisterType(); }
  int Mode = 0;  // 0 log, 1 linear: the shader pass
  glm::vec4 Shadows{1.0f, 1.0f, 1.0f, 0.5f};
  glm::vec4 Midtones{1.0f, 1.0f, 1.0f, 0.5f};
  glm::vec4 Highlights{1.0f, 1.0f, 1.0f, 0.5f};
  float Amount = 1.0f;
  bool CanTurnOff() const { return Amount <= 0.0f; }

  static void DeclareFields(engine::FieldList<ShadowsMidtonesHighlights>& fields);
  static void RegisterType();

 protected:
  void WriteProperties(engine::Material& material) const override;
  int Pass() const override { return Mode; }
};

}  // namespace client::Tintwork
