// The base of every asset the game loads from bundles or makes at run time (textures, materials,
// clips, meshes, texts, object templates). Assets are engine objects, so handles to them read as
// null once they are destroyed; they are shared by whoever holds them, and the engine's unload of
// unused assets releases those that nobody but the engine holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/bundles/AssetKind.h"

namespace engine {

// Flags of run-time assets, as the engine numbers them.
enum class HideFlags : uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(HideFlags flags, HideFlags flag) {
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Asset : public Object, public std::enable_shared_from_this<Asset> {
public:
    explicit Asset(std::string name) { SetName(std::move(name)); }

    virtual AssetKind Kind() const = 0;

    HideFlags GetHideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

    // A shared owner of `object` when it is a live asset, else null: how a completion that was
    // handed a plain object keeps the asset.
    static std::shared_ptr<Asset> Keep(Object* object);

protected:
    // Assets go at once: nothing of the frame refers to them the way the scene graph does.
    void DestroyDeferred() override { DestroyNow(); }
    void DestroyNow() override { MarkDestroyed(); }

private:
    HideFlags hideFlags_ = HideFlags::None;
};

}  // namespace engine
