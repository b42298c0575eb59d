// The engine's quality settings the graphics options reach: the real-time shadow distance and
// resolution, the bone weights a skinned vertex takes and the display's vertical-sync count (0 on
// the desktop build: frames are not tied to the display); the named quality levels the developer
// pages step through; the texture mip limit (mip levels dropped from every texture).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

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

    // The project's levels, lowest first; there is always at least one.
    static inline std::vector<std::string> names{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};

    // The current level, within the names even after they were changed.
    static int GetQualityLevel() {
        const int last = static_cast<int>(names.size()) - 1;
        return std::clamp(level_, 0, std::max(0, last));
    }
    static void SetQualityLevel(int level) {
        level_ = std::clamp(level, 0, std::max(0, static_cast<int>(names.size()) - 1));
    }
    static void IncreaseLevel() { SetQualityLevel(GetQualityLevel() + 1); }
    static void DecreaseLevel() { SetQualityLevel(GetQualityLevel() - 1); }
    // "" when the project has no levels.
    static std::string CurrentName() {
        return names.empty() ? std::string() : names[static_cast<size_t>(GetQualityLevel())];
    }

private:
    static inline int level_ = 3;
};

}  // namespace engine
