// The entity model cache: models that the Lua scripts no longer show wait under an inactive root,
// keyed by resource id, so that the next entity with the same model takes one instead of loading
// and instantiating it again; it also recycles the bare scene objects that carry entities. An
// expiry sweep, one of the staggered steps of the background loop, destroys models that waited
// more than 20 seconds, at most five per run and at most once every 601 frames.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <variant>

#include "assets/CacheItem.h"
#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace client {

// A model's resource id: a number, or a text kept in its own key space by its exact characters,
// so the text "12" and the number 12 name different entries and two texts never collide.
using ResCacheKey = std::variant<std::int32_t, std::string>;

class ResCacheMan : public Singleton<ResCacheMan> {
 public:
  static constexpr int MAX_TICK_FRAME_GAP = 600;
  static constexpr float kExpirySeconds = 20.0f;
  static constexpr int kMaxDestroysPerSweep = 5;

  // Creates the cache root "ResourceCache" (inactive) when there is none.
  void Init();
  // Takes the oldest cached model of `resId` out; false with an empty item when none waits.
  bool FetchResFromCache(const ResCacheKey& resId, CacheItem& item);
  // Caches a model (replacing this id's oldest once the count limit is reached), or recycles and
  // destroys it at once when caching is off.
  void AddResToCache(const ResCacheKey& resId, engine::SceneObject* go);
  // A bare entity object, recycled or new, without a parent.
  engine::SceneObject* GetEntityBaseRes();
  void RecycleEntityBaseRes(engine::SceneObject* go);
  // Destroys every cached model and bare object.
  void Cleanup();
  // The expiry sweep; true when it ran.
  bool TickStep();
  void Tick(float deltaTime) { (void)deltaTime; }

  std::int32_t MaxCacheCount = 30;

  std::int32_t CurCacheCount() const { return _CurCacheCount; }
  std::size_t CachedIdCount() const { return _CacheMap.size(); }
  std::size_t CachedCountOf(const ResCacheKey& resId) const;
  std::size_t RecycledBaseResCount() const { return _CachedBaseResMap.size(); }
  engine::Transform* CacheRoot() const { return _ResCacheRoot.Get(); }

 private:
  // OnRecycle of every recyclable component of the model.
  static void RunRecycleStep(engine::SceneObject& go);
  static void DestroyModel(const CacheItem& item);

  engine::Handle<engine::Transform> _ResCacheRoot;
  std::map<ResCacheKey, std::list<CacheItem>> _CacheMap;
  std::int32_t _CurCacheCount = 0;
  std::int32_t _LastTickFrameCount = 0;
  std::deque<engine::Handle<engine::SceneObject>> _CachedBaseResMap;
};

}  // namespace client
