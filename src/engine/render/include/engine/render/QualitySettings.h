// The engine's quality settings the graphics options reach: the real-time shadow distance and
// resolution and the bone weights a skinned vertex takes.
#pragma once

namespace engine {

enum class ShadowResolution : int { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
enum class SkinWeights : int { OneBone = 1, TwoBones = 2, FourBones = 4 };

struct QualitySettings {
    static inline float shadowDistance = 150.0f;
    static inline ShadowResolution shadowResolution = ShadowResolution::Medium;
    static inline SkinWeights skinWeights = SkinWeights::FourBones;
};

}  // namespace engine
