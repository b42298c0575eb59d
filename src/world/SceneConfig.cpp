/*
 * Describes the scene data types to the engine and applies stored lightmap values to renderers and
 * terrains. Each DeclareFields pairs a name with a member, or with a getter and setter where
 * assigning needs extra work. Types using FieldList are components that RegisterSceneConfigTypes
 * registers by name, while those using RecordFieldList are plain records. Once its fields are
 * filled, SceneBlocks can switch between its default lightmap values and the numbered
 * alternatives.
 */
#include "world/SceneConfig.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/render/LightmapSettings.h"
#include "world/LightMapAssetLoader.h"
#include "world/LightingSetting.h"

namespace client {

void CPositionSetting::DeclareFields(engine::RecordFieldList<CPositionSetting>& f) {
  // The engine is given the string, not the C++ identifier. A member can be renamed without
  // touching the data, but a changed string no longer matches data stored under the old name.
  f.Add("_BlockName", &CPositionSetting::_BlockName)
      .Add("_BlockPosition", &CPositionSetting::_BlockPosition)
      .Add("_ShowDistance", &CPositionSetting::_ShowDistance)
      .Add("_SceneQuality", &CPositionSetting::_SceneQuality)
      .Add("_LightIndexArray", &CPositionSetting::_LightIndexArray)
      .Add("_RegionArray", &CPositionSetting::_RegionArray)
      .Add("_EffectiveType", &CPositionSetting::_EffectiveType);
}

// ApplyLightmapInfos finds its target through the _Renderer handle alone; _RendererName plays no
// part there.
void RendererLightmapInfo::DeclareFields(engine::RecordFieldList<RendererLightmapInfo>& f) {
  f.Add("_Renderer", &RendererLightmapInfo::_Renderer)
      .Add("_RendererName", &RendererLightmapInfo::_RendererName)
      .Add("_LightmapIndex", &RendererLightmapInfo::_LightmapIndex)
      .Add("_LightmapScaleOffset", &RendererLightmapInfo::_LightmapScaleOffset);
}

// Matches RendererLightmapInfo except that its target is a terrain, which is why
// ApplyLightmapInfos needs a second loop.
void TerrainLightmapInfo::DeclareFields(engine::RecordFieldList<TerrainLightmapInfo>& f) {
  f.Add("_Terrain", &TerrainLightmapInfo::_Terrain)
      .Add("_TerrainName", &TerrainLightmapInfo::_TerrainName)
      .Add("_LightmapIndex", &TerrainLightmapInfo::_LightmapIndex)
      .Add("_LightmapScaleOffset", &TerrainLightmapInfo::_LightmapScaleOffset);
}

void LightmapsConfig::DeclareFields(engine::RecordFieldList<LightmapsConfig>& f) {
  f.Add("_LightmapMode", &LightmapsConfig::_LightmapMode)
      .Add("_LightmapBundleName", &LightmapsConfig::_LightmapBundleName)
      .Add("_LightmapAssetName", &LightmapsConfig::_LightmapAssetName)
      .Add("_MeshLightmapInfos", &LightmapsConfig::_MeshLightmapInfos)
      .Add("_TerrainLightmapInfos", &LightmapsConfig::_TerrainLightmapInfos);
}

void RegionWeatherConfig::DeclareFields(engine::RecordFieldList<RegionWeatherConfig>& f) {
  f.Add("MorningID", &RegionWeatherConfig::MorningID)
      .Add("DayID", &RegionWeatherConfig::DayID)
      .Add("DuskID", &RegionWeatherConfig::DuskID)
      .Add("NightID", &RegionWeatherConfig::NightID)
      .Add("RainID", &RegionWeatherConfig::RainID)
      .Add("SnowID", &RegionWeatherConfig::SnowID);
}

void ColliderInfo::DeclareFields(engine::RecordFieldList<ColliderInfo>& f) {
  // "ColiderType" has a single l in the string too, as does "ColiderInfos" below. Both are field
  // names in their own right, so changing the spelling changes which data they match.
  f.Add("ColiderType", &ColliderInfo::ColiderType)
      .Add("Layer", &ColliderInfo::Layer)
      .Add("Pos", &ColliderInfo::Pos)
      .Add("Rot", &ColliderInfo::Rot)
      .Add("Scale", &ColliderInfo::Scale)
      .Add("Center", &ColliderInfo::Center)
      .Add("Size", &ColliderInfo::Size)
      .Add("Radius", &ColliderInfo::Radius)
      .Add("Height", &ColliderInfo::Height);
}

void ColliderInfosArray::DeclareFields(engine::RecordFieldList<ColliderInfosArray>& f) {
  f.Add("PosX", &ColliderInfosArray::PosX).Add("PosZ", &ColliderInfosArray::PosZ).Add("ColiderInfos", &ColliderInfosArray::ColiderInfos);
}

// Most entries bind straight to a member. _SceneType and the three collider lists go through
// setters, because one needs a range check and the others must record that a value arrived.
void SceneConfig::DeclareFields(engine::FieldList<SceneConfig>& fields) {
  using Boxes = std::vector<engine::Handle<engine::BoxCollider>>;
  using Capsules = std::vector<engine::Handle<engine::CapsuleCollider>>;
  using Infos = std::vector<ColliderInfo>;
  fields.Add("_RegionIdGroup", &SceneConfig::_RegionIdGroup)
      .Add("_BlockPositionList", &SceneConfig::_BlockPositionList)
      .Add("_LightmapConfig", &SceneConfig::_LightmapConfig)
      .Add<int>(
          "_SceneType", [](const SceneConfig& c) { return static_cast<int>(c._SceneType); },
          [](SceneConfig& c, const int& v) {
            // Only 1 to 4 are cast to the enum; a value such as 0 or 7 is ignored and _SceneType
            // keeps what it had.
            if (v >= 1 && v <= 4) c._SceneType = static_cast<SceneType>(v);
          })
      .Add("_LightRegionName", &SceneConfig::_LightRegionName)
      .Add("_TexCount", &SceneConfig::_TexCount)
      .Add<Boxes>(
          "_BoxColliders", [](const SceneConfig& c) { return c._BoxColliders; },
          [](SceneConfig& c, const Boxes& v) {
            c._BoxColliders = v;
            // Set whatever the list holds, so an empty list that was supplied can be told from one
            // that never was.
            c._HasBoxColliders = true;
          })
      .Add<Capsules>(
          "_CapsuleColliders", [](const SceneConfig& c) { return c._CapsuleColliders; },
          [](SceneConfig& c, const Capsules& v) {
            c._CapsuleColliders = v;
            // Kept apart from the box flag, since either list can be supplied without the other.
            c._HasCapsuleColliders = true;
          })
      .Add<Infos>(
          "_ColliderInfos", [](const SceneConfig& c) { return c._ColliderInfos; },
          [](SceneConfig& c, const Infos& v) {
            // These are collider descriptions held by value, unlike the two lists above, which
            // hold handles to engine colliders.
            c._ColliderInfos = v;
            c._HasColliderInfos = true;
          })
      .Add("BundleName", &SceneConfig::BundleName);
}

void SceneBlockDistance::DeclareFields(engine::FieldList<SceneBlockDistance>& fields) {
  fields.Add("distance", &SceneBlockDistance::distance).Add("sceneQuality", &SceneBlockDistance::sceneQuality);
}

void SceneSettingOperation::DeclareFields(engine::FieldList<SceneSettingOperation>& fields) {
  fields.Add("rendererList", &SceneSettingOperation::rendererList);
}

void MeshLightmapSetting::DeclareFields(engine::FieldList<MeshLightmapSetting>& fields) {
  fields.Add("lightmapIndex", &MeshLightmapSetting::lightmapIndex)
      .Add("lightmapScaleOffset", &MeshLightmapSetting::lightmapScaleOffset);
}

// Pairs one renderer with a list of alternative lightmap values. The position in that list is the
// number passed to ChangeLightMapInfo, so reordering entries changes which set a number selects.
void ObjecttLightSetting::DeclareFields(engine::RecordFieldList<ObjecttLightSetting>& f) {
  f.Add("_Renderer", &ObjecttLightSetting::_Renderer).Add("_RendererLightInfo", &ObjecttLightSetting::_RendererLightInfo);
}

// The mesh and terrain lists are the default values, applied for index -1; _ObjectLightInfo holds
// the alternatives for indices from 0 up.
void SceneBlocks::DeclareFields(engine::FieldList<SceneBlocks>& fields) {
  fields.Add("_MeshLightmapInfos", &SceneBlocks::_MeshLightmapInfos)
      .Add("_TerrainLightmapInfos", &SceneBlocks::_TerrainLightmapInfos)
      .Add("_EffectiveType", &SceneBlocks::_EffectiveType)
      .Add("_ObjectLightInfo", &SceneBlocks::_ObjectLightInfo);
}

// Copies the stored index and scale offset to each target. An entry whose handle gives null is
// skipped, so a missing renderer or terrain does not stop the others.
void ApplyLightmapInfos(const std::vector<RendererLightmapInfo>& meshes, const std::vector<TerrainLightmapInfo>& terrains) {
  for (const RendererLightmapInfo& info : meshes) {
    if (engine::MeshRenderer* renderer = info._Renderer.Get()) {
      renderer->SetLightmapIndex(info._LightmapIndex);
      renderer->SetLightmapScaleOffset(info._LightmapScaleOffset);
    }
  }
  for (const TerrainLightmapInfo& info : terrains) {
    if (engine::Terrain* terrain = info._Terrain.Get()) {
      terrain->SetLightmapIndex(info._LightmapIndex);
      terrain->SetLightmapScaleOffset(info._LightmapScaleOffset);
    }
  }
}

// An index of -1 restores the defaults on meshes and terrains. From 0 up it selects an alternative
// for renderers only, leaving terrains as they are: with index 2, a renderer with three entries
// takes the third and one with two is unchanged.
void SceneBlocks::ChangeLightMapInfo(int lightAssetIndex) {
  if (lightAssetIndex == -1) {
    ApplyLightmapInfos(_MeshLightmapInfos, _TerrainLightmapInfos);
    // Comes after the values are written, so the refresh works from the restored ones.
    engine::LightmapSettings::RefreshGlobalIllumination();
    return;
  }
  // Keeps other negative numbers out of the unsigned cast below, where -2 would turn into a huge
  // index.
  if (lightAssetIndex < 0) return;
  const auto k = static_cast<size_t>(lightAssetIndex);
  for (const ObjecttLightSetting& setting : _ObjectLightInfo) {
    engine::MeshRenderer* renderer = setting._Renderer.Get();
    // A set without entry k leaves that renderer as it is rather than reading past the list.
    if (renderer == nullptr || k >= setting._RendererLightInfo.size()) continue;
    renderer->SetLightmapIndex(setting._RendererLightInfo[k]._LightmapIndex);
    renderer->SetLightmapScaleOffset(setting._RendererLightInfo[k]._LightmapScaleOffset);
  }
}

void RegisterSceneConfigTypes() {
  // The initialiser of a function-local static runs once, even with several threads calling, so
  // repeated calls register nothing twice.
  static const bool registered = [] {
    auto& registry = engine::ComponentTypeRegistry::Instance();
    // The scene types hold handles to renderers, terrains and colliders, so those engine types are
    // registered here too, ahead of them.
    engine::MeshRenderer::RegisterType();
    engine::Terrain::RegisterType();
    engine::Collider::RegisterTypes();
    registry.Register<SceneConfig>("SceneConfig");
    registry.Register<SceneBlockDistance>("SceneBlockDistance");
    registry.Register<SceneSettingOperation>("SceneSettingOperation");
    registry.Register<MeshLightmapSetting>("MeshLightmapSetting");
    registry.Register<SceneBlocks>("SceneBlocks");
    registry.Register<LightMapAssetLoader>("LightMapAssetLoader");
    RegisterWeatherTypes();
    return true;
  }();
  (void)registered;
}

}  // namespace client
