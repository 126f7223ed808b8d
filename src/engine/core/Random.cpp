#include "engine/core/Random.h"

#include <algorithm>
#include <iterator>
#include <random>

namespace engine {

namespace {

struct State {
    uint64_t s[4] = {0, 0, 0, 0};
    uint64_t seed = 0;
    bool seeded = false;
    // Where the sequence stood at the first Branch, and where the last stretch began,
    // while branched.
    uint64_t kept[4] = {0, 0, 0, 0};
    uint64_t stretch[4] = {0, 0, 0, 0};
    bool branched = false;
};
State state;

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// 2^24: a float holds every multiple of 1/2^24 in [0, 1] exactly.
constexpr uint64_t kUnitSteps = uint64_t(1) << 24;

}  // namespace

void Random::Seed(uint64_t seed) {
    state.seed = seed;
    uint64_t x = seed;
    // splitmix64 never yields four zero words from one seed, so xoshiro cannot get stuck.
    for (auto& w : state.s) w = SplitMix64(x);
    state.seeded = true;
    state.branched = false;
}

void Random::Jump() {
    // xoshiro256's jump: the state 2^128 draws on, as the generator's authors give it.
    static constexpr uint64_t kJump[4] = {0x180ec6d33cfd0abaULL, 0xd5a61266f0c9392cULL, 0xa9582618e03fc9aaULL,
                                          0x39abdc4529b1661cULL};
    uint64_t t[4] = {0, 0, 0, 0};
    for (uint64_t word : kJump)
        for (int b = 0; b < 64; ++b) {
            if (word & (uint64_t(1) << b))
                for (int i = 0; i < 4; ++i) t[i] ^= state.s[i];
            Next();
        }
    std::copy(std::begin(t), std::end(t), std::begin(state.s));
}

void Random::Branch() {
    EnsureSeeded();
    if (!state.branched) {
        std::copy(std::begin(state.s), std::end(state.s), std::begin(state.kept));
        std::copy(std::begin(state.s), std::end(state.s), std::begin(state.stretch));
        state.branched = true;
    }
    std::copy(std::begin(state.stretch), std::end(state.stretch), std::begin(state.s));
    Jump();
    std::copy(std::begin(state.s), std::end(state.s), std::begin(state.stretch));
}

void Random::Rejoin() {
    if (!state.branched) return;
    std::copy(std::begin(state.kept), std::end(state.kept), std::begin(state.s));
    state.branched = false;
}

bool Random::branched() { return state.branched; }

void Random::EnsureSeeded() {
    if (state.seeded) return;
    std::random_device rd;
    uint64_t seed = (uint64_t(rd()) << 32) ^ uint64_t(rd());
    Seed(seed);
}

uint64_t Random::seed() {
    EnsureSeeded();
    return state.seed;
}

uint64_t Random::StateFingerprint() {
    EnsureSeeded();
    uint64_t x = 0;
    for (uint64_t w : state.s) {
        uint64_t mix = x ^ w;
        x = SplitMix64(mix);
    }
    // A branch is part of where the sequence stands: the kept place decides what follows it.
    if (state.branched)
        for (uint64_t w : state.kept) {
            uint64_t mix = x ^ w ^ 0x6a09e667f3bcc909ULL;
            x = SplitMix64(mix);
        }
    return x;
}

uint64_t Random::Next() {
    EnsureSeeded();
    uint64_t* s = state.s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

uint64_t Random::Below(uint64_t n) {
    // Reject the lowest (2^64 mod n) values so every remainder is equally likely.
    const uint64_t threshold = (0 - n) % n;
    for (;;) {
        uint64_t r = Next();
        if (r >= threshold) return r % n;
    }
}

int Random::RangeInclusive(int a, int b) {
    if (a > b) std::swap(a, b);
    // The span is computed in 64 bits: INT_MIN..INT_MAX has 2^32 values.
    const uint64_t n = uint64_t(int64_t(b) - int64_t(a)) + 1;
    return int(int64_t(a) + int64_t(Below(n)));
}

int Random::RangeExclusive(int a, int b) {
    if (b <= a) return a;
    const uint64_t n = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(Below(n)));
}

float Random::Value() {
    // 2^24 + 1 evenly spaced values, 0 and 1 among them.
    return float(double(Below(kUnitSteps + 1)) / double(kUnitSteps));
}

float Random::Range(float a, float b) {
    const uint64_t k = Below(kUnitSteps + 1);
    // The ends are returned as given, so rounding can neither miss nor overshoot them.
    if (k == 0) return a;
    if (k == kUnitSteps) return b;
    const double t = double(k) / double(kUnitSteps);
    const double v = double(a) + (double(b) - double(a)) * t;
    const float lo = std::min(a, b), hi = std::max(a, b);
    return std::clamp(float(v), lo, hi);
}

}  // namespace engine
