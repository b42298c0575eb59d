// The camera component that runs the client's full-screen passes after its camera has rendered:
// motion blur, fog, depth of field, HSV, bloom, radial blur and special vision, always in that
// order, ping-ponging between the camera's image and one temporary target. It owns the two
// colour-grading effects on the same camera and captures the next finished frame for screenshots.
// The weather blender writes the parameter fields directly; the switches are gated in the game
// world by the quality setting's permissions.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/scene/PostProcessChainBase.h"
#include "engine/Handle.h"
#include "engine/bundles/Shader.h"
#include "engine/physics/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderTexture.h"
#include "fx/post/BloomHD.h"
#include "fx/post/ColorGradingEffects.h"
#include "fx/post/PostProcessPasses.h"

namespace client {

class PostProcessChain final : public PostProcessChainBase, public engine::ImageEffect {
 public:
  // The passes in render order; the names are what the chain's debug log prints.
  enum class Pass : int { MotionBlur, Fog, DepthOfField, HSV, BloomHD, RadialBlur, SpecialVision, Count };
  static constexpr std::array<std::string_view, 7> kPassNames = {"MotionBlur", "Fog", "DepthOfField", "HSV",
                                                                 "BloomHD", "RadialBlur", "SpecialVision"};

  PostProcessChain() { RegisterType(); }
  ~PostProcessChain() override;

  bool _IsCaptruredScreen = false;
  glm::vec3 brightness_contrast_paramters{0.0f};
  engine::Handle<engine::Camera> target_camera;
  glm::vec4 fog_color{0.0f};
  glm::vec4 fog_paramter{0.0f};
  glm::vec3 depthoffield_paramter{0.0f};
  glm::vec3 _hsv_adjust_paramters{0.0f};
  glm::vec4 vision_color{0.0f};
  glm::vec2 special_vision_paramters{0.0f};
  // x blend strength, y duration in seconds, z fade-in end and w fade-out start as fractions
  glm::vec4 MotionBlurParamter{0.0f};
  glm::vec2 radial_blur_pos{0.5f};
  glm::vec2 radial_blur_paramters{0.0f};  // intensity, radius

  bool EnableFog() const { return _EnableFog; }
  void SetEnableFog(bool on);
  bool EnableDepthOfField() const { return _EnableDof; }
  void SetEnableDepthOfField(bool on);
  bool EnableHsvAdjust() const { return _EnableHsvAdjust; }
  void SetEnableHsvAdjust(bool on) { _EnableHsvAdjust = on; }
  bool EnableBloomHD() const { return _EnableBloomHD; }
  void SetEnableBloomHD(bool on);
  bool EnableSpecialVision() const { return _EnableSpecialVision; }
  void SetEnableSpecialVision(bool on) { _EnableSpecialVision = on; }
  bool EnableMotionBlur() const { return _EnableMotionBlur; }
  // Starts the timed blur on a change to on; a running blur keeps its timing.
  void SetEnableMotionBlur(bool on);
  bool EnableRadialBlur() const { return _EnableRadialBlur; }
  void SetEnableRadialBlur(bool on);
  // In the game world the quality setting's permissions, else true.
  bool EnableBrightnessContrastGamma() const;
  bool EnableShadowMidtoneHighlights() const;

  // Now for a delay <= 0; else after `delayTime` seconds. A pending disable also cuts a blur that
  // was switched on again meanwhile; disabling the chain drops every pending one.
  void DisableRadialBlur(float delayTime);

  PostProcess::BloomHD* BloomHDComp() const { return _BloomHdComp.Get(); }
  void SetBloomHDComp(PostProcess::BloomHD* bloom) { _BloomHdComp = bloom; }
  Tintwork::BrightnessContrastGamma* BCGammaComp() const { return _BCGComp.Get(); }
  Tintwork::ShadowsMidtonesHighlights* SMHComp() const { return _SMHComp.Get(); }
  PostProcess::MotionBlur* MotionBlurComp() const { return _MotionBlurComp.get(); }
  PostProcess::DepthOfField* DepthOfFieldComp() const { return _DepthOfFieldComp.get(); }

  // Captures the next frame rendered through the chain.
  void CaptureScreen();
  // The debugger window's switches: written as they are, no gate, no motion blur timing.
  void DebugSet(bool bFog, bool bDOF, bool bHSV, bool bBloom, bool bMotionBlur);
  void Tick(float dt) override;

  static std::shared_ptr<engine::Shader> GetShader(std::string_view name);
  // `oldTex` when it has that size, else a new texture "PostProcessChainRT2" in its place.
  static void CreateRenderTexture(int width, int height, int depth, engine::RenderTextureFormat format,
                                  std::unique_ptr<engine::RenderTexture>& oldTex);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPreRender() override;
  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;

  static void DeclareFields(engine::FieldList<PostProcessChain>& fields);
  static void RegisterType();

 private:
  bool IsPassActive(Pass pass) const;
  void RenderPass(Pass pass, engine::RenderTexture& src, engine::RenderTexture& dest);
  void Capture(engine::RenderTexture& dest);
  void LogActivePasses(uint32_t activeMask);

  bool _EnableFog = false;
  bool _EnableDof = false;
  bool _EnableHsvAdjust = false;
  bool _EnableBloomHD = false;
  bool _EnableSpecialVision = false;
  bool _EnableMotionBlur = false;
  bool _EnableRadialBlur = false;

  std::unique_ptr<PostProcess::Fog> _FogComp;
  std::unique_ptr<PostProcess::DepthOfField> _DepthOfFieldComp;
  std::unique_ptr<PostProcess::HSVAdjust> _HsvAdjustComp;
  engine::Handle<PostProcess::BloomHD> _BloomHdComp;
  std::unique_ptr<PostProcess::SpecialVision> _SpecialVisionComp;
  std::unique_ptr<PostProcess::MotionBlur> _MotionBlurComp;
  std::unique_ptr<PostProcess::SimpleRadialBlur> _RadialBlurComp;
  engine::Handle<Tintwork::BrightnessContrastGamma> _BCGComp;
  engine::Handle<Tintwork::ShadowsMidtonesHighlights> _SMHComp;
  // The passes of the last render, so the debug log speaks only when the set changes.
  uint32_t loggedMask_ = ~0u;
};

}  // namespace client
