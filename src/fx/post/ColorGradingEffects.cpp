/*
 * Full-screen colour effects that share one render path. The base class makes the material and
 * draws the frame through it, while each derived effect writes its own values into that material
 * just before the draw. Field changes therefore show in the next frame.
 */
#include "fx/post/ColorGradingEffects.h"

#include <algorithm>

#include "engine/ComponentTypeRegistry.h"
#include "engine/render/Graphics.h"

namespace client::Tintwork {

// The material is made from Shader on the first frame that has one and then kept, so this method
// doesn't pick up a Shader assigned later. Until there is a material the frame is copied
// unchanged.
void ColorGradingEffect::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
  if (!material_ && Shader) material_ = engine::Material::FromShader(Shader);
  if (!material_) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  WriteProperties(*material_);
  // Holds the pass index within the material: a Pass() of 5 with three passes draws pass 2.
  engine::Graphics::Blit(source, destination, *material_, std::clamp(Pass(), 0, material_->PassCount() - 1));
}

// The property ids are looked up on the first call and shared by all instances.
void BrightnessContrastGamma::WriteProperties(engine::Material& material) const {
  static const int brightness = engine::Shader::PropertyToID("_Brightness");
  static const int contrast = engine::Shader::PropertyToID("_Contrast");
  static const int gamma = engine::Shader::PropertyToID("_Gamma");
  material.SetFloat(brightness, Brightness);
  material.SetFloat(contrast, Contrast);
  material.SetFloat(gamma, Gamma);
}

void BrightnessContrastGamma::DeclareFields(engine::FieldList<BrightnessContrastGamma>& fields) {
  fields.Add("Brightness", &BrightnessContrastGamma::Brightness)
      .Add("Contrast", &BrightnessContrastGamma::Contrast)
      .Add("Gamma", &BrightnessContrastGamma::Gamma);
}

void BrightnessContrastGamma::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<BrightnessContrastGamma>("BrightnessContrastGamma");
    return true;
  }();
  (void)registered;
}

// Sends the three tone vectors and their amount; Mode is a declared field but isn't written to the
// material here.
void ShadowsMidtonesHighlights::WriteProperties(engine::Material& material) const {
  static const int shadows = engine::Shader::PropertyToID("_Shadows");
  static const int midtones = engine::Shader::PropertyToID("_Midtones");
  static const int highlights = engine::Shader::PropertyToID("_Highlights");
  static const int amount = engine::Shader::PropertyToID("_Amount");
  material.SetVector(shadows, Shadows);
  material.SetVector(midtones, Midtones);
  material.SetVector(highlights, Highlights);
  material.SetFloat(amount, Amount);
}

void ShadowsMidtonesHighlights::DeclareFields(engine::FieldList<ShadowsMidtonesHighlights>& fields) {
  fields.Add("Mode", &ShadowsMidtonesHighlights::Mode)
      .Add("Shadows", &ShadowsMidtonesHighlights::Shadows)
      .Add("Midtones", &ShadowsMidtonesHighlights::Midtones)
      .Add("Highlights", &ShadowsMidtonesHighlights::Highlights)
      .Add("Amount", &ShadowsMidtonesHighlights::Amount);
}

// The static initialiser runs once, so repeated calls don't register the type again.
void ShadowsMidtonesHighlights::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<ShadowsMidtonesHighlights>("ShadowsMidtonesHighlights");
    return true;
  }();
  (void)registered;
}

}  // namespace client::Tintwork
