#pragma once
// One cell of a balance sweep: a rank of the stage table, played from a save with these
// upgrade levels, drawn as the line `line` of the plot.
#include <string>

namespace balance {

struct BalanceCell {
    int rank = 0;           // row of the stage table (the trophy level)
    std::string rankName;   // its name in the English table
    int trophies = 0;       // the crafted save's trophies: the rank's threshold
    int units = 0;          // unit-count upgrade level
    int power = 0;          // unit-power upgrade level
    std::string line;       // "level 4", or "affordable"
};

}  // namespace balance
