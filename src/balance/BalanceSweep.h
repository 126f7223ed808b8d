#pragma once
// Which games a balance run plays: every rank the main menu can give (the stage table's
// rows but its last, which only names the next rank) crossed with the upgrade levels a
// player can have reached there.
//
// A player reaches a rank's threshold T in at least ceil(T / 7) won matches (a win takes
// 7 trophies), and a win pays 90 gold with its rewarded video: that much gold is what the
// player can surely afford there. The "affordable" line spends it the way a player
// would, always on the cheaper next step of the two upgrades; the "level L" lines have
// both upgrades at L, at the ranks where that costs no more than the affordable gold.
#include <string>
#include <utility>
#include <vector>

#include "balance/BalanceCell.h"

namespace game {
struct EnemyUpdate;
struct StageDate;
}  // namespace game

namespace balance {

class BalanceSweep {
public:
    static constexpr int kTrophiesPerWin = 7;
    static constexpr int kGoldPerWin = 90;

    // Gold of the fewest matches that reach `trophies`.
    static long long AffordableGold(int trophies);
    // Total price of reaching unit level `units` and power level `power`.
    static long long Cost(const std::vector<game::EnemyUpdate>& upgrades, int units, int power);
    // The levels `gold` buys, the cheaper next step first (units on a tie).
    static std::pair<int, int> AffordableLevels(const std::vector<game::EnemyUpdate>& upgrades, long long gold);

    // The cells for `ranks` (all when empty) on the level lines `levels` and the
    // affordable line, rank by rank. Throws std::runtime_error for a rank or level
    // outside the tables.
    static std::vector<BalanceCell> Cells(const std::vector<game::StageDate>& stages,
                                          const std::vector<game::EnemyUpdate>& upgrades, const std::vector<int>& ranks,
                                          const std::vector<int>& levels);
};

}  // namespace balance
