/*
 * Chooses the matches to play by pricing upgrade levels against the gold a rank implies. Cells
 * drives the rest: for each rank it takes the budget from AffordableGold, the levels it buys from
 * AffordableLevels, and uses Cost to see whether a fixed level fits. Row k of the upgrade table
 * prices the step from level k to k + 1, so the last row is a level to reach and its own prices go
 * unused.
 */
#include "balance/BalanceSweep.h"

#include <algorithm>
#include <stdexcept>

#include "game/data/EnemyUpdate.h"
#include "game/data/StageDate.h"

namespace balance {

long long BalanceSweep::AffordableGold(int trophies) {
    // Division rounded up: 50 trophies give (50 + 6) / 7 = 8 wins, so 720 gold. Negative
    // thresholds count as 0.
    const long long wins = (std::max(trophies, 0) + kTrophiesPerWin - 1) / kTrophiesPerWin;
    return wins * kGoldPerWin;
}

long long BalanceSweep::Cost(const std::vector<game::EnemyUpdate>& upgrades, int units, int power) {
    long long total = 0;
    for (int k = 0; k < units; ++k) total += upgrades.at(k).Nmoney;
    for (int k = 0; k < power; ++k) total += upgrades.at(k).Pmoney;
    return total;
}

std::pair<int, int> BalanceSweep::AffordableLevels(const std::vector<game::EnemyUpdate>& upgrades, long long gold) {
    // An empty table makes this -1, so no step is offered and the result is {0, 0}.
    const int top = static_cast<int>(upgrades.size()) - 1;
    int units = 0, power = 0;
    while (true) {
        // A step priced 0 or less is not sold for gold.
        const long long nextUnits = units < top ? upgrades[units].Nmoney : 0;
        const long long nextPower = power < top ? upgrades[power].Pmoney : 0;
        const bool canUnits = nextUnits > 0 && nextUnits <= gold;
        const bool canPower = nextPower > 0 && nextPower <= gold;
        // With 300 gold, unit steps at 100 then 200 and power steps at 150 then 300, it buys units
        // (200 left), then power (50 left), and stops at {1, 1}. Each purchase raises a level
        // bounded by `top`, so the loop ends.
        if (canUnits && (!canPower || nextUnits <= nextPower)) {
            gold -= nextUnits;
            ++units;
        } else if (canPower) {
            gold -= nextPower;
            ++power;
        } else {
            return {units, power};
        }
    }
}

std::vector<BalanceCell> BalanceSweep::Cells(const std::vector<game::StageDate>& stages,
                                             const std::vector<game::EnemyUpdate>& upgrades,
                                             const std::vector<int>& ranks, const std::vector<int>& levels) {
    if (stages.size() < 2) throw std::runtime_error("the stage table has fewer than two rows");
    const int lastRank = static_cast<int>(stages.size()) - 2;
    const int top = static_cast<int>(upgrades.size()) - 1;
    std::vector<int> chosen = ranks;
    if (chosen.empty())
        for (int r = 0; r <= lastRank; ++r) chosen.push_back(r);
    std::vector<BalanceCell> cells;
    for (int rank : chosen) {
        if (rank < 0 || rank > lastRank)
            throw std::runtime_error("rank " + std::to_string(rank) + " is not one the menu gives (0 to " +
                                     std::to_string(lastRank) + ")");
        const game::StageDate& s = stages[rank];
        const long long gold = AffordableGold(s.number);
        const auto [au, ap] = AffordableLevels(upgrades, gold);
        for (int level : levels) {
            if (level < 0 || level > top)
                throw std::runtime_error("level " + std::to_string(level) + " is not in the upgrade table (0 to " +
                                         std::to_string(top) + ")");
            // A level too dear for this rank is left out without an error, so its line may have no
            // points at the lower ranks.
            if (Cost(upgrades, level, level) > gold) continue;
            cells.push_back(BalanceCell{rank, s.name, s.number, level, level, "level " + std::to_string(level)});
        }
        cells.push_back(BalanceCell{rank, s.name, s.number, au, ap, "affordable"});
    }
    return cells;
}

}  // namespace balance
