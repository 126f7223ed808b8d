#pragma once
// Plays whole matches without a person, doing only what a player does: it presses the
// screens' buttons (start on the main menu, continue on the result screen) and throws
// the player's dice through the touch surface's pointer events, the way a finger would:
// press, drag, lift. Once a match's result is on screen it prints one JSON line with the
// match's numbers and the host calls made since the previous line; a run of several
// matches continues from the result screen, and after the last result it ends with a
// summary line.
#include <map>
#include <string>
#include <vector>

#include "game/Engine.h"
#include "game/ai/AutoShopper.h"

namespace game {

class GameManager;

class AutoPilot : public Behaviour {
public:
    // Creates the pilot on an object that survives scene loads.
    static AutoPilot* Install(int matches, bool printSummary);

    void FixedUpdate() override;
    bool finished() const { return finished_; }
    // Prints a line for a match cut short by --frames or --seconds.
    void ReportUnfinished();

    struct Result {
        int outcome = 0;  // 1 won, -1 lost, 0 unfinished
        float seconds = 0;
        int diceMy = 0, diceThen = 0, unitsMy = 0, unitsThen = 0;
        int skin = 0;  // the skin in use when the match was played
        std::map<std::string, int> host;  // host calls by name since the previous result
    };
    const std::vector<Result>& results() const { return results_; }

private:
    void Press(GameObject* panel, const char* buttonName);
    void SendGesture();
    void DriveFinger(GameManager* gm);
    Vector3 ChooseTarget(GameManager* gm) const;
    void Report(GameManager* gm, int outcome);
    static std::string ToJson(const Result& r, int index);

    int matches_ = 1;
    bool printSummary_ = false;
    bool finished_ = false;
    Ref<GameManager> scene_;
    bool playing_ = false;
    bool reported_ = false;  // this scene's result is printed
    float matchStart_ = 0;
    float matchEnd_ = 0;
    float nextThrowAt_ = 0;
    float nextPressAt_ = 0;
    // The gesture in progress: pointer positions still to send, one per step.
    std::vector<Vector2> gesture_;
    size_t gestureStep_ = 0;
    std::map<std::string, int> hostSeen_;  // host call counts at the previous line
    std::vector<Result> results_;
    AutoShopper shopper_;  // visits the skin shop on each main menu before the start
};

}  // namespace game
