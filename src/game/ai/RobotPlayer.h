#pragma once
// The opponent AI. It throws the opponent's dice the way a finger would: it takes the
// die on the opponent's tower, drags a touch point from the die toward a target at a
// fixed speed, holds it there briefly and lets go, through the same die operations the
// touch control uses. The difficulty, set once per match from the stage, decides the
// wait between throws, the drag speed and how often it aims at a random spot instead of
// at the player's units. It stays idle through the tutorial matches (save Level below 3)
// and while the match is paused.
//
// Field sense: the player's end is at negative z, the opponent's (this AI's) at
// positive z.
#include <functional>
#include <vector>

#include "game/Engine.h"

namespace game {

class DicePlayer;
class DJ;
class Enemy;
class GameManager;

class RobotPlayer : public Behaviour, public SceneInstance<RobotPlayer> {
public:
    enum class EnumState { Sleep = 0, MouseDrag = 1, MouseUp = 2 };
    enum class EnumSeekTag { Zore = 0, DJ = 1, CampEnemy = 2, Dice = 3, Random = 4, RandomEnd = 5 };


    // One aim-tag value per difficulty index: a percentage of throws aimed at random
    // spots, or, negative, the chance (100 - k %) per step that a throw at the player's
    // units turns into one that follows the player's own aim.
    std::vector<int> DiffAIList;
    Vector3 _randomSeekPoint{0, 0, 0};
    EnumSeekTag mSeekTag = EnumSeekTag::Zore;
    // Where the player drags the player's die to, taken each step from the player's side
    // record (the touch control writes it there, a die coming to rest clears it).
    Vector3 mDiceVector{0, 0, 0};
    float AimTime = 0.05f;  // timing base, seconds
    float AimSpeed = 14;    // speed of the touch point, field units per second
    int AimTagRandom = 0;   // DiffAIList[difficulty]
    float seleep_lastTime = 0;
    Vector3 endPosition{0, 0, 0};
    Vector3 movePosition{0, 0, 0};
    EnumState mState = EnumState::Sleep;
    Ref<DicePlayer> _robotPlayer;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Match set-up: starts the first wait and takes the stage's difficulty.
    void OnInit();
    // AimTagRandom, AimTime and AimSpeed for difficulty `id`, the last two drawn once per
    // match: id 0 waits 1.1..2.0 s and drags at 8..14.5, the top index 0.1..1.0 s and
    // 13..14.5. An id outside the list is taken as its nearest end.
    void SetDiff(int id);
    // The current target (height 0) by mSeekTag; may move on to another tag.
    Vector3 SeekTagVector();
    // The target rules, shared with the tutorial's assist player: `units` are the side
    // aimed at, `sortEnemy` picks one of them (see BubbleSortEnemy).
    using EnemySort = std::function<Vector3(const std::vector<Enemy*>&, bool)>;
    static Vector3 SeekTarget(EnumSeekTag& tag, Vector3& randomPoint, const Vector3& diceVector, int aimTagRandom,
                              const std::vector<Enemy*>& units, const EnemySort& sortEnemy);
    // The least crowded unit of `list` whose isMyCamp is the opposite of `isMyCamp`, or
    // nullptr; resets every unit's crowd count and recounts the candidates'.
    static Enemy* LeastCrowded(const std::vector<Enemy*>& list, bool isMyCamp);
    // The position of the least crowded unit of `list` whose own isMyCamp is the opposite
    // of `isMyCamp` (the earliest in the list among equals), or zero when there is none.
    // Resets every unit's crowd count and recounts the candidates'.
    Vector3 BubbleSortEnemy(const std::vector<Enemy*>& list, bool isMyCamp);
    // The pad with the largest z (the earliest in the list among equals), or nullptr.
    static DJ* BubbleSortDJ(const std::vector<DJ*>& list);

private:
    // The drag's turns (DragThrow): the opponent's die, a target tag drawn per throw.
    friend class DragThrow;
    DicePlayer* TakeDie(GameManager& gm);
    void Took(GameManager& gm);
    void BeforeDrag();
    void Dragging(float) {}
    void Released() {}
};

}  // namespace game
