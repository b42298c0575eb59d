/*
 * Shared ground of the template checks: gathers the renderers and material slots of a template
 * copy and turns what is wrong with them into report text. The templatescan helpers pick the
 * objects and hand out pointers to their slots. Findings are collected by category in a
 * TemplateFindings, and TakeFindings then adds them to the lasting record. That record grows with
 * every call until ClearFindings empties it.
 */
#include "datacheck/TemplateResourceCheck.h"

#include <algorithm>

#include "core/scene/CEngineUtil.h"
#include "datacheck/AssetBundleCheck.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace client {

// The text is grouped by category, not by the order in which problems were met.
std::string TemplateFindings::Text() const {
  return materialMissing.Text() + shaderMissing.Text() + shaderError.Text() + largeTexture.Text() +
         notPowerOfTwo.Text() + readWriteTexture.Text() + uncompressedTexture.Text();
}

// Keeps the textures whose set of uses has more than one member: a texture with three uses stays,
// one with a single use is dropped.
OrderedMap<STextureInfo2Set> TemplateFindings::DuplicateTextures() const {
  OrderedMap<STextureInfo2Set> duplicates;
  for (const auto& [texture, uses] : textureCensus) {
    if (uses.size() > 1) duplicates.TryAdd(texture, uses);
  }
  return duplicates;
}

// Needed before a repeated run, because TakeFindings appends and old findings would otherwise stay
// in the report.
void TemplateResourceRecord::ClearFindings() {
  _ErrorString.clear();
  LargeTextureList.clear();
  NoStandardTextureList.clear();
  RWTextureList.clear();
  NoCompressTextureList.clear();
  _DuplicateTextureList.clear();
}

// A slot yields at most one finding, the first that applies, since the later tests need a material
// and then a shader to look at. shaderLead is the text put before the wrong shader's name and must
// not be null when that branch is reached.
void TemplateFindings::AddSlotFindings(const engine::Material* material, const std::string& where, const std::string& slot,
                                       const char* shaderLead) {
  if (material == nullptr) {
    const std::string text = where + "丢失!" + slot + "\n";
    // There is no material name to file this under, so the message serves as its own key. The two
    // cases below use the material's name.
    materialMissing.Add(text, text);
  } else if (!material->HasShader()) {
    shaderMissing.Add(material->Name(), where + " shader 丢失!" + slot + "\n");
  } else if (SceneResourceCheck::IsErrorShader(material->Shader())) {
    shaderError.Add(material->Name(), where + " shader 错误!" + slot + shaderLead + material->Shader() + "\n");
  }
}

// Adds one element to the duplicate list per call, and none when no texture is used twice, so the
// list has no empty maps.
void TemplateResourceRecord::TakeFindings(const TemplateFindings& findings) {
  _ErrorString += findings.Text();
  OrderedMap<STextureInfo2Set> duplicates = findings.DuplicateTextures();
  if (!duplicates.empty()) _DuplicateTextureList.push_back(std::move(duplicates));
}

namespace templatescan {

// Asking for mesh renderers can also bring back the renderer of a particle system, which is
// skipped here. Returns the first of the others, or null.
const engine::MeshRenderer* PlainMeshRenderer(const engine::SceneObject& object) {
  for (const engine::MeshRenderer* renderer : object.GetComponents<engine::MeshRenderer>()) {
    if (dynamic_cast<const engine::ParticleSystemRenderer*>(renderer) == nullptr) return renderer;
  }
  return nullptr;
}

// A skinned renderer wins over a plain one on the same object, and an object with just a particle
// renderer is left out. The results point into the template copy and are valid only while it
// lives.
std::vector<RendererSlots> CharacterRenderers(const engine::SceneObject* root) {
  const auto& registry = engine::ComponentTypeRegistry::Instance();
  std::vector<engine::SceneObject*> objects;
  CEngineUtil::FindChildLeaf(registry.IdOf<engine::SkinnedMeshRenderer>(), registry.IdOf<engine::MeshRenderer>(), root,
                             objects);
  std::vector<RendererSlots> found;
  for (const engine::SceneObject* object : objects) {
    if (const auto* skinned = object->GetComponent<engine::SkinnedMeshRenderer>()) {
      found.push_back({object, &SlotsOf(*skinned)});
    } else if (const engine::MeshRenderer* plain = PlainMeshRenderer(*object)) {
      found.push_back({object, &SlotsOf(*plain)});
    }
  }
  return found;
}

std::vector<const engine::SceneObject*> EffectObjects(const engine::SceneObject* root, bool withProjectors) {
  const auto& registry = engine::ComponentTypeRegistry::Instance();
  std::vector<engine::SceneObject*> found;
  // The search takes three types in any case; kNoComponentType fills the third place when
  // projectors are not wanted.
  const engine::ComponentTypeId projector =
      withProjectors ? registry.IdOf<engine::Projector>() : engine::kNoComponentType;
  CEngineUtil::FindChildLeaf(registry.IdOf<engine::ParticleSystem>(), registry.IdOf<engine::MeshRenderer>(), projector,
                             root, found);
  std::vector<const engine::SceneObject*> objects;
  for (const engine::SceneObject* object : found) {
    // The search also accepts objects by their mesh renderer type, so they are tested again: one
    // whose only mesh renderer belongs to a particle system passes through its ParticleSystem, not
    // through that renderer.
    if (object->GetComponent<engine::ParticleSystem>() != nullptr || PlainMeshRenderer(*object) != nullptr ||
        (withProjectors && object->GetComponent<engine::Projector>() != nullptr)) {
      objects.push_back(object);
    }
  }
  return objects;
}

// Gives the slots of the renderer a particle system emits from, provided its shape is the one
// asked for. Null covers no system, another shape and an unset renderer, so asking for
// MeshRenderer on a system shaped by a skinned mesh gives null.
const MaterialSlots* EmitterSlots(const engine::SceneObject& object, engine::ParticleSystemShapeType shape) {
  const auto* system = object.GetComponent<engine::ParticleSystem>();
  if (system == nullptr || system->Shape().shapeType != shape) return nullptr;
  if (shape == engine::ParticleSystemShapeType::MeshRenderer) {
    const engine::MeshRenderer* renderer = system->Shape().meshRenderer.Get();
    return renderer != nullptr ? &SlotsOf(*renderer) : nullptr;
  }
  if (shape != engine::ParticleSystemShapeType::SkinnedMeshRenderer) return nullptr;
  const engine::SkinnedMeshRenderer* renderer = system->Shape().skinnedMeshRenderer.Get();
  return renderer != nullptr ? &SlotsOf(*renderer) : nullptr;
}

// Paths follow the order of the bundles given, and repeats are kept. A bundle the map does not
// name adds nothing.
std::vector<std::string> AssetPathsOf(const std::vector<std::string>& bundles) {
  const AssetBundleCheck& check = AssetBundleCheck::Instance();
  std::vector<std::string> paths;
  for (const std::string& bundle : bundles) {
    const std::vector<std::string> names = check.GetAllAssetNamesOfBundle(bundle);
    paths.insert(paths.end(), names.begin(), names.end());
  }
  return paths;
}

// The template is matched by substring, the part by its whole name. With "humwarrior_m.prefab" and
// "body" listed, a path ending in that file name matches for part "body" but not for "body_01". An
// empty string among the templates would match every name.
bool IsPlayerPart(const std::vector<std::string>& templates, const std::vector<std::string>& parts,
                  const std::string& templateName, const std::string& partName) {
  const bool player = std::any_of(templates.begin(), templates.end(),
                                  [&](const std::string& name) { return templateName.find(name) != std::string::npos; });
  return player && std::find(parts.begin(), parts.end(), partName) != parts.end();
}

// Built on the first call and then shared, so the returned reference stays valid for callers that
// keep it.
const std::vector<std::string>& CharacterBundles() {
  static const std::vector<std::string> bundles = {"characters", "outward", "monsters", "fashion", "weapons", "wing"};
  return bundles;
}

}  // namespace templatescan
}  // namespace client
