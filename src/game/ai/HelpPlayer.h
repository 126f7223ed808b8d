#pragma once
// The tutorial's assist player. In the first three matches of a save it throws the
// player's own dice to show how it is done: it takes the die on the player's tower,
// gives it the translucent tutorial look, drags a touch point to the lesson's target,
// holds, lets go, and tells the tutorial hand on screen its moves meanwhile (OnHand).
// It waits in Pause until a unit first touches the wall (GameManager::wallTouchedInLesson),
// and stops wherever it is once the player closes the tutorial (GameManager::mHelp 0).
//
// Built like the opponent AI (RobotPlayer): the same fields, drag (DragThrow, with its own
// timings) and target rules, with the opponent's units as targets instead of the
// player's, and no difficulty.
#include <functional>
#include <vector>

#include "game/Engine.h"
#include "game/ai/RobotPlayer.h"

namespace game {

class DicePlayer;
class DJ;
class Enemy;
class GameManager;

class HelpPlayer : public Behaviour {
public:
    enum class EnumState { Pause = 0, Sleep = 1, MouseDrag = 2, MouseUp = 3 };
    // The opponent AI's target tags (same values): the two share their target rules.
    using EnumSeekTag = RobotPlayer::EnumSeekTag;

    static HelpPlayer* Instance;

    // The finger's moves the tutorial hand shows on screen: down on the die, moving (with
    // how far below its resting place the hand is, 300 at the start down to 0), up. The
    // matching screen, a room above, listens; told at once.
    enum class HandMove { Down, Move, Up };
    static std::function<void(HandMove, float moveLong)> OnHand;

    Vector3 _randomSeekPoint{0, 0, 0};
    EnumSeekTag mSeekTag = EnumSeekTag::Zore;
    Vector3 mDiceVector{0, 0, 0};  // never written: the assist player follows no one's aim
    float AimTime = 0.05f;
    float AimSpeed = 14;
    int AimTagRandom = 0;
    float seleep_lastTime = 0;
    Vector3 endPosition{0, 0, 0};
    Vector3 movePosition{0, 0, 0};
    EnumState mState = EnumState::Pause;
    Ref<DicePlayer> _robotPlayer;
    float _touchLong = 0;  // die-to-target distance at the start of the drag; scales the hand

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // There is no difficulty: every id gives the tutorial's pace.
    void SetDiff(int id);
    // A unit at the wall in a tutorial match starts the assist player (from Pause only).
    void WakeUp();
    Vector3 SeekTagVector();
    // The position, one farther toward the opponent's end, of the least crowded unit of
    // `list` whose isMyCamp is the opposite of `isMyCamp`; zero when there is none.
    Vector3 BubbleSortEnemy(const std::vector<Enemy*>& list, bool isMyCamp);
    static DJ* BubbleSortDJ(const std::vector<DJ*>& list);

private:
    // The drag's turns (DragThrow): the player's die, the lesson's target, the hand.
    friend class DragThrow;
    DicePlayer* TakeDie(GameManager& gm);
    void Took(GameManager& gm);
    void BeforeDrag() {}
    void Dragging(float distance);
    void Released();
};

}  // namespace game
