#pragma once
// The unit roster of the game scene: the two lists of units in play (set-up order), the
// common unit speed and the skin table.
//
// Beside the lists it keeps, per side, indexes that answer the questions asked every
// fixed step at about constant cost per unit, with the same answers as walking the lists:
//   - per half (isMyCamp) the units in list order, all of them and those in Run, so a
//     unit finds "the first running opposing unit in my half, else the first one";
//   - the sum of the powers of the pushing units, for the wall's speed;
//   - a grid of the player's units (0.5 cells) for the crowd count, rebuilt at most once
//     per fixed step and only when asked.
// The indexes follow Enemy's operations; see Enemy.h for what must go through them.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/Engine.h"
#include "game/units/Enemy.h"
#include "game/units/EnemySprit.h"

namespace game {

class EnemyManager : public Behaviour, public SceneInstance<EnemyManager> {
public:
    std::vector<Enemy*> MyEnemyList;    // the player's units in play, in set-up order
    std::vector<Enemy*> ThenEnemyList;  // the opponent's units in play, in set-up order
    std::vector<EnemySprit> _enemySprits;  // skin table; sorted by _order on creation
    float speedMax = 3;

    void Awake() override;
    void OnDestroy() override;

    // Sorts the skin table by _order, ascending; equal orders keep their scene order.
    void BubbleSort();
    // Removes the unit from its side's list (chosen by its isMy) if it is there; a unit
    // that is not listed leaves both lists unchanged.
    void RemoveEnemy(Enemy* _enemy);

    // Appends a unit set up for play to its side's list (Enemy::SetIsMy does this). A unit
    // already listed leaves its old place first: a unit is in at most one list.
    void AddEnemy(Enemy* _enemy);

    std::vector<Enemy*>& List(bool _isMy) { return _isMy ? MyEnemyList : ThenEnemyList; }

    // The sum of mPower over the units of both lists that are in Push (the wall's speed
    // before its tutorial guard and its limit).
    float PushingPowerSum() const;
    // The first unit in list order of side _isMy whose isMyCamp is _isMyCamp and whose
    // state is Run; failing that the first such unit in any state; nullptr when none.
    Enemy* FindTarget(bool _isMy, bool _isMyCamp) const;
    // Whether any unit of side _isMy has isMyCamp == _isMyCamp.
    bool AnyInCamp(bool _isMy, bool _isMyCamp) const;
    // The number of units of MyEnemyList whose distance to the unit is below 0.5 (the
    // unit itself counts when it is listed).
    int CountAround(const Enemy* _enemy);
    // Positions of the player's units changed outside the units' own steering (code that
    // places units by hand): the crowd grid is rebuilt at its next use.
    void MarkUnitsMoved() { ++moveVersion_; }

private:
    friend class Enemy;
    // A listed unit's state or half changed: its index entries follow.
    void Reindex(Enemy* _enemy);
    // Takes a listed unit out of the list it was enlisted in.
    void Unlist(Enemy* _enemy);
    using Key = std::pair<unsigned long long, Enemy*>;  // set-up sequence number: list order
    struct SideIndex {
        std::set<Key> all[2];  // by isMyCamp
        std::set<Key> run[2];
        std::map<float, int> pushing;  // power -> number of pushing units with it
    };
    SideIndex& Side(bool _isMy) { return _isMy ? myIndex_ : thenIndex_; }
    const SideIndex& Side(bool _isMy) const { return _isMy ? myIndex_ : thenIndex_; }
    void IndexIn(Enemy* e);
    void IndexOut(Enemy* e);
    void RecomputePush();
    void BuildCrowdGrid();
    int CellX(float x) const;
    int CellZ(float z) const;

    SideIndex myIndex_;
    SideIndex thenIndex_;
    unsigned long long nextSeq_ = 1;
    float pushSum_ = 0;

    // Crowd grid of MyEnemyList: cell ranges over a flat array of positions.
    std::vector<int> cellStart_;
    std::vector<Vector3> cellPos_;
    int gridNx_ = 0, gridNz_ = 0;
    float gridX0_ = 0, gridZ0_ = 0;
    bool gridBuilt_ = false;
    unsigned long long gridStep_ = 0;
    unsigned long long gridVersion_ = 0;
    unsigned long long moveVersion_ = 0;
};

}  // namespace game
