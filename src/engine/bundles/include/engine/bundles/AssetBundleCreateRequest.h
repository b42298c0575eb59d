// An asynchronous open of a bundle file, done on a later frame.
#pragma once

#include <memory>

#include "engine/AsyncOperation.h"

namespace engine {

class AssetBundle;

class AssetBundleCreateRequest : public AsyncOperation {
public:
    // The opened bundle once done; null while opening and when the file failed to open.
    const std::shared_ptr<AssetBundle>& GetAssetBundle() const { return bundle_; }

private:
    friend class AssetBundle;
    std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace engine
