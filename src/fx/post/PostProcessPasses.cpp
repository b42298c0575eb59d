/*
 * Implements the individual screen passes that a PostProcessChain draws. OnInit turns shader
 * property names into ids once, and OnRenderImage then copies the current settings from _parent
 * into the material and blits src to dest, so a changed setting shows at the next draw. Depth of
 * field works through temporary textures that it returns before leaving. Motion blur alone keeps a
 * picture between frames, in accumulation, and switches itself off through the chain when its time
 * is up.
 */
#include "fx/post/PostProcessPasses.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/render/Graphics.h"
#include "fx/post/PostProcessChain.h"

namespace client::PostProcess {
namespace {

using engine::Graphics;
using engine::RenderTexture;
using engine::Shader;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---- Fog ----

void Fog::OnInit() {
  _InverseViewId = Shader::PropertyToID("_InverseView");
  _FogColorId = Shader::PropertyToID("_FogColor");
  _FogParamId = Shader::PropertyToID("fog_paramter");
}

void Fog::OnRenderImage(RenderTexture& src, RenderTexture& dest) {
  // Without a camera the matrix is not written, so the material keeps the one set before.
  if (engine::Camera* camera = _parent->target_camera.Get()) {
    _material->SetMatrix(_InverseViewId, camera->GetTransform().LocalToWorldMatrix());
  }
  _material->SetVector(_FogColorId, _parent->fog_color);
  _material->SetVector(_FogParamId, _parent->fog_paramter);
  Graphics::Blit(src, dest, *_material, 0);
}

// ---- Depth of field ----

void DepthOfField::OnInit() {
  // A shift, not a divisor: 1 halves each side, so a 1920 by 1080 source is blurred at 960 by 540.
  _Divide = 1;
  _BlurTex1Id = Shader::PropertyToID("_blurTex1");
  _BokehTexId = Shader::PropertyToID("_bokehTex");
  _DofParamId = Shader::PropertyToID("_DepthOfFieldParamter");
}

void DepthOfField::OnRenderImage(RenderTexture& src, RenderTexture& dest) {
  const int w = src.Width() >> _Divide;
  const int h = src.Height() >> _Divide;
  RenderTexture* blur1 = RenderTexture::GetTemporary(w, h, 0, src.Format());
  RenderTexture* blur2 = RenderTexture::GetTemporary(w, h, 0, src.Format());
  const glm::vec3& p = _parent->depthoffield_paramter;
  _material->SetVector(_DofParamId, glm::vec4(p, 0.0f));
  // With both values under 0.01 the whole picture is blurred by passes 1 and 2 and copied out, so
  // the bokeh texture is not needed.
  if (p.x < 0.01f && p.y < 0.01f) {
    Graphics::Blit(src, *blur2, *_material, 1);
    Graphics::Blit(*blur2, *blur1, *_material, 2);
    Graphics::Blit(*blur1, dest);
  } else {
    RenderTexture* bokeh = RenderTexture::GetTemporary(w, h, 0, engine::RenderTextureFormat::RHalf);
    Graphics::Blit(src, *bokeh, *_material, 0);
    _material->SetTexture(_BokehTexId, bokeh->Name());
    Graphics::Blit(src, *blur1, *_material, 3);
    Graphics::Blit(*blur1, *blur2, *_material, 1);
    Graphics::Blit(*blur2, *blur1, *_material, 2);
    // Bound only now, because blur1 is a render target up to the blit above and holds its final
    // content from there on.
    _material->SetTexture(_BlurTex1Id, blur1->Name());
    Graphics::Blit(src, dest, *_material, 4);
    RenderTexture::ReleaseTemporary(bokeh);
  }
  // Released after the last blit that reads them, on both branches; a return added above would
  // have to release them too.
  RenderTexture::ReleaseTemporary(blur2);
  RenderTexture::ReleaseTemporary(blur1);
}

// ---- HSV ----

void HSVAdjust::OnInit() {
  _HSV1Id = Shader::PropertyToID("_HSV1");
  _HSV2Id = Shader::PropertyToID("_HSV2");
}

void HSVAdjust::OnRenderImage(RenderTexture& src, RenderTexture& dest) {
  if (!_material) return;
  _material->SetVector(_HSV1Id, glm::vec4(_parent->_hsv_adjust_paramters, 0.0f));
  _material->SetVector(_HSV2Id, glm::vec4(_parent->brightness_contrast_paramters, 0.0f));
  Graphics::Blit(src, dest, *_material, 0);
}

// ---- Radial blur ----

void SimpleRadialBlur::OnInit() {
  _PosId = Shader::PropertyToID("_Pos");
  _ParamsId = Shader::PropertyToID("_Params");
}

void SimpleRadialBlur::OnRenderImage(RenderTexture& src, RenderTexture& dest) {
  _material->SetVector(_PosId, glm::vec4(_parent->radial_blur_pos, 0.0f, 0.0f));
  _material->SetVector(_ParamsId, glm::vec4(_parent->radial_blur_paramters, 0.0f, 0.0f));
  Graphics::Blit(src, dest, *_material, -1);
}

// ---- Special vision ----

void SpecialVision::OnInit() {
  _MainColorId = Shader::PropertyToID("_MainColor");
  _AddFactorId = Shader::PropertyToID("_AddFactor");
}

void SpecialVision::OnRenderImage(RenderTexture& src, RenderTexture& dest) {
  _material->SetVector(_MainColorId, _parent->vision_color);
  _material->SetVector(_AddFactorId, glm::vec4(_parent->special_vision_paramters, 0.0f, 0.0f));
  Graphics::Blit(src, dest, *_material, 0);
}

// ---- Motion blur ----

void MotionBlur::OnInit() {
  _Divide = 0;
  _BlendFactorId = Shader::PropertyToID("_BlendFactor");
  rebuildacc = true;
  Duration = Fade_in_timing = Fade_out_timing = Elapse = 0.0f;
}

void MotionBlur::OnDestroy() {
  accumulation.reset();
  rebuildacc = false;
  Duration = Fade_in_timing = Fade_out_timing = Elapse = 0.0f;
}

float MotionBlur::FactorAt(float t, float strength) const {
  // With a Fade_in_timing of 0.25 and a strength of 0.8, t = 0.1 gives 0.8 * 0.4 = 0.32. A fade-in
  // of 0 never divides, since t is not below 0, and a fade-out of 1 never divides, since the
  // caller keeps t under 1.
  if (t < Fade_in_timing) return strength * Clamp01(t / Fade_in_timing);
  if (t > Fade_out_timing) return strength * Clamp01((1.0f - t) / (1.0f - Fade_out_timing));
  return strength;
}

void MotionBlur::OnRenderImage(RenderTexture& src, RenderTexture& dest) {
  PostProcessChain::CreateRenderTexture(src.Width() >> _Divide, src.Height() >> _Divide, 0,
                                        engine::RenderTextureFormat::Default, accumulation);
  // The first frame fills accumulation with the plain picture, so that later frames have something
  // to blend with. Elapse does not advance on it.
  if (rebuildacc) {
    Graphics::Blit(src, *accumulation);
    Graphics::Blit(src, dest);
    rebuildacc = false;
    return;
  }
  // Testing Duration here also keeps the division below from meeting zero.
  if (Duration <= 0.0f || Elapse >= Duration) {
    Graphics::Blit(src, dest);
    _parent->SetEnableMotionBlur(false);
    return;
  }
  _material->SetFloat(_BlendFactorId, FactorAt(Elapse / Duration, _parent->MotionBlurParamter.x));
  // The target is not cleared first, so accumulation still holds the earlier frames when src is
  // drawn over it.
  Graphics::Blit(src, *accumulation, *_material, -1);
  Graphics::Blit(*accumulation, dest);
  engine::Engine* engine = engine::Engine::Current();
  Elapse += engine != nullptr ? engine->GetTime().DeltaTime() : 0.0f;
}

}  // namespace client::PostProcess
