// The baked lightmaps of the loaded scenes: the lightmap mode and the installed slots, each a
// colour texture and a directional texture that renderers pick by their lightmap index. The game
// installs a whole slot array at once; the count of installs and of global-illumination refreshes
// lets it (and its tests) see that it rewrites them only when something changed. Process-wide, as
// the engine's own lightmap settings are.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/bundles/Texture2D.h"

namespace engine {

enum class LightmapsMode : int { NonDirectional = 0, CombinedDirectional = 1 };

struct LightmapData {
    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
};

class LightmapSettings {
public:
    static LightmapsMode Mode() { return mode_; }
    static void SetMode(LightmapsMode mode) { mode_ = mode; }

    static const std::vector<LightmapData>& Lightmaps() { return lightmaps_; }
    // Installs the slots (a copy); an empty array clears them.
    static void SetLightmaps(std::vector<LightmapData> lightmaps);
    static size_t InstallCount() { return installs_; }

    // The engine's plain white texture, one shared instance.
    static const std::shared_ptr<Texture2D>& WhiteTexture();

    // Re-evaluates the global illumination of the scene after lightmap indices changed.
    static void RefreshGlobalIllumination() { ++giRefreshes_; }
    static size_t GlobalIlluminationRefreshCount() { return giRefreshes_; }

    // Back to no lightmaps and zero counts (a restart of the game, a test).
    static void Reset();

private:
    static inline LightmapsMode mode_ = LightmapsMode::NonDirectional;
    static inline std::vector<LightmapData> lightmaps_;
    static inline size_t installs_ = 0;
    static inline size_t giRefreshes_ = 0;
};

}  // namespace engine
