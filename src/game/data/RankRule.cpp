/*
 * Stateless arithmetic on trophy counts: each result depends on the arguments alone.
 */
#include "game/data/RankRule.h"

#include <algorithm>
#include <climits>

namespace game {

int RankRule::TrophyLv(const std::vector<StageDate>& stages, double trophies) {
    const int n = static_cast<int>(stages.size());
    // Walking down, the first threshold met is the highest reached, provided rows ascend; with
    // four rows, reaching row 3 still yields 2.
    for (int i = n - 1; i >= 0; --i) {
        if (trophies >= static_cast<double>(stages[static_cast<size_t>(i)].number)) return i == n - 1 ? i - 1 : i;
    }
    return 0;
}

RankRule::Range RankRule::OpponentTrophies(double trophies) {
    // The top of the range is 6 above: keep that inside an int as well.
    constexpr double kMax = static_cast<double>(INT_MAX - 6);
    const double t = trophies > 0 ? std::min(trophies, kMax) : 0.0;  // NaN goes to 0
    // Capping came first because casting an out-of-range double is undefined; 7.9 truncates to 7,
    // giving 2 to 13.
    const int whole = static_cast<int>(t);
    return {std::max(whole - 5, 0), whole + 6};
}

float RankRule::TrophyReward(bool win, double opponent, double own) {
    if (win) {
        const float theirs = static_cast<float>(opponent);
        if (!(theirs > 0)) return 0.0f;
        return theirs < 7 ? theirs : 7.0f;
    }
    // The negated test also turns NaN into 0; owning 4 loses 4, owning 12 loses 7.
    if (!(own > 0)) return 0.0f;
    return own < 7 ? -static_cast<float>(own) : -7.0f;
}

}  // namespace game
