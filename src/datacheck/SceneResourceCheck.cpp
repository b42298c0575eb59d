/*
 * Checks one scene prefab at a time for terrain, skybox and material faults and gathers the
 * findings as report text. DoCheckScene drives the steps: it stops when the object has no
 * SceneConfig, then looks at the terrains, the skies of the regions, and the mesh renderers of
 * either the listed blocks or the scene object itself. The steps are coroutines that wait for
 * frames between items, so the scene copy and its SceneConfig must stay alive until the routine
 * ends. Init has to run first, because it sets the TextureLimit that cubemap sizes are compared
 * with and loads the weather settings.
 */
#include "datacheck/SceneResourceCheck.h"

#include "core/scene/CEngineUtil.h"
#include "datacheck/AssetBundleCheck.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "datacheck/TemplateResourceCheck.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Cubemap.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "world/SceneConfig.h"

namespace client {

namespace {

std::vector<engine::SceneObject*> Descendants(engine::ComponentTypeId type, const engine::SceneObject& root) {
  std::vector<engine::SceneObject*> found;
  CEngineUtil::FindChildLeaf(type, &root, found);
  return found;
}

std::string Num(int64_t value) { return std::to_string(value); }

}  // namespace

void SceneResourceCheck::Init(int32_t textureLimit) {
  TextureLimit = textureLimit;
  _SceneData = LoadSceneTemplateRecords();
  // The config is reset before loading because a file that cannot be opened leaves it untouched;
  // without the reset, a second Init could keep the settings of the first.
  _WeatherConfig = WeatherSystemConfig();
  scenewalk::LoadWeatherConfig(_WeatherConfig);
}

engine::Routine SceneResourceCheck::DoCheckScene(std::string scenePath, engine::SceneObject* copy) {
  const SceneConfig* config = scenewalk::SceneConfigOf(scenePath, *copy);
  if (config == nullptr) co_return;
  // This call must stay behind the null test above, since DoCheckTerrains dereferences the
  // SceneConfig component without testing it again.
  co_await DoCheckTerrains(scenePath, copy);
  co_await DoCheckSceneConfig(scenePath, config);
  // A scene that lists blocks has its renderers checked on the block templates, and the renderers
  // on the scene object itself are then not visited. Only an empty list leads to the scene's own
  // objects.
  if (!config->_BlockPositionList.empty()) {
    co_await DoCheckBlockRenderers(scenePath, config);
  } else {
    co_await DoCheckOwnRenderers(scenePath, copy);
  }
  co_await engine::NextFrame{};
}

engine::Routine SceneResourceCheck::DoCheckTerrains(std::string scenePath, engine::SceneObject* copy) {
  const SceneConfig& config = *copy->GetComponent<SceneConfig>();
  std::vector<const engine::Terrain*> terrains;
  // Terrains named by the lightmap data come first. If that yields none that has terrain data, the
  // search below goes through the scene's objects instead, so the two sources are never mixed in
  // one check.
  for (const TerrainLightmapInfo& info : config._LightmapConfig._TerrainLightmapInfos) {
    if (info._Terrain && info._Terrain->HasTerrainData()) terrains.push_back(info._Terrain.Get());
  }
  // The two lists have always worded the unreadable-layer message apart; tools that read the
  // report match either form.
  const bool fromLightmaps = !terrains.empty();
  if (!fromLightmaps) {
    const auto type = engine::ComponentTypeRegistry::Instance().IdOf<engine::Terrain>();
    for (const engine::SceneObject* object : Descendants(type, *copy)) {
      const engine::Terrain* terrain = object->GetComponent<engine::Terrain>();
      if (terrain != nullptr && terrain->HasTerrainData()) terrains.push_back(terrain);
    }
  }
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  const std::string shortName = scenewalk::ShortName(scenePath);
  for (size_t t = 0; t < terrains.size(); ++t) {
    const engine::Terrain& terrain = *terrains[t];
    const std::string name = terrain.GetSceneObject().Name();
    const engine::TerrainTextureData& data = terrain.TextureData();
    CDetailTerrainInfo info;
    info.terrainName = name;
    info.terrainSize = {terrain.Size().x, terrain.Size().z};
    info.terrainBaseTexResolution = data.baseMapResolution;
    info.terrainAlphaTexResolution = data.alphamapResolution;
    // Entries are appended, one per terrain, so checking the same path twice without clearing the
    // map would list its terrains twice.
    _DicTerrainInfo[scenePath].push_back(info);

    man.SetDesc(shortName + " 检查Terrain: " + name);
    // Counting from t + 1 makes the last terrain reach exactly 1: three terrains give about 0.33,
    // 0.67 and 1. With no terrains the loop body never runs, so there is no division by zero.
    man.SetPartProgress(static_cast<float>(t + 1) / static_cast<float>(terrains.size()));
    co_await engine::NextFrame{};

    const std::string head = scenePath + " 的 terrain " + name + (fromLightmaps ? "  的 " : " 的 ");
    for (size_t i = 0; i < data.splatTextures.size(); ++i) {
      const engine::Texture2D* texture = data.splatTextures[i].get();
      if (texture == nullptr) {
        AddErrorString(scenePath + " 的 terrain " + name + " 的 splatTexture " + Num(static_cast<int64_t>(i)) + " 为空！\n");
        continue;
      }
      // Each mip level is tried in turn, and the first one that cannot be read ends the loop. A
      // texture therefore adds at most one message, carrying the error text of that level.
      for (int level = 0; level < texture->MipmapCount(); ++level) {
        std::string error;
        if (CEngineUtil::CanGetPixel32(texture, level, error)) continue;
        AddErrorString(head + "splatTexture " + Num(static_cast<int64_t>(i)) + " 无法读取像素，请确保Texture开启read/write权限: " + texture->Name() +
                       (fromLightmaps ? ", Message:" : ", Message: ") + error + "\n");
        break;
      }
    }
    // Four layers pass and five are reported.
    if (data.alphamapLayers > 4) {
      AddErrorString(scenePath + " 的 terrain " + name + " 的 alphamapLayers 大于 4，必须减小到4以内!\n");
    }
    for (size_t i = 0; i < data.alphamapTextures.size(); ++i) {
      if (data.alphamapTextures[i] == nullptr) {
        AddErrorString(scenePath + " 的 terrain " + name + " 的 alphamapTexture " + Num(static_cast<int64_t>(i)) +
                       " 为空！\n");
      }
    }
    if (data.detailPrototypes > 0) {
      AddErrorString(scenePath + " 的 terrain " + name + " 包含detailMap(草地?" "?) 个数: " + Num(data.detailPrototypes) +
                     "，建议去掉!\n");
    }
  }
  co_await engine::NextFrame{};
}

engine::Routine SceneResourceCheck::DoCheckSceneConfig(std::string scenePath, const SceneConfig* config) {
  const std::string shortName = scenewalk::ShortName(scenePath);
  // These findings are collected across all regions and times of day and written together after
  // the loop. A sky is often shared, so most are filed under the name of the asset rather than the
  // region that led to it.
  KeyedMessages materialMissing, shaderMissing, shaderError, tooLarge, notSquare;
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  AssetBundleCheck& bundles = AssetBundleCheck::Instance();
  const size_t regions = config->_RegionIdGroup.size();
  for (size_t r = 0; r < regions; ++r) {
    man.SetDesc(shortName + " 检查Region Config: " + Num(static_cast<int64_t>(r)));
    man.SetPartProgress(static_cast<float>(r + 1) / static_cast<float>(regions));
    co_await engine::NextFrame{};
    const RegionWeatherConfig& region = config->_RegionIdGroup[r];
    for (const int id : {region.DayID, region.DuskID, region.MorningID, region.NightID}) {
      const WeatherData* look = GetEffectByID(id);
      // An ID without weather data is passed over without a message.
      if (look == nullptr) continue;
      const std::string cubePath = look->_SkyConifg._CubeMapPath.value_or(std::string());
      // The result is null for an empty path, a failed load and an asset that is not a cubemap.
      // The later test on cubePath separates the first case, which is no error, from the other
      // two.
      const auto cube = std::dynamic_pointer_cast<engine::Cubemap>(cubePath.empty() ? nullptr : bundles.LoadAsset(cubePath));
      if (cube) {
        const int w = cube->Width();
        const int h = cube->Height();
        // The limit itself is allowed: with TextureLimit at 1024, a side of 1024 passes and 1025
        // is reported.
        if (w > TextureLimit || h > TextureLimit) {
          tooLarge.Add(cube->Name(), scenePath + " 的SKYBOX CubeMap贴图大小大于" + Num(TextureLimit) + "，建议缩小! 宽高: " +
                                         Num(w) + " " + Num(h) + " 贴图: " + cube->Name() + " \n");
        }
        // A 1024 by 512 cubemap is reported for its unequal sides before IsPOT is called. Testing
        // only the width is enough, since IsPOT is reached only when both sides are equal.
        if (w != h || !GameDataCheckMan::IsPOT(static_cast<uint32_t>(w))) {
          notSquare.Add(cube->Name(), scenePath + " 的SKYBOX CubeMap贴图长宽不相等或不是2的n次幂，无法压缩，建议修改! 宽高: " +
                                          Num(w) + " " + Num(h) + " 贴图: " + cube->Name() + " \n");
        }
      } else if (!cubePath.empty()) {
        AddErrorString(scenePath + " sceneConfig 的SKYBOX cubemap加载失败, 区域Id: " + Num(static_cast<int64_t>(r)) +
                       ", CubeMapPath: " + cubePath + "\n");
      }
      const std::string matPath = look->_SkyBoxMatPath.value_or(std::string());
      const std::shared_ptr<engine::Asset> asset = matPath.empty() ? nullptr : bundles.LoadAsset(matPath);
      if (!asset) continue;
      // The raw pointer is borrowed from asset, which keeps the material loaded for the rest of
      // this pass.
      const auto* material = dynamic_cast<const engine::Material*>(asset.get());
      if (material == nullptr) {
        const std::string text = scenePath + " 的SKYBOX material丢失! 材质: " + matPath + "\n";
        materialMissing.Add(text, text);
      } else if (!material->HasShader()) {
        shaderMissing.Add(material->Name(), scenePath + " 的SKYBOX material shader 丢失! 材质: " + matPath + "\n");
      } else if (IsErrorShader(material->Shader())) {
        shaderError.Add(material->Name(), scenePath + " 的SKYBOX material shader 错误! 材质: " + matPath +
                                              ", shader名称: " + material->Shader() + "\n");
      }
    }
  }
  // The groups are written by kind of fault, not by region. Cubemap load failures were already
  // reported inside the loop, so they come before all of these.
  AddErrorString(materialMissing.Text() + shaderMissing.Text() + shaderError.Text() + tooLarge.Text() + notSquare.Text());
  co_await engine::NextFrame{};
}

void SceneResourceCheck::CheckRenderers(const std::string& scenePath, const engine::SceneObject& root,
                                        RendererFindings& out) {
  const auto type = engine::ComponentTypeRegistry::Instance().IdOf<engine::MeshRenderer>();
  for (const engine::SceneObject* object : Descendants(type, root)) {
    // A particle renderer is a mesh renderer to the engine, but an effect's unused second slot is
    // no lost material of the scene's meshes.
    const engine::MeshRenderer* renderer = templatescan::PlainMeshRenderer(*object);
    if (renderer == nullptr) continue;
    const auto& materials = templatescan::SlotsOf(*renderer);
    for (size_t i = 0; i < materials.size(); ++i) {
      const std::string where = " prefab: " + object->Name() + " 材质: " + Num(static_cast<int64_t>(i));
      const engine::Material* material = materials[i].get();
      if (material == nullptr) {
        const std::string text = scenePath + " material丢失!" + where + "\n";
        // An empty slot has no material name to serve as a key, so the full message is used, which
        // tells objects and slots apart. The shader findings below are keyed by material name
        // instead.
        out.materialMissing.Add(text, text);
      } else if (!material->HasShader()) {
        out.shaderMissing.Add(material->Name(), scenePath + " material shader 丢失!" + where + "\n");
      } else if (IsErrorShader(material->Shader())) {
        out.shaderError.Add(material->Name(),
                            scenePath + " material shader 错误!" + where + ", shader名称: " + material->Shader() + "\n");
      }
    }
  }
}

engine::Routine SceneResourceCheck::DoCheckBlockRenderers(std::string scenePath, const SceneConfig* config) {
  RendererFindings findings;
  // The walk writes blocks that fail to load straight into _ErrorString, so those lines come
  // before the material findings added below. The lambda holds references to scenePath and
  // findings, which live in this coroutine's frame and stay valid because the walk is awaited
  // here.
  co_await scenewalk::WalkBlocks(scenePath, config, _ErrorString,
                                 [&](const engine::SceneObject& block, const std::string&) {
                                   CheckRenderers(scenePath, block, findings);
                                 });
  AddErrorString(findings.Text());
  co_await engine::NextFrame{};
}

engine::Routine SceneResourceCheck::DoCheckOwnRenderers(std::string scenePath, engine::SceneObject* copy) {
  RendererFindings findings;
  CheckRenderers(scenePath, *copy, findings);
  AddErrorString(findings.Text());
  co_await engine::NextFrame{};
}

}  // namespace client
