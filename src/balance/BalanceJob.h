#pragma once
// One job of a balance run: a number of matches of one cell, each played by the game's
// autoplay in a process of its own from a freshly crafted save past the tutorial (so no
// match starts from another's trophies), each with its own seed.
#include <string>
#include <vector>

#include "balance/BalanceCell.h"
#include "balance/BalanceRow.h"

namespace balance {

class BalanceJob {
public:
    struct Options {
        std::string quillmar;  // the game's program
        std::string assets;    // empty: the game's own
        unsigned long long seed = 1;
        int matches = 1;
        double secondsCap = 900;  // a match still running then counts as unfinished
    };
    // Match k plays with seed `seed + k`. Throws std::runtime_error naming the seed and
    // what the game said when a match cannot be played.
    static std::vector<BalanceRow> Play(const BalanceCell& cell, const Options& options);
    // The save the matches start from.
    static std::string CraftedSave(const BalanceCell& cell);
};

}  // namespace balance
