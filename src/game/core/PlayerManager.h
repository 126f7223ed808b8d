#pragma once
// One side of the match: its queued dice, its active die, its tower, skin, power and
// army size. The match manager creates one for the player (P_My) and one for the
// opponent (P_Then).
#include <vector>

#include "game/Engine.h"

namespace game {

class DicePlayer;
class Tower;

class PlayerManager {
public:
    std::vector<DicePlayer*> _DiceList;  // queued dice, oldest first (at most 5)
    DicePlayer* _Dice = nullptr;         // the active die
    Tower* _Tower = nullptr;
    int mEnemyID = 0;
    float mPower = 1.0f;
    int mNumber = 0;
    float mTrophy = 0;
    // Where the side's finger drags its die to; cleared when any die comes to rest. The
    // opponent AI takes the player's into its memory (RobotPlayer::mDiceVector).
    Vector3 mAimVector{0, 0, 0};

    // Hands the side its next queued die when it has no active one.
    void OnUpDate();
};

}  // namespace game
