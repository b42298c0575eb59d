/*
 * Draws the high-quality bloom of a camera: a bright-pass copy of the frame is shrunk step by
 * step, grown back up through the same sizes and blended over the source. UpdateParams picks the
 * start size and step count and has to run before Render, which reads them. The material is made
 * on first use and dropped on disable, and the temporaries live for one Render call only.
 */
#include "fx/post/BloomHD.h"

#include <algorithm>
#include <cmath>

#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/physics/Camera.h"
#include "engine/render/Graphics.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/PostProcessChain.h"
#include "fx/post/ShaderIDs.h"

namespace client::PostProcess {
namespace {

using engine::Graphics;
using engine::RenderTexture;

// The sRGB decoding curve: linear near black, a power curve above. It isn't limited to 1, so a
// Threshold of 2.0 gives about 4.95.
float GammaToLinear(float value) {
  return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

bool IsMobilePlatform() {
  engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr && engine->GetApplication().IsMobilePlatform();
}

int Pass(BloomHDPass pass) { return static_cast<int>(pass); }

}  // namespace

BloomHD::BloomHD()
    : _ThresholdId(ShaderIDs::Get().ThresholdId),
      _CurveId(ShaderIDs::Get().CurveId),
      _UpSampleScaleId(ShaderIDs::Get().UpSampleScaleId),
      _IntensityId(ShaderIDs::Get().IntensityId),
      _BloomTexId(ShaderIDs::Get().BloomTexId) {
  RegisterType();
}

// In game the Iteration field counts, held between 2 and the cap; outside it the field is ignored
// and the platform alone decides. With the full bloom an Iteration of 12 becomes 8.
void BloomHD::UpdateParams() {
  const bool mobile = IsMobilePlatform();
  if (Main::IsInGame()) {
    int cap = 8;
    if (GFXConfig::Instance().IsUseSimpleBloomHD()) {
      _Level = mobile ? _LEVEL : 1;
      cap = _ITERATION;
    } else {
      _Level = 1;
    }
    // The inner max keeps the upper bound from falling below 2, since std::clamp needs its bounds
    // in order.
    _Iteration = std::clamp(Iteration, 2, std::max(cap, 2));
  } else {
    _Level = 1;
    _Iteration = mobile ? _ITERATION : 8;
  }
}

void BloomHD::Render(RenderTexture& src, RenderTexture& dest) {
  if (!_material) {
    if (std::shared_ptr<engine::Shader> shader = PostProcessChain::GetShader(kShaderName)) {
      _material = engine::Material::FromShader(shader);
    }
  }
  // Without a shader the frame is still passed on, and the next call tries to make the material
  // again.
  if (!_material) {
    Graphics::Blit(src, dest);
    return;
  }
  const float t = GammaToLinear(Threshold);
  _material->SetFloat(_ThresholdId, t);
  // The small constant keeps knee above zero when Threshold or SoftKneeA is 0, because the curve
  // divides by it.
  const float knee = t * SoftKneeA + 0.00001f;
  _material->SetVector(_CurveId, glm::vec4(t - knee, 2.0f * knee, 0.25f / knee, 0.0f));
  _material->SetFloat(_UpSampleScaleId, Radius);
  _material->SetFloat(_IntensityId, Intensity);

  const RenderTexture& screen = RenderTexture::Screen();
  // Each level halves the screen size, so level 1 turns 1920x1080 into 960x540. The clamp keeps
  // the shift count valid.
  const int shift = std::clamp(_Level, 0, 16);
  int w = screen.Width() >> shift;
  int h = screen.Height() >> shift;
  constexpr auto kHdr = engine::RenderTextureFormat::DefaultHDR;
  RenderTexture* filter = RenderTexture::GetTemporary(w, h, 0, kHdr, "filter_texture");
  RenderTexture* blend = RenderTexture::GetTemporary(w, h, 0, kHdr, "blend_texture");
  Graphics::Blit(src, *filter, *_material, Pass(WithFlicker ? BloomHDPass::Bright : BloomHDPass::BrightWithFlicker));
  rtCache.fill(nullptr);
  rtCache1.fill(nullptr);

  int levels = 0;
  // Under 8 pixels a side there is no downsampling, and the filter texture itself goes on to the
  // blend.
  if (h >= 8 && w >= 8 && _Iteration >= 1) {
    const RenderTexture* previous = filter;
    const int downsample = Pass(WithFlicker ? BloomHDPass::Downsample : BloomHDPass::DownsampleWithFlicker);
    for (size_t k = 0; k < kMaxLevels; ++k) {
      w /= 2;
      h /= 2;
      rtCache[k] = RenderTexture::GetTemporary(w, h, 0, kHdr, "rtCache");
      Graphics::Blit(*previous, *rtCache[k], *_material, downsample);
      previous = rtCache[k];
      levels = static_cast<int>(k) + 1;
      // Stops before a side would fall under 4 pixels or when the iterations are used up. From
      // 960x540 with 8 iterations the heights run 270, 135, 67, 33, 16, 8, 4, which is seven
      // levels if kMaxLevels allows them.
      if (h / 2 < 4 || levels >= _Iteration || w / 2 < 4) break;
    }
  }
  lastLevels_ = levels;

  const RenderTexture* last = levels > 0 ? rtCache[static_cast<size_t>(levels - 1)] : filter;
  // Starts from the smallest level and adds the next larger one each time. With three levels,
  // level 2 joins level 1 and the result joins level 0; with one level the loop is skipped and
  // that level is used as it is.
  for (int j = levels - 2; j >= 0; --j) {
    const RenderTexture& level = *rtCache[static_cast<size_t>(j)];
    rtCache1[static_cast<size_t>(j)] = RenderTexture::GetTemporary(level.Width(), level.Height(), 0, kHdr, "rtCache1");
    _material->SetTexture(_BloomTexId, level.Name());
    Graphics::Blit(*last, *rtCache1[static_cast<size_t>(j)], *_material, Pass(BloomHDPass::Upsample));
    last = rtCache1[static_cast<size_t>(j)];
  }

  _material->SetTexture(_BloomTexId, filter->Name());
  Graphics::Blit(*last, *blend, *_material, Pass(BloomHDPass::Blend));
  _material->SetTexture(_BloomTexId, blend->Name());
  Graphics::Blit(src, dest, *_material, Pass(BloomHDPass::Final));

  RenderTexture::ReleaseTemporary(blend);
  RenderTexture::ReleaseTemporary(filter);
  for (size_t k = 0; k < kMaxLevels; ++k) {
    RenderTexture::ReleaseTemporary(rtCache[k]);
    RenderTexture::ReleaseTemporary(rtCache1[k]);
    // Cleared so that no pointer to a returned temporary stays behind for the next frame.
    rtCache[k] = nullptr;
    rtCache1[k] = nullptr;
  }
}

void BloomHD::SwitchCameraHDR(bool on) {
  if (auto* camera = GetSceneObject().GetComponent<engine::Camera>()) camera->SetAllowHDR(on);
}

void BloomHD::OnEnable() { SwitchCameraHDR(true); }

void BloomHD::OnDisable() {
  SwitchCameraHDR(false);
  _material.reset();
}

void BloomHD::DeclareFields(engine::FieldList<BloomHD>& fields) {
  fields.Add("Threshold", &BloomHD::Threshold)
      .Add("Intensity", &BloomHD::Intensity)
      .Add("Radius", &BloomHD::Radius)
      .Add("Iteration", &BloomHD::Iteration)
      .Add("SoftKneeA", &BloomHD::SoftKneeA)
      .Add("WithFlicker", &BloomHD::WithFlicker);
}

void BloomHD::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<BloomHD>("BloomHD");
    return true;
  }();
  (void)registered;
}

}  // namespace client::PostProcess
