// The asset bundle manager's load queue, its per-frame load task and the synchronous loads.
#include <exception>

#include "AssetBundleManagerState.h"
#include "assets/AssetBundleLoadAssetOperation.h"
#include "assets/AssetBundleLoadBundleOperation.h"
#include "assets/CAssetBundleManager.h"
#include "core/ListPool.h"
#include "core/ActiveLuaState.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/bundles/TemplateAsset.h"
#include "luadll/LuaDLL.h"

namespace client {
namespace {

// Measured from the last cache hit, or from the moment the asset was stored if there has been
// none.
constexpr float kCacheLifetimeSeconds = 120.0f;

// A completion that fails is logged; the load task goes on with the next frame's work.
void RunCallback(AssetBundleLoadOperation& operation, engine::Object* object) {
  try {
    operation.DoCallback(object);
  } catch (const std::exception& error) {
    NiloDebuger::LogError(NiloText::FormatLocal("load completion of {0} failed: {1}", operation.AssetName(), error.what()));
  } catch (...) {
    NiloDebuger::LogError(NiloText::FormatLocal("load completion of {0} failed", operation.AssetName()));
  }
}

}  // namespace

// ---- Asynchronous loads ----

void CAssetBundleManager::AsyncLoadResource(std::string_view assetName, Callback onLoadFinish, bool needInstantiate,
                                            std::string_view defaultBundleName) {
  // Counted before the checks, so QueuedSoFar includes calls that find no bundle name and never
  // reach the queue.
  AssetBundleLoadOperation::CountQueued();
  CAssetBundleManager* const self = Instance();
  // The path map comes before the caller's default, which is used when the asset is not in the map
  // or there is no manager.
  std::string bundleName = self != nullptr ? self->GetBundleName(assetName).value_or(std::string()) : std::string();
  if (bundleName.empty()) {
    bundleName = std::string(defaultBundleName);
  }
  if (bundleName.empty()) {
    // With no bundle name the completion runs inside this call, so a caller has to be ready for it
    // before AsyncLoadResource returns.
    if (onLoadFinish) {
      onLoadFinish(nullptr);
    }
    return;
  }
  // Lower-cased once here, so that the registry, the request table and the polling of each frame
  // all use the same form.
  bundleName = NormaliseBundleName(bundleName);
  LoadAssetBundle(bundleName);

  std::unique_ptr<AssetBundleLoadOperation> operation;
  // An empty asset name asks for the bundle as a whole, and needInstantiate then has no effect.
  if (assetName.empty()) {
    operation = AssetBundleLoadOperation::GetOperation(LoadType::Bundle);
    static_cast<AssetBundleLoadBundleOperation&>(*operation).Init(bundleName, std::move(onLoadFinish));
  } else {
    operation = AssetBundleLoadOperation::GetOperation(LoadType::Asset);
    static_cast<AssetBundleLoadAssetOperation&>(*operation)
        .Init(std::string(assetName), bundleName, std::move(onLoadFinish), needInstantiate);
  }
  AssetBundleManagerState& state = AssetBundleManagerState::Get();
  // While an unload is pending, new operations are parked so that _InProgressOperations can run
  // empty, which LoadTask waits for before it unloads. The bundle file itself has already been
  // asked for above.
  if (state._UnloadUnusedAssets) {
    state._CachedOperations.push_back(std::move(operation));
  } else {
    state._InProgressOperations.push_back(std::move(operation));
  }
}

void CAssetBundleManager::LoadAssetBundle(const std::string& name) {
  if (LoadAssetBundleInternal(name)) {
    return;
  }
  // Only a new file request brings its dependencies; the stored list is already complete.
  for (const std::string& dependency : GetDependencies(name)) {
    LoadAssetBundleInternal(dependency);
  }
}

// Returns false only when it starts a new file request, and LoadAssetBundle then goes on to the
// dependencies. True means there is nothing to start: the name is empty, registered or already
// requested.
bool CAssetBundleManager::LoadAssetBundleInternal(const std::string& name) {
  if (name.empty()) {
    engine::Log::Warning("can not load bundle with empty name");
    return true;
  }
  AssetBundleManagerState& state = AssetBundleManagerState::Get();
  // A bundle whose file failed is found here as well, so asynchronous loads do not request that
  // file again.
  if (state._LoadedAssetBundles.find(name) != state._LoadedAssetBundles.end()) {
    return true;
  }
  if (const auto pending = state._ABLoadRequests.find(name); pending != state._ABLoadRequests.end()) {
    ++pending->second->RefCount;
    return true;
  }
  ObjectPool<AssetLoaderRef>::Handle request = state._ABLoadRequestPool.GetObject();
  request->Set(GetBundleFilePath(name), 1);
  state._ABLoadRequests.emplace(name, std::move(request));
  return false;
}

// Turns finished file requests into registry records. LoadTask calls it before it polls the
// operations, so a file that has finished is seen by Update in the same pass.
void CAssetBundleManager::RegisterFinishedBundleFiles() {
  AssetBundleManagerState& state = AssetBundleManagerState::Get();
  if (state._ABLoadRequests.empty()) {
    return;
  }
  // Names are gathered first and erased after the loop, because erasing the current entry would
  // invalidate the iterator the loop stands on.
  std::vector<std::string> finished = ListPool<std::string>::Get();
  for (const auto& [name, request] : state._ABLoadRequests) {
    // An entry with a null DownloadRequest counts as finished without a bundle; otherwise it would
    // never leave the table.
    if (request->DownloadRequest && !request->DownloadRequest->IsDone()) {
      continue;
    }
    const std::shared_ptr<engine::AssetBundle> bundle =
        request->DownloadRequest ? request->DownloadRequest->GetAssetBundle() : nullptr;
    LoadedAssetBundle* const existing = GetLoadedAssetBundle(name);
    if (existing != nullptr && existing->Bundle != nullptr) {
      // Opened meanwhile by a synchronous load; the engine refused this second open.
      finished.push_back(name);
      continue;
    }
    AddLoadedAssetBundle(name, bundle);
    if (!bundle) {
      const std::string error = NiloText::FormatLocal("failed to load AssetBundle {0}", name);
      // Recorded beside the registry entry, so operations waiting for this bundle end with the
      // message.
      state._DownloadingErrors.emplace(name, error);
      NiloDebuger::LogWarning(error);
    }
    finished.push_back(name);
  }
  for (const std::string& name : finished) {
    state._ABLoadRequests.erase(name);
  }
  ListPool<std::string>::Release(std::move(finished));
}

// The endless loop that drives the asynchronous loads. Each pass registers finished files,
// completes at most one operation and, if asked to, unloads unused assets once the queue is empty.
// The state is fetched again after waits and completions, because a reset destroys the object an
// earlier reference points to.
engine::Routine CAssetBundleManager::LoadTask() {
  for (;;) {
    AssetBundleManagerState& state = AssetBundleManagerState::Get();
    RegisterFinishedBundleFiles();

    auto finished = state._InProgressOperations.end();
    // Polls from the front and stops at the first operation that has ended, so those behind it are
    // not updated in this pass. If the second and third of three are ready, the second completes
    // now and the third on a later pass.
    for (auto it = state._InProgressOperations.begin(); it != state._InProgressOperations.end(); ++it) {
      if (!(*it)->Update()) {
        finished = it;
        break;
      }
    }
    if (finished != state._InProgressOperations.end()) {
      AssetBundleLoadOperation& operation = **finished;
      engine::Object* const object = operation.GetObject();
      if (operation.GetLoadType() == LoadType::Asset && operation.InstantiateWhenLoaded()) {
        // The cast gives null both for a null object and for an asset that is not a template, and
        // the load then completes with null.
        const auto* const asset = dynamic_cast<const engine::TemplateAsset*>(object);
        if (asset != nullptr && engine::Engine::Current() != nullptr) {
          const engine::Handle<engine::SceneObject> instance(&asset->Template().Instantiate(*engine::Engine::Current()));
          // The instance is handed over on the next frame, which then completes nothing else.
          AssetBundleLoadOperation* const waiting = &operation;
          co_await engine::NextFrame{};
          bool stillQueued = false;
          // waiting is only compared as an address here, since the operation may have been
          // destroyed during the wait. It is used again only if an entry of the queue still
          // matches it.
          for (const auto& queued : AssetBundleManagerState::Get()._InProgressOperations) {
            stillQueued = stillQueued || queued.get() == waiting;
          }
          if (stillQueued) {
            RunCallback(*waiting, instance.Get());
          } else if (engine::SceneObject* const orphan = instance.Get()) {
            // The load left the queue while its instance waited (the manager was reset): no one
            // will ever receive the instance, so it must not stay in the scene.
            engine::Object::Destroy(orphan);
          }
        } else {
          RunCallback(operation, nullptr);
        }
      } else {
        RunCallback(operation, object);
      }
      // The state may have been reset by a completion; the operation then went with it.
      AssetBundleManagerState& now = AssetBundleManagerState::Get();
      // The entry is searched for again by address, because the iterator found earlier is invalid
      // if a reset has replaced the list.
      for (auto it = now._InProgressOperations.begin(); it != now._InProgressOperations.end(); ++it) {
        if (it->get() == &operation) {
          // Taken out of its node before the erase, which would otherwise destroy the operation
          // instead of leaving it for the free list.
          std::unique_ptr<AssetBundleLoadOperation> done = std::move(*it);
          now._InProgressOperations.erase(it);
          AssetBundleLoadOperation::Dispose(std::move(done));
          break;
        }
      }
    }

    AssetBundleManagerState& current = AssetBundleManagerState::Get();
    // Unloading waits until the queue is empty, so that no queued operation is in the middle of
    // loading an asset from a bundle.
    if (current._UnloadUnusedAssets && current._InProgressOperations.empty()) {
      // The scripts' collection first: assets that only dead Lua values held become unused.
      if (lua_State* const L = ActiveLuaState::Get()) {
        LuaDLL::lua_gc(L, LUA_GCCOLLECT, 0);
      }
      engine::AssetBundleSystem& system = engine::AssetBundleSystem::Instance();
      system.CollectUnusedAssets();
      const std::shared_ptr<engine::AsyncOperation> unload = system.UnloadUnusedAssets();
      // The flag stays set during this wait, so loads asked for meanwhile are parked too and join
      // the queue below.
      while (!unload->IsDone()) {
        co_await engine::NextFrame{};
      }
      AssetBundleManagerState& after = AssetBundleManagerState::Get();
      // Moved over in the order they were parked, so the loads keep the order in which they were
      // asked for.
      for (auto& parked : after._CachedOperations) {
        after._InProgressOperations.push_back(std::move(parked));
      }
      after._CachedOperations.clear();
      after._UnloadUnusedAssets = false;
    }
    co_await engine::NextFrame{};
  }
}

// Only the queue is searched, so an asset whose load is parked, finished or was never asked for
// gives 0. If one asset is queued several times, the first entry answers.
float CAssetBundleManager::GetAssetLoadingProgress(std::string_view asset) const {
  for (const auto& operation : AssetBundleManagerState::Get()._InProgressOperations) {
    if (operation->AssetName() == asset) {
      return operation->GetProgress();
    }
  }
  return 0.0f;
}

// Only sets the flag. New loads are parked from here on, and LoadTask does the unloading once the
// queue is empty.
void CAssetBundleManager::RequestUnloadUnusedAssets() { AssetBundleManagerState::Get()._UnloadUnusedAssets = true; }
bool CAssetBundleManager::UnloadUnusedAssetsRequested() { return AssetBundleManagerState::Get()._UnloadUnusedAssets; }
std::size_t CAssetBundleManager::QueuedOperationCount() {
  return AssetBundleManagerState::Get()._InProgressOperations.size();
}
std::size_t CAssetBundleManager::ParkedOperationCount() {
  return AssetBundleManagerState::Get()._CachedOperations.size();
}
std::size_t CAssetBundleManager::PendingBundleRequestCount() {
  return AssetBundleManagerState::Get()._ABLoadRequests.size();
}

// ---- Synchronous loads ----

std::shared_ptr<engine::AssetBundle> CAssetBundleManager::OpenBundleNow(const std::string& name) {
  // Opens the file within the call and registers nothing; SyncLoadAsset does that itself.
  return engine::AssetBundle::LoadFromFile(GetBundleFilePath(name));
}

// Loads an asset within the call: it tries the cache, finds the bundle name, opens the
// dependencies and the bundle, and then asks the bundle for the asset. The result is null if no
// bundle is found or opened, or if isType rejects the asset.
std::shared_ptr<engine::Asset> CAssetBundleManager::SyncLoadAsset(std::string_view assetName,
                                                                  std::string_view defaultBundleName, bool addToCache,
                                                                  TypeTest isType) {
  if (assetName.empty()) {
    return nullptr;
  }
  AssetBundleManagerState& state = AssetBundleManagerState::Get();
  if (addToCache) {
    if (const auto cached = state._LoadedAssetsCache.find(assetName); cached != state._LoadedAssetsCache.end()) {
      // Each hit restarts the lifetime that ClearCaches measures, so an asset in regular use stays
      // cached.
      cached->second.BornTime = GameTimeNow();
      const std::shared_ptr<engine::Asset>& asset = cached->second.Asset;
      return asset && asset->IsAlive() && isType(*asset) ? asset : nullptr;
    }
  }
  CAssetBundleManager* const self = Instance();
  std::string bundleName = self != nullptr ? self->GetBundleName(assetName).value_or(std::string()) : std::string();
  if (bundleName.empty()) {
    bundleName = std::string(defaultBundleName);
  }
  if (bundleName.empty()) {
    NiloDebuger::LogWarningFormat("{0} cant be load,because it cant find bundle name", assetName);
    return nullptr;
  }
  bundleName = NormaliseBundleName(bundleName);

  // The bundles it needs are opened first, unless registered or already on their way.
  for (const std::string& dependency : GetDependencies(bundleName)) {
    // A record with a null bundle counts as registered, so a dependency that failed before is not
    // tried again. One that is still being requested is left to RegisterFinishedBundleFiles.
    if (GetLoadedAssetBundle(dependency) != nullptr ||
        state._ABLoadRequests.find(dependency) != state._ABLoadRequests.end()) {
      continue;
    }
    std::shared_ptr<engine::AssetBundle> opened = OpenBundleNow(dependency);
    // A dependency that cannot be opened does not stop the load: it is recorded as failed, and the
    // asset is still asked for.
    if (!opened) {
      const std::string error = NiloText::FormatLocal("failed to load AssetBundle {0}", dependency);
      state._DownloadingErrors.emplace(dependency, error);
      NiloDebuger::LogWarning(error);
    }
    AddLoadedAssetBundle(dependency, std::move(opened));
  }

  // A registered bundle is used as it is, whether or not its dependencies have arrived.
  LoadedAssetBundle* record = GetLoadedAssetBundle(bundleName);
  if (record == nullptr || record->Bundle == nullptr) {
    // An asynchronous request for the same bundle may still be running;
    // RegisterFinishedBundleFiles discards its result when it finds the bundle opened here.
    std::shared_ptr<engine::AssetBundle> opened = OpenBundleNow(bundleName);
    if (!opened) {
      NiloDebuger::LogWarningFormat("AssetBundle {0} has not been loaded first", bundleName);
      return nullptr;
    }
    if (record != nullptr) {
      // A bundle that failed before and opens now takes its record over.
      record->Bundle = std::move(opened);
      state._DownloadingErrors.erase(bundleName);
    } else {
      AddLoadedAssetBundle(bundleName, std::move(opened));
      record = GetLoadedAssetBundle(bundleName);
    }
  }

  std::shared_ptr<engine::Asset> asset = record->Bundle->LoadAsset(assetName);
  if (asset && !isType(*asset)) {
    asset.reset();
  }
  // A null result is not cached, so the next call tries the load again.
  if (addToCache && asset && state._LoadedAssetsCache.find(assetName) == state._LoadedAssetsCache.end()) {
    state._LoadedAssetsCache.emplace(std::string(assetName), LoadedAsset(asset, GameTimeNow()));
  }
  return asset;
}

// Removes entries from the cache only; an asset that others still hold through a shared_ptr
// outlives its entry.
void CAssetBundleManager::ClearCaches(bool bClearAll) {
  auto& cache = AssetBundleManagerState::Get()._LoadedAssetsCache;
  if (bClearAll) {
    cache.clear();
    return;
  }
  const float now = GameTimeNow();
  std::vector<std::string> expired = ListPool<std::string>::Get();
  for (const auto& [name, entry] : cache) {
    // An entry last used at second 100 is kept at second 220, where the difference is exactly 120,
    // and goes at the first call after that.
    if (now - entry.BornTime > kCacheLifetimeSeconds) {
      expired.push_back(name);
    }
  }
  for (const std::string& name : expired) {
    cache.erase(name);
  }
  ListPool<std::string>::Release(std::move(expired));
}

std::size_t CAssetBundleManager::CachedAssetCount() { return AssetBundleManagerState::Get()._LoadedAssetsCache.size(); }

}  // namespace client
