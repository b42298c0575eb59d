#include "companions/CameraBlackMask.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GameClock.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "fx/post/ShaderIDs.h"

namespace client {
namespace {

constexpr const char* kMaskShader = "Nilo/ScreenColorMask";

}  // namespace

void CameraBlackMask::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CameraBlackMask>("CameraBlackMask");
    return true;
  }();
  (void)registered;
}

void CameraBlackMask::SetData(float fadeIn, float keep, float fadeOut, float r, float g, float b, float a) {
  _FadeinDuration = fadeIn / 1000.0f;
  _KeepDuration = keep / 1000.0f;
  _FadeoutDuration = fadeOut / 1000.0f;
  _Duration = _FadeinDuration + _KeepDuration + _FadeoutDuration;
  _StartTime = GameClock::Now();
  _EndColor = glm::vec4(r, g, b, a) / 255.0f;
}

void CameraBlackMask::CreateMask() {
  engine::Camera* camera = Main::Main3DCamera.Get();
  engine::Transform& parent = camera != nullptr ? camera->GetTransform() : GetTransform();
  // The quad's component types are known before its template is read.
  engine::MeshFilter::RegisterType();
  engine::MeshRenderer::RegisterType();
  engine::SceneObject* mask = GetEngine().GetResources().Instantiate("HideGeo", &parent);
  if (mask == nullptr) {
    NiloDebuger::LogError("CameraBlackMask: the packaged template HideGeo is missing");
    return;
  }
  mask->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.3f});
  mask->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  _BlackMaskGameObject = mask;
  // The quad's own copy: a shared material of the template stays as authored. A quad without one
  // gets a material of the mask's shader.
  if (auto* renderer = mask->GetComponentInChildren<engine::MeshRenderer>()) {
    const std::shared_ptr<engine::Material> shared = renderer->SharedMaterial();
    _TargetMat = shared ? engine::Material::CopyOf(*shared) : std::make_shared<engine::Material>("HideGeo", kMaskShader);
    renderer->SetSharedMaterial(_TargetMat);
    // The colour's slot is made with the quad, holding the start colour every fade begins from,
    // so that the fade's first frame only writes it.
    const int color = ShaderIDs::Get().GhostEffectColor;
    if (!_TargetMat->HasProperty(color)) _TargetMat->SetVector(color, _StartColor);
  }
}

void CameraBlackMask::OnEnable() {
  if (_BlackMaskGameObject.Get() == nullptr) CreateMask();
  engine::SceneObject* mask = _BlackMaskGameObject.Get();
  if (mask != nullptr && !mask->ActiveSelf()) mask->SetActive(true);
}

void CameraBlackMask::OnDisable() {
  engine::SceneObject* mask = _BlackMaskGameObject.Get();
  if (mask != nullptr && mask->ActiveSelf()) mask->SetActive(false);
}

void CameraBlackMask::Update() {
  const double now = GameClock::Now();
  const double start = _StartTime;
  glm::vec4 color = _StartColor;
  bool over = false;
  // The end is tested first: a fade of no length ends on its first frame with the start colour.
  if (now >= start + _Duration) {
    over = true;
  } else if (now < start + _FadeinDuration) {
    // A clock set back before the start reads as the start.
    const double in = now > start ? (now - start) / _FadeinDuration : 0.0;
    color = glm::mix(_StartColor, _EndColor, static_cast<float>(in));
  } else if (now <= start + _FadeinDuration + _KeepDuration) {
    color = _EndColor;
  } else {
    const double out = (now - start - _FadeinDuration - _KeepDuration) / _FadeoutDuration;
    color = glm::mix(_EndColor, _StartColor, static_cast<float>(out));
  }
  if (_TargetMat) _TargetMat->SetVector(ShaderIDs::Get().GhostEffectColor, color);
  if (over) SetEnabled(false);
}

}  // namespace client
