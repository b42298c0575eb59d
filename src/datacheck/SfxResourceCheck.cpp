/*
 * Checks effect templates for missing materials and shader faults, and for empty entries in the
 * key object list of FxLOD. ScanParticleSystems first looks at the materials each object is drawn
 * with, then at the meshes that particle systems emit from, and hands all findings over together
 * at the end. DoCheckParticleSystem wraps that scan in a routine that then waits a frame, while
 * DoCheckFxLOD stands on its own and writes straight to _ErrorString.
 */
#include "datacheck/SfxResourceCheck.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "fx/FxComponents.h"

namespace client {

namespace {

using templatescan::MaterialSlots;

// Pass 1: the renderer that draws the object, when it is enabled.
const MaterialSlots* DrawnSlots(const engine::SceneObject& object) {
  // An object with a particle system is judged by its particle renderer alone. If that renderer is
  // missing or disabled the result is null, with no fallback to a plain mesh renderer. The
  // returned pointer refers to the renderer's own slots, so the object must outlive its use.
  const engine::MeshRenderer* renderer = object.GetComponent<engine::ParticleSystem>() != nullptr
                                             ? object.GetComponent<engine::ParticleSystemRenderer>()
                                             : templatescan::PlainMeshRenderer(object);
  if (renderer == nullptr || !renderer->Enabled()) return nullptr;
  return &templatescan::SlotsOf(*renderer);
}

void CheckEmitter(const std::string& templateName, const engine::SceneObject& object, const MaterialSlots& slots,
                  const std::string& label, TemplateFindings& findings) {
  const std::string where = templateName + " ParticleSystem.shape." + label + " material";
  for (size_t i = 0; i < slots.size(); ++i) {
    const engine::Material* material = slots[i].get();
    const std::string slot = " prefab: " + object.Name() + " 材质: " + std::to_string(i);
    // Only the first slot is drawn by an emitter, so only an empty first slot is a fault.
    if (material == nullptr && i != 0) continue;
    findings.AddSlotFindings(material, where, slot, ", shader名称: ");
  }
}

}  // namespace

void SfxResourceCheck::Init(int32_t textureLimit) {
  TextureLimit = textureLimit;
  _AssetPathList = templatescan::AssetPathsOf({"sfx"});
}

engine::Routine SfxResourceCheck::DoCheckParticleSystem(std::string templateName, const engine::SceneObject* root) {
  ScanParticleSystems(templateName, root);
  co_await engine::NextFrame{};
}

void SfxResourceCheck::ScanParticleSystems(const std::string& templateName, const engine::SceneObject* root) {
  const std::vector<const engine::SceneObject*> found = templatescan::EffectObjects(root, false);

  TemplateFindings findings;
  for (const engine::SceneObject* object : found) {
    const MaterialSlots* slots = DrawnSlots(*object);
    if (slots == nullptr) continue;
    const std::string where = " prefab: " + object->Name();
    // With slots {null, null, A}, slot 0 is reported as missing, slot 1 is skipped and slot 2
    // still has its shader checked.
    for (size_t i = 0; i < slots->size(); ++i) {
      const engine::Material* material = (*slots)[i].get();
      // Particles draw with the first material only; later empty slots are never used.
      if (material == nullptr && i != 0) continue;
      findings.AddSlotFindings(material, templateName + " material", where, " shader名称: ");
    }
  }
  const std::pair<engine::ParticleSystemShapeType, const char*> emitters[] = {
      {engine::ParticleSystemShapeType::MeshRenderer, "meshRenderer"},
      {engine::ParticleSystemShapeType::SkinnedMeshRenderer, "skinnedMeshRenderer"}};
  // The shape is the outer loop, so findings on mesh emitters for all objects come before those on
  // skinned mesh emitters. An object with a disabled renderer is still visited here, because its
  // emitter is looked up separately.
  for (const auto& [shape, label] : emitters) {
    for (const engine::SceneObject* object : found) {
      const MaterialSlots* slots = templatescan::EmitterSlots(*object, shape);
      if (slots != nullptr) CheckEmitter(templateName, *object, *slots, label, findings);
    }
  }
  TakeFindings(findings);
}

engine::Routine SfxResourceCheck::DoCheckFxLOD(std::string templateName, const engine::SceneObject* root) {
  const FxLOD* lod = root != nullptr ? root->GetComponent<FxLOD>() : nullptr;
  // The search stops at the first empty key, so a template gets one line however many keys are
  // empty. A missing root, a missing FxLOD and an empty key list all pass without a message.
  if (lod != nullptr && std::any_of(lod->allKeyGameObjects.begin(), lod->allKeyGameObjects.end(),
                                    [](const engine::Handle<engine::SceneObject>& key) { return !key; })) {
    _ErrorString += "特效包含FOD，但allKeyGameObjects中有GameObject为空! " + templateName + "\n";
  }
  co_await engine::NextFrame{};
}

}  // namespace client
