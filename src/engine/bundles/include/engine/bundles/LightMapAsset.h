// The baked lightmaps of one world scene, loaded from a bundle: per lightmap slot a colour
// texture (`_LightmapFar`) and a directional texture (`_LightmapNear`). An entry may be missing
// (null) when the bake left the slot empty.
//
// Bundle payload (JSON): {"far": [texture | null, ...], "near": [texture | null, ...]}, each
// texture {"format": "RGBA32" | "RGB24" | "Alpha8", "width": w, "height": h, "pixels": "<hex>"}.
#pragma once

#include <memory>
#include <vector>

#include "engine/bundles/Asset.h"
#include "engine/bundles/Texture2D.h"

namespace engine {

class LightMapAsset final : public Asset {
public:
    LightMapAsset(std::string name, std::vector<std::shared_ptr<Texture2D>> far,
                  std::vector<std::shared_ptr<Texture2D>> near)
        : Asset(std::move(name)), _LightmapFar(std::move(far)), _LightmapNear(std::move(near)) {}

    AssetKind Kind() const override { return AssetKind::LightMap; }

    std::vector<std::shared_ptr<Texture2D>> _LightmapFar;
    std::vector<std::shared_ptr<Texture2D>> _LightmapNear;
};

}  // namespace engine
