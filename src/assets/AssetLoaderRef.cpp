#include "assets/AssetLoaderRef.h"

#include "engine/bundles/AssetBundle.h"

namespace client {

void AssetLoaderRef::Set(const std::string& url, std::int32_t refCount) {
  RefCount = refCount;
  DownloadRequest.reset();
  if (url.empty()) {
    return;
  }
  std::string path = url;
  for (std::size_t at = path.find("file://"); at != std::string::npos; at = path.find("file://")) {
    path.erase(at, 7);
  }
  DownloadRequest = engine::AssetBundle::LoadFromFileAsync(path);
}

}  // namespace client
