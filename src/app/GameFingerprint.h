#pragma once
// A digest of the running game for a recording's checkpoints: where the one random
// source stands, how many frames and fixed steps have run, how many objects live and
// where each body and each top-level object stands.
// A replay that plays the same game meets the same digests; one that drifted soon
// does not.
#include <cstdint>

namespace app {

class GameFingerprint {
public:
    static uint64_t Now();
};

}  // namespace app
