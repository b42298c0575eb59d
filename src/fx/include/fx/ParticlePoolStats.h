// Counters of the particle package that the effect cache's diagnostics report. They live below
// the package, which counts into them, so the cache reads them without depending on it.
#pragma once

namespace client {

struct ParticlePoolStats {
  // Vertex pools made since start-up; a reused pool is not counted again.
  static inline int VertexPoolCreateCount = 0;
};

}  // namespace client
