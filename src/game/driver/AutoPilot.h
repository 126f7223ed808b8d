#pragma once
// Plays whole match cycles without a person, through the real screens: on the main menu
// it presses start; in a tutorial match it waits for the lesson's close button and
// presses it; it throws the player's dice through the touch surface the way a finger
// would (press, drag, lift); on the result screen it presses triple gold first when the
// host rewards videos (see SetTripleGold), then continue, and waits for the reload back
// to the menu. Every press is a pointer press on the button's place on screen.
//
// After each cycle (once the save holds the result) it prints one JSON line; with
// several matches it ends with a summary line. A run may play a million matches, so it
// keeps no cycle once it is printed: the summary needs running totals only, and whoever
// wants the cycles themselves takes each one from a listener as it ends.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/Engine.h"
#include "game/driver/AutoShopper.h"

namespace engine {
class Button;
}

namespace game {

class GameManager;

class AutoPilot : public Behaviour {
public:
    // Creates the pilot on an object that survives scene loads.
    static AutoPilot* Install(int matches, bool printSummary);

    // Whether to watch a rewarded video for triple gold on every result (a host that
    // rewards videos pays for it; a silent one wastes a request).
    void SetTripleGold(bool on) { tripleGold_ = on; }

    void FixedUpdate() override;
    bool finished() const { return finished_; }
    // Prints a line for a match cut short by --frames or --seconds.
    void ReportUnfinished();

    struct Result {
        int outcome = 0;  // 1 won, -1 lost, 0 unfinished
        float seconds = 0;
        int diceMy = 0, diceThen = 0, unitsMy = 0, unitsThen = 0;
        bool tutorial = false;
        double trophies = 0, trophyChange = 0;  // the save after the result, and the change
        int gold = 0, goldChange = 0;
        int level = 0;
        double opponentTrophies = 0;
        int skin = 0;       // the skin in use when the match was played
        int shopSpent = 0;  // gold spent in the shop on the menu before it
        std::map<std::string, int> hostCalls;  // host calls by name during the cycle
        bool saveRead = true;  // false: stopped before the save was read, its fields unknown
    };
    // Called with each cycle's result as its line is printed.
    using ResultListener = std::function<void(const Result&)>;
    void SetResultListener(ResultListener listener) { listener_ = std::move(listener); }
    // Cycles reported so far.
    int reported() const { return reported_; }
    // Whether a match is being played (from the end of the pairing to the result).
    bool playing() const { return phase_ == Phase::Playing; }
    // Whether this cycle's match has begun (from the end of the pairing to the reload).
    bool matchBegun() const {
        return phase_ == Phase::Playing || phase_ == Phase::Result || phase_ == Phase::Reloading;
    }

private:
    enum class Phase { Menu, Pairing, Playing, Result, Reloading, Reloaded };
    void Press(Button* button);
    bool Pressing();
    void DriveFinger(GameManager* gm);
    Vector3 ChooseTarget(GameManager* gm) const;
    void Record(GameManager* gm, int outcome);
    void Report();
    // The save as it stands now becomes what the cycle's changes are counted from.
    void TakeBaseline();
    static int wallOutcome();
    static std::string ToJson(const Result& r, int index);
    std::map<std::string, int> HostCallsSinceMark();

    int matches_ = 1;
    bool printSummary_ = false;
    bool tripleGold_ = false;
    bool finished_ = false;
    Phase phase_ = Phase::Menu;
    Ref<GameManager> scene_;
    float phaseSince_ = 0;
    float matchStart_ = 0;
    float matchEnd_ = 0;
    float nextThrowAt_ = 0;
    bool tripleAsked_ = false;
    AutoShopper shopper_;  // visits the skin shop on each main menu before the start
    float closeSeenAt_ = -1;  // when the lesson's close button appeared
    // What the cycle started from.
    double trophiesBefore_ = 0;
    int goldBefore_ = 0;
    int resultsSeen_ = 0;
    std::map<std::string, int> hostMark_;  // host calls before these belong to earlier cycles
    std::map<std::string, int> hostEnd_;   // host calls up to the pilot's last step
    Result pending_;
    // The gesture in progress: pointer positions still to send, one per step.
    std::vector<Vector2> gesture_;
    size_t gestureStep_ = 0;
    // Running totals of the reported cycles, for the summary.
    int reported_ = 0, wins_ = 0, losses_ = 0;
    double secondsTotal_ = 0;
    ResultListener listener_;
};

}  // namespace game
