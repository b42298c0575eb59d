// A bundle file being opened for the asset bundle manager's load queue: the engine's open request
// and how many loads asked for the bundle while it was being opened. Records come from an object
// pool.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/PooledObject.h"
#include "engine/bundles/AssetBundleCreateRequest.h"

namespace client {

class AssetLoaderRef : public PooledObject {
 public:
  // Starts opening the bundle file at `url` (every "file://" removed); an empty url starts nothing.
  void Set(const std::string& url, std::int32_t refCount);
  void OnResetState() override { Set(std::string(), 0); }

  std::shared_ptr<engine::AssetBundleCreateRequest> DownloadRequest;
  std::int32_t RefCount = 0;
};

}  // namespace client
