// The scene's render settings that looks and authored lighting overrides change: the fog and the
// ambient (trilight) colours. Process-wide, as the engine's own render settings are.
#pragma once

#include <glm/vec4.hpp>

namespace engine {

enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline bool fog = false;
    static inline glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline glm::vec4 ambientSkyColor{0.2f, 0.2f, 0.2f, 1.0f};
    static inline glm::vec4 ambientEquatorColor{0.2f, 0.2f, 0.2f, 1.0f};
    static inline glm::vec4 ambientGroundColor{0.2f, 0.2f, 0.2f, 1.0f};
    static inline float ambientIntensity = 1.0f;

    // Back to the engine's values for a new scene (a restart, a test).
    static void Reset();
};

}  // namespace engine
