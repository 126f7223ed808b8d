#pragma once
// The trophy rank and what follows from it: the stage-table row of the coming match (the
// opponent's skill, obstacles and pads all read it) and the trophy range an opponent is
// drawn from. Plain functions of the record's trophies, so the match, the AI, the field
// and the screens ask one place.
#include <vector>

#include "game/data/StageDate.h"

namespace game {

class RankRule {
public:
    // The row of the rank the trophies have reached. The last row is never the current
    // rank (the menu always shows the rank after it), so trophies past it stay on the
    // row before; below the first threshold, or with no rows, it is row 0.
    static int TrophyLv(const std::vector<StageDate>& stages, double trophies);

    // The inclusive range an opponent's trophies are drawn from: 5 below the player's
    // (never below 0) to 6 above. A count beyond what an int holds, negative or NaN is
    // clamped first, so the range is always ordered and never wraps round.
    struct Range {
        int lo = 0, hi = 0;
    };
    static Range OpponentTrophies(double trophies);

    // The trophies a finished match moves: a win takes the opponent's count up to 7
    // (never below 0), a loss gives up the player's own up to 7.
    static float TrophyReward(bool win, double opponent, double own);

    // The gold a finished match pays before any triple-gold video.
    static int BaseGold(bool win) { return win ? 30 : 10; }
};

}  // namespace game
