#include "ui/widgets/GNewUIBlur.h"

#include <algorithm>
#include <string>

#include "core/scene/Main.h"
#include "engine/Wait.h"
#include "engine/bundles/Material.h"
#include "engine/render/CameraRenderPass.h"
#include "engine/render/Graphics.h"
#include "ui/UiServices.h"

namespace client {

void GNewUIBlur::DeclareFields(engine::FieldList<GNewUIBlur>& fields) {
  fields.Add("_UICamera", &GNewUIBlur::_UICamera)
      .Add("_Img", &GNewUIBlur::_Img)
      .Add("Dist", &GNewUIBlur::Dist)
      .Add("Itr", &GNewUIBlur::Itr)
      .Add("FD", &GNewUIBlur::FD);
}

void GNewUIBlur::OnEnable() {
  if (_UICamera.Get() == nullptr) _UICamera = Main::UICamera.Get();
  if (_Img.Get() == nullptr) _Img = GetSceneObject().GetComponent<engine::ui::RawImage>();
  ReleaseSnapshot();
  if (engine::ui::RawImage* image = _Img.Get()) image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  StopShow();
  showRoutine_ = StartRoutine(Show());
}

void GNewUIBlur::OnDisable() {
  StopShow();
  ReleaseSnapshot();
}

void GNewUIBlur::OnDestroy() { ReleaseSnapshot(); }

void GNewUIBlur::StopShow() {
  if (showRoutine_ != 0) StopRoutine(showRoutine_);
  showRoutine_ = 0;
}

void GNewUIBlur::ReleaseSnapshot() {
  engine::RenderTexture::ReleaseTemporary(_Tex);
  _Tex = nullptr;
}

engine::Routine GNewUIBlur::Show() {
  co_await engine::WaitForEndOfFrame{};
  if (engine::Camera* camera = _UICamera.Get()) {
    const glm::vec4 pixels = camera->PixelRect();
    _Tex = CaptureCamera(*camera, {0.0f, 0.0f, pixels.z, pixels.w});
    if (engine::ui::RawImage* image = _Img.Get()) image->SetRenderTexture(_Tex);
  }
  co_await engine::WaitForEndOfFrame{};
  if (engine::ui::RawImage* image = _Img.Get()) image->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  showRoutine_ = 0;
}

engine::RenderTexture* GNewUIBlur::CaptureCamera(engine::Camera& camera, const glm::vec4& rect) {
  engine::RenderTexture* texture = engine::RenderTexture::GetTemporary(
      static_cast<int>(rect.z), static_cast<int>(rect.w), 0, engine::RenderTextureFormat::Default, "NewUIBlurCaptureCamerRT");
  engine::RenderTexture* before = camera.TargetTexture();
  camera.SetTargetTexture(texture);
  engine::CameraRenderPass::Render(camera);
  camera.SetTargetTexture(before == texture ? nullptr : before);
  BlitImage(texture, "ELUM/UI/Blur");
  return texture;
}

glm::vec4 GNewUIBlur::BlurOffsets(const int dist, const int pass) {
  const float spread = static_cast<float>(dist - 1);
  return pass % 2 == 0 ? glm::vec4(spread, spread, spread, -spread) : glm::vec4(spread, 0.0f, 0.0f, spread);
}

void GNewUIBlur::BlitImage(engine::RenderTexture*& texture, std::string_view shaderName) const {
  const std::shared_ptr<engine::Shader> shader = UiServices::FindShader ? UiServices::FindShader(shaderName) : nullptr;
  // Without the shader the passes still size and copy the snapshot, so the dialog keeps a backdrop.
  const std::shared_ptr<engine::Material> material = shader != nullptr
                                                         ? engine::Material::FromShader(shader)
                                                         : std::make_shared<engine::Material>(std::string(shaderName), std::string(shaderName));
  // An authored 0 would ask for empty textures (and divide by zero): such divisors count as 1.
  const int fd = std::max(FD, 1);
  const int dist = std::max(Dist, 1);
  if (fd > 1) {
    engine::RenderTexture* copy = engine::RenderTexture::GetTemporary(texture->Width() / fd, texture->Height() / fd, 0,
                                                                      engine::RenderTextureFormat::Default, "NewUIBlurRT");
    engine::Graphics::Blit(*texture, *copy);
    engine::RenderTexture::ReleaseTemporary(texture);
    texture = copy;
  }
  for (int i = 0; i < Itr; ++i) {
    engine::RenderTexture* next =
        engine::RenderTexture::GetTemporary(texture->Width() / dist, texture->Height() / dist, 0,
                                            engine::RenderTextureFormat::Default, "NewUIBlurRT-" + std::to_string(i));
    material->SetVector("_BlurOffsets", BlurOffsets(dist, i));
    engine::Graphics::Blit(*texture, *next, *material, 0);
    engine::RenderTexture::ReleaseTemporary(texture);
    texture = next;
  }
}

}  // namespace client
