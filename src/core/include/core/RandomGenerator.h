// A pseudo-random generator seeded from the system's cryptographic random source, for draws
// that must differ between runs and devices.
#pragma once

#include <cstdint>
#include <random>

namespace client {

class RandomGenerator {
 public:
  RandomGenerator() : engine_(static_cast<std::uint32_t>(GenerateSeed())) {}

  // Four bytes of the system's random source as a little-endian signed 32-bit integer.
  static std::int32_t GenerateSeed();

  // Uniform in [0, 1).
  double NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
  // Uniform in [min, max); min when the range is empty.
  int Next(int min, int max) { return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(engine_); }

 private:
  std::mt19937 engine_;
};

}  // namespace client
