#pragma once
// One played match of a balance run, as a line of the raw CSV that jobs print and the
// report merges: the cell, the seed, and what the match's autoplay line said.
#include <string>

#include "balance/BalanceCell.h"

namespace balance {

struct BalanceRow {
    BalanceCell cell;
    unsigned long long seed = 0;
    std::string outcome;  // "win", "loss", or "unfinished" (still running at the time cap)
    double seconds = 0;
    int unitsMy = 0, unitsThen = 0;

    static constexpr const char* kHeader = "rank,rank_name,trophies,units_level,power_level,line,seed,outcome,seconds,"
                                           "units_my,units_then";
    std::string ToCsv() const;
    // Throws std::runtime_error saying what is wrong with the line.
    static BalanceRow FromCsv(const std::string& line);
};

}  // namespace balance
