// Afterimages of an entity model for skills: frozen, single-coloured copies in the model's current
// pose, placed where it stands. Each skill keeps a stripped template of the first model it was
// given and a pool of copies of it, so repeated afterimages reuse objects; when to make one, how
// it fades and when it goes are the scripts' choice.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "assets/EngineObjectPool.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Shader.h"

namespace client {

class CGhostEffectMan {
 public:
  static constexpr const char* kGhostShader = "ELUM/Character/GhostEffect";
  static constexpr int kPoolLimit = 10;

  // A ghost of `model` for the skill, or null for no model or when no object can be had.
  static engine::SceneObject* CreateGhostModel(std::int32_t skillId, engine::SceneObject* model, float r, float g, float b,
                                               float pow);
  // Parks the ghost back in the skill's pool.
  static void ReleaseGhostModel(std::int32_t skillId, engine::SceneObject* ghost);

  // How the ghost shader is found; the shader lookup unless replaced.
  static inline std::shared_ptr<engine::Shader> (*FindShader)(std::string_view name) = nullptr;

  static engine::SceneObject* ShapeTemplate(std::int32_t skillId);
  static int WaitingCount(std::int32_t skillId);
  // Destroys every template and pool (the process keeps them otherwise).
  static void Reset();

 private:
  static void SetupRoots(engine::SceneObject& anyObject);
  static engine::SceneObject* MakeShapeTemplate(engine::SceneObject& model, std::shared_ptr<engine::Material>& material);

  static inline engine::Handle<engine::Transform> DivideRoot;
  static inline engine::Handle<engine::Transform> PoolRoot;
  static inline std::map<std::int32_t, engine::Handle<engine::SceneObject>> ShapeTemplateMap;
  static inline std::map<std::int32_t, std::unique_ptr<EngineObjectPool>> ModelPoolMap;
  // The skill's one ghost material; copies of a template do not carry materials, so every ghost
  // handed out is given it again.
  static inline std::map<std::int32_t, std::shared_ptr<engine::Material>> GhostMaterialMap;
};

}  // namespace client
