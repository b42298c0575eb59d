// How both managers rank voices by their distance from the listener.
#pragma once

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace client::voicedistance {

inline float DistSqr(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

// Two squared distances closer than this tie.
inline constexpr float kTieSqr = 0.000001f;

// Positive when a is nearer the listener than b, negative when farther, 0 within 1e-6.
inline int CompareDistance(float aSqr, float bSqr) {
  if (std::fabs(aSqr - bSqr) < kTieSqr) return 0;
  return aSqr < bSqr ? 1 : -1;
}

// `CompareDistance(aSqr, bSqr) > 0` with the cheaper half asked first: in the choice of a voice
// most distances compared are not nearer at all.
inline bool NearerBeyondTie(float aSqr, float bSqr) { return aSqr < bSqr && !(std::fabs(aSqr - bSqr) < kTieSqr); }

}  // namespace client::voicedistance
