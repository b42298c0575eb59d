// The authored configuration of a world scene and the small authored components that ride on
// scene roots and blocks. The client only reads them (SceneConfig::BundleName excepted, which the
// block streaming fills in when the scene leaves it empty). Field names are the authored ones,
// as the scene and block templates carry them.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"

namespace client {

// One streamed block of the scene.
struct CPositionSetting {
  std::string _BlockName;         // asset path of the block's template, also its key
  glm::vec3 _BlockPosition{0.0f};  // local position under the blocks root
  int _ShowDistance = 0;           // load distance in metres before the load factor
  int _SceneQuality = 0;           // lowest scene quality level that shows the block
  std::vector<int> _LightIndexArray;
  std::vector<int> _RegionArray;  // block regions where it may load; empty = everywhere
  int _EffectiveType = 0;         // 1: the block has night-light animations
  static void DeclareFields(engine::RecordFieldList<CPositionSetting>& f);
};

struct RendererLightmapInfo {
  engine::Handle<engine::MeshRenderer> _Renderer;
  std::string _RendererName;
  int _LightmapIndex = 0;
  glm::vec4 _LightmapScaleOffset{0.0f};
  static void DeclareFields(engine::RecordFieldList<RendererLightmapInfo>& f);
};

struct TerrainLightmapInfo {
  engine::Handle<engine::Terrain> _Terrain;
  std::string _TerrainName;
  int _LightmapIndex = 0;
  glm::vec4 _LightmapScaleOffset{0.0f};
  static void DeclareFields(engine::RecordFieldList<TerrainLightmapInfo>& f);
};

struct LightmapsConfig {
  int _LightmapMode = 0;
  std::string _LightmapBundleName;  // authored; the asset always comes from bundle "scenes"
  std::string _LightmapAssetName;
  std::vector<RendererLightmapInfo> _MeshLightmapInfos;
  std::vector<TerrainLightmapInfo> _TerrainLightmapInfos;
  static void DeclareFields(engine::RecordFieldList<LightmapsConfig>& f);
};

enum class SceneType : int {
  ENSceneType_Neither = 1,
  ENSceneType_RegionSplit = 2,
  ENSceneType_BlockSplit = 3,
  ENSceneType_Both = 4,
};

// Look ids of one light region, by day phase and weather.
struct RegionWeatherConfig {
  int MorningID = 0, DayID = 0, DuskID = 0, NightID = 0, RainID = 0, SnowID = 0;
  static void DeclareFields(engine::RecordFieldList<RegionWeatherConfig>& f);
};

// One streamed collider.
struct ColliderInfo {
  int ColiderType = 0;  // 1 box; anything else a capsule
  int Layer = 0;
  glm::vec3 Pos{0.0f}, Rot{0.0f}, Scale{1.0f}, Center{0.0f}, Size{0.0f};
  float Radius = 0.0f;
  float Height = 0.0f;
  static void DeclareFields(engine::RecordFieldList<ColliderInfo>& f);
};

// An authored grouping of collider descriptions; the client never reads it.
struct ColliderInfosArray {
  float PosX = 0.0f;
  float PosZ = 0.0f;
  std::vector<ColliderInfo> ColiderInfos;
  static void DeclareFields(engine::RecordFieldList<ColliderInfosArray>& f);
};

class SceneConfig : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  std::vector<RegionWeatherConfig> _RegionIdGroup;  // index = light region id
  std::vector<CPositionSetting> _BlockPositionList;
  LightmapsConfig _LightmapConfig;
  SceneType _SceneType = SceneType::ENSceneType_Neither;
  std::string _LightRegionName;
  int _TexCount = 0;
  // The collider arrays are optional as authored: absent differs from empty.
  bool _HasBoxColliders = false, _HasCapsuleColliders = false, _HasColliderInfos = false;
  std::vector<engine::Handle<engine::BoxCollider>> _BoxColliders;
  std::vector<engine::Handle<engine::CapsuleCollider>> _CapsuleColliders;
  std::vector<ColliderInfo> _ColliderInfos;
  std::string BundleName;

  static void DeclareFields(engine::FieldList<SceneConfig>& fields);
};

class SceneBlockDistance : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  int distance = 100;
  int sceneQuality = 1;
  static void DeclareFields(engine::FieldList<SceneBlockDistance>& fields);
};

class SceneSettingOperation : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  std::vector<RendererLightmapInfo> rendererList;
  static void DeclareFields(engine::FieldList<SceneSettingOperation>& fields);
};

class MeshLightmapSetting : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  int lightmapIndex = 0;
  glm::vec4 lightmapScaleOffset{0.0f};
  static void DeclareFields(engine::FieldList<MeshLightmapSetting>& fields);
};

// One renderer of a block with its alternative lightmap sets.
struct ObjecttLightSetting {
  engine::Handle<engine::MeshRenderer> _Renderer;
  std::vector<RendererLightmapInfo> _RendererLightInfo;
  static void DeclareFields(engine::RecordFieldList<ObjecttLightSetting>& f);
};

// On a block's template: the block's lightmapped renderers and terrains, applied when it starts.
class SceneBlocks : public engine::Component {
 public:
  // Ticks (with nothing to do) so that the engine starts it on its first frame.

  std::vector<RendererLightmapInfo> _MeshLightmapInfos;
  std::vector<TerrainLightmapInfo> _TerrainLightmapInfos;
  int _EffectiveType = 0;
  std::vector<ObjecttLightSetting> _ObjectLightInfo;

  // -1: the block's own settings; k: entry k of every alternative set.
  void ChangeLightMapInfo(int lightAssetIndex);

  static void DeclareFields(engine::FieldList<SceneBlocks>& fields);

 protected:
  void Start() override { ChangeLightMapInfo(-1); }
};

// Applies the listed lightmap settings to their renderers and terrains (missing ones skipped).
void ApplyLightmapInfos(const std::vector<RendererLightmapInfo>& meshes, const std::vector<TerrainLightmapInfo>& terrains);

// Registers every component type of this file by name.
void RegisterSceneConfigTypes();

}  // namespace client
