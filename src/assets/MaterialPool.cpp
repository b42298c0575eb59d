/*
 * Lends out runtime copies of materials and reuses returned ones by overwriting their shader and
 * properties. Recycled materials wait in a queue, taken from the front and added at the back.
 * Before waiting, each is overwritten with the blank material that Init prepares, so it no longer
 * carries its last user's settings.
 */
#include "assets/MaterialPool.h"

#include <nlohmann/json.hpp>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"

namespace client {

void MaterialPool::Init() {
  // Recycle calls Init for each material it keeps, so the blank one is loaded only once.
  if (_EmptyMat) {
    return;
  }
  engine::Engine* const engine = engine::Engine::Current();
  const std::optional<std::string> text =
      engine != nullptr ? engine->GetResources().LoadText("EmptyMat") : std::optional<std::string>();
  if (text) {
    std::string error;
    // The last argument turns exceptions off: malformed text yields a discarded value, which
    // leaves `error` empty and is logged as "bad JSON".
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    _EmptyMat = json.is_discarded() ? nullptr : engine::Material::FromJson("EmptyMat", json, error);
    if (!_EmptyMat) {
      NiloDebuger::LogError("EmptyMat is not a material: " + (error.empty() ? std::string("bad JSON") : error));
    }
  }
  if (!_EmptyMat) {
    // The application ships no blank material of its own: the engine's blank one serves.
    _EmptyMat = engine::Material::MakeEmpty();
  }
  _EmptyMat->SetName("EmptyMat");
}

std::shared_ptr<engine::Material> MaterialPool::Get(const engine::Material* originMat) {
  if (originMat == nullptr) {
    return nullptr;
  }
  std::shared_ptr<engine::Material> mat;
  if (!_PooledMaterials.empty()) {
    mat = std::move(_PooledMaterials.front());
    _PooledMaterials.pop_front();
    mat->SetShader(originMat->Shader());
    mat->CopyPropertiesFromMaterial(*originMat);
  } else {
    mat = engine::Material::CopyOf(*originMat);
    // Only new copies are counted; reusing a queued material leaves the total alone.
    ++_TotalInstancesCreated;
  }
  mat->SetName(RUN_TIME_SYMBOL + originMat->Name());
  mat->SetHideFlags(engine::HideFlags::HideAndDontSave);
  return mat;
}

// The caller must stop using the material after this call, since a later Get may hand the same
// instance to someone else.
void MaterialPool::Recycle(std::shared_ptr<engine::Material> mat) {
  if (!mat) {
    return;
  }
  if (static_cast<int>(_PooledMaterials.size()) < MAX_MATERIALS) {
    Init();
    mat->SetShader(_EmptyMat->Shader());
    mat->CopyPropertiesFromMaterial(*_EmptyMat);
    _PooledMaterials.push_back(std::move(mat));
    return;
  }
  engine::Object::DestroyImmediate(mat.get());
  ++_TotalInstancesDestroyed;
}

void MaterialPool::Cleanup() {
  for (const auto& mat : _PooledMaterials) {
    engine::Object::DestroyImmediate(mat.get());
  }
  _PooledMaterials.clear();
  _TotalInstancesCreated = 0;
  _TotalInstancesDestroyed = 0;
}

}  // namespace client
