#pragma once
// The one source of chance for the whole run. Every draw in the game goes through here,
// so `--seed N` replays a run exactly.
//
// The generator is xoshiro256** seeded through splitmix64, and the mapping to ranges is
// our own, so a seed gives the same sequence on every machine, compiler and standard
// library (the std distributions differ between implementations).
//
// Not thread-safe: draws happen on the main thread only.
#include <cstdint>

namespace engine {

class Random {
public:
    // Restarts the sequence from `seed`.
    static void Seed(uint64_t seed);
    // The seed in use. When Seed was never called, the first draw (or this call) seeds
    // from std::random_device and the value is kept here so the run can be replayed.
    static uint64_t seed();
    // A digest of where the sequence stands: two runs that drew alike agree on it, and a
    // replay that drifted from its recording soon does not.
    static uint64_t StateFingerprint();

    // Stretches of draws that must not decide what comes after them (what a decided match
    // does until the next one is set up): from Branch on, draws come from the sequence
    // 2^128 draws ahead of where it stood, a stretch no run reaches otherwise; a Branch
    // while branched starts the next stretch, 2^128 draws further on, so what the last
    // one drew does not reach this one either. Rejoin takes the sequence up again exactly
    // where the first Branch left it, however much was drawn between; without a Branch
    // it does nothing. Seed ends a branch.
    static void Branch();
    static void Rejoin();
    static bool branched();

    // An integer from a to b, both ends included; a > b is read as b to a.
    static int RangeInclusive(int a, int b);
    // An integer from a up to b, b excluded; returns a when b <= a.
    static int RangeExclusive(int a, int b);
    // A real number from a to b; both ends can come up. a > b is fine (same set).
    static float Range(float a, float b);
    // A real number from 0 to 1, both ends included.
    static float Value();

private:
    static uint64_t Next();
    static void Jump();
    // Uniform in [0, n) without modulo bias; n >= 1.
    static uint64_t Below(uint64_t n);
    static void EnsureSeeded();
};

}  // namespace engine
