/*
 * Produces frozen afterimages of a model, grouped by skill id. The first CreateGhostModel call for
 * a skill clones the model into a stripped shape template, builds one ghost material for it and
 * wraps the template in an object pool; later calls take ghosts from that pool, place them at the
 * model and copy its current pose. ReleaseGhostModel parks a ghost under the cache root and hands
 * it back to the pool. Pools, templates and materials live in maps keyed by skill id, and Reset
 * drops them together with the two root handles.
 */
#include "appearance/CGhostEffectMan.h"

#include <vector>

#include <glm/vec4.hpp>

#include "core/NiloDebuger.h"
#include "core/scene/CEngineHelper.h"
#include "core/scene/CEngineUtil.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animation.h"
#include "engine/bundles/Material.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "entity/AnimationUnit.h"
#include "entity/CombatStateChangeBehaviour.h"
#include "entity/EntityCompanions.h"
#include "entity/ObjectBehaviour.h"
#include "entity/HangPointHolder.h"
#include "appearance/EntityEffectComponent.h"
#include "appearance/OutwardComponent.h"
#include "fx/CFxOne.h"
#include "fx/FxComponents.h"
#include "fx/post/ShaderManager.h"
#include "sound/Footsteptouch.h"

namespace client {
namespace {

// Removes at most one component of the type, and looks on the object itself rather than through
// its children. An object without one is left as it is.
template <class T>
void DestroyComponent(engine::SceneObject& o) {
  if (T* c = o.GetComponent<T>()) engine::Object::DestroyImmediate(c);
}

// Finds a direct child by name or creates it at the local origin, so repeated calls end up with
// the same child instead of adding a second one.
engine::Transform& ChildAt(engine::Transform& parent, const char* name) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    if (parent.GetChild(i)->GetSceneObject().Name() == name) return *parent.GetChild(i);
  }
  engine::SceneObject& made = parent.GetSceneObject().GetEngine().CreateObject(name, &parent);
  made.GetTransform().SetLocalPosition(glm::vec3(0.0f));
  return made.GetTransform();
}

void Park(engine::SceneObject& o, engine::Transform* root) {
  o.GetTransform().SetParent(root, false);
  o.GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

// A frozen afterimage plays no effects: the copied slots would run, or hand themselves back to
// the effect cache, as if they were the model's own, and a copied blur would drive the camera.
void StripEffects(engine::SceneObject& copy) {
  // Handles, not raw pointers: each destruction below can free other entries of the list, and a
  // handle then reads as null.
  std::vector<engine::Handle<CFxOne>> slots;
  for (CFxOne* slot : copy.GetComponentsInChildren<CFxOne>(true)) slots.emplace_back(slot);
  for (const engine::Handle<CFxOne>& held : slots) {
    CFxOne* slot = held.Get();
    if (slot == nullptr) continue;  // went with a slot above it
    // Cleared before Stop, so that stopping the copied slot cannot run a callback taken over from
    // the model.
    slot->OnStop = nullptr;
    slot->Stop();
    // A slot on the copy's root goes alone: the copy itself is the ghost.
    if (&slot->GetSceneObject() == &copy) {
      engine::Object::DestroyImmediate(slot);
    } else {
      engine::Object::DestroyImmediate(&slot->GetSceneObject());
    }
  }
  // Here only the component goes and its object stays, since that object may also carry part of
  // the visible shape.
  std::vector<engine::Handle<RadialBlurBoot>> blurs;
  for (RadialBlurBoot* blur : copy.GetComponentsInChildren<RadialBlurBoot>(true)) blurs.emplace_back(blur);
  for (const engine::Handle<RadialBlurBoot>& held : blurs) {
    if (RadialBlurBoot* blur = held.Get()) engine::Object::DestroyImmediate(blur);
  }
}

}  // namespace

// Does nothing while both roots are alive. Otherwise it looks ModeDivide up by name before
// creating it, so roots left in the scene after Reset, which only forgets the handles, are found
// again.
void CGhostEffectMan::SetupRoots(engine::SceneObject& anyObject) {
  if (DivideRoot.Get() != nullptr && PoolRoot.Get() != nullptr) return;
  engine::Engine& engine = anyObject.GetEngine();
  engine::SceneObject* divide = engine.GetSceneManager().FindObject("ModeDivide");
  if (divide == nullptr) divide = &engine.CreateObject("ModeDivide");
  if (PoolRoot.Get() == nullptr) PoolRoot = &ChildAt(divide->GetTransform(), "Caches");
  divide->GetTransform().SetPosition({-1000.0f, 0.0f, 0.0f});
  DivideRoot = &divide->GetTransform();
}

// Returns the parked template and hands its material out through the reference, or returns null
// and leaves the material unset when the clone fails.
engine::SceneObject* CGhostEffectMan::MakeShapeTemplate(engine::SceneObject& model,
                                                       std::shared_ptr<engine::Material>& material) {
  engine::SceneObject* copy = CEngineUtil::Instantiate(&model);
  if (copy == nullptr) return nullptr;
  // Goes before the other stripping, so everything hanging below the wing point leaves with it.
  if (engine::SceneObject* wing = CEngineHelper::FindChildRecursively(copy, "HangPoint_Wing")) {
    engine::Object::DestroyImmediate(wing);
  }
  StripEffects(*copy);
  DestroyComponent<EntityEffectComponent>(*copy);
  DestroyComponent<engine::CapsuleCollider>(*copy);
  DestroyComponent<HangPointHolder>(*copy);
  DestroyComponent<OutwardComponent>(*copy);
  DestroyComponent<CombatStateChangeBehaviour>(*copy);
  DestroyComponent<CPhysicsEventTransfer>(*copy);
  DestroyComponent<Footsteptouch>(*copy);
  if (auto* anim = copy->GetComponent<engine::Animation>()) anim->SetEnabled(false);

  // The unary plus turns the captureless lambda into a plain function pointer, giving both
  // branches of the conditional a common type.
  auto find = FindShader != nullptr ? FindShader : +[](std::string_view name) {
    return ShaderManager::Instance().FindShader(name);
  };
  std::shared_ptr<engine::Shader> shader = find(kGhostShader);
  // When the shader is not found, a material is built from the shader's name instead, so the
  // renderers still get a ghost material.
  material =
      shader != nullptr ? engine::Material::FromShader(shader) : std::make_shared<engine::Material>("GhostEffect", kGhostShader);
  for (engine::MeshRenderer* r : copy->GetComponentsInChildren<engine::MeshRenderer>()) r->SetSharedMaterial(material);
  Park(*copy, PoolRoot.Get());
  return copy;
}

// Returns null for a null model, a failed clone or a pool that yields nothing. The shape comes
// from the model that first used the skill id; a later model with the same id supplies only
// position, rotation and pose.
engine::SceneObject* CGhostEffectMan::CreateGhostModel(std::int32_t skillId, engine::SceneObject* model, float r, float g,
                                                       float b, float pow) {
  if (model == nullptr) return nullptr;
  SetupRoots(*model);
  auto pool = ModelPoolMap.find(skillId);
  // A pool whose template has been destroyed is of no further use, so template, material and pool
  // are rebuilt together and insert_or_assign replaces the old pool.
  if (pool == ModelPoolMap.end() || ShapeTemplateMap[skillId].Get() == nullptr) {
    std::shared_ptr<engine::Material> material;
    engine::SceneObject* shape = MakeShapeTemplate(*model, material);
    if (shape == nullptr) return nullptr;
    GhostMaterialMap[skillId] = material;
    ShapeTemplateMap[skillId] = shape;
    pool = ModelPoolMap.insert_or_assign(skillId, std::make_unique<EngineObjectPool>(shape, kPoolLimit)).first;
  }
  engine::SceneObject* ghost = pool->second->Get();
  if (ghost == nullptr) return nullptr;
  ghost->GetTransform().SetParent(DivideRoot.Get(), false);
  // Set after the reparenting, so that the offset of ModeDivide does not shift the ghost away from
  // the model.
  ghost->GetTransform().SetPositionAndRotation(model->GetTransform().Position(), model->GetTransform().Rotation());

  // One material per skill: the last colour asked for shows on every ghost of the skill.
  static const int colorId = engine::Shader::PropertyToID("_Color");
  static const int powerId = engine::Shader::PropertyToID("_MainPower");
  const std::shared_ptr<engine::Material>& mat = GhostMaterialMap[skillId];
  mat->SetVector(colorId, glm::vec4(r, g, b, 1.0f));
  mat->SetFloat(powerId, pow);
  for (engine::MeshRenderer* renderer : ghost->GetComponentsInChildren<engine::MeshRenderer>()) {
    renderer->SetSharedMaterial(mat);
  }

  // Pausing the ghost at the same clip name and time freezes it in the model's pose. If either
  // unit is missing, or layer 0 plays nothing, no pose is copied.
  AnimationUnit* modelUnit = model->GetComponent<AnimationUnit>();
  AnimationUnit* ghostUnit = ghost->GetComponent<AnimationUnit>();
  if (modelUnit != nullptr && ghostUnit != nullptr) {
    if (const engine::AnimationState* state = modelUnit->GetCurAnimationStateAtLayer(0)) {
      ghostUnit->Pause(state->name, state->time);
    }
  }
  return ghost;
}

// The ghost leaves the visible root before the pool gets it. With no pool for the skill, as after
// Reset, the ghost is left untouched.
void CGhostEffectMan::ReleaseGhostModel(std::int32_t skillId, engine::SceneObject* ghost) {
  if (ghost == nullptr) return;
  auto pool = ModelPoolMap.find(skillId);
  if (pool == ModelPoolMap.end()) return;
  Park(*ghost, PoolRoot.Get());
  pool->second->Release(ghost);
}

// Uses find rather than the index operator, so asking about an unknown skill adds no empty entry.
// Null also means the template has been destroyed.
engine::SceneObject* CGhostEffectMan::ShapeTemplate(std::int32_t skillId) {
  auto it = ShapeTemplateMap.find(skillId);
  return it != ShapeTemplateMap.end() ? it->second.Get() : nullptr;
}

int CGhostEffectMan::WaitingCount(std::int32_t skillId) {
  auto it = ModelPoolMap.find(skillId);
  return it != ModelPoolMap.end() ? it->second->WaitingCount() : 0;
}

// The pools go before the templates they were built on. The root objects themselves stay in the
// scene.
void CGhostEffectMan::Reset() {
  ModelPoolMap.clear();
  GhostMaterialMap.clear();
  for (auto& [id, shape] : ShapeTemplateMap) {
    if (engine::SceneObject* o = shape.Get()) engine::Object::DestroyImmediate(o);
  }
  ShapeTemplateMap.clear();
  DivideRoot = nullptr;
  PoolRoot = nullptr;
}

}  // namespace client
