/*
 * Clips an effect's renderers to a UI rectangle. CacheMaterials gives each renderer whose shader
 * has a clipping variant a material that uses it, and the rectangle's world corners are written
 * into those materials on every Update while the component is enabled. It enables itself only when
 * it has both a rectangle and cached materials. Revert, which also runs on destruction, takes the
 * materials off the renderers again.
 */
#include "fx/uisfx/UISFxAreaClip.h"

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Log.h"
#include "engine/render/ParticleSystem.h"
#include "fx/post/ShaderIDs.h"
#include "fx/post/ShaderManager.h"

namespace client {
namespace {

constexpr std::string_view kClipShaderSuffix = "_ui2";

// The renderer's own copy of its first material, made from the shared one the first time.
std::shared_ptr<engine::Material> OwnCopy(engine::MeshRenderer& renderer) {
  std::vector<std::shared_ptr<engine::Material>> own = renderer.OwnMaterials();
  if (!own.empty() && own.front() != nullptr) return own.front();
  std::shared_ptr<engine::Material> copy = engine::Material::CopyOf(*renderer.SharedMaterial());
  if (own.empty()) {
    own.push_back(copy);
  } else {
    own.front() = copy;
  }
  renderer.SetOwnMaterials(std::move(own));
  return copy;
}

}  // namespace

void UISFxAreaClip::RegisterType() {
  static const bool registered =
      (engine::ComponentTypeRegistry::Instance().Register<UISFxAreaClip>("UISFxAreaClip"), true);
  (void)registered;
}

// Returns null after the warning; CacheRenderer then leaves that renderer as it was, unclipped.
std::shared_ptr<engine::Shader> UISFxAreaClip::GetShader(std::string_view shader_name) {
  std::shared_ptr<engine::Shader> shader = ShaderManager::Instance().FindShader(shader_name);
  if (shader == nullptr) {
    engine::Log::Warning("<color=#FF0000FF><FxAreaClip>shader not found: " + std::string(shader_name) + "</color>");
  }
  return shader;
}

void UISFxAreaClip::CacheRenderer(engine::MeshRenderer& renderer) {
  const std::shared_ptr<engine::Material> shared = renderer.SharedMaterial();
  if (shared == nullptr) return;
  const std::shared_ptr<engine::Shader> clipping = GetShader(shared->Shader() + std::string(kClipShaderSuffix));
  if (clipping == nullptr) return;
  std::shared_ptr<engine::Material> copy = OwnCopy(renderer);
  copy->SetShader(clipping->Name());
  // Both lists grow together: Revert pairs entry i of one with entry i of the other, so a push to
  // only one would take the wrong material off a renderer.
  _MaterialList.push_back(std::move(copy));
  owners_.emplace_back(&renderer);
}

void UISFxAreaClip::CacheMaterials() {
  const engine::SceneObject& self = GetSceneObject();
  // Particle renderers first, then the other mesh renderers (a particle renderer is one too).
  for (engine::ParticleSystem* system : self.GetComponentsInChildren<engine::ParticleSystem>(true)) {
    if (auto* renderer = system->GetComponent<engine::ParticleSystemRenderer>()) CacheRenderer(*renderer);
  }
  for (engine::MeshRenderer* renderer : self.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (dynamic_cast<engine::ParticleSystemRenderer*>(renderer) == nullptr) CacheRenderer(*renderer);
  }
}

// A null rectangle puts kDefaultClipArea in place of the last corners before the updates stop;
// otherwise the materials would keep the old area.
void UISFxAreaClip::SetRect(engine::ui::RectTransform* rect_clip) {
  _ClippingRect = rect_clip;
  if (rect_clip != nullptr && !_MaterialList.empty()) {
    SetEnabled(true);
    ApplyClipping();
  } else {
    WriteArea(kDefaultClipArea);
    SetEnabled(false);
  }
}

// Without is_clear a filled list is kept as it is, so renderers added since are collected only by
// a call with true.
void UISFxAreaClip::UpdateFxObject(bool is_clear) {
  if (is_clear) {
    _MaterialList.clear();
    owners_.clear();
  }
  if (_MaterialList.empty()) CacheMaterials();
  Refresh();
}

void UISFxAreaClip::Refresh() {
  if (_ClippingRect && !_MaterialList.empty()) {
    SetEnabled(true);
    ApplyClipping();
  } else {
    SetEnabled(false);
  }
}

void UISFxAreaClip::ApplyClipping() {
  const engine::ui::RectTransform* rect = _ClippingRect.Get();
  if (rect == nullptr) return;
  // Bottom-left first, top-right third.
  const std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
  // Packed as left, bottom, right, top: corners (1, 2) and (5, 8) give (1, 2, 5, 8).
  WriteArea(glm::vec4(corners[0].x, corners[0].y, corners[2].x, corners[2].y));
}

void UISFxAreaClip::WriteArea(const glm::vec4& area) {
  const int id = ShaderIDs::Get().UIClipArea;
  for (const std::shared_ptr<engine::Material>& material : _MaterialList) material->SetVector(id, area);
}

// Reads the corners anew each time, so the area follows a rectangle that moves; once the rectangle
// is gone the component turns itself off.
void UISFxAreaClip::Update() {
  if (_ClippingRect && !_MaterialList.empty()) {
    ApplyClipping();
  } else {
    SetEnabled(false);
  }
}

void UISFxAreaClip::Revert() {
  for (size_t i = 0; i < owners_.size(); ++i) {
    engine::MeshRenderer* renderer = owners_[i].Get();
    if (renderer == nullptr) continue;
    std::vector<std::shared_ptr<engine::Material>> own = renderer->OwnMaterials();
    // Compares pointers, so only the cached material goes and the renderer's other own materials
    // stay.
    std::erase(own, _MaterialList[i]);
    renderer->SetOwnMaterials(std::move(own));
  }
  _MaterialList.clear();
  owners_.clear();
}

void UISFxAreaClip::OnDestroy() { Revert(); }

}  // namespace client
