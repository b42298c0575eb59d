/*
 * Keeps the installed lightmaps with a count of installs, and hands out one shared white texture
 * that Reset leaves alone.
 */
#include "engine/render/LightmapSettings.h"

namespace engine {

void LightmapSettings::SetLightmaps(std::vector<LightmapData> lightmaps) {
    lightmaps_ = std::move(lightmaps);
    // Counts each call, even one that installs an empty list.
    ++installs_;
}

const std::shared_ptr<Texture2D>& LightmapSettings::WhiteTexture() {
    static const std::shared_ptr<Texture2D> white = std::make_shared<Texture2D>(
        "white", TextureFormat::RGBA32, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 0xFF));
    return white;
}

void LightmapSettings::Reset() {
    mode_ = LightmapsMode::NonDirectional;
    lightmaps_.clear();
    installs_ = 0;
    giRefreshes_ = 0;
}

}  // namespace engine
