// The single loader of game assets. Every asset is named by its project path; the manager maps the
// path to its bundle with the path map ("PATHID.dat"), knows the bundles each bundle needs from the
// dependency table ("result.json" or a manifest bundle), finds each bundle file in the update
// folder or the shipped one, and opens bundles through the engine's bundle facility. Asynchronous
// loads go through a queue advanced by one load task routine (at most one completion per frame);
// synchronous loads open what they need at once and may keep the asset in a short-lived cache.
// A bundle, once opened, stays open for the life of the process.
//
// The start-up chain awaits Init before any other system loads an asset:
//   co_await CAssetBundleManager::Instance()->Init(resPath, assetBundlePath);
// Bundle names are lower-cased (NormaliseBundleName) for the registry, the requests, the
// dependency table and both load paths, as the build writes them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "assets/AssetBundleLoadOperation.h"
#include "assets/LoadedAssetBundle.h"
#include "core/scene/ComponentSingleton.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/bundles/Asset.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleCreateRequest.h"

namespace client {

class CAssetBundleManager final : public engine::Component, public ComponentSingleton<CAssetBundleManager> {
 public:
  using Callback = AssetBundleLoadOperation::Callback;

  // ---- Folders ----
  // "Android", "iOS" or "Windows" (also the desktop build's) for the running platform.
  static std::string GetPlatformFolderForAssetBundles();
  static const std::string& GameResBasePath();
  static const std::string& BaseAssetBundleURL();
  static const std::string& UpdateAssetBundleURL();
  // Whether a plain file `name` exists in the update bundle folder.
  static bool IsUpdateFileExist(std::string_view name);
  // The path of a bundle file or manifest bundle: the update folder's copy when it exists.
  static std::string GetBundleFilePath(std::string_view name);

  // ---- Start-up ----
  // Starts the load task, sets the folders, reads the path map (400 lines a frame) and fills the
  // dependency table. Run to completion by the start-up chain.
  engine::Routine Init(std::string gameResPath, std::string assetBundlePath);

  // Opens the listed bundles together and registers each once all are open (a file that fails is
  // registered without a bundle); an empty list ends at once. The start-up chain's preload.
  static engine::Routine PreloadBundles(std::vector<std::string> names);

  // ---- The path map ----
  void UpdatePathID(std::string_view assetName, std::string_view bundleName);
  // The mapped bundle name; nothing for an empty or unknown asset path.
  std::optional<std::string> GetBundleName(std::string_view assetName) const;
  bool IsAssetExist(std::string_view assetName) const;
  // Replaces the map by "PATHIDBACKUP.dat" when that file has content.
  void Switch2BackupPathID();
  std::size_t PathIdCount() const { return _AssetPath2BundleMap.size(); }

  // ---- The dependency table ----
  // The stored list of every bundle `bundleName` needs; empty when none is stored.
  static std::vector<std::string> GetDependencies(std::string_view bundleName);
  // Fills the table from a "result.json"; false (logged) when the file is empty or no such document.
  static bool ReadJsonAndInitDependencies(const std::string& path);

  // ---- The bundle registry ----
  static std::string NormaliseBundleName(std::string_view name);
  // Registers an opened bundle (or none) under `name`; a registered name stays as it is.
  static void AddLoadedAssetBundle(std::string_view name, std::shared_ptr<engine::AssetBundle> bundle);
  // Starts opening a bundle file (folder rule), registering nothing.
  static std::shared_ptr<engine::AssetBundleCreateRequest> GetAssetBundleCreateRequest(std::string_view bundleName);
  // The registered record, or null; dependencies are not looked at.
  static LoadedAssetBundle* GetLoadedAssetBundle(std::string_view name);
  // The record when the bundle and every bundle it needs are registered; a failed bundle answers
  // null with its error text.
  static LoadedAssetBundle* GetLoadedAssetBundle(std::string_view assetBundleName, std::optional<std::string>& error);
  // Bundles stay open for the life of the process: these only look the bundle up.
  void UnloadBundle(std::string_view bundleName) const;
  void UnloadBundleOfAsset(std::string_view assetName) const;

  // ---- Asynchronous loads ----
  // Queues a load of the asset at `assetName` (an empty name loads the bundle itself); the
  // completion gets the asset, a fresh instance of a template with `needInstantiate`, or null.
  static void AsyncLoadResource(std::string_view assetName, Callback onLoadFinish, bool needInstantiate,
                                std::string_view defaultBundleName);
  // The progress of the first queued load of `asset`, else 0.
  float GetAssetLoadingProgress(std::string_view asset) const;
  // Parks new loads until the queue is empty, then unloads unused assets and resumes them in order.
  void RequestUnloadUnusedAssets();
  static bool UnloadUnusedAssetsRequested();
  static std::size_t QueuedOperationCount();
  static std::size_t ParkedOperationCount();
  static std::size_t PendingBundleRequestCount();
  // The error text of a bundle whose file failed to open.
  static std::optional<std::string> GetDownloadingError(std::string_view bundleName);

  // ---- Synchronous loads ----
  // The asset of type T at `assetName`, loaded now (the bundle opened at once when needed), or null.
  template <class T>
  static std::shared_ptr<T> SyncLoadAssetFromBundle(std::string_view assetName, std::string_view defaultBundleName,
                                                    bool addToCache) {
    return std::static_pointer_cast<T>(SyncLoadAsset(
        assetName, defaultBundleName, addToCache,
        [](const engine::Asset& asset) {
          if constexpr (std::is_same_v<T, engine::Asset>) {
            return true;
          } else {
            return dynamic_cast<const T*>(&asset) != nullptr;
          }
        }));
  }
  // Empties the cache of synchronous loads, or only the entries unused for more than 120 seconds.
  void ClearCaches(bool bClearAll);
  static std::size_t CachedAssetCount();

  // Forgets every folder, table, record and queued load: a restart of the game (and of a test).
  static void ResetState();

 protected:
  // The load task and the path map live for the process: a manager on a root object is kept
  // across scene loads.
  void Awake() override;

 private:
  using TypeTest = bool (*)(const engine::Asset&);
  static std::shared_ptr<engine::Asset> SyncLoadAsset(std::string_view assetName, std::string_view defaultBundleName,
                                                      bool addToCache, TypeTest isType);
  static std::shared_ptr<engine::AssetBundle> OpenBundleNow(const std::string& name);

  engine::Routine LoadTask();
  engine::Routine ReadPathIdMap();
  engine::Routine InitDependencies();
  static engine::Routine ReadManifestDependencies(std::string path, bool* opened);
  void AddPathIdLine(std::string_view line);
  // The content of the path-map file `name` by the folder rule; an update copy that is damaged
  // is refused with a logged error and the shipped one is read as if the update had none, and a
  // damaged shipped one is refused like a missing file (nothing).
  static std::optional<std::string> ReadPathMapFile(const std::string& name);
  static void LoadAssetBundle(const std::string& name);
  static bool LoadAssetBundleInternal(const std::string& name);
  static void RegisterFinishedBundleFiles();
  static void Complete(AssetBundleLoadOperation& operation, engine::Object* object);

  std::map<std::string, std::string, std::less<>> _AssetPath2BundleMap;
};

}  // namespace client
