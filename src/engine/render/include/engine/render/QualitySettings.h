// The engine's quality settings the graphics options reach: the real-time shadow distance and
// resolution, the bone weights a skinned vertex takes and the display's vertical-sync count (0 on
// the desktop build: frames are not tied to the display).
#pragma once

namespace engine {

enum class ShadowResolution : int { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
enum class SkinWeights : int { OneBone = 1, TwoBones = 2, FourBones = 4 };

struct QualitySettings {
    static inline float shadowDistance = 150.0f;
    static inline ShadowResolution shadowResolution = ShadowResolution::Medium;
    static inline SkinWeights skinWeights = SkinWeights::FourBones;
    static inline int vSyncCount = 0;
    // Top mip levels every texture skips (0 full resolution).
    static inline int masterTextureLimit = 0;
};

}  // namespace engine
