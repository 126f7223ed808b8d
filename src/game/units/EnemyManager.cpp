#include "game/units/EnemyManager.h"

#include <algorithm>
#include <cmath>

#include "game/core/GameManager.h"

namespace game {

namespace {
constexpr float kCrowdRadius = 0.5f;  // the crowd count's reach, and the grid's cell size
constexpr float kGridMargin = 2.0f;   // the grid covers the field and this much around it
}  // namespace

void EnemyManager::Awake() {
    ClaimInstance();
    BubbleSort();
}

void EnemyManager::OnDestroy() {
    // Units still listed outlive the roster only for the rest of this teardown; they must
    // not try to leave lists that are gone.
    for (Enemy* e : MyEnemyList) e->listed_ = false;
    for (Enemy* e : ThenEnemyList) e->listed_ = false;
    MyEnemyList.clear();
    ThenEnemyList.clear();
    myIndex_ = SideIndex();
    thenIndex_ = SideIndex();
    pushSum_ = 0;
    gridBuilt_ = false;
    ReleaseInstance();
}

void EnemyManager::BubbleSort() {
    const size_t n = _enemySprits.size();
    if (n == 0) return;
    // Strictly greater swaps only, so entries with equal orders keep their scene order.
    for (size_t bound = n - 1; bound > 0; --bound) {
        bool swapped = false;
        for (size_t i = 0; i < bound; ++i) {
            if (_enemySprits[i]._order > _enemySprits[i + 1]._order) {
                std::swap(_enemySprits[i], _enemySprits[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

void EnemyManager::AddEnemy(Enemy* _enemy) {
    if (!_enemy) return;
    if (_enemy->listed_) Unlist(_enemy);
    _enemy->listed_ = true;
    _enemy->listedIsMy_ = _enemy->isMy;
    _enemy->rosterSeq_ = nextSeq_++;
    List(_enemy->isMy).push_back(_enemy);
    IndexIn(_enemy);
    if (_enemy->isMy) ++moveVersion_;
}

void EnemyManager::RemoveEnemy(Enemy* _enemy) {
    // The list is chosen by the unit's side; a unit not in that list changes nothing.
    if (!_enemy || !_enemy->listed_ || _enemy->listedIsMy_ != _enemy->isMy) return;
    Unlist(_enemy);
}

void EnemyManager::Unlist(Enemy* _enemy) {
    IndexOut(_enemy);
    auto& list = List(_enemy->listedIsMy_);
    // Lists are in set-up order, so a unit is found by its sequence number.
    auto it = std::lower_bound(list.begin(), list.end(), _enemy->rosterSeq_,
                               [](const Enemy* a, unsigned long long seq) { return a->rosterSeq_ < seq; });
    if (it == list.end() || *it != _enemy) it = std::find(list.begin(), list.end(), _enemy);
    if (it != list.end()) list.erase(it);
    _enemy->listed_ = false;
    if (_enemy->listedIsMy_) ++moveVersion_;
}

void EnemyManager::IndexIn(Enemy* e) {
    SideIndex& side = Side(e->listedIsMy_);
    const Key key{e->rosterSeq_, e};
    const int camp = e->isMyCamp ? 1 : 0;
    side.all[camp].insert(key);
    if (e->mActionState == Enemy::EnumAction::Run) side.run[camp].insert(key);
    e->indexedCamp_ = e->isMyCamp;
    e->indexedState_ = e->mActionState;
    if (e->mActionState == Enemy::EnumAction::Push) {
        e->indexedPower_ = e->mPower;
        ++side.pushing[e->mPower];
        RecomputePush();
    }
}

void EnemyManager::IndexOut(Enemy* e) {
    SideIndex& side = Side(e->listedIsMy_);
    const Key key{e->rosterSeq_, e};
    const int camp = e->indexedCamp_ ? 1 : 0;
    side.all[camp].erase(key);
    if (e->indexedState_ == Enemy::EnumAction::Run) side.run[camp].erase(key);
    if (e->indexedState_ == Enemy::EnumAction::Push) {
        auto it = side.pushing.find(e->indexedPower_);
        if (it != side.pushing.end() && --it->second <= 0) side.pushing.erase(it);
        RecomputePush();
    }
}

void EnemyManager::Reindex(Enemy* e) {
    if (!e || !e->listed_) return;
    const bool oldCamp = e->indexedCamp_, newCamp = e->isMyCamp;
    const Enemy::EnumAction oldState = e->indexedState_, newState = e->mActionState;
    if (oldCamp == newCamp && oldState == newState) return;
    SideIndex& side = Side(e->listedIsMy_);
    const Key key{e->rosterSeq_, e};
    if (oldCamp != newCamp) {
        side.all[oldCamp ? 1 : 0].erase(key);
        side.all[newCamp ? 1 : 0].insert(key);
    }
    const bool oldRun = oldState == Enemy::EnumAction::Run, newRun = newState == Enemy::EnumAction::Run;
    if (oldRun && (!newRun || oldCamp != newCamp)) side.run[oldCamp ? 1 : 0].erase(key);
    if (newRun && (!oldRun || oldCamp != newCamp)) side.run[newCamp ? 1 : 0].insert(key);
    const bool oldPush = oldState == Enemy::EnumAction::Push, newPush = newState == Enemy::EnumAction::Push;
    if (oldPush != newPush) {
        if (oldPush) {
            auto it = side.pushing.find(e->indexedPower_);
            if (it != side.pushing.end() && --it->second <= 0) side.pushing.erase(it);
        } else {
            e->indexedPower_ = e->mPower;
            ++side.pushing[e->mPower];
        }
        RecomputePush();
    }
    e->indexedCamp_ = newCamp;
    e->indexedState_ = newState;
}

void EnemyManager::RecomputePush() {
    // From the counts, not a running total: no drift however long the match, and exactly
    // 0 once nobody pushes (the wall's move effect turns off on 0).
    double sum = 0;
    for (const auto& [power, count] : myIndex_.pushing) sum += static_cast<double>(power) * count;
    for (const auto& [power, count] : thenIndex_.pushing) sum += static_cast<double>(power) * count;
    pushSum_ = static_cast<float>(sum);
}

float EnemyManager::PushingPowerSum() const { return pushSum_; }

Enemy* EnemyManager::FindTarget(bool _isMy, bool _isMyCamp) const {
    const SideIndex& side = Side(_isMy);
    const int camp = _isMyCamp ? 1 : 0;
    if (!side.run[camp].empty()) return side.run[camp].begin()->second;
    if (!side.all[camp].empty()) return side.all[camp].begin()->second;
    return nullptr;
}

bool EnemyManager::AnyInCamp(bool _isMy, bool _isMyCamp) const { return !Side(_isMy).all[_isMyCamp ? 1 : 0].empty(); }

void EnemyManager::BuildCrowdGrid() {
    GameManager* gm = GameManager::Instance;
    const float halfX = (gm ? gm->MAP_WIDE : scene::kFieldHalfWidth) + kGridMargin;
    const float halfZ = (gm ? gm->MAP_HIGHT : scene::kFieldHalfLength) + kGridMargin;
    gridX0_ = -halfX;
    gridZ0_ = -halfZ;
    gridNx_ = std::max(1, static_cast<int>(std::ceil(2 * halfX / kCrowdRadius)));
    gridNz_ = std::max(1, static_cast<int>(std::ceil(2 * halfZ / kCrowdRadius)));
    const size_t cells = static_cast<size_t>(gridNx_) * static_cast<size_t>(gridNz_);

    // Counting sort of the player's units into cells. Units off the grid go to its edge
    // cells: clamping never separates two units closer than one cell, so the count stays
    // exact.
    std::vector<Vector3> pos(MyEnemyList.size());
    std::vector<int> cellOf(MyEnemyList.size());
    cellStart_.assign(cells + 1, 0);
    for (size_t i = 0; i < MyEnemyList.size(); ++i) {
        pos[i] = MyEnemyList[i]->transform()->position();
        const int cx = CellX(pos[i].x), cz = CellZ(pos[i].z);
        cellOf[i] = cz * gridNx_ + cx;
        ++cellStart_[static_cast<size_t>(cellOf[i]) + 1];
    }
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellPos_.resize(MyEnemyList.size());
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < MyEnemyList.size(); ++i)
        cellPos_[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = pos[i];

    gridBuilt_ = true;
    gridStep_ = Engine::Get().fixedStepCount();
    gridVersion_ = moveVersion_;
}

int EnemyManager::CellX(float x) const {
    const float f = (x - gridX0_) / kCrowdRadius;
    if (!(f >= 0)) return 0;  // also NaN
    return std::min(gridNx_ - 1, static_cast<int>(std::min(f, 1e6f)));
}

int EnemyManager::CellZ(float z) const {
    const float f = (z - gridZ0_) / kCrowdRadius;
    if (!(f >= 0)) return 0;
    return std::min(gridNz_ - 1, static_cast<int>(std::min(f, 1e6f)));
}

int EnemyManager::CountAround(const Enemy* _enemy) {
    if (!_enemy) return 0;
    // Built at most once per fixed step (physics moves every unit in between), and again
    // only when the player's units were steered or the list changed since.
    if (!gridBuilt_ || gridStep_ != Engine::Get().fixedStepCount() || gridVersion_ != moveVersion_) BuildCrowdGrid();
    if (cellPos_.empty()) return 0;
    const Vector3 p = _enemy->transform()->position();
    const int cx = CellX(p.x), cz = CellZ(p.z);
    int n = 0;
    for (int z = std::max(0, cz - 1); z <= std::min(gridNz_ - 1, cz + 1); ++z) {
        for (int x = std::max(0, cx - 1); x <= std::min(gridNx_ - 1, cx + 1); ++x) {
            const size_t c = static_cast<size_t>(z * gridNx_ + x);
            for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k)
                if (Distance(cellPos_[static_cast<size_t>(k)], p) < kCrowdRadius) ++n;
        }
    }
    return n;
}

}  // namespace game
