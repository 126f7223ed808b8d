#pragma once
// Plays whole matches without a person: does what the main menu and the matching screen
// do around a match (apply the upgrade levels, build the preview army, set the match up,
// end the pairing after 3 s, close the tutorial of a fresh save), and throws the player's dice through the touch surface's
// pointer events, the way a finger would: press, drag, lift. After each match it prints
// one JSON line; with several matches it reloads the game scene between them, as after a
// result, and ends with a summary line.
//
// Until the menu screens are on, a person at the window gets the same match flow with
// their own finger: the pilot sets every match up and leaves the throwing to them.
#include <string>
#include <vector>

#include "game/Engine.h"

namespace game {

class GameManager;

class AutoPilot : public Behaviour {
public:
    // Creates the pilot on an object that survives scene loads. With `throwsDice` false
    // it only runs the match flow (matches one after another, no JSON) for a person.
    static AutoPilot* Install(int matches, bool printSummary, bool throwsDice = true);

    void FixedUpdate() override;
    bool finished() const { return finished_; }
    // Prints a line for a match cut short by --frames or --seconds.
    void ReportUnfinished();

    struct Result {
        int outcome = 0;  // 1 won, -1 lost, 0 unfinished
        float seconds = 0;
        int diceMy = 0, diceThen = 0, unitsMy = 0, unitsThen = 0;
    };
    const std::vector<Result>& results() const { return results_; }

private:
    enum class Phase { Menu, Pairing, Playing, Ended };
    void SetUpMatch(GameManager* gm);
    void DriveFinger(GameManager* gm);
    Vector3 ChooseTarget(GameManager* gm) const;
    void Finish(GameManager* gm, int outcome);
    static std::string ToJson(const Result& r, int index);

    int matches_ = 1;
    bool printSummary_ = false;
    bool throwsDice_ = true;
    bool finished_ = false;
    bool reloading_ = false;
    Phase phase_ = Phase::Menu;
    Ref<GameManager> scene_;
    float pairingEnds_ = 0;
    float matchStart_ = 0;
    float matchEnd_ = 0;
    float nextThrowAt_ = 0;
    // The gesture in progress: pointer positions still to send, one per step.
    std::vector<Vector2> gesture_;
    size_t gestureStep_ = 0;
    std::vector<Result> results_;
};

}  // namespace game
