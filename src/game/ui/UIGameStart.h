#pragma once
// The main menu. For now it holds the trophy level, which the match set-up, the obstacle
// layout and the opponent AI use to pick the stage row of the coming match.
namespace game {

class UIGameStart {
public:
    // The highest stage row whose threshold the trophies reach, but never the last row,
    // so the next rank (level + 1) is always in the table.
    static int GetTrophyLv();
};

}  // namespace game
