/*
 * Loads one asset from a bundle in steps, each taken by a call to Update. The registry gives a
 * record only when the bundle and its dependencies are registered; Update then starts one
 * asynchronous request and returns false once that is done or an error is known. Init has to run
 * before the first Update, because operations are reused and it drops the request and asset of the
 * previous load.
 */
#include "assets/AssetBundleLoadAssetOperation.h"

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"

namespace client {

void AssetBundleLoadAssetOperation::Init(std::string assetName, std::string bundleName, Callback callback,
                                         bool needInstantiate) {
  _AssetName = std::move(assetName);
  _BundleName = std::move(bundleName);
  _Callback = std::move(callback);
  _InstantiateWhenLoaded = needInstantiate;
  _DownloadingError.reset();
  _Request.reset();
  _Asset.reset();
}

bool AssetBundleLoadAssetOperation::Update() {
  LoadedAssetBundle* const record = CAssetBundleManager::GetLoadedAssetBundle(_BundleName, _DownloadingError);
  if (!_DownloadingError && record != nullptr && record->Bundle == nullptr) {
    // Registered without a bundle and without an error (a preloaded bundle whose file failed):
    // waiting would hold up the whole queue, so the load ends with none.
    _DownloadingError = NiloText::FormatLocal("failed to load AssetBundle {0}", _BundleName);
  }
  if (_DownloadingError) {
    NiloDebuger::LogWarningFormat("DownloadingError {0}", *_DownloadingError);
    return false;
  }
  // Made once and kept, so later polls only check the request. Bundle cannot be null here, since
  // that case has already ended as an error.
  if (record != nullptr && !_Request) {
    _Request = record->Bundle->LoadAssetAsync(_AssetName);
  }
  if (!_Request) {
    return true;
  }
  if (_Request->IsDone()) {
    _Asset = _Request->GetAsset();
    return false;
  }
  return true;
}

bool AssetBundleLoadAssetOperation::IsDone() {
  if (_DownloadingError) {
    NiloDebuger::LogError(*_DownloadingError);
    return true;
  }
  return _Request && _Request->IsDone();
}

float AssetBundleLoadAssetOperation::GetProgress() const {
  if (!_Request) {
    return 0.0f;
  }
  return _Request->IsDone() ? 1.0f : _Request->Progress();
}

void AssetBundleLoadAssetOperation::Clear() {
  AssetBundleLoadOperation::Clear();
  _Request.reset();
  _Asset.reset();
}

}  // namespace client
