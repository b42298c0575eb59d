/*
 * Takes a census of the shaders and keyword sets used by scenes, characters and effects, and runs
 * a set of usage checks on each shader met. The Scan methods walk the objects of a template and
 * pass every material they select to CheckMaterial, which files it by kind and then runs the
 * checks. The DoCheck routines wrap these scans and spread the work over frames. Results pile up
 * in the member maps and lists across templates until ClearAllShaderList empties them.
 */
#include "datacheck/ShaderResourceCheck.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/scene/CEngineUtil.h"
#include "datacheck/AssetBundleCheck.h"
#include "datacheck/DataCheckPaths.h"
#include "datacheck/GameDataCheckMan.h"
#include "datacheck/TemplateResourceCheck.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "fx/FxComponents.h"
#include "templates/Path.h"
#include "world/SceneConfig.h"

namespace client {

namespace {

// Keywords that only switch blending or clipping, dropped from the census of every shader but the
// vendor particle shader, whose variants they are.
constexpr std::array<std::string_view, 7> kBlendKeywords = {"BlendAdd",  "BlendAlpha", "BlendMul",     "BlendMul2",
                                                            "Clip_OFF",  "Clip_ON",    "Clip_ON_Alpha"};
// Keywords that every variant set carries anyway, dropped for every shader.
constexpr std::array<std::string_view, 18> kCommonKeywords = {
    "FrameBlend_OFF",        "FrameBlend_ON",   "VertLight_OFF",   "VertLight4_ON",        "VertLight4Normal_ON",
    "_USEREFLECTIONS_ON",    "_ENABLEREFLECTIONS_ON", "_ENABLECUSTOMFOG_ON", "_INVERT_ON", "HERO_COLOR_ADD_ON",
    "_NORMALMAP",            "_SPECGLOSSMAP",   "_ALPHAPREMULTIPLY_ON", "_METALLICGLOSSMAP", "_EMISSION",
    "_ALPHATEST_ON",         "SoftParticles_OFF", "SoftParticles_ON"};

template <size_t N>
bool Listed(const std::array<std::string_view, N>& names, const std::string& keyword) {
  return std::find(names.begin(), names.end(), keyword) != names.end();
}

}  // namespace

bool ShaderResourceCheck::CShaderEntry::Contains(const std::vector<std::string>& keywords) const {
  // This compares whole lists, order included, so it finds a match only if both sides were sorted
  // the same way. AddKeywords sorts before calling it.
  return std::find(keywordList.begin(), keywordList.end(), keywords) != keywordList.end();
}

void ShaderResourceCheck::Init() {
  // These paths are shared beyond this object and are set first, so that they are in place when
  // StoredSceneRecords parses the templates.
  Template::Path::BasePath = DataCheckPaths::GameResPath().generic_string();
  Template::Path::BinPath = "Data/";
  _SceneData = scenewalk::StoredSceneRecords();
  _WeatherConfig = WeatherSystemConfig();
  scenewalk::LoadWeatherConfig(_WeatherConfig);
  _CharacterAssetPathList = templatescan::AssetPathsOf(templatescan::CharacterBundles());
  _SfxAssetPathList = templatescan::AssetPathsOf({"sfx"});
}

void ShaderResourceCheck::ClearAllShaderList() {
  // The loops go over pointers so that the members themselves are cleared. A new map or list of
  // results has to be added here, or entries from an earlier run remain in it.
  for (ShaderMap* map : {&_SceneShaderDic, &_CharacterShaderDic, &_SfxShaderDic, &_AllShaderDic}) map->clear();
  for (std::vector<CUsedShaderEntry>* list :
       {&_UsedShaders_InternalError, &_UsedShaders_Standard, &_UsedShaders_NoUsedGrabPass, &_UsedShaders_TessmarkParticle,
        &_UsedShaders_Distortion_NoL3, &_UsedShaders_Distortion_L3, &_UsedShaders_DepthTexture,
        &_UsedShaders_CutoutBorder, &_UsedShaders_NoOutput}) {
    list->clear();
  }
}

bool ShaderResourceCheck::IsPlayerPart(const std::string& templateName, const std::string& partName) const {
  return templatescan::IsPlayerPart(_IgnoredPlayerTemplates, _IgnoredParts, templateName, partName);
}

bool ShaderResourceCheck::IsShaderFilterd(const std::string& name, const std::string& keyword) {
  // "BlendAdd" is dropped for any shader except the one named here, while "_EMISSION" is dropped
  // for that one as well.
  return (name != "Tessmark/PYR3/Particle" && Listed(kBlendKeywords, keyword)) || Listed(kCommonKeywords, keyword);
}

void ShaderResourceCheck::AddKeywords(ShaderMap& map, const std::string& name, const Keywords& keywords) {
  // The entry is created before filtering, so a shader whose keywords are all dropped still
  // appears in the census, with no keyword list.
  CShaderEntry& entry = map[name];
  std::vector<std::string> kept;
  for (const std::string& keyword : keywords) {
    if (!IsShaderFilterd(name, keyword)) kept.push_back(keyword);
  }
  if (kept.empty()) return;
  // Sorting makes the order in which a material holds its keywords irrelevant: {"B", "A"} and
  // {"A", "B"} are stored once, as one set.
  std::sort(kept.begin(), kept.end(), CultureLess());
  if (!entry.Contains(kept)) entry.keywordList.push_back(std::move(kept));
}

void ShaderResourceCheck::CheckMaterial(const engine::Material* material, const std::string& goName,
                                        const std::string& templateName, Kind kind, bool isL3,
                                        const std::string& standardLabel) {
  // An empty slot or a material without a shader has nothing to count, so callers may pass null
  // and need no test of their own.
  if (material == nullptr || !material->HasShader()) return;
  const std::string& shader = material->Shader();
  const Keywords& keywords = material->Keywords();
  switch (kind) {
    case Kind::Scene: AddSceneShader(shader, keywords); break;
    case Kind::Character: AddCharacterShader(shader, keywords); break;
    case Kind::Sfx: AddSfxShader(shader, keywords); break;
  }
  const std::string& mat = material->Name();
  CheckShader_InternalError(shader, mat, goName, templateName);
  // The label is appended to the newest entry of the list, which relies on CheckShader_Standard
  // returning true only when it has just added one. No other call may come between the two.
  if (CheckShader_Standard(shader, mat, goName, templateName)) _UsedShaders_Standard.back().shaderName += standardLabel;
  CheckShader_NoUsed_GrabPass(shader, mat, goName, templateName);
  CheckShader_TessmarkParticle(shader, mat, goName, templateName, keywords);
  CheckShader_Distortion(shader, mat, goName, templateName, isL3);
  CheckShader_DepthTexture(shader, mat, goName, templateName);
  CheckShader_CutoutBorder(shader, mat, goName, templateName);
  CheckShader_NoOutput(shader, mat, goName, templateName);
}

engine::Routine ShaderResourceCheck::DoCheckScene(std::string templateName, engine::SceneObject* root) {
  const SceneConfig* config = scenewalk::SceneConfigOf(templateName, *root);
  if (config == nullptr) co_return;
  co_await DoCheckSceneConfig(templateName, config);
  // Listed blocks take the place of the scene's own objects in the census; the two are not both
  // counted.
  if (!config->_BlockPositionList.empty()) {
    co_await DoCheckMeshRenderer(templateName, config);
  } else {
    co_await DoCheckMeshRenderer(templateName, static_cast<const engine::SceneObject*>(root));
  }
  co_await engine::NextFrame{};
}

engine::Routine ShaderResourceCheck::DoCheckSceneConfig(std::string templateName, const SceneConfig* config) {
  const std::string shortName = scenewalk::ShortName(templateName);
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  AssetBundleCheck& bundles = AssetBundleCheck::Instance();
  // Copying the regions into the coroutine frame keeps the list independent of config while the
  // routine waits between frames.
  const std::vector<RegionWeatherConfig> regions = config->_RegionIdGroup;
  for (size_t r = 0; r < regions.size(); ++r) {
    man.SetDesc(shortName + " 检查Region Config: " + std::to_string(r));
    man.SetPartProgress(static_cast<float>(r + 1) / static_cast<float>(regions.size()));
    co_await engine::NextFrame{};
    // Rain and snow looks borrow the sky of the time of day they fall in.
    for (const int id : {regions[r].DayID, regions[r].DuskID, regions[r].MorningID, regions[r].NightID}) {
      const WeatherData* look = GetEffectByID(id);
      if (look == nullptr) continue;
      const std::string path = look->_SkyBoxMatPath.value_or(std::string());
      const std::shared_ptr<engine::Asset> asset = path.empty() ? nullptr : bundles.LoadAsset(path);
      // A dynamic_cast of a null pointer gives null, so an empty path, a failed load and an asset
      // of another type all end at the one test below.
      const auto* material = dynamic_cast<const engine::Material*>(asset.get());
      if (material != nullptr) CheckMaterial(material, asset->Name(), templateName, Kind::Scene);
    }
  }
  co_await engine::NextFrame{};
}

engine::Routine ShaderResourceCheck::DoCheckMeshRenderer(std::string templateName, const SceneConfig* config) {
  // A block that does not load is the scene steps' finding; the census only skips it.
  std::string unreported;
  // The walk keeps references to unreported and, through the lambda, to templateName. Both live in
  // this coroutine's frame, which lasts until the awaited walk has finished.
  engine::Routine blocks = scenewalk::WalkBlocks(templateName, config, unreported,
                                                 [this, &templateName](const engine::SceneObject& block, const std::string&) {
                                                   ScanMeshRenderers(templateName, block);
                                                 });
  co_await std::move(blocks);
}

engine::Routine ShaderResourceCheck::DoCheckMeshRenderer(std::string templateName, const engine::SceneObject* root) {
  ScanMeshRenderers(templateName, *root);
  co_await engine::NextFrame{};
}

engine::Routine ShaderResourceCheck::DoCheckCharacter(std::string templateName, const engine::SceneObject* root) {
  ScanCharacter(templateName, root);
  co_await engine::NextFrame{};
}

engine::Routine ShaderResourceCheck::DoCheckSfx(std::string templateName, const engine::SceneObject* root) {
  ScanSfx(templateName, root);
  co_await engine::NextFrame{};
}

void ShaderResourceCheck::ScanMeshRenderers(const std::string& templateName, const engine::SceneObject& root) {
  std::vector<engine::SceneObject*> objects;
  CEngineUtil::FindChildLeaf(engine::ComponentTypeRegistry::Instance().IdOf<engine::MeshRenderer>(), &root, objects);
  for (const engine::SceneObject* object : objects) {
    // Having been found by the component search is not enough: PlainMeshRenderer may still return
    // null, and such an object is skipped. Unlike the effect scan, this one does not ask whether
    // the renderer is enabled.
    const engine::MeshRenderer* renderer = templatescan::PlainMeshRenderer(*object);
    if (renderer == nullptr) continue;
    for (const auto& material : templatescan::SlotsOf(*renderer)) {
      CheckMaterial(material.get(), object->Name(), templateName, Kind::Scene);
    }
  }
}

void ShaderResourceCheck::ScanCharacter(const std::string& templateName, const engine::SceneObject* root) {
  for (const auto& [object, slots] : templatescan::CharacterRenderers(root)) {
    // The outfit fills these parts; what the template holds there is never drawn.
    if (IsPlayerPart(templateName, object->Name())) continue;
    for (const auto& material : *slots) CheckMaterial(material.get(), object->Name(), templateName, Kind::Character);
  }
}

void ShaderResourceCheck::ScanSfx(const std::string& templateName, const engine::SceneObject* root) {
  const std::vector<const engine::SceneObject*> objects = templatescan::EffectObjects(root, true);
  // The root is tested here because isL3 is used for every object below. Without an FxLOD on the
  // root the flag is false everywhere, even under an object whose name holds "_L3".
  const bool hasLod = root != nullptr && root->GetComponent<FxLOD>() != nullptr;
  const auto isL3 = [&](const engine::SceneObject& object) {
    return hasLod && CEngineUtil::HasNameInParent(&object, root, "_L3");
  };
  for (const engine::SceneObject* object : objects) {
    const bool l3 = isL3(*object);
    // Each object is counted through the first branch that fits: particle system, then plain mesh,
    // then projector. A particle system whose renderer is missing or disabled ends the pass for
    // that object, so a projector on the same object is not looked at.
    if (object->GetComponent<engine::ParticleSystem>() != nullptr) {
      const auto* renderer = object->GetComponent<engine::ParticleSystemRenderer>();
      if (renderer == nullptr || !renderer->Enabled()) continue;
      for (const auto& material : templatescan::SlotsOf(*renderer)) {
        CheckMaterial(material.get(), object->Name(), templateName, Kind::Sfx, l3);
      }
    } else if (const engine::MeshRenderer* renderer = templatescan::PlainMeshRenderer(*object)) {
      // A disabled mesh renderer also ends the pass here instead of falling through to the
      // projector branch.
      if (!renderer->Enabled()) continue;
      for (const auto& material : templatescan::SlotsOf(*renderer)) {
        CheckMaterial(material.get(), object->Name(), templateName, Kind::Sfx, l3);
      }
    } else if (const auto* projector = object->GetComponent<engine::Projector>(); projector != nullptr &&
                                                                                   projector->Enabled()) {
      CheckMaterial(projector->SharedMaterial().get(), object->Name(), templateName, Kind::Sfx, l3);
    }
  }
  const std::pair<engine::ParticleSystemShapeType, const char*> emitters[] = {
      {engine::ParticleSystemShapeType::MeshRenderer, " [ps.shader.meshRenderer]"},
      {engine::ParticleSystemShapeType::SkinnedMeshRenderer, " ps.shape.skinnedMeshRenderer"}};
  // Emitter materials are counted in addition to the drawn ones, so an object can contribute
  // twice. Keyword sets already stored for a shader are not added again by AddKeywords.
  for (const auto& [shape, label] : emitters) {
    for (const engine::SceneObject* object : objects) {
      const templatescan::MaterialSlots* slots = templatescan::EmitterSlots(*object, shape);
      if (slots == nullptr) continue;
      for (const auto& material : *slots) {
        // The label marks entries that came from an emitter: a shaderName of "X" in the standard
        // list would become "X ps.shape.skinnedMeshRenderer". The other lists do not receive it.
        CheckMaterial(material.get(), object->Name(), templateName, Kind::Sfx, isL3(*object), label);
      }
    }
  }
}

}  // namespace client
