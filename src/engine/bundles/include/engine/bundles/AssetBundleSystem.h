// The engine's asset bundle facility: the set of open bundles, the asynchronous bundle opens and
// asset loads (completed on a later frame, after a number of frames that tests may raise), the
// assets in memory, and the unload of unused assets. Process-wide and main-thread only; the
// requests advance once per frame of the current engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Handle.h"
#include "engine/bundles/Asset.h"

namespace engine {

class AssetBundle;
class AssetBundleCreateRequest;
class AssetBundleRequest;

class AssetBundleSystem {
public:
    static AssetBundleSystem& Instance();

    // Frames an asynchronous request takes before it is done (at least 1, the default).
    int RequestDelayFrames() const { return delayFrames_; }
    void SetRequestDelayFrames(int frames) { delayFrames_ = frames < 1 ? 1 : frames; }

    // The open bundle named `bundleName`, or null.
    std::shared_ptr<AssetBundle> FindOpenBundle(std::string_view bundleName) const;
    std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles() const;

    // Starts the unload of unused assets: done on a later frame, when every loaded asset that only
    // the engine still holds (and that is not flagged DontUnloadUnusedAsset) is released.
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    // Releases those assets now; answers how many went. The headless engine's collection.
    int CollectUnusedAssets();

    // Assets loaded from bundles and still in memory.
    size_t LoadedAssetCount() const { return assets_.size(); }
    // Bundle file opens started since the last Reset, synchronous and asynchronous.
    int FileOpenCount() const { return fileOpens_; }
    // Since start-up, not reset: assets decoded from bundles, and requests queued and completed.
    // A frame in which none of them moves loaded nothing.
    uint64_t AssetsDecoded() const { return assetsDecoded_; }
    uint64_t RequestsQueued() const { return requestsQueued_; }
    uint64_t RequestsCompleted() const { return requestsCompleted_; }

    // Closes every bundle, forgets every request and asset: the engine is going away.
    void Reset();

private:
    friend class AssetBundle;
    friend class BundleRequestDriver;

    struct Pending {
        std::shared_ptr<AsyncOperation> operation;
        int dueFrame = 0;
        int startFrame = 0;
        std::function<void()> finish;
    };

    void Opened(const std::shared_ptr<AssetBundle>& bundle);
    void Closed(const AssetBundle& bundle);
    void Track(const std::shared_ptr<Asset>& asset);
    void Enqueue(std::shared_ptr<AsyncOperation> operation, std::function<void()> finish);
    void CountFileOpen() { ++fileOpens_; }
    // Advances the requests by one frame of the current engine.
    void Tick(int frame);
    void EnsureDriver();

    int delayFrames_ = 1;
    int fileOpens_ = 0;
    uint64_t assetsDecoded_ = 0;
    uint64_t requestsQueued_ = 0;
    uint64_t requestsCompleted_ = 0;
    std::vector<std::weak_ptr<AssetBundle>> open_;
    std::vector<std::shared_ptr<Asset>> assets_;
    std::vector<Pending> pending_;
    ObjectRef driver_;
};

}  // namespace engine
