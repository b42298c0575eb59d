/*
 * Waits for a whole bundle instead of an asset inside it. Update asks the registry and returns
 * true while the bundle or one of its dependencies is unregistered; it returns false once the
 * bundle is held in _Bundle or its load has failed.
 */
#include "assets/AssetBundleLoadBundleOperation.h"

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"

namespace client {

void AssetBundleLoadBundleOperation::Init(std::string bundleName, Callback callback) {
  _BundleName = std::move(bundleName);
  _Callback = std::move(callback);
  _DownloadingError.reset();
  _Bundle.reset();
}

bool AssetBundleLoadBundleOperation::Update() {
  // A bundle that has been found is kept, so further polls skip the lookup.
  if (_Bundle) {
    return false;
  }
  LoadedAssetBundle* const record = CAssetBundleManager::GetLoadedAssetBundle(_BundleName, _DownloadingError);
  if (_DownloadingError) {
    return false;
  }
  if (record == nullptr) {
    return true;
  }
  // A record without a bundle (a failed preload) finishes with none, as a failed file does.
  _Bundle = record->Bundle;
  return false;
}

bool AssetBundleLoadBundleOperation::IsDone() {
  if (_DownloadingError && !_Bundle) {
    NiloDebuger::LogError(*_DownloadingError);
    return true;
  }
  return _Bundle != nullptr;
}

void AssetBundleLoadBundleOperation::Clear() {
  AssetBundleLoadOperation::Clear();
  _Bundle.reset();
}

}  // namespace client
