/*
 * Keeps one scene object with a mesh renderer and a mesh filter, whose renderer is switched on or
 * off on request. ShowLightMap calls CreateLightObj when the handle resolves to nothing, and does
 * nothing if that fails for lack of an engine.
 */
#include "diagnostics/LightMapDebug.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/bundles/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace client {

bool LightMapDebug::CreateLightObj() {
  engine::Engine* const engine = engine::Engine::Current();
  if (engine == nullptr) return false;
  if (_LightMapDebugObj.Get() == nullptr) {
    engine::SceneObject* found = nullptr;
    // The search runs to the end, so the last object of that name wins. Lookup and creation must
    // use the same spelling, or an existing holder would be missed.
    for (engine::SceneObject* object : engine->GetSceneManager().AllObjects(false)) {
      if (object->Name() == "LigthObj") found = object;
    }
    _LightMapDebugObj = engine::Handle<engine::SceneObject>(found != nullptr ? found : &engine->CreateObject("LigthObj"));
  }
  engine::SceneObject& holder = *_LightMapDebugObj.Get();
  // Asked again, the holder keeps the one renderer and mesh it has rather than stacking more.
  if (holder.GetComponent<engine::MeshRenderer>() == nullptr) {
    // Switched off until ShowLightMap turns it on.
    holder.AddComponent<engine::MeshRenderer>().SetEnabled(false);
  }
  if (holder.GetComponent<engine::MeshFilter>() == nullptr) {
    holder.AddComponent<engine::MeshFilter>().SetSharedMesh(std::make_shared<engine::Mesh>("LigthMapRegion"));
  }
  return true;
}

void LightMapDebug::ShowLightMap(bool show) {
  if (_LightMapDebugObj.Get() == nullptr && !CreateLightObj()) return;
  if (auto* renderer = _LightMapDebugObj.Get()->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(show);
}

}  // namespace client
