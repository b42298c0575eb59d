// Every heap allocation of a benchmark program, counted, so a frame or a pass can show that it
// makes none. The program gets the counting operators by adding AllocationCounter.cpp to its
// sources (one definition per program, as replacement operators must be).
#pragma once

namespace bench {

// Allocations through operator new so far in this process.
long long Allocations();

// What a path allocated over a bench's counted rounds.
struct AllocationRounds {
    long long allocations = 0;
    long long rounds = 0;
    double PerRound() const {
        return rounds > 0 ? static_cast<double>(allocations) / static_cast<double>(rounds) : 0.0;
    }
};

// Calls `once` `warmUp` times uncounted (the path makes its room), then once per iteration of
// `state` (a benchmark::State), counting what each counted call allocates.
template <class State, class Once>
AllocationRounds CountAfterWarmUp(State& state, int warmUp, Once&& once) {
    for (int i = 0; i < warmUp; ++i) once();
    AllocationRounds counted;
    for ([[maybe_unused]] auto _ : state) {
        const long long before = Allocations();
        once();
        counted.allocations += Allocations() - before;
        ++counted.rounds;
    }
    return counted;
}

}  // namespace bench
