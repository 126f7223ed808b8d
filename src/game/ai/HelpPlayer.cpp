#include "game/ai/HelpPlayer.h"

#include <algorithm>

#include "game/ai/RobotPlayer.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/dice/DicePlayer.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/ui/UIReady.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace game {

namespace {

float WallZ() { return CenterWall::Instance ? CenterWall::Instance->transform()->position().z : 0.0f; }
float WallProp() { return CenterWall::Instance ? CenterWall::Instance->GetLongProp() : 0.0f; }
float WallSpeed() { return CenterWall::Instance ? CenterWall::Instance->moveSpeed : 0.0f; }
const std::vector<DJ*>& Pads() {
    static const std::vector<DJ*> none;
    return DJManager::Instance ? DJManager::Instance->DJList : none;
}
bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

void Hand(UIReady::EnumHelpState state, float moveLong = 0) {
    if (UIReady::Instance) UIReady::Instance->SetHelpState(state, moveLong);
}

}  // namespace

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

void HelpPlayer::SetDiff(int) {
    AimTagRandom = 0;
    AimTime = 3;
    AimSpeed = 8;
}

void HelpPlayer::WakeUp() {
    if (mState == EnumState::Pause) mState = EnumState::Sleep;
}

void HelpPlayer::FixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->isPause || gm->mHelp < 1) return;
    const float now = Time::time();
    switch (mState) {
        case EnumState::Pause: return;
        case EnumState::Sleep: {
            if (now - seleep_lastTime <= AimTime) return;
            DicePlayer* die = gm->P_My._Dice;
            if (die) die->SetHelpMaterial();
            _robotPlayer = die;
            if (!die) {
                seleep_lastTime = now;
                return;
            }
            movePosition = die->transform()->position();
            mState = EnumState::MouseDrag;
            mSeekTag = EnumSeekTag::CampEnemy;
            endPosition = SeekTagVector();
            const int step = gm->GetHelpID();
            if (step == 1) endPosition = Vector3(0, 0, -0.6f * gm->MAP_HIGHT);
            else if (step == 3) endPosition = Vector3(0, 0, -0.35f * gm->MAP_HIGHT);
            _touchLong = Distance(endPosition, movePosition);
            Hand(UIReady::EnumHelpState::TochDown);
            return;
        }
        case EnumState::MouseDrag: {
            const float d = Distance(endPosition, movePosition);
            // The hand starts 300 below its resting place and rises to it as the point arrives.
            Hand(UIReady::EnumHelpState::TouchMove, _touchLong > 0 ? d / _touchLong * 300.0f : 0.0f);
            if (d < 0.4f) {
                movePosition = endPosition;
                mState = EnumState::MouseUp;
                seleep_lastTime = now;
            }
            const Vector3 delta = endPosition - movePosition;
            const float len = glm::length(delta);
            const float maxStep = AimSpeed * Time::deltaTime();
            movePosition = len <= maxStep || len == 0 ? endPosition : movePosition + delta * (maxStep / len);
            if (_robotPlayer) _robotPlayer->SetKeyDown(movePosition);
            return;
        }
        case EnumState::MouseUp: {
            if (now - seleep_lastTime < AimTime / 3) return;
            if (_robotPlayer) _robotPlayer->SetMove();
            mState = EnumState::Sleep;
            seleep_lastTime = now;
            Hand(UIReady::EnumHelpState::TouchUp);
            return;
        }
    }
}

Vector3 HelpPlayer::SeekTagVector() {
    GameManager* gm = GameManager::Instance;
    const float wide = gm ? gm->MAP_WIDE : 5.0f;
    const float hight = gm ? gm->MAP_HIGHT : 10.0f;
    switch (mSeekTag) {
        case EnumSeekTag::Zore: return Vector3(0);
        case EnumSeekTag::Random: {
            const float x = Random::Range(1 - wide, wide - 1);
            const float f = WallProp() > 0.6f ? 0.2f : 0.8f;
            const float z = Random::Range(WallZ(), hight * f);
            _randomSeekPoint = Vector3(x, 0, z);
            mSeekTag = EnumSeekTag::RandomEnd;
            return _randomSeekPoint;
        }
        case EnumSeekTag::RandomEnd: return _randomSeekPoint;
        case EnumSeekTag::Dice: return Vector3(mDiceVector.x, 0, mDiceVector.z + 1);
        case EnumSeekTag::DJ: {
            DJ* pad = BubbleSortDJ(Pads());
            const Vector3 p = pad ? pad->transform()->position() : Vector3(0);
            return Vector3(p.x, 0, p.z + (hight - p.z) / 5);
        }
        case EnumSeekTag::CampEnemy: break;
    }
    EnemyManager* roster = EnemyManager::Instance;
    static const std::vector<Enemy*> noUnits;
    const std::vector<Enemy*>& theirs = roster ? roster->ThenEnemyList : noUnits;
    if (theirs.empty()) {
        if (!Pads().empty()) mSeekTag = EnumSeekTag::DJ;
        return Vector3(0);
    }
    const Vector3 v = BubbleSortEnemy(theirs, true);
    if (!IsZero(v) && WallProp() > 0.8f) return Vector3(v.x, 0, v.z);
    // The same draw as the opponent's rule; with AimTagRandom 0 it never switches.
    const int draw = Random::RangeInclusive(-100, -1);
    if (draw < AimTagRandom && AimTagRandom < 0) mSeekTag = EnumSeekTag::Dice;
    if (WallSpeed() < 0 && !Pads().empty()) {
        mSeekTag = EnumSeekTag::DJ;
        return Vector3(0);
    }
    const Vector3 w = BubbleSortEnemy(theirs, false);
    return IsZero(w) ? Vector3(0) : Vector3(w.x, 0, w.z);
}

Vector3 HelpPlayer::BubbleSortEnemy(const std::vector<Enemy*>& list, bool isMyCamp) {
    if (list.empty()) return Vector3(0);
    std::vector<Enemy*> candidates;
    for (Enemy* e : list) {
        e->mAround = 0;
        if (e->isMyCamp != isMyCamp) {
            e->SetAround();
            candidates.push_back(e);
        }
    }
    if (candidates.empty()) return Vector3(0);
    // Crowd counts exist only for the player's units, so for these the order stands.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Enemy* a, const Enemy* b) { return a->mAround < b->mAround; });
    return candidates.front()->transform()->position() + Vector3(0, 0, 1);
}

DJ* HelpPlayer::BubbleSortDJ(const std::vector<DJ*>& list) { return RobotPlayer::BubbleSortDJ(list); }

}  // namespace game
