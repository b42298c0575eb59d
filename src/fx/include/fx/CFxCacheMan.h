// The one entry of world effects: hands out pooled effect slots under a cap on prioritised
// effects, keeps one asset cache per level-of-detail name whose parked instances later requests
// reuse, ticks the active slots, and retires idle caches at most one every 10 seconds.
//
// Priorities: lower is more important; -1 is outside the cap and always admitted (evicting a
// prioritised effect when the cap is exceeded). The cap check acts only once more than the cap
// are counted, so the cap plus one prioritised effects can be active at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/ComponentSingleton.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/bundles/TemplateAsset.h"

namespace client {

class CFxCache;
class CFxOne;
class CFxProxy;

// Where effect assets come from and what time it is: the asset bundle manager and the engine's
// game clock unless a test puts its own in.
struct FxAssetSource {
  std::function<bool(std::string_view)> exists;
  // Completes later with the loaded asset, or null.
  std::function<void(std::string_view, std::function<void(engine::Object*)>)> load;
  std::function<float()> now;

  static FxAssetSource& Current();
  // Back to the bundle manager and the engine clock.
  static void Reset();
};

class CFxCacheMan final : public engine::Component, public ComponentSingleton<CFxCacheMan> {
 public:
  static constexpr float FX_ASSET_CACHE_TIME = 60.0f;

  bool TicksEachFrame() const override { return false; }

  void Init();
  void Tick(float dt);
  void LateTick(float dt);
  // Null when refused: by the cap (id 0) or because the name's asset failed to load (id 0).
  CFxOne* RequestFxOne(std::string_view fxName, int priority, int& fxId);
  void PreloadFxAsset(std::string_view fxName);
  CFxOne* RequestUncachedFx(std::string_view fxName, bool isSingleton);
  std::string ProcessFxName(std::string_view name) const;
  void RecycleFx(CFxOne& fxone);
  void RemoveFxOneUsingTheWrongWay(CFxOne& fxone);
  void ClearCaches();
  void Cleanup();
  void Debug() const;

  int MaxActiveFxCount() const { return _MaxActiveFxCount; }
  void SetMaxActiveFxCount(int count) {
    if (count > 0) _MaxActiveFxCount = count;
  }
  engine::Transform* UncachedFxsRootTrans() const { return _UncachedFxsRootTrans.Get(); }
  engine::Transform* ActiveFxsRootTrans() const { return _ActiveFxsRootTrans.Get(); }
  engine::Transform* CachedFxOnesRootTrans() const { return _CachedFxOnesRootTrans.Get(); }
  bool IsRenderHide() const { return isRenderHide_; }
  void SetIsRenderHide(bool hide) { isRenderHide_ = hide; }

  float CalcFxAssetCacheTime() const;

  // The cut-scene hooks: the actions Init made, for the cut-scene manager to take when it exists.
  const std::function<void()>& OnCutscenePlay() const { return onCutscenePlay_; }
  const std::function<void()>& OnCutsceneStop() const { return onCutsceneStop_; }
  // Set by whoever runs the scripted tweens that play only during cut-scenes.
  static inline std::function<void(bool)> SetCutsceneAutoRun;

  // For checks and diagnostics.
  const std::vector<engine::Handle<CFxOne>>& ActiveFxs() const { return _ActiveFxs; }
  size_t IdleSlotCount() const { return _CachedFxOnes.size(); }
  CFxCache* FindCache(const std::string& resolvedName) const;
  size_t CacheCount() const { return _FxAssetCaches.size(); }
  int LastID() const { return _FxOneID; }
  void SetLastID(int id) { _FxOneID = id; }

 private:
  CFxOne& GetEmptyFxOne();
  int NewID();
  CFxCache& CacheFor(std::string_view name);

  std::vector<engine::Handle<CFxOne>> _CachedFxOnes;
  // Looked up by view, so a request of a warm name builds no key.
  std::map<std::string, std::shared_ptr<CFxCache>, std::less<>> _FxAssetCaches;
  // The resolved name of the request being served, kept so that its storage is reused.
  std::string requestName_;
  std::vector<engine::Handle<CFxOne>> _ActiveFxs;
  std::map<std::string, engine::Handle<CFxOne>> _UncachedFxs;
  engine::Handle<engine::Transform> _CachedFxOnesRootTrans;
  engine::Handle<engine::Transform> _ActiveFxsRootTrans;
  engine::Handle<engine::Transform> _UncachedFxsRootTrans;
  int _FxOneID = 0;
  bool isRenderHide_ = false;
  float _LastTime = 0.0f;
  int _MaxActiveFxCount = 100;
  std::function<void()> onCutscenePlay_;
  std::function<void()> onCutsceneStop_;
};

// One resolved asset name: loads the asset once, hands instances to slots as they play, parks
// them when they stop and hands them out again.
class CFxCache : public std::enable_shared_from_this<CFxCache> {
 public:
  static inline engine::Handle<engine::Transform> CachedFxsRoot;
  // While on, playing a slot attaches no instance (a debug switch).
  static inline bool LoadAssetButNotPlay = false;

  void Init(const std::string& name);
  bool Touch(CFxOne& fxone);
  void OnFxPlay(CFxOne& fxone);
  void OnFxStop(CFxOne& fxone);
  // A slot it counted was destroyed instead of stopped.
  void OnFxDestroyed(CFxOne& fxone);
  void Clear();

  float DeactiveTime() const { return deactiveTime_; }
  void SetDeactiveTime(float t) { deactiveTime_ = t; }
  bool IsAutoClear = true;

  const std::string& Name() const { return name_; }
  bool IsLoading() const { return _IsLoading; }
  bool HasAsset() const { return _Asset != nullptr; }
  int ActiveFxCount() const { return _ActiveFxCount; }
  size_t ParkedCount() const { return _CachedFxs.size(); }
  size_t DeferredCount() const { return _DeferedGotFx.size(); }

 private:
  void OnLoaded(engine::Object* asset);
  engine::SceneObject* NewInstance() const;

  // A parked instance keeps the proxy its slot found or added, so reusing it searches nothing.
  struct ParkedFx {
    engine::Handle<engine::SceneObject> instance;
    engine::Handle<CFxProxy> proxy;
  };

  std::string name_;
  std::shared_ptr<engine::TemplateAsset> _Asset;
  bool _IsLoading = false;
  bool cleared_ = false;
  int _ActiveFxCount = 0;
  float deactiveTime_ = 0.0f;
  std::vector<ParkedFx> _CachedFxs;
  std::vector<engine::Handle<CFxOne>> _DeferedGotFx;
};

// Puts the instance of an asset under a slot, in the slot's layer. `proxy` is the instance's
// proxy when the caller already knows it.
void AttachFxInstance(CFxOne& fxone, engine::SceneObject& instance, CFxProxy* proxy = nullptr);
void SetFxLayerRecursively(engine::SceneObject& object, int layer);

}  // namespace client
