// The process-wide state of the asset bundle manager, shared by its two source files.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetBundleLoadOperation.h"
#include "assets/AssetLoaderRef.h"
#include "assets/LoadedAsset.h"
#include "assets/LoadedAssetBundle.h"
#include "core/ObjectPool.h"

namespace client {

struct AssetBundleManagerState {
  std::string GameResBasePath;
  std::string BaseAssetBundleURL;
  std::string UpdateAssetBundleURL;
  std::map<std::string, std::vector<std::string>, std::less<>> _Dependencies;
  // A list: the finished operation is taken out of the middle, and the rest keep their order.
  std::list<std::unique_ptr<AssetBundleLoadOperation>> _InProgressOperations;
  std::vector<std::unique_ptr<AssetBundleLoadOperation>> _CachedOperations;
  ObjectPool<LoadedAssetBundle> _LoadedAssetBundlePool{1, 10};
  std::map<std::string, ObjectPool<LoadedAssetBundle>::Handle, std::less<>> _LoadedAssetBundles;
  std::map<std::string, LoadedAsset, std::less<>> _LoadedAssetsCache;
  ObjectPool<AssetLoaderRef> _ABLoadRequestPool{1, 5};
  std::map<std::string, ObjectPool<AssetLoaderRef>::Handle, std::less<>> _ABLoadRequests;
  std::map<std::string, std::string, std::less<>> _DownloadingErrors;
  bool _UnloadUnusedAssets = false;

  static AssetBundleManagerState& Get();
  static void Reset();
};

// The current game time in seconds (0 without an engine).
float GameTimeNow();

}  // namespace client
