/*
 * Carries post effect settings between a live PostProcessChain and a plain PostProcessLook value.
 * LookOf reads the chain into a new look, and ApplyLook writes a look onto a chain through its
 * setters and public fields. Effect components can be absent on either chain, so their values are
 * copied under a null check.
 */
#include "fx/post/PostProcessLookBridge.h"

namespace client {

PostProcessLook LookOf(const PostProcessChain& chain) {
  PostProcessLook look;
  look.EnableFog = chain.EnableFog();
  look.fog_color = chain.fog_color;
  look.fog_paramter = chain.fog_paramter;
  look.EnableHsvAdjust = chain.EnableHsvAdjust();
  look.hsv_adjust_paramters = chain._hsv_adjust_paramters;
  look.EnableDepthOfField = chain.EnableDepthOfField();
  look.depthoffield_paramter = chain.depthoffield_paramter;
  look.brightness_contrast_paramters = chain.brightness_contrast_paramters;
  look.EnableSpecialVision = chain.EnableSpecialVision();
  look.special_vision_paramters = chain.special_vision_paramters;
  look.EnableBloomHD = chain.EnableBloomHD();
  if (const PostProcess::BloomHD* bloom = chain.BloomHDComp()) {
    // The braces fill the look's members by position, so this order has to follow their
    // declaration order. Without a BloomHD component the look keeps its initial values.
    look.BloomHDComp = {bloom->Threshold, bloom->Intensity, bloom->Radius, bloom->Iteration, bloom->SoftKneeA,
                        bloom->WithFlicker};
  }
  if (const Tintwork::BrightnessContrastGamma* bcg = chain.BCGammaComp()) {
    look.BCGammaComp = {bcg->Brightness, bcg->Contrast, bcg->Gamma};
  }
  if (const Tintwork::ShadowsMidtonesHighlights* smh = chain.SMHComp()) {
    look.SMHComp = {smh->Shadows, smh->Midtones, smh->Highlights, smh->Amount};
  }
  return look;
}

void ApplyLook(const PostProcessLook& look, PostProcessChain& chain) {
  // The setters, not the fields, so the chain's own rules for a switch change still run.
  if (look.EnableFog != chain.EnableFog()) chain.SetEnableFog(look.EnableFog);
  chain.fog_color = look.fog_color;
  chain.fog_paramter = look.fog_paramter;
  chain.SetEnableHsvAdjust(look.EnableHsvAdjust);
  chain._hsv_adjust_paramters = look.hsv_adjust_paramters;
  if (look.EnableDepthOfField != chain.EnableDepthOfField()) chain.SetEnableDepthOfField(look.EnableDepthOfField);
  chain.depthoffield_paramter = look.depthoffield_paramter;
  chain.brightness_contrast_paramters = look.brightness_contrast_paramters;
  chain.SetEnableSpecialVision(look.EnableSpecialVision);
  chain.special_vision_paramters = look.special_vision_paramters;
  if (look.EnableBloomHD != chain.EnableBloomHD()) chain.SetEnableBloomHD(look.EnableBloomHD);
  // Asked for after the bloom switch above has been set, so this sees the component as the chain
  // holds it by then. If there is none, the look's bloom values are dropped.
  if (PostProcess::BloomHD* bloom = chain.BloomHDComp()) {
    bloom->Threshold = look.BloomHDComp.Threshold;
    bloom->Intensity = look.BloomHDComp.Intensity;
    bloom->Radius = look.BloomHDComp.Radius;
    bloom->Iteration = look.BloomHDComp.Iteration;
    bloom->SoftKneeA = look.BloomHDComp.SoftKneeA;
    bloom->WithFlicker = look.BloomHDComp.WithFlicker;
  }
  if (Tintwork::BrightnessContrastGamma* bcg = chain.BCGammaComp()) {
    bcg->Brightness = look.BCGammaComp.Brightness;
    bcg->Contrast = look.BCGammaComp.Contrast;
  }
  if (Tintwork::ShadowsMidtonesHighlights* smh = chain.SMHComp()) {
    smh->Shadows = look.SMHComp.Shadows;
    smh->Midtones = look.SMHComp.Midtones;
    smh->Highlights = look.SMHComp.Highlights;
    smh->Amount = look.SMHComp.Amount;
  }
}

}  // namespace client
