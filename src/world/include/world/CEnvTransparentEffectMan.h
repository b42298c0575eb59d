// Makes the scene objects that stand between the game camera and the player see-through: their
// materials are swapped for pooled copies with see-through shaders, and put back once the view is
// clear. Entries and assignment arrays are reused, so a swap allocates nothing after warm-up.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"

namespace client {

class CEnvTransparentEffectMan : public Singleton<CEnvTransparentEffectMan> {
 public:
  static constexpr const char* kCamtransOpaqueShader = "ELUM/Environment/MobileCamtransOpaque";
  static constexpr const char* kCamtransShader = "ELUM/Environment/MobileCamtrans";

  struct CTransparentObject {
    engine::Handle<engine::MeshRenderer> RendererObject;
    std::vector<std::shared_ptr<engine::Material>> OriginMaterials;
    std::vector<std::shared_ptr<engine::Material>> CurrentMaterials;
    bool IsInUsed() const { return RendererObject.Get() != nullptr; }
  };

  // The follow camera asks when its look-at point or position moved (start = the look-at point,
  // delta = camera position minus it).
  static void RayAdjustBuildings(const glm::vec3& vStart, const glm::vec3& vDelta) {
    Instance().AdjustBuildings(vStart, vDelta);
  }
  static void Cleanup() { Instance().CleanupAll(); }

  void AdjustBuildings(const glm::vec3& vStart, const glm::vec3& vDelta);
  void MakeRenderTransparent(engine::MeshRenderer* renderer);
  void MakeRenderOpaque(engine::MeshRenderer* renderer);
  void CleanupAll();

  // ---- State, for the debug views and tests ----
  std::size_t RayCount() const { return _RayCount; }
  const glm::vec3& LastRayStart() const { return _LastRayStart; }
  std::size_t SeeThroughObjectCount() const { return _CameraTransObjects.size(); }
  const std::vector<CTransparentObject>& Entries() const { return _AlphaRenderInfos; }

 private:
  void FillShaderNames();

  std::set<std::string, std::less<>> _UnsupportedSet;
  std::set<std::string, std::less<>> _CamtransOpaqueShaderNames;
  std::set<std::string, std::less<>> _MobileCamtransShaderNames;
  std::vector<CTransparentObject> _AlphaRenderInfos;
  std::vector<std::vector<std::shared_ptr<engine::Material>>> _ReusableMatArrays;
  std::vector<engine::Handle<engine::SceneObject>> _RaycastHittedObjects;
  std::vector<engine::Handle<engine::SceneObject>> _CameraTransObjects;
  std::vector<engine::Handle<engine::SceneObject>> _ToRevertCameraTransObjects;
  std::size_t _RayCount = 0;
  glm::vec3 _LastRayStart{0.0f};
};

}  // namespace client
