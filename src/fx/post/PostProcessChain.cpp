/*
 * Runs a camera's post-process passes over each frame and can hand the result out as a screenshot.
 * Awake builds the effects, and the switches, which game quality settings may overrule, decide
 * which of them run. Tick enables the chain only while it has work, OnPreRender prepares the
 * camera and bloom, and OnRenderImage runs the active passes in enum order. A capture request
 * stays pending until a frame has been drawn.
 */
#include "fx/post/PostProcessChain.h"

#include <algorithm>
#include <initializer_list>

#include "core/scene/Main.h"
#include "core/scene/Yielders.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/Graphics.h"
#include "fx/FxServices.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/ShaderManager.h"

namespace client {
namespace {

using engine::Graphics;
using engine::RenderTexture;

// Sizes the list of active passes and bounds the loops, so Count has to stay the last enumerator.
// The activity mask gives each pass one bit of a 32-bit value.
constexpr int kPassCount = static_cast<int>(PostProcessChain::Pass::Count);

// The quality gate of the game world: outside it every switch is the value asked for.
bool Gate(bool value, bool permitted) { return Main::IsInGame() ? value && permitted : value; }

}  // namespace

PostProcessChain::~PostProcessChain() = default;

void PostProcessChain::Awake() {
  _FogComp = std::make_unique<PostProcess::Fog>();
  _FogComp->Init(this, "Hidden/PostProcessing/Fog");
  SetEnableFog(false);
  _DepthOfFieldComp = std::make_unique<PostProcess::DepthOfField>();
  _DepthOfFieldComp->Init(this, "Hidden/PostProcessing/DepthOfField");
  SetEnableDepthOfField(false);
  _HsvAdjustComp = std::make_unique<PostProcess::HSVAdjust>();
  _HsvAdjustComp->Init(this, "Hidden/PostProcessing/HSV");
  _EnableHsvAdjust = false;

  engine::SceneObject& object = GetSceneObject();
  PostProcess::BloomHD* bloom = object.GetComponent<PostProcess::BloomHD>();
  // A bloom component already on the object keeps its own values; these defaults apply only to one
  // added here.
  if (bloom == nullptr) {
    bloom = &object.AddComponent<PostProcess::BloomHD>();
    bloom->Threshold = 2.0f;
    bloom->Intensity = 1.0f;
    bloom->Radius = 0.5f;
    bloom->Iteration = 8;
    bloom->WithFlicker = false;
  }
  _BloomHdComp = bloom;
  SetEnableBloomHD(GFXConfig::Instance().IsEnableBloomHD);

  _SpecialVisionComp = std::make_unique<PostProcess::SpecialVision>();
  _SpecialVisionComp->Init(this, "Hidden/PostProcessing/SpecialVision");
  _EnableSpecialVision = false;
  _MotionBlurComp = std::make_unique<PostProcess::MotionBlur>();
  _MotionBlurComp->Init(this, "Hidden/PostProcessing/MotionBlur");
  SetEnableMotionBlur(false);
  _RadialBlurComp = std::make_unique<PostProcess::SimpleRadialBlur>();
  _RadialBlurComp->Init(this, "Hidden/PostProcessing/SimpleRadialBlur");
  SetEnableRadialBlur(false);

  // May be null, in which case OnRenderImage just copies the frame.
  target_camera = object.GetComponent<engine::Camera>();

  auto* bcg = object.GetComponent<Tintwork::BrightnessContrastGamma>();
  if (bcg == nullptr) bcg = &object.AddComponent<Tintwork::BrightnessContrastGamma>();
  // Assigned to a component that was already there too, replacing the shader it had.
  bcg->Shader = GetShader("Hidden/PostProcessing/BrightnessContrastGamma");
  _BCGComp = bcg;
  auto* smh = object.GetComponent<Tintwork::ShadowsMidtonesHighlights>();
  if (smh == nullptr) smh = &object.AddComponent<Tintwork::ShadowsMidtonesHighlights>();
  smh->Shader = GetShader("Hidden/PostProcessing/ShadowsMidtonesHighlights");
  _SMHComp = smh;
}

// Also cancels a pending delayed DisableRadialBlur, so the blur switch then keeps its value until
// it is set again.
void PostProcessChain::OnDisable() { StopAllRoutines(); }

void PostProcessChain::OnDestroy() {
  // Dropping the camera first makes a later OnRenderImage take the plain copy path and not touch
  // the destroyed effects.
  target_camera.Reset();
  for (PostProcess::PostProcessItem* item :
       std::initializer_list<PostProcess::PostProcessItem*>{_FogComp.get(), _DepthOfFieldComp.get(), _HsvAdjustComp.get(),
                                                            _SpecialVisionComp.get(), _MotionBlurComp.get(),
                                                            _RadialBlurComp.get()}) {
    // The items are null if Awake never ran.
    if (item != nullptr) item->Destroy();
  }
  StopAllRoutines();
}

// ---- Switches ----

void PostProcessChain::SetEnableFog(bool on) { _EnableFog = Gate(on, GFXConfig::Instance().IsUsePostProcessFog()); }

// The permission is read at the moment of the call. A later change of the quality settings doesn't
// alter the stored switch until this is called again.
void PostProcessChain::SetEnableDepthOfField(bool on) { _EnableDof = Gate(on, GFXConfig::Instance().IsEnableDOF()); }

void PostProcessChain::SetEnableBloomHD(bool on) { _EnableBloomHD = Gate(on, GFXConfig::Instance().IsEnableBloomHD); }

void PostProcessChain::SetEnableRadialBlur(bool on) {
  _EnableRadialBlur = Gate(on, GFXConfig::Instance().IsEnableRadialBlur);
}

void PostProcessChain::SetEnableMotionBlur(bool on) {
  const bool value = Gate(on, GFXConfig::Instance().IsEnableMotionBlur);
  // Asking for the value already held returns here, so a blur that is running isn't restarted.
  if (value == _EnableMotionBlur) return;
  _EnableMotionBlur = value;
  if (!value || !_MotionBlurComp) return;
  PostProcess::MotionBlur& blur = *_MotionBlurComp;
  // Takes the timing from MotionBlurParamter when the blur is switched on: y is the duration, z
  // and w the fade points. With y 0, z 0.6 and w 0.3 the duration becomes 1 and both fades 0.6,
  // since fading out may not start before fading in ends.
  blur.Duration = MotionBlurParamter.y <= 0.0f ? 1.0f : MotionBlurParamter.y;
  blur.Fade_in_timing = std::clamp(MotionBlurParamter.z, 0.0f, 1.0f);
  blur.Fade_out_timing = std::max(std::clamp(MotionBlurParamter.w, 0.0f, 1.0f), blur.Fade_in_timing);
  blur.Elapse = 0.0f;
}

// Unlike the stored switches, this is worked out on each call, so a change of quality takes effect
// at the next Tick.
bool PostProcessChain::EnableBrightnessContrastGamma() const {
  return Main::IsInGame() ? GFXConfig::Instance().IsEnableBrightnessContrastGamma : true;
}

bool PostProcessChain::EnableShadowMidtoneHighlights() const {
  return Main::IsInGame() ? GFXConfig::Instance().IsEnableShadowMidtoneHighlights : true;
}

// A delay of zero or less acts at once. Otherwise the switch goes off when the wait ends, even if
// the blur was turned on again meanwhile.
void PostProcessChain::DisableRadialBlur(float delayTime) {
  if (delayTime <= 0.0f) {
    SetEnableRadialBlur(false);
    return;
  }
  // The chain and delay are passed as parameters because a coroutine keeps copies of those in its
  // frame. Captures would live in the temporary lambda, which is gone before the wait ends.
  StartRoutine([](PostProcessChain* chain, float delay) -> engine::Routine {
    co_await *Yielders::GetWaitForSeconds(delay);
    chain->SetEnableRadialBlur(false);
  }(this, delayTime));
}

// The picture is taken at the end of the next OnRenderImage. Further requests are ignored while
// one is pending, and HDR stays off until Capture turns it on again.
void PostProcessChain::CaptureScreen() {
  if (_IsCaptruredScreen) return;
  _IsCaptruredScreen = true;
  if (engine::Camera* camera = target_camera.Get()) camera->SetAllowHDR(false);
  // An idle chain may have been disabled by Tick, and then no frame would pass through it to be
  // captured.
  SetEnabled(true);
}

// Writes the switches directly, past the quality gate and without setting up the motion blur
// timing.
void PostProcessChain::DebugSet(bool bFog, bool bDOF, bool bHSV, bool bBloom, bool bMotionBlur) {
  _EnableFog = bFog;
  _EnableDof = bDOF;
  _EnableHsvAdjust = bHSV;
  _EnableBloomHD = bBloom;
  _EnableMotionBlur = bMotionBlur;
}

void PostProcessChain::Tick(float /*dt*/) {
  // The capture flag counts as work, so a requested screenshot keeps the chain enabled even with
  // all effects off.
  SetEnabled(_IsCaptruredScreen || _EnableFog || _EnableDof || _EnableHsvAdjust || _EnableBloomHD ||
             _EnableSpecialVision || _EnableMotionBlur || _EnableRadialBlur);
  if (Tintwork::BrightnessContrastGamma* bcg = _BCGComp.Get()) {
    // The quality setting has to allow the effect, and one that reports it can be turned off isn't
    // drawn.
    bcg->SetEnabled(EnableBrightnessContrastGamma() && !bcg->CanTurnOff());
  }
  if (Tintwork::ShadowsMidtonesHighlights* smh = _SMHComp.Get()) {
    smh->SetEnabled(EnableShadowMidtoneHighlights() && !smh->CanTurnOff());
  }
}

// ---- Shaders and textures ----

std::shared_ptr<engine::Shader> PostProcessChain::GetShader(std::string_view name) {
  return ShaderManager::Instance().FindShader(name);
}

// Reuses the old texture while width and height match; depth and format matter only when a new one
// is made.
void PostProcessChain::CreateRenderTexture(int width, int height, int depth, engine::RenderTextureFormat format,
                                           std::unique_ptr<RenderTexture>& oldTex) {
  if (oldTex && oldTex->Width() == width && oldTex->Height() == height) return;
  oldTex = std::make_unique<RenderTexture>(width, height, depth, format, "PostProcessChainRT2");
}

// ---- Rendering ----

void PostProcessChain::OnPreRender() {
  if (engine::Camera* camera = target_camera.Get()) {
    // Only fog and depth of field make the camera produce a depth texture.
    camera->SetDepthTextureMode(_EnableFog || _EnableDof ? engine::DepthTextureMode::Depth
                                                         : engine::DepthTextureMode::None);
  }
  if (PostProcess::BloomHD* bloom = _BloomHdComp.Get()) bloom->SetEnabled(_EnableBloomHD);
}

// A pass needs both its switch and its effect object. RenderPass uses the objects without checking
// them, so it may be called only for passes accepted here.
bool PostProcessChain::IsPassActive(Pass pass) const {
  switch (pass) {
    case Pass::MotionBlur:
      return _EnableMotionBlur && _MotionBlurComp;
    case Pass::Fog:
      return _EnableFog && _FogComp;
    case Pass::DepthOfField:
      return _EnableDof && _DepthOfFieldComp;
    case Pass::HSV:
      return _EnableHsvAdjust && _HsvAdjustComp;
    case Pass::BloomHD:
      return _EnableBloomHD && _BloomHdComp.Get() != nullptr;
    case Pass::RadialBlur:
      return _EnableRadialBlur && _RadialBlurComp;
    case Pass::SpecialVision:
      return _EnableSpecialVision && _SpecialVisionComp;
    case Pass::Count:
      break;
  }
  return false;
}

void PostProcessChain::RenderPass(Pass pass, RenderTexture& src, RenderTexture& dest) {
  switch (pass) {
    case Pass::MotionBlur:
      _MotionBlurComp->Render(src, dest);
      return;
    case Pass::Fog:
      _FogComp->Render(src, dest);
      return;
    case Pass::DepthOfField:
      _DepthOfFieldComp->Render(src, dest);
      return;
    case Pass::HSV:
      _HsvAdjustComp->Render(src, dest);
      return;
    case Pass::BloomHD: {
      PostProcess::BloomHD* bloom = _BloomHdComp.Get();
      // Has to come before Render, which takes its size and step count from the values set here.
      bloom->UpdateParams();
      bloom->Render(src, dest);
      return;
    }
    case Pass::RadialBlur:
      _RadialBlurComp->Render(src, dest);
      return;
    case Pass::SpecialVision:
      _SpecialVisionComp->Render(src, dest);
      return;
    case Pass::Count:
      return;
  }
}

void PostProcessChain::OnRenderImage(RenderTexture& src, RenderTexture& dest) {
  if (target_camera.Get() == nullptr) {
    // The camera is gone: nothing to render for, and no capture to take of it.
    Graphics::Blit(src, dest);
    return;
  }
  std::array<Pass, kPassCount> active{};
  int count = 0;
  uint32_t mask = 0;
  // Collects the active passes in enum order, which is the order they are drawn in, and sets one
  // bit for each.
  for (int i = 0; i < kPassCount; ++i) {
    const auto pass = static_cast<Pass>(i);
    if (!IsPassActive(pass)) continue;
    active[static_cast<size_t>(count++)] = pass;
    mask |= 1u << i;
  }
  // Logs only when the set of passes differs from the last one logged, not on every frame.
  if (mask != loggedMask_) LogActivePasses(mask);

  // Two or more passes alternate between src and one temporary, so src gets overwritten. Three
  // passes go src to temporary, back to src, then to temporary again. After each swap current
  // holds the newest image, which is what the last copy sends to dest.
  if (count >= 2) {
    RenderTexture* temporary = RenderTexture::GetTemporary(src.Width(), src.Height(), 0, src.Format(),
                                                           "PostProcessChainDest");
    RenderTexture* current = &src;
    RenderTexture* other = temporary;
    for (int i = 0; i < count; ++i) {
      RenderPass(active[static_cast<size_t>(i)], *current, *other);
      std::swap(current, other);
    }
    Graphics::Blit(*current, dest);
    RenderTexture::ReleaseTemporary(temporary);
  } else if (count == 1) {
    // A single pass can write straight to dest and needs no temporary.
    RenderPass(active[0], src, dest);
  } else {
    Graphics::Blit(src, dest);
  }
  // Comes last so that the picture contains all the passes.
  if (_IsCaptruredScreen) Capture(dest);
}

void PostProcessChain::Capture(RenderTexture& dest) {
  const RenderTexture& screen = RenderTexture::Screen();
  // ReadPixels reads the active target, so dest is made active for the read and the former target
  // is put back afterwards.
  RenderTexture* previous = RenderTexture::Active();
  RenderTexture::SetActive(&dest);
  std::shared_ptr<engine::Texture2D> image = engine::ReadPixels("CaptureImage", 0, 0, screen.Width(), screen.Height());
  RenderTexture::SetActive(previous);
  if (FxHooks().screenShot) FxHooks().screenShot(std::move(image));
  // Cleared only after the hook has run, so a CaptureScreen called from inside the hook is
  // ignored. Without a hook the image is dropped, but the request still ends and HDR comes back
  // on.
  _IsCaptruredScreen = false;
  if (engine::Camera* camera = target_camera.Get()) camera->SetAllowHDR(true);
}

// Stores the mask first, so the same set isn't logged again next frame. A mask of 5 (binary 101)
// names passes 0 and 2, which relies on kPassNames following the enum order.
void PostProcessChain::LogActivePasses(uint32_t activeMask) {
  loggedMask_ = activeMask;
  std::string line = "PostProcessChain " + GetSceneObject().Name() + " passes:";
  if (activeMask == 0) line += " none";
  for (int i = 0; i < kPassCount; ++i) {
    if ((activeMask & (1u << i)) == 0) continue;
    line += ' ';
    line += kPassNames[static_cast<size_t>(i)];
  }
  engine::Log::Info(line);
}

void PostProcessChain::DeclareFields(engine::FieldList<PostProcessChain>& fields) {
  fields.Add("brightness_contrast_paramters", &PostProcessChain::brightness_contrast_paramters)
      .Add("fog_color", &PostProcessChain::fog_color)
      .Add("fog_paramter", &PostProcessChain::fog_paramter)
      .Add("depthoffield_paramter", &PostProcessChain::depthoffield_paramter)
      .Add("vision_color", &PostProcessChain::vision_color)
      .Add("MotionBlurParamter", &PostProcessChain::MotionBlurParamter);
}

void PostProcessChain::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
    // The base type is registered before the chain, whose registration names it as its base.
    registry.Register<PostProcessChainBase>("PostProcessChainBase");
    registry.Register<PostProcessChain, PostProcessChainBase>("PostProcessChain");
    return true;
  }();
  (void)registered;
}

}  // namespace client
