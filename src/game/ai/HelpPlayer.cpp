#include "game/ai/HelpPlayer.h"

#include <utility>

#include "game/ai/DragThrow.h"
#include "game/core/GameManager.h"
#include "game/dice/DicePlayer.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace game {

namespace {

void Hand(HelpPlayer::HandMove move, float moveLong = 0) {
    if (HelpPlayer::OnHand) HelpPlayer::OnHand(move, moveLong);
}

}  // namespace

std::function<void(HelpPlayer::HandMove, float)> HelpPlayer::OnHand;

HelpPlayer* HelpPlayer::Instance = nullptr;

void HelpPlayer::Awake() {
    Instance = this;
    AimTime = 0.05f;
    AimSpeed = 14;
    movePosition = Vector3(0);
    mState = EnumState::Pause;
    mSeekTag = EnumSeekTag::Zore;
    AimTagRandom = 0;
}

void HelpPlayer::Start() {
    // A slow, clear demonstration: more than 3 s between throws, a drag at 8 units per
    // second and a hold of 1 s.
    seleep_lastTime = Time::time();
    SetDiff(0);
}

void HelpPlayer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// AimTime serves twice in FixedUpdate: whole as the wait before a throw, and a third of it, 1 s,
// as the hold. AimTagRandom 0 keeps SeekTarget from switching to the Dice tag, which needs a
// negative value.
void HelpPlayer::SetDiff(int) {
    AimTagRandom = 0;
    AimTime = 3;
    AimSpeed = 8;
}

// Leaves a running demonstration alone, so repeated calls cannot cut a drag short. The wait is
// counted from Start, not from here: if 3 s have already gone by, the first throw begins on the
// next active step.
void HelpPlayer::WakeUp() {
    if (mState == EnumState::Pause) mState = EnumState::Sleep;
}

// Waits AimTime between throws and holds a third of it before letting go.
void HelpPlayer::FixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // A unit reached the wall in a tutorial match since the last step.
    if (std::exchange(gm->wallTouchedInLesson, false)) WakeUp();
    if (gm->isPause || gm->mHelp < 1) return;
    if (mState == EnumState::Pause) return;
    DragThrow::Step(*this, *gm, DragThrow::Timings{1.0f, 3.0f});
}

// The player's own die, in the tutorial look.
DicePlayer* HelpPlayer::TakeDie(GameManager& gm) {
    DicePlayer* die = gm.P_My._Dice;
    if (die) die->SetHelpMaterial();
    return die;
}

void HelpPlayer::Took(GameManager& gm) {
    mSeekTag = EnumSeekTag::CampEnemy;
    endPosition = SeekTagVector();
    const int step = gm.GetHelpID();
    if (step == 1) endPosition = Vector3(0, 0, -0.6f * gm.MAP_HIGHT);
    else if (step == 3) endPosition = Vector3(0, 0, -0.35f * gm.MAP_HIGHT);
    _touchLong = Distance(endPosition, movePosition);
    Hand(HandMove::Down);
}

// The hand starts 300 below its resting place and rises to it as the point arrives.
void HelpPlayer::Dragging(float distance) {
    Hand(HandMove::Move, _touchLong > 0 ? distance / _touchLong * 300.0f : 0.0f);
}

void HelpPlayer::Released() { Hand(HandMove::Up); }

// The opponent's rules, aimed at the opponent's units.
Vector3 HelpPlayer::SeekTagVector() {
    EnemyManager* roster = EnemyManager::Instance;
    static const std::vector<Enemy*> noUnits;
    return RobotPlayer::SeekTarget(mSeekTag, _randomSeekPoint, mDiceVector, AimTagRandom,
                                   roster ? roster->ThenEnemyList : noUnits,
                                   [this](const std::vector<Enemy*>& list, bool camp) { return BubbleSortEnemy(list, camp); });
}

Vector3 HelpPlayer::BubbleSortEnemy(const std::vector<Enemy*>& list, bool isMyCamp) {
    // Crowd counts exist only for the player's units, so for these the roster order stands.
    Enemy* e = RobotPlayer::LeastCrowded(list, isMyCamp);
    return e ? e->transform()->position() + Vector3(0, 0, 1) : Vector3(0);
}

DJ* HelpPlayer::BubbleSortDJ(const std::vector<DJ*>& list) { return RobotPlayer::BubbleSortDJ(list); }

}  // namespace game
