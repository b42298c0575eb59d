// The engine's seedable random source (xorshift128): the same seed gives the same sequence on
// every machine, which keeps fixed-step runs reproducible.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) { InitState(seed); }

    void InitState(uint32_t seed);
    uint32_t NextUInt();
    // In [0, 1].
    float Value();
    // In [min, max] for floats; in [min, max) for integers (min when max <= min).
    float Range(float min, float max);
    int Range(int min, int max);

private:
    uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

}  // namespace engine
