// What the character and effect checks share: the record each keeps from its Init to the end of
// its step (the templates to visit, the texture tables and the text report), the findings of one
// template, and the renderer lookups both scans make.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datacheck/OrderedMap.h"
#include "datacheck/ResourceCheckRecords.h"
#include "datacheck/SceneResourceCheck.h"
#include "datacheck/TextureInfo.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace client {

// One use of a texture by one material of one object of one template.
struct STextureInfo {
  std::string textureName;
  STextureInfo2 use;
};

// The findings of one template's scan. Each category reports a key once; the four texture
// categories and the census are kept so the report keeps its shape, though no rule of these
// checks fills them yet.
struct TemplateFindings {
  KeyedMessages materialMissing, shaderMissing, shaderError;
  KeyedMessages largeTexture, notPowerOfTwo, readWriteTexture, uncompressedTexture;
  OrderedMap<STextureInfo2Set> textureCensus;

  void AddTextureUse(const STextureInfo& info) { textureCensus.TryAdd(info.textureName).Add(info.use); }
  // The three material rules of one drawn slot: "<where>丢失!<slot>" for an empty slot, then
  // "<where> shader 丢失!<slot>" and "<where> shader 错误!<slot><shaderLead><shader>".
  void AddSlotFindings(const engine::Material* material, const std::string& where, const std::string& slot,
                       const char* shaderLead);
  // The categories in the order the text report lists them.
  std::string Text() const;
  // The textures used by more than one material slot, with their uses; empty when there is none.
  OrderedMap<STextureInfo2Set> DuplicateTextures() const;
};

// The record of a template check, filled by its step and written as its reports.
struct TemplateResourceRecord {
  std::vector<std::string> _AssetPathList;
  int32_t TextureLimit = 1024;
  std::vector<CDetailTextureInfo> LargeTextureList;
  std::vector<CDetailTextureInfo> NoStandardTextureList;
  std::vector<CDetailTextureInfo> RWTextureList;
  std::vector<CDetailTextureInfo> NoCompressTextureList;
  std::vector<OrderedMap<STextureInfo2Set>> _DuplicateTextureList;
  std::string _ErrorString;

  // Empties the report of a new step.
  void ClearFindings();
  // Appends one template's findings to the text report and its duplicated textures to their table.
  void TakeFindings(const TemplateFindings& findings);
};

namespace templatescan {

using MaterialSlots = std::vector<std::shared_ptr<engine::Material>>;

// The object's mesh renderer. The engine derives its particle renderers from mesh renderers; the
// checks ask for the renderer that draws a mesh, so a particle renderer does not count.
const engine::MeshRenderer* PlainMeshRenderer(const engine::SceneObject& object);

// A renderer's material slots: the shared ones, or the renderer's own when it shares none.
template <class R>
const MaterialSlots& SlotsOf(const R& renderer) {
  return !renderer.SharedMaterials().empty() ? renderer.SharedMaterials() : renderer.OwnMaterials();
}

// Every descendant of root (root excluded), depth first, that carries a skinned mesh renderer or a
// mesh renderer; with the slots of the skinned one when it has both.
struct RendererSlots {
  const engine::SceneObject* object;
  const MaterialSlots* slots;
};
std::vector<RendererSlots> CharacterRenderers(const engine::SceneObject* root);

// Every descendant of root (root excluded), depth first, that carries a particle system or a mesh
// renderer, or (when asked) a projector: the objects an effect draws with.
std::vector<const engine::SceneObject*> EffectObjects(const engine::SceneObject* root, bool withProjectors);

// The slots of the renderer a particle system of the given renderer shape emits from; null when
// the object's system has another shape or its shape names no renderer.
const MaterialSlots* EmitterSlots(const engine::SceneObject& object, engine::ParticleSystemShapeType shape);

// The paths of the bundles' assets, bundle by bundle in the order given; a bundle the asset map
// does not hold adds nothing.
std::vector<std::string> AssetPathsOf(const std::vector<std::string>& bundles);

// Whether `partName` is one of `parts` exactly on a template whose name holds one of `templates`.
bool IsPlayerPart(const std::vector<std::string>& templates, const std::vector<std::string>& parts,
                  const std::string& templateName, const std::string& partName);

// The six bundles of character-side templates.
const std::vector<std::string>& CharacterBundles();

}  // namespace templatescan
}  // namespace client
