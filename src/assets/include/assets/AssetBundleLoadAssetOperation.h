// A queued load of one asset by name from its bundle, once the bundle and the bundles it needs are
// registered.
#pragma once

#include <memory>

#include "assets/AssetBundleLoadOperation.h"
#include "engine/bundles/AssetBundleRequest.h"

namespace client {

class AssetBundleLoadAssetOperation final : public AssetBundleLoadOperation {
 public:
  AssetBundleLoadAssetOperation() : AssetBundleLoadOperation(LoadType::Asset) {}

  void Init(std::string assetName, std::string bundleName, Callback callback, bool needInstantiate);

  bool Update() override;
  bool IsDone() override;
  engine::Object* GetObject() const override { return _Asset.get(); }
  float GetProgress() const override;
  void Clear() override;

 private:
  std::shared_ptr<engine::AssetBundleRequest> _Request;
  std::shared_ptr<engine::Asset> _Asset;
};

}  // namespace client
