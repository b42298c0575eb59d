// An open bundle file: the game loads its assets by name, at once or on a later frame, and unloads
// it (with or without the assets loaded from it). The engine refuses to open a bundle whose name is
// already open, as bundles are shared by every system of the game.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/bundles/Asset.h"
#include "engine/bundles/BundleFile.h"

namespace engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;

class AssetBundle final : public Object, public std::enable_shared_from_this<AssetBundle> {
public:
    explicit AssetBundle(BundleFile file);
    ~AssetBundle() override;

    // Opens the bundle now; null (logged) when the file is missing or bad, or its bundle is open.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path);
    // Opens the bundle on a later frame (see AssetBundleSystem for the delay).
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path);

    const std::string& BundleName() const { return file_.BundleName(); }
    const BundleFile& File() const { return file_; }
    bool IsOpen() const { return open_; }
    bool Contains(std::string_view assetName) const { return file_.Find(assetName) != nullptr; }
    std::vector<std::string> GetAllAssetNames() const;

    // The asset named `assetName`, of any type; null (logged) when absent or unreadable. Loading an
    // asset that is still loaded answers the same object.
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
    }
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName);

    // Closes the bundle; with `unloadAllLoadedObjects` every asset loaded from it is destroyed too.
    void Unload(bool unloadAllLoadedObjects);

protected:
    void DestroyDeferred() override { DestroyNow(); }
    void DestroyNow() override;

private:
    BundleFile file_;
    bool open_ = true;
    std::map<std::string, std::weak_ptr<Asset>, std::less<>> loaded_;
};

}  // namespace engine
