// Keeps the blocks of a world scene around the host loaded: a preload with a callback once all
// blocks in range exist, then on every host move and in the background loop it loads blocks coming
// into range, parks blocks a little out of range far away (they come back without a new load),
// and destroys blocks far out of range. The scene's lightmap slots are shared by the blocks and
// counted: only slots in use show their real textures, the others the engine's white texture.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/LightMapAsset.h"
#include "engine/render/LightmapSettings.h"
#include "world/SceneConfig.h"

namespace client {

// Orders handles by the object they name (slot and generation), for maps keyed by scene objects.
struct HandleOrder {
  template <class T>
  bool operator()(const engine::Handle<T>& a, const engine::Handle<T>& b) const {
    return a.Slot() != b.Slot() ? a.Slot() < b.Slot() : a.Generation() < b.Generation();
  }
};

class ScenesBlocksManager {
 public:
  using AudioObjectDic = std::map<engine::Handle<engine::SceneObject>, engine::Handle<engine::Component>, HandleOrder>;
  using Completion = std::function<void(engine::Object*)>;
  // Queues an asynchronous load (asset path, completion, instantiate, fallback bundle); the
  // completion runs on the main thread in a later frame with the asset or null.
  using AssetLoader = std::function<void(std::string_view, Completion, bool, std::string_view)>;

  static constexpr int DESTROY_DISTANCE_SPAN = 30;
  static constexpr int CACHE_DISTANCE_SPAN = 15;
  static inline const glm::vec3 FAR_POS{10000.0f, 10000.0f, 10000.0f};

  ScenesBlocksManager();

  void Init(SceneConfig* cfg);
  void Clear();
  void Preload(float posx, float posz, std::function<void()> callback);
  bool Tick(const glm::vec3& position);
  void UpdateBlocks(const glm::vec3& position);
  void UpdateLightmaps();
  void UpdateWaterReflection();

  int SceneQuality() const { return _SceneQuality; }
  // Re-applies water reflections. Blocks already loaded above a lowered quality stay, unvisited by
  // the passes, until the quality comes back up or the scene is cleared.
  void SetSceneQuality(int quality);
  static float LoadDisControlFactor() { return _LoadDisControlFactor; }
  static void SetLoadDisControlFactor(float factor) { _LoadDisControlFactor = factor; }
  void OnDebugCmd(bool value) { _IsDebug = value; }

  const AudioObjectDic& GetAudioObjectDic() const { return _LoadedStaticObjectAudioDic; }

  // Where loads go; CAssetBundleManager::AsyncLoadResource unless a test replaces it.
  void SetAssetLoader(AssetLoader loader) { loader_ = std::move(loader); }

  // ---- State, for the debug views and tests ----
  bool IsLoaded(const std::string& name) const { return _LoadedPoints.contains(name); }
  engine::SceneObject* Instance(const std::string& name) const;
  bool IsParked(const std::string& name) const { return _ObjectCacheDic.contains(name); }
  int RefCount(int slot) const;
  bool BeginFrameUpdate() const { return _BeginFrameUpdate; }
  int CurSceneGuid() const { return _CurSceneGuid; }
  const std::vector<engine::LightmapData>& SceneLightmapDatas() const { return _SceneLightmapDatas; }

 private:
  // "<what><block name>" to the game log.
  void LogBlock(std::string_view what, std::string_view name);
  void AddParked(const std::string& name, engine::SceneObject& instance);
  void RemoveParked(std::unordered_map<std::string, engine::Handle<engine::SceneObject>>::iterator parked);
  void RemoveParked(const std::string& name);
  struct BlockRequest {
    int sceneGuid;
    std::string name;
    int effectiveType;
    bool counted;
  };

  bool Selected(const CPositionSetting& setting) const { return setting._SceneQuality <= _SceneQuality; }
  float LoadDistance(const CPositionSetting& setting) const {
    return _LoadDisControlFactor * static_cast<float>(setting._ShowDistance);
  }
  bool MayLoadInRegion(const CPositionSetting& setting, int region) const;
  // One decision for one setting; true when a block was requested or destroyed.
  // `d` is the block's distance from the host.
  bool Stream(const CPositionSetting& setting, size_t index, float d, int region, bool ignoreDistance);
  void Request(size_t index, bool counted);
  void OnBlockLoaded(const BlockRequest& request, engine::Object* asset);
  void FailBlock(const BlockRequest& request, std::string_view why);
  void CountPreloadDone();
  void Park(size_t index, engine::SceneObject& instance);
  void BringBack(size_t index, engine::SceneObject& instance);
  void Destroy(size_t index);
  void RaiseSlots(const std::vector<int>& slots);
  void LowerSlots(const std::vector<int>& slots);
  bool KnownSlot(int slot);
  void RequestLightmapAsset();
  void OnLightmapLoaded(int sceneGuid, engine::Object* asset);
  void AddToSpecialObjectList(engine::SceneObject* obj);
  void RemoveFromSpecialObjectList(engine::SceneObject* obj);
  void Load(std::string_view path, Completion completion, std::string_view bundle);

  engine::Handle<SceneConfig> _Config;
  engine::Handle<engine::Transform> _BlocksRootTran;
  std::shared_ptr<engine::LightMapAsset> _PlayerLightmapBundleAsset;
  std::vector<engine::LightmapData> _SceneLightmapDatas;
  std::map<engine::Handle<engine::SceneObject>, std::vector<engine::Handle<engine::Component>>, HandleOrder>
      _LoadedNEREAReflectionDic;
  AudioObjectDic _LoadedStaticObjectAudioDic;
  int _CurSceneGuid = 0;
  std::unordered_set<std::string> _LoadedPoints;
  std::unordered_map<std::string, engine::Handle<engine::SceneObject>> _LoadedObjectDic;
  using ParkedMap = std::unordered_map<std::string, engine::Handle<engine::SceneObject>>;
  using ParkedNode = ParkedMap::node_type;
  ParkedMap _ObjectCacheDic;
  // The nodes of blocks brought back or destroyed, kept for the next ones parked: blocks are
  // parked and brought back as the player walks along their edge, and each keeps its name's room.
  std::vector<ParkedNode> spareParkedNodes_;
  bool _BeginFrameUpdate = false;
  std::function<void()> _CallBack;
  int _PreLoadBlockCounter = 0;
  std::map<int, int> _LightmapIdx2RefCountDic;
  bool _IsLightmapsUpdated = false;
  bool _IsDebug = false;
  static inline float _LoadDisControlFactor = 1.0f;
  int _SceneQuality = 3;

  // Per setting of the list: what the passes last did with it, so that a pass over blocks far
  // away or already present needs no lookup by name.
  enum class Streamed : uint8_t { Absent, Loaded, Parked };
  std::vector<Streamed> streamed_;
  std::unordered_set<std::string> failedBlocks_;  // logged once per scene
  std::set<int> reportedSlots_;                   // unknown slots logged once per scene
  AssetLoader loader_;
  // Completions hold it weakly: a load that ends after the manager is gone finds it expired.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  // The streaming log line, reused: blocks are parked and brought back as the player walks.
  std::string blockLine_;
};

}  // namespace client
