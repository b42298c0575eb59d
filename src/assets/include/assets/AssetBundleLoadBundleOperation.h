// A queued load of a whole bundle: finished once the bundle and the bundles it needs are
// registered, handing over the bundle.
#pragma once

#include <memory>

#include "assets/AssetBundleLoadOperation.h"
#include "engine/bundles/AssetBundle.h"

namespace client {

class AssetBundleLoadBundleOperation final : public AssetBundleLoadOperation {
 public:
  AssetBundleLoadBundleOperation() : AssetBundleLoadOperation(LoadType::Bundle) {}

  void Init(std::string bundleName, Callback callback);

  bool Update() override;
  bool IsDone() override;
  engine::Object* GetObject() const override { return _Bundle.get(); }
  float GetProgress() const override { return 0.0f; }
  void Clear() override;

 private:
  std::shared_ptr<engine::AssetBundle> _Bundle;
};

}  // namespace client
