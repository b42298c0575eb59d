/*
 * Keeps the shared record of open bundles, decoded assets and pending asynchronous requests.
 * Bundles are held weakly, so their users decide how long they live, while assets are held
 * strongly until CollectUnusedAssets or Reset drops them. Enqueue gives a request a due frame;
 * Tick reports its progress until then, and afterwards runs its callback and completes it.
 */
#include "engine/bundles/AssetBundleSystem.h"

#include <algorithm>

#include "BundleRequestDriver.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/bundles/AssetBundle.h"

namespace engine {

AssetBundleSystem& AssetBundleSystem::Instance() {
    // Never destroyed: assets still held at exit would otherwise outlive the engine's object table,
    // which their destructors touch. The engine's shutdown empties it (Reset) in an orderly way.
    static AssetBundleSystem* const system = new AssetBundleSystem();
    return *system;
}

std::shared_ptr<AssetBundle> AssetBundleSystem::FindOpenBundle(std::string_view bundleName) const {
    for (const auto& weak : open_) {
        std::shared_ptr<AssetBundle> bundle = weak.lock();
        // Expired entries stay in the list until the next Opened or Closed call, so lookups have
        // to skip them.
        if (bundle && bundle->IsOpen() && bundle->BundleName() == bundleName) return bundle;
    }
    return nullptr;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundleSystem::GetAllLoadedAssetBundles() const {
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    for (const auto& weak : open_) {
        if (std::shared_ptr<AssetBundle> bundle = weak.lock(); bundle && bundle->IsOpen()) bundles.push_back(bundle);
    }
    return bundles;
}

void AssetBundleSystem::Opened(const std::shared_ptr<AssetBundle>& bundle) {
    std::erase_if(open_, [](const std::weak_ptr<AssetBundle>& weak) { return weak.expired(); });
    open_.push_back(bundle);
}

void AssetBundleSystem::Closed(const AssetBundle& bundle) {
    std::erase_if(open_, [&bundle](const std::weak_ptr<AssetBundle>& weak) {
        const std::shared_ptr<AssetBundle> kept = weak.lock();
        // A bundle closing from its destructor can no longer be locked, so its entry goes as an
        // expired one; the address match serves a bundle closed by Unload.
        return !kept || kept.get() == &bundle;
    });
}

void AssetBundleSystem::Track(const std::shared_ptr<Asset>& asset) {
    ++assetsDecoded_;
    assets_.push_back(asset);
}

int AssetBundleSystem::CollectUnusedAssets() {
    const size_t before = assets_.size();
    std::erase_if(assets_, [](const std::shared_ptr<Asset>& asset) {
        if (!asset->IsAlive()) return true;
        // A count of 1 means that this list is the last owner; the weak pointers in a bundle's
        // cache do not count.
        return asset.use_count() == 1 && !HasFlag(asset->GetHideFlags(), HideFlags::DontUnloadUnusedAsset);
    });
    return static_cast<int>(before - assets_.size());
}

std::shared_ptr<AsyncOperation> AssetBundleSystem::UnloadUnusedAssets() {
    auto operation = std::make_shared<AsyncOperation>();
    Enqueue(operation, [this] { CollectUnusedAssets(); });
    return operation;
}

void AssetBundleSystem::EnsureDriver() {
    if (driver_) return;
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Error("asset bundle request without an engine: it never completes");
        return;
    }
    SceneObject& host = engine->CreateObject("AssetBundleSystem");
    // The driver sits on this object and requests span frames, so the object has to outlive a
    // scene change.
    engine->GetSceneManager().DontDestroyOnLoad(host);
    driver_ = ObjectRef(&host.AddComponent<BundleRequestDriver>());
}

void AssetBundleSystem::Enqueue(std::shared_ptr<AsyncOperation> operation, std::function<void()> finish) {
    EnsureDriver();
    ++requestsQueued_;
    const int frame = Engine::Current() != nullptr ? Engine::Current()->GetTime().FrameCount() : 0;
    pending_.push_back(Pending{std::move(operation), frame + delayFrames_, frame, std::move(finish)});
}

void AssetBundleSystem::Tick(int frame) {
    // Completions may start new requests; those wait for their own frames.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        if (frame < p.dueFrame) {
            // Queued on frame 10 with a delay of 4, a request is due on frame 14 and reports 2 / 4
            // = 0.5 on frame 12.
            const float span = static_cast<float>(p.dueFrame - p.startFrame);
            p.operation->SetProgress(static_cast<float>(frame - p.startFrame) / span);
            return false;
        }
        // Moved out before callbacks run, since a callback that calls Enqueue appends to pending_,
        // which must not change while erase_if walks it.
        due.push_back(std::move(p));
        return true;
    });
    for (Pending& p : due) {
        ++requestsCompleted_;
        // The callback runs before Complete, so the result is in place once the operation counts
        // as done.
        p.finish();
        p.operation->Complete();
    }
}

void AssetBundleSystem::Reset() {
    // Pending requests are dropped here: their callbacks do not run and they are not completed.
    pending_.clear();
    // Unload calls Closed, which erases from open_, so the loop walks a list moved out of it.
    const std::vector<std::weak_ptr<AssetBundle>> open = std::move(open_);
    open_.clear();
    for (const auto& weak : open) {
        if (std::shared_ptr<AssetBundle> bundle = weak.lock()) bundle->Unload(false);
    }
    assets_.clear();
    fileOpens_ = 0;
    driver_.Reset();
}

}  // namespace engine
