// The six passes of the post-process chain that derive from its pass base, each reading its
// parameters from the chain's public fields when it renders. They are small siblings of one
// algorithm family, so they share this header.
#pragma once

#include <memory>

#include "fx/post/PostProcessItem.h"

namespace client::PostProcess {

// Distance fog over the camera's depth texture.
class Fog final : public PostProcessItem {
 protected:
  void OnInit() override;
  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;

 private:
  int _InverseViewId = 0;
  int _FogColorId = 0;
  int _FogParamId = 0;
};

// Depth of field at a reduced resolution; a focus below 0.01 in distance and range blurs the whole
// screen in three draws, anything else takes the bokeh path of five.
class DepthOfField final : public PostProcessItem {
 public:
  void SetTextureSize(int divide) { _Divide = divide; }
  int Divide() const { return _Divide; }

 protected:
  void OnInit() override;
  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;

 private:
  int _Divide = 1;
  int _BlurTex1Id = 0;
  int _BokehTexId = 0;
  int _DofParamId = 0;
};

// Hue, saturation and value with brightness and contrast; without a material it writes nothing.
class HSVAdjust final : public PostProcessItem {
 protected:
  void OnInit() override;
  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;
  bool GuardsMissingMaterial() const override { return true; }

 private:
  int _HSV1Id = 0;
  int _HSV2Id = 0;
};

class SimpleRadialBlur final : public PostProcessItem {
 protected:
  void OnInit() override;
  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;

 private:
  int _PosId = 0;
  int _ParamsId = 0;
};

class SpecialVision final : public PostProcessItem {
 protected:
  void OnInit() override;
  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;

 private:
  int _MainColorId = 0;
  int _AddFactorId = 0;
};

// A timed blend of each frame into an accumulation image, with a fade in and a fade out; it turns
// the chain's motion blur off when its time is up.
class MotionBlur final : public PostProcessItem {
 public:
  // The blend factor at `t` (elapsed over duration) for strength `strength`.
  float FactorAt(float t, float strength) const;

  int _Divide = 0;
  bool rebuildacc = false;
  std::unique_ptr<engine::RenderTexture> accumulation;
  float Duration = 0.0f;
  float Fade_in_timing = 0.0f;
  float Fade_out_timing = 0.0f;
  float Elapse = 0.0f;

 protected:
  void OnInit() override;
  void OnDestroy() override;
  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;

 private:
  int _BlendFactorId = 0;
};

}  // namespace client::PostProcess
