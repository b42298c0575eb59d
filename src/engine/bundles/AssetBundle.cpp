/*
 * Opens bundle files and decodes their assets on demand. An opened bundle registers with the
 * AssetBundleSystem and leaves it again on Unload or destruction. The bundle remembers what it
 * loaded through weak pointers, so a repeated load returns the same object while that lives. The
 * asynchronous loads queue the synchronous ones, to run when the request comes due.
 */
#include "engine/bundles/AssetBundle.h"

#include <algorithm>

#include "engine/bundles/AssetCodec.h"
#include "engine/Log.h"
#include "engine/bundles/AssetBundleCreateRequest.h"
#include "engine/bundles/AssetBundleRequest.h"
#include "engine/bundles/AssetBundleSystem.h"

namespace engine {

AssetBundle::AssetBundle(BundleFile file) : file_(std::move(file)) {
    SetName(file_.BundleName());
}

AssetBundle::~AssetBundle() {
    if (open_) AssetBundleSystem::Instance().Closed(*this);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
    AssetBundleSystem& system = AssetBundleSystem::Instance();
    // Counted before the open, so a failed attempt counts too.
    system.CountFileOpen();
    std::string error;
    std::optional<BundleFile> file = BundleFile::Open(path, error);
    if (!file) {
        Log::Error("Unable to open archive file: " + path.string() + " (" + error + ")");
        return nullptr;
    }
    // The name stored in the file decides, not the path: a copy of an open bundle under another
    // path is refused.
    if (system.FindOpenBundle(file->BundleName()) != nullptr) {
        Log::Error("The AssetBundle '" + path.string() +
                   "' can't be loaded because another AssetBundle with the same files is already loaded.");
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>(std::move(*file));
    system.Opened(bundle);
    return bundle;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& path) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    AssetBundleSystem::Instance().Enqueue(request, [request, path] {
        // The file is read when the request comes due, as a real open would finish then.
        request->bundle_ = LoadFromFile(path);
    });
    return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(file_.Entries().size());
    for (const BundleEntry& entry : file_.Entries()) names.push_back(entry.name);
    return names;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName) {
    if (!open_) {
        Log::Error("AssetBundle " + BundleName() + " is unloaded; cannot load " + std::string(assetName));
        return nullptr;
    }
    if (const auto it = loaded_.find(assetName); it != loaded_.end()) {
        // An entry can outlast its asset. An expired or destroyed one is passed over, and the
        // fresh decode below replaces it.
        if (std::shared_ptr<Asset> kept = it->second.lock(); kept && kept->IsAlive()) return kept;
    }
    const BundleEntry* entry = file_.Find(assetName);
    // An unknown name gives null without a log line, unlike a failed read or decode.
    if (entry == nullptr) return nullptr;
    std::string error;
    const std::optional<std::string> payload = file_.ReadPayload(*entry, error);
    std::shared_ptr<Asset> asset = payload ? AssetCodec::Decode(*entry, *payload, error) : nullptr;
    if (!asset) {
        Log::Error("AssetBundle " + BundleName() + ": " + error);
        return nullptr;
    }
    loaded_[std::string(assetName)] = asset;
    // The system's list holds the strong pointer that keeps the asset alive after the caller lets
    // go, until a collection finds no other owner.
    AssetBundleSystem::Instance().Track(asset);
    return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName) {
    auto request = std::make_shared<AssetBundleRequest>();
    // Captured weakly so that a pending request does not keep the bundle alive. If the bundle is
    // gone by then, nothing is loaded and the request still completes.
    std::weak_ptr<AssetBundle> self = weak_from_this();
    AssetBundleSystem::Instance().Enqueue(request, [request, self, name = std::string(assetName)] {
        if (std::shared_ptr<AssetBundle> bundle = self.lock()) request->asset_ = bundle->LoadAsset(name);
    });
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!open_) return;
    // Cleared before the rest, so a repeated call returns at the guard and the destructor does not
    // deregister again.
    open_ = false;
    AssetBundleSystem::Instance().Closed(*this);
    // Without the flag, loaded assets are merely forgotten. Reopening the file and loading the
    // same name then decodes a second copy.
    if (unloadAllLoadedObjects) {
        for (auto& [name, weak] : loaded_) {
            if (std::shared_ptr<Asset> asset = weak.lock()) Object::DestroyImmediate(asset.get());
        }
    }
    loaded_.clear();
}

void AssetBundle::DestroyNow() {
    Unload(false);
    MarkDestroyed();
}

}  // namespace engine
