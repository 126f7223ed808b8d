/*
 * Drives the opponent's throws. Match set-up calls OnInit, which derives pace and aim from the
 * trophy level; after that each FixedUpdate hands the player to DragThrow::Step, which calls back
 * TakeDie, then Took to choose a target tag, then BeforeDrag on each drag step to turn the tag
 * into a point. SeekTarget does that translation and may rewrite the tag, which steers the next
 * call. HelpPlayer shares it with its own unit list and sorter.
 */
#include "game/ai/RobotPlayer.h"

#include <algorithm>

#include "game/ai/DragThrow.h"

#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/dice/DicePlayer.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace game {

namespace {

// Without a wall these three helpers read 0, which in SeekTarget passes neither the 0.6 nor the
// 0.8 threshold and does not count as winning.
float WallZ() { return CenterWall::Instance ? CenterWall::Instance->transform()->position().z : 0.0f; }
float WallProp() { return CenterWall::Instance ? CenterWall::Instance->GetLongProp() : 0.0f; }
float WallSpeed() { return CenterWall::Instance ? CenterWall::Instance->moveSpeed : 0.0f; }
// The result is a reference, so the empty list is static and outlives the call.
const std::vector<DJ*>& Pads() {
    static const std::vector<DJ*> none;
    return DJManager::Instance ? DJManager::Instance->DJList : none;
}
// Exact comparison is enough, since the sorters return a literal Vector3(0) to say that no unit
// was found.
bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// Bubble sort as a designer would write it by hand: passes over adjacent pairs, each one
// pair shorter, stopping after a pass without a swap. Only a strictly greater left
// element moves, so equals keep their order.
template <class T, class Greater>
void BubbleSort(std::vector<T>& v, Greater leftGoesRight) {
    // Each pass carries the greatest remaining element to end - 1. For 3, 1, 2 the first pass
    // gives 1, 2, 3 and the second swaps nothing and stops. Lists of none or one skip the loop.
    for (size_t end = v.size(); end > 1; --end) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < end; ++i) {
            if (leftGoesRight(v[i], v[i + 1])) {
                std::swap(v[i], v[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

}  // namespace

void RobotPlayer::Awake() {
    ClaimInstance();
    // The hook is static and can outlast this object, so it looks up Instance when called and does
    // not capture `this`.
    GameManager::OnMatchSetUp = [] {
        if (Instance) Instance->OnInit();
    };
}

void RobotPlayer::OnDestroy() {
    ReleaseInstance();
}

void RobotPlayer::OnInit() {
    // Sleep is timed from here, so waiting time from before the set-up does not shorten the wait
    // for the first throw.
    seleep_lastTime = Time::time();
    OnceData* data = OnceData::Instance();
    const int lv = OnceData::Instance()->TrophyLv();
    int difficulty = 0;
    // A trophy level outside the stage table leaves difficulty 0.
    if (lv >= 0 && lv < static_cast<int>(data->_StageDates.size()))
        difficulty = data->_StageDates[static_cast<size_t>(lv)].difficulty;
    SetDiff(difficulty);
}

void RobotPlayer::SetDiff(int id) {
    const int n = static_cast<int>(DiffAIList.size());
    // Two entries are the minimum, because n - 1 is the divisor below.
    if (n < 2) {
        // A scene without a usable list: the defaults stand, no random aiming.
        AimTagRandom = n == 1 ? DiffAIList[0] : 0;
        return;
    }
    id = std::clamp(id, 0, n - 1);
    AimTagRandom = DiffAIList[static_cast<size_t>(id)];
    const float steps = static_cast<float>(n - 1);
    const float r = Random::Range(1.1f, 2.0f);
    // The wait shrinks by up to 1 over the list. With 5 entries and id 2, a draw of 1.5 gives 1.5
    // - 2/4 = 1.0; the top id ranges from 0.1 to 1.0.
    AimTime = GameManager::SetFloat2(r + (-1.0f / steps) * static_cast<float>(id));
    // Only the lower bound rises with id, from 8 to 13: with 5 entries and id 2 the speed is drawn
    // from 10.5 to 14.5.
    const float s = Random::Range((5.0f / steps) * static_cast<float>(id) + 8.0f, 14.5f);
    AimSpeed = GameManager::SetFloat2(s);
}

// Waits twice AimTime between throws and holds half of it before letting go.
void RobotPlayer::FixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // The player's aim as the touch control last recorded it, taken before any target
    // is chosen this step.
    mDiceVector = gm->P_My.mAimVector;
    if (gm->isPause) return;
    if (OnceData::Instance()->_SaveData.Level < 3) return;
    DragThrow::Step(*this, *gm, DragThrow::Timings{2.0f, 2.0f});
}

// May be null while no die is ready; DragThrow then starts the Sleep wait over.
DicePlayer* RobotPlayer::TakeDie(GameManager& gm) { return gm.P_Then._Dice; }

void RobotPlayer::Took(GameManager&) {
    // Rolled once per throw: an AimTagRandom of 30 gives Random for 30 of the 100 values. At 0 or
    // below the result is always CampEnemy, and a negative value acts in SeekTarget instead.
    mSeekTag = Random::RangeInclusive(0, 99) < AimTagRandom ? EnumSeekTag::Random : EnumSeekTag::CampEnemy;
}

// Re-evaluated every step, so a moving target is chased.
void RobotPlayer::BeforeDrag() { endPosition = SeekTagVector(); }

// mSeekTag and _randomSeekPoint go in by reference, so a tag change or a drawn point is kept for
// the next step of the drag.
Vector3 RobotPlayer::SeekTagVector() {
    EnemyManager* roster = EnemyManager::Instance;
    static const std::vector<Enemy*> noUnits;
    return SeekTarget(mSeekTag, _randomSeekPoint, mDiceVector, AimTagRandom, roster ? roster->MyEnemyList : noUnits,
                      [this](const std::vector<Enemy*>& list, bool camp) { return BubbleSortEnemy(list, camp); });
}

Vector3 RobotPlayer::SeekTarget(EnumSeekTag& tag, Vector3& randomPoint, const Vector3& diceVector, int aimTagRandom,
                                const std::vector<Enemy*>& units, const EnemySort& sortEnemy) {
    GameManager* gm = GameManager::Instance;
    const float wide = gm ? gm->MAP_WIDE : 5.0f;
    const float hight = gm ? gm->MAP_HIGHT : 10.0f;
    switch (tag) {
        case EnumSeekTag::Zore: return Vector3(0);
        case EnumSeekTag::Random: {
            // Closer to the wall once it is deep in the opponent's half.
            const float x = Random::Range(1 - wide, wide - 1);
            // With MAP_HIGHT 10 the far limit for z is 8, or 2 when WallProp() is above 0.6.
            const float f = WallProp() > 0.6f ? 0.2f : 0.8f;
            const float z = Random::Range(WallZ(), hight * f);
            randomPoint = Vector3(x, 0, z);
            // Freezes the drawn point. Staying on Random would draw a new one at each call and the
            // drag would have no steady target.
            tag = EnumSeekTag::RandomEnd;
            return randomPoint;
        }
        case EnumSeekTag::RandomEnd: return randomPoint;
        case EnumSeekTag::Dice: return Vector3(diceVector.x, 0, diceVector.z + 1);
        case EnumSeekTag::DJ: {
            DJ* pad = BubbleSortDJ(Pads());
            const Vector3 p = pad ? pad->transform()->position() : Vector3(0);
            // Aims past the pad by a fifth of the way to the far end: with MAP_HIGHT 10, a pad at
            // z 5 gives 6. With no pad the point is (0, 0, 2).
            return Vector3(p.x, 0, p.z + (hight - p.z) / 5);
        }
        case EnumSeekTag::CampEnemy: break;
    }

    if (units.empty()) {
        // The new tag works from the next call; this one still answers zero.
        if (!Pads().empty()) tag = EnumSeekTag::DJ;
        return Vector3(0);
    }
    // Intruders deep in its own half come first.
    const Vector3 v = sortEnemy(units, true);
    // v comes from units whose isMyCamp is false, and is used only when the wall is beyond 0.8.
    if (!IsZero(v) && WallProp() > 0.8f) return Vector3(v.x, 0, v.z);
    // Matters only for a negative aimTagRandom: at -30 the draws -100 to -31 pass, 70 in 100. It
    // is rolled on each call that gets here, and the Dice tag applies from the next one.
    const int draw = Random::RangeInclusive(-100, -1);
    if (draw < aimTagRandom && aimTagRandom < 0) tag = EnumSeekTag::Dice;
    // Winning already: take a pad for the next die.
    if (WallSpeed() < 0 && !Pads().empty()) {
        // Replaces a Dice tag set just above, so a pad takes precedence over the player's aim.
        tag = EnumSeekTag::DJ;
        return Vector3(0);
    }
    const Vector3 w = sortEnemy(units, false);
    return IsZero(w) ? Vector3(0) : Vector3(w.x, 0, w.z);
}

Vector3 RobotPlayer::BubbleSortEnemy(const std::vector<Enemy*>& list, bool isMyCamp) {
    Enemy* e = LeastCrowded(list, isMyCamp);
    return e ? e->transform()->position() : Vector3(0);
}

// Writes to the units: mAround is zeroed throughout the list, then SetAround runs on those of the
// opposite camp. Ties go to the earlier unit, as the sort keeps equals in order: counts 2, 0, 0
// return the second.
Enemy* RobotPlayer::LeastCrowded(const std::vector<Enemy*>& list, bool isMyCamp) {
    std::vector<Enemy*> candidates;
    for (Enemy* e : list) {
        e->mAround = 0;
        if (e->isMyCamp != isMyCamp) {
            e->SetAround();
            candidates.push_back(e);
        }
    }
    if (candidates.empty()) return nullptr;
    BubbleSort(candidates, [](const Enemy* a, const Enemy* b) { return a->mAround > b->mAround; });
    return candidates.front();
}

// Returns the pad with the largest z, as smaller ones move right: 2, 7, 5 gives 7. It sorts a
// copy, so the caller's order is untouched.
DJ* RobotPlayer::BubbleSortDJ(const std::vector<DJ*>& list) {
    if (list.empty()) return nullptr;
    std::vector<DJ*> pads = list;
    BubbleSort(pads, [](const DJ* a, const DJ* b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
    return pads.front();
}

}  // namespace game
