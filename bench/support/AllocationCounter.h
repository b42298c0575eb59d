// Every heap allocation of a benchmark program, counted, so a frame or a pass can show that it
// makes none. The program gets the counting operators by adding AllocationCounter.cpp to its
// sources (one definition per program, as replacement operators must be).
#pragma once

namespace bench {

// Allocations through operator new so far in this process.
long long Allocations();

}  // namespace bench
