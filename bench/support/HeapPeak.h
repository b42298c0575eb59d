// The bytes a benchmark program holds on the heap, now and at most since a mark, so a pass can be
// measured by the memory it needs as well as its time. The program gets the counting operators by
// adding HeapPeak.cpp to its sources (one definition per program, as replacement operators must be).
#pragma once

#include <cstddef>

namespace bench {

// Bytes held through operator new now.
std::size_t HeapInUse();
// Starts a new peak at what is held now.
void ResetHeapPeak();
// The most held at once since the last reset.
std::size_t HeapPeak();

}  // namespace bench
