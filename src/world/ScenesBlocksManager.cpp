/*
 * Streams the blocks of a scene in and out around a moving position and keeps the lightmap slots
 * they need filled. Init sizes the per-scene state from the SceneConfig, Preload requests the
 * blocks near a start point, and Tick or UpdateBlocks then hand selected blocks to Stream, which
 * requests, parks, brings back or destroys them. Completions are matched to their scene by
 * _CurSceneGuid. Requests raise and destruction lowers the counts of lightmap slots, and
 * UpdateLightmaps turns those counts into textures. States are kept by list index but objects by
 * block name, so settings with the same name share one object.
 */
#include "world/ScenesBlocksManager.h"

#include <algorithm>
#include <cctype>

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/bundles/TemplateAsset.h"
#include "world/ScenesAnimationManager.h"
#include "world/ScenesRegionManager.h"
#include "world/WorldServices.h"

namespace client {
namespace {

constexpr const char* kLightmapBundle = "scenes";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The third part of a block path names its bundle: "Assets/Outputs/Forest/B1" is in "forest".
std::string BundleOfBlock(std::string_view blockName) {
  // Two passes step over the first two slashes. For "Assets/Outputs/Forest/B1" start goes 0, 7, 15
  // and the next slash is at 21, which leaves the six characters "Forest" to be lowered. With
  // fewer than two slashes the result is empty, and Request then fails the block.
  size_t start = 0;
  for (int part = 0; part < 2; ++part) {
    const size_t slash = blockName.find('/', start);
    if (slash == std::string_view::npos) return {};
    start = slash + 1;
  }
  // A path that ends with its third part has no further slash, so the rest of the string is taken.
  const size_t end = blockName.find('/', start);
  return Lower(blockName.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace

// Block and lightmap loads both go through loader_, which by default forwards to the asset bundle
// manager.
ScenesBlocksManager::ScenesBlocksManager() {
  loader_ = [](std::string_view path, Completion completion, bool instantiate, std::string_view bundle) {
    CAssetBundleManager::AsyncLoadResource(path, std::move(completion), instantiate, bundle);
  };
}

// Passes false for instantiate: the completion receives the asset itself, and OnBlockLoaded makes
// the scene object from it. With an empty loader_ the completion is dropped uncalled.
void ScenesBlocksManager::Load(std::string_view path, Completion completion, std::string_view bundle) {
  if (loader_) loader_(path, std::move(completion), false, bundle);
}

// Gives null both for a name that is not registered and for one whose object is gone, because the
// map holds handles.
engine::SceneObject* ScenesBlocksManager::Instance(const std::string& name) const {
  const auto it = _LoadedObjectDic.find(name);
  return it != _LoadedObjectDic.end() ? it->second.Get() : nullptr;
}

// -1 means the scene has no such slot, while 0 means the slot exists but nothing uses it at
// present.
int ScenesBlocksManager::RefCount(int slot) const {
  const auto it = _LightmapIdx2RefCountDic.find(slot);
  return it != _LightmapIdx2RefCountDic.end() ? it->second : -1;
}

// Clear runs before the null check, so Init(nullptr) leaves an empty manager. Slot data, block
// states and zeroed counts must be in place before RequestLightmapAsset at the end, since its
// completion raises the counts and writes into the slot data.
void ScenesBlocksManager::Init(SceneConfig* cfg) {
  Clear();
  if (cfg == nullptr) return;
  _Config = cfg;
  // Requests made from here on carry this id; a completion with a different one belongs to an
  // earlier scene.
  ++_CurSceneGuid;
  engine::Transform& root = cfg->GetTransform();
  engine::Transform* blocks = root.Find("BlockObjects");
  _BlocksRootTran = blocks != nullptr ? blocks : &root;
  engine::LightmapSettings::SetMode(static_cast<engine::LightmapsMode>(cfg->_LightmapConfig._LightmapMode));
  // A negative count would become a huge size when cast to size_t, so it is treated as no slots.
  // With _TexCount 3 the slots are 0, 1 and 2, and KnownSlot rejects other numbers.
  const int count = std::max(cfg->_TexCount, 0);
  _SceneLightmapDatas.assign(static_cast<size_t>(count), {});
  streamed_.assign(cfg->_BlockPositionList.size(), Streamed::Absent);
  for (int i = 0; i < count; ++i) _LightmapIdx2RefCountDic[i] = 0;
  RequestLightmapAsset();
}

// May be called while loads are still running: the last line changes the scene id, so their
// completions are ignored. A preload callback that is still waiting is dropped without being
// called.
void ScenesBlocksManager::Clear() {
  _BeginFrameUpdate = false;
  _PlayerLightmapBundleAsset.reset();
  _SceneLightmapDatas.clear();
  _BlocksRootTran.Reset();
  engine::LightmapSettings::SetLightmaps({});
  _LoadedNEREAReflectionDic.clear();
  _LoadedStaticObjectAudioDic.clear();
  _LoadedPoints.clear();
  // A parked block is listed in both maps, since Park leaves it in _LoadedObjectDic.
  for (auto* dic : {&_LoadedObjectDic, &_ObjectCacheDic}) {
    for (auto& [name, handle] : *dic) {
      if (engine::SceneObject* obj = handle.Get()) engine::Object::Destroy(obj);
    }
    dic->clear();
  }
  spareParkedNodes_.clear();
  _LightmapIdx2RefCountDic.clear();
  _CallBack = nullptr;
  _PreLoadBlockCounter = 0;
  _IsLightmapsUpdated = false;
  // The blocks' bundle would be unloaded here, but bundles stay open for the life of the process.
  _Config.Reset();
  failedBlocks_.clear();
  reportedSlots_.clear();
  streamed_.clear();
  ++_CurSceneGuid;
}

// Builds the line in a member string whose capacity is reused, so frequent block messages need not
// allocate each time.
void ScenesBlocksManager::LogBlock(std::string_view what, std::string_view name) {
  blockLine_.assign(what).append(name);
  NiloDebuger::Log(blockLine_);
}

// Init fixes the keys of the count map, so membership serves as the range check. A bad slot is
// logged once per scene, because Clear empties reportedSlots_.
bool ScenesBlocksManager::KnownSlot(int slot) {
  if (_LightmapIdx2RefCountDic.contains(slot)) return true;
  if (reportedSlots_.insert(slot).second) {
    NiloDebuger::LogError("lightmap slot " + std::to_string(slot) + " is outside the scene's " +
                          std::to_string(_LightmapIdx2RefCountDic.size()) + " slots; it is not counted");
  }
  return false;
}

void ScenesBlocksManager::RaiseSlots(const std::vector<int>& slots) {
  for (const int slot : slots) {
    // Without this check operator[] would add the unknown slot as a new key, and later KnownSlot
    // calls would accept it.
    if (!KnownSlot(slot)) continue;
    ++_LightmapIdx2RefCountDic[slot];
    _IsLightmapsUpdated = true;
  }
}

// The counterpart of RaiseSlots. Two blocks on slot 2 give a count of 2; destroying one leaves 1,
// so the slot keeps its textures. Counts stop at zero, and unknown slots are passed over silently
// because RaiseSlots reports them.
void ScenesBlocksManager::LowerSlots(const std::vector<int>& slots) {
  for (const int slot : slots) {
    const auto it = _LightmapIdx2RefCountDic.find(slot);
    if (it == _LightmapIdx2RefCountDic.end() || it->second <= 0) continue;
    --it->second;
    _IsLightmapsUpdated = true;
  }
}

// An empty region list means the block is not tied to a region. Otherwise the region must be
// listed: a block with {3, 4} is refused in region 0, the value used when there is no host or no
// region file.
bool ScenesBlocksManager::MayLoadInRegion(const CPositionSetting& setting, int region) const {
  if (setting._RegionArray.empty()) return true;
  return std::find(setting._RegionArray.begin(), setting._RegionArray.end(), region) != setting._RegionArray.end();
}

// Marks the block Loaded, counts its slots and records its name before the load starts, so Stream
// does not ask for it again while the load is running. The counted flag says whether the preload
// counter waits for this block.
void ScenesBlocksManager::Request(size_t index, bool counted) {
  const CPositionSetting& setting = _Config->_BlockPositionList[index];
  if (index < streamed_.size()) streamed_[index] = Streamed::Loaded;
  RaiseSlots(setting._LightIndexArray);
  _LoadedPoints.insert(setting._BlockName);
  LogBlock("scene block requested: ", setting._BlockName);
  SceneConfig* config = _Config.Get();
  // The bundle name comes from the first block requested and is stored on the config, so later
  // blocks are loaded from that same bundle whatever their own path says.
  if (config->BundleName.empty()) config->BundleName = BundleOfBlock(setting._BlockName);
  BlockRequest request{_CurSceneGuid, setting._BlockName, setting._EffectiveType, counted};
  if (config->BundleName.empty()) {
    // Nothing can load it; counted as done so a preload still calls back.
    FailBlock(request, "has no bundle name");
    return;
  }
  // The weak pointer tells the completion whether the manager still exists, and members may be
  // touched only after that check. The request is captured by value, so it does not depend on the
  // config still being there.
  Load(
      setting._BlockName,
      [this, alive = std::weak_ptr<char>(alive_), request](engine::Object* asset) {
        if (!alive.expired()) OnBlockLoaded(request, asset);
      },
      config->BundleName);
}

// A name is reported once per scene. The reason is worded to follow "it" in the message, as in
// "was not found".
void ScenesBlocksManager::FailBlock(const BlockRequest& request, std::string_view why) {
  // The block stays requested, with its slots, until the scene is cleared: it is not asked for again.
  if (failedBlocks_.insert(request.name).second) {
    NiloDebuger::LogError("scene block " + request.name + " could not be loaded: it " + std::string(why));
  }
  if (request.counted) CountPreloadDone();
}

// Reaching zero with a callback waiting also lets Tick start streaming. The callback is moved out
// and the member emptied before the call, so a callback that starts another Preload keeps the new
// one it sets.
void ScenesBlocksManager::CountPreloadDone() {
  if (--_PreLoadBlockCounter == 0 && _CallBack) {
    auto callback = std::move(_CallBack);
    _CallBack = nullptr;
    _BeginFrameUpdate = true;
    callback();
  }
}

void ScenesBlocksManager::OnBlockLoaded(const BlockRequest& request, engine::Object* asset) {
  // A late completion leaves the counter alone, because Clear has reset it and it may now belong
  // to another scene's preload.
  if (request.sceneGuid != _CurSceneGuid) return;
  const auto* templateAsset = dynamic_cast<const engine::TemplateAsset*>(asset);
  engine::Engine* engine = engine::Engine::Current();
  engine::Transform* root = _BlocksRootTran.Get();
  if (templateAsset == nullptr || engine == nullptr || root == nullptr) {
    FailBlock(request, asset == nullptr ? "was not found" : "is not an object template");
    return;
  }
  engine::SceneObject& instance = templateAsset->Template().Instantiate(*engine);
  instance.GetTransform().SetParent(root, true);
  if (!_LoadedObjectDic.contains(request.name)) {
    if (!request.name.empty()) _LoadedObjectDic.emplace(request.name, &instance);
    AddToSpecialObjectList(&instance);
  }
  LogBlock("scene block present: ", request.name);
  // Blocks of effective type 1 are handed to the animation manager by name; Destroy removes the
  // name again for a block of any type.
  if (request.effectiveType == 1) ScenesAnimationManager::Instance().AddAnimaitonObj(request.name, &instance);
  if (request.counted) CountPreloadDone();
}

// Chooses blocks by distance without the region test that Stream applies.
void ScenesBlocksManager::Preload(float posx, float posz, std::function<void()> callback) {
  SceneConfig* config = _Config.Get();
  if (config == nullptr) return;
  _CallBack = std::move(callback);
  const glm::vec3 at(posx, 0.0f, posz);
  std::vector<size_t> inRange;
  const auto& list = config->_BlockPositionList;
  for (size_t i = 0; i < list.size(); ++i) {
    if (Selected(list[i]) && Util::DistanceH(list[i]._BlockPosition, at) <= LoadDistance(list[i])) inRange.push_back(i);
  }
  // Set in full before the first request: a load that completes at once could otherwise bring the
  // counter to zero and fire the callback while blocks are still to be requested. With five blocks
  // in range, two of them requested earlier, it starts at 5 and the loop itself takes it down to
  // 3.
  _PreLoadBlockCounter = static_cast<int>(inRange.size());
  // With no block in range, the scene object itself is searched for reflections and static sounds.
  if (inRange.empty()) AddToSpecialObjectList(&config->GetSceneObject());
  for (const size_t i : inRange) {
    // The name was requested before, perhaps through another setting, so it is neither requested
    // nor waited for again. Only an Absent state is lifted; a Parked one stays for Stream to bring
    // back.
    if (_LoadedPoints.contains(list[i]._BlockName)) {
      --_PreLoadBlockCounter;
      if (streamed_[i] == Streamed::Absent) streamed_[i] = Streamed::Loaded;
    } else {
      Request(i, true);
    }
  }
  // Covers the case where no new request was needed. If the loads finished inside the loop,
  // CountPreloadDone has already emptied _CallBack, so the callback does not run twice.
  if (_PreLoadBlockCounter == 0 && _CallBack) {
    auto done = std::move(_CallBack);
    _CallBack = nullptr;
    done();
  }
}

// The object is moved to FAR_POS but stays in _LoadedObjectDic with its slots counted, so its
// return needs neither a load nor a lightmap change.
void ScenesBlocksManager::Park(size_t index, engine::SceneObject& instance) {
  const std::string& name = _Config->_BlockPositionList[index]._BlockName;
  streamed_[index] = Streamed::Parked;
  instance.GetTransform().SetLocalPosition(FAR_POS);
  AddParked(name, instance);
  LogBlock("scene block parked: ", name);
}

// Refills a map node released by RemoveParked with a new key and handle, so blocks that park and
// return repeatedly do not allocate a node each time.
void ScenesBlocksManager::AddParked(const std::string& name, engine::SceneObject& instance) {
  if (spareParkedNodes_.empty()) {
    _ObjectCacheDic.emplace(name, &instance);
    return;
  }
  ParkedNode node = std::move(spareParkedNodes_.back());
  spareParkedNodes_.pop_back();
  node.key() = name;
  node.mapped() = engine::Handle<engine::SceneObject>(&instance);
  auto placed = _ObjectCacheDic.insert(std::move(node));
  // If the name is already parked, insert hands the node back; it rejoins the spare list and the
  // existing entry stays.
  if (!placed.inserted) spareParkedNodes_.push_back(std::move(placed.node));
}

// Here extract unlinks the node without freeing it, which fills the spare list for AddParked. The
// iterator must not be used afterwards.
void ScenesBlocksManager::RemoveParked(ParkedMap::iterator parked) {
  spareParkedNodes_.push_back(_ObjectCacheDic.extract(parked));
}

void ScenesBlocksManager::RemoveParked(const std::string& name) {
  if (const auto parked = _ObjectCacheDic.find(name); parked != _ObjectCacheDic.end()) RemoveParked(parked);
}

// Undoes Park. Position is the one thing Park changed on the object, so nothing else is restored.
void ScenesBlocksManager::BringBack(size_t index, engine::SceneObject& instance) {
  const CPositionSetting& setting = _Config->_BlockPositionList[index];
  streamed_[index] = Streamed::Loaded;
  instance.GetTransform().SetLocalPosition(setting._BlockPosition);
  RemoveParked(setting._BlockName);
  LogBlock("scene block back: ", setting._BlockName);
}

// The object is looked up before its map entry is erased, and it leaves the other lists before it
// is destroyed because those are keyed by a handle made from its pointer. Erasing the name from
// _LoadedPoints is what lets Stream request the block again.
void ScenesBlocksManager::Destroy(size_t index) {
  const CPositionSetting& setting = _Config->_BlockPositionList[index];
  const std::string& name = setting._BlockName;
  streamed_[index] = Streamed::Absent;
  engine::SceneObject* instance = Instance(name);
  _LoadedObjectDic.erase(name);
  RemoveFromSpecialObjectList(instance);
  ScenesAnimationManager::Instance().RemoveAnimationObj(name);
  RemoveParked(name);
  _LoadedPoints.erase(name);
  if (instance != nullptr) engine::Object::Destroy(instance);
  LowerSlots(setting._LightIndexArray);
  LogBlock("scene block destroyed: ", name);
}

// Returns true when a request or destruction may have changed slot counts, which tells Tick to
// refresh the lightmaps. Suppose a load distance of 100 and spans of 20 and 50: at 90 the block is
// brought in, at 110 nothing changes, at 130 it is parked and at 160 destroyed. The idle band
// between loading and parking keeps a block from flipping when the position moves back and forth
// across the edge.
bool ScenesBlocksManager::Stream(const CPositionSetting& setting, size_t index, float d, int region,
                                 bool ignoreDistance) {
  const float l = LoadDistance(setting);
  Streamed& streamed = streamed_[index];
  const std::string& name = setting._BlockName;
  if (ignoreDistance || d <= l) {
    // The region is asked only when a block is to be brought in; one that is already loaded stays
    // when the region changes.
    if (streamed == Streamed::Loaded || !MayLoadInRegion(setting, region)) return false;
    if (streamed == Streamed::Absent) {
      if (!_LoadedPoints.contains(name)) {
        Request(index, false);
        return true;
      }
      streamed = Streamed::Loaded;  // another setting of the same name loaded it
      // Unless it is parked, the shared object is in place or on its way, so there is nothing to
      // do; a parked one is brought back below.
      if (!_ObjectCacheDic.contains(name)) return false;
    }
    if (const auto parked = _ObjectCacheDic.find(name); parked != _ObjectCacheDic.end()) {
      if (engine::SceneObject* instance = parked->second.Get()) {
        BringBack(index, *instance);
        return false;
      }
      RemoveParked(parked);
    }
    streamed = Streamed::Loaded;
    return false;
  }
  if (streamed == Streamed::Absent || d <= l + static_cast<float>(CACHE_DISTANCE_SPAN)) return false;
  engine::SceneObject* instance = Instance(name);
  if (instance == nullptr) return false;  // still loading, or its load failed
  // Tested before parking, because a distance in this outer band also meets the parking condition.
  if (d > l + static_cast<float>(DESTROY_DISTANCE_SPAN)) {
    Destroy(index);
    return true;
  }
  // If another setting of the same name has parked the shared object already, it is not parked
  // twice.
  if (streamed != Streamed::Parked && !_ObjectCacheDic.contains(name)) Park(index, *instance);
  return false;
}

// Does nothing until CountPreloadDone sets _BeginFrameUpdate. The region is read once, so the
// blocks of one pass are judged by the same value, and lightmaps are refreshed once at the end
// rather than per block.
bool ScenesBlocksManager::Tick(const glm::vec3& position) {
  SceneConfig* config = _Config.Get();
  if (config == nullptr || !_BeginFrameUpdate) return false;
  const int region = ScenesRegionManager::Instance().CurBlockReigionID();
  bool changed = false;
  const auto& list = config->_BlockPositionList;
  for (size_t i = 0; i < list.size(); ++i) {
    const CPositionSetting& setting = list[i];
    if (!Selected(setting)) continue;
    const float d = Util::DistanceH(setting._BlockPosition, position);
    // Most blocks are far away and absent: nothing to decide for them.
    if (streamed_[i] == Streamed::Absent && d > LoadDistance(setting)) continue;
    if (Stream(setting, i, d, region, false)) changed = true;
  }
  if (changed) UpdateLightmaps();
  return changed;
}

// Unlike Tick it does not wait for a preload. With _IsDebug set, selected blocks are brought in at
// any distance, provided their region allows it.
void ScenesBlocksManager::UpdateBlocks(const glm::vec3& position) {
  SceneConfig* config = _Config.Get();
  if (config == nullptr) return;
  const int region = ScenesRegionManager::Instance().CurBlockReigionID();
  bool anySelected = false;
  const auto& list = config->_BlockPositionList;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!Selected(list[i])) continue;
    anySelected = true;
    Stream(list[i], i, Util::DistanceH(list[i]._BlockPosition, position), region, _IsDebug);
  }
  if (anySelected) UpdateLightmaps();
}

void ScenesBlocksManager::SetSceneQuality(int quality) {
  _SceneQuality = quality;
  UpdateWaterReflection();
}

// While the lightmap asset is missing it returns with _IsLightmapsUpdated still set, so counts
// raised by early blocks take effect once the asset arrives. Counts of 2, 0 and 1 give slots 0 and
// 2 the asset's textures and make slot 1 white.
void ScenesBlocksManager::UpdateLightmaps() {
  const engine::LightMapAsset* asset = _PlayerLightmapBundleAsset.get();
  if (asset == nullptr || !_IsLightmapsUpdated) return;
  const auto& white = engine::LightmapSettings::WhiteTexture();
  auto texture = [&](const std::vector<std::shared_ptr<engine::Texture2D>>& list, size_t i) {
    // A slot the asset has no texture for stays white rather than reading past the list.
    return i < list.size() && list[i] != nullptr ? list[i] : white;
  };
  for (const auto& [index, count] : _LightmapIdx2RefCountDic) {
    const auto i = static_cast<size_t>(index);
    if (i >= _SceneLightmapDatas.size()) continue;
    engine::LightmapData& slot = _SceneLightmapDatas[i];
    if (count > 0) {
      slot.lightmapColor = texture(asset->_LightmapFar, i);
      slot.lightmapDir = texture(asset->_LightmapNear, i);
    } else {
      slot.lightmapColor = white;
      slot.lightmapDir = white;
    }
  }
  engine::LightmapSettings::SetLightmaps(_SceneLightmapDatas);
  _IsLightmapsUpdated = false;
}

// The scene id is copied into the completion, so it is compared with the scene that asked and not
// with the one current at that moment.
void ScenesBlocksManager::RequestLightmapAsset() {
  const std::string& name = _Config->_LightmapConfig._LightmapAssetName;
  if (name.empty()) return;
  const int guid = _CurSceneGuid;
  Load(
      name,
      [this, alive = std::weak_ptr<char>(alive_), guid](engine::Object* asset) {
        if (!alive.expired()) OnLightmapLoaded(guid, asset);
      },
      kLightmapBundle);
}

void ScenesBlocksManager::OnLightmapLoaded(int sceneGuid, engine::Object* asset) {
  if (sceneGuid != _CurSceneGuid) {
    NiloDebuger::LogWarning("the asset being loaded is not belong to this scene ");
    return;
  }
  // The asset is held by a shared pointer because UpdateLightmaps reads its texture lists again at
  // later changes. An asset of another type gives null here.
  auto kept = std::dynamic_pointer_cast<engine::LightMapAsset>(engine::Asset::Keep(asset));
  SceneConfig* config = _Config.Get();
  if (kept == nullptr || config == nullptr) {
    NiloDebuger::LogWarning("Lightmap asset loaded failed  ! ");
    return;
  }
  _PlayerLightmapBundleAsset = std::move(kept);
  // The set counts a slot once however many renderers and terrains use it. This count has no
  // matching decrease, so such a slot keeps its textures when the blocks that share it are
  // destroyed.
  std::set<int> slots;
  for (const RendererLightmapInfo& info : config->_LightmapConfig._MeshLightmapInfos) {
    if (engine::MeshRenderer* renderer = info._Renderer.Get()) {
      renderer->SetLightmapIndex(info._LightmapIndex);
      renderer->SetLightmapScaleOffset(info._LightmapScaleOffset);
      slots.insert(info._LightmapIndex);
    }
  }
  for (const TerrainLightmapInfo& info : config->_LightmapConfig._TerrainLightmapInfos) {
    if (engine::Terrain* terrain = info._Terrain.Get()) {
      terrain->SetLightmapIndex(info._LightmapIndex);
      terrain->SetLightmapScaleOffset(info._LightmapScaleOffset);
      slots.insert(info._LightmapIndex);
    }
  }
  for (const int slot : slots) {
    if (!KnownSlot(slot)) continue;
    // Only the step from zero changes what the slot shows. If a block raised it earlier,
    // RaiseSlots set the flag then, and UpdateLightmaps could not clear it without the asset.
    if (_LightmapIdx2RefCountDic[slot]++ == 0) _IsLightmapsUpdated = true;
  }
  UpdateLightmaps();
}

// An object already in a map is not searched again for that kind, and a component type that is not
// registered turns its part off.
void ScenesBlocksManager::AddToSpecialObjectList(engine::SceneObject* obj) {
  if (obj == nullptr) return;
  const auto& registry = engine::ComponentTypeRegistry::Instance();
  const engine::Handle<engine::SceneObject> key(obj);
  // Water reflections and static sounds belong to later layers; they are found by type name.
  if (const auto reflection = registry.Find("NEREA_Reflection");
      reflection != engine::kNoComponentType && !_LoadedNEREAReflectionDic.contains(key)) {
    const auto found = obj->GetComponentsInChildren(reflection, true);
    if (!found.empty()) {
      std::vector<engine::Handle<engine::Component>> handles(found.begin(), found.end());
      _LoadedNEREAReflectionDic.emplace(key, std::move(handles));
      const auto& services = WorldServices::Current();
      // A missing query counts as off, here and in UpdateWaterReflection, so new and already
      // loaded blocks get the same setting.
      const bool on = services.isEnableWaterReflection && services.isEnableWaterReflection();
      if (services.setFullReflection) {
        for (engine::Component* c : found) services.setFullReflection(*c, on);
      }
    }
  }
  if (const auto audio = registry.Find("StaticObjectAudio");
      audio != engine::kNoComponentType && !_LoadedStaticObjectAudioDic.contains(key)) {
    const auto found = obj->GetComponentsInChildren(audio, true);
    if (!found.empty()) _LoadedStaticObjectAudioDic.emplace(key, found.front());
  }
}

void ScenesBlocksManager::RemoveFromSpecialObjectList(engine::SceneObject* obj) {
  if (obj == nullptr) return;
  const engine::Handle<engine::SceneObject> key(obj);
  _LoadedNEREAReflectionDic.erase(key);
  _LoadedStaticObjectAudioDic.erase(key);
}

// Asks the service again rather than keeping its last answer, so a changed setting reaches blocks
// that were loaded before it.
void ScenesBlocksManager::UpdateWaterReflection() {
  const auto& services = WorldServices::Current();
  if (!services.setFullReflection) return;
  const bool on = services.isEnableWaterReflection && services.isEnableWaterReflection();
  for (auto& [obj, reflections] : _LoadedNEREAReflectionDic) {
    for (auto& handle : reflections) {
      if (engine::Component* c = handle.Get()) services.setFullReflection(*c, on);
    }
  }
}

}  // namespace client
