/*
 * Generates repeatable pseudo-random numbers from four state words: InitState fills them from a
 * seed, and each Value or Range draw advances them through NextUInt.
 */
#include "engine/Random.h"

namespace engine {

void Random::InitState(uint32_t seed) {
    // The usual seeding of xorshift128 from one word (a linear recurrence of the seed).
    x_ = seed;
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

uint32_t Random::NextUInt() {
    const uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

// Uses 23 bits, so both 0 and 1 can occur.
float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow int. Range(3, 7) has span 4 and gives 3 to
    // 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

}  // namespace engine
