/*
 * Runs one side's launch cycle. FixedUpdate compares the clock with the start of the current wait,
 * draws the share elapsed, and on expiry restarts the wait and calls AddPlayer, which spawns a die
 * from the pool and passes it the side and position through setInit. PlayerManager calls
 * SetFire(false) when it activates the next queued die.
 */
#include "game/core/Tower.h"

#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/dice/DicePlayer.h"

namespace game {

void Tower::OnEnable() {
    // A later enable leaves the running wait as it is.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    _cdTime = 0;
}

void Tower::FixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->isPause) return;
    const float now = Time::time();
    if (_cdImage) _cdImage->SetFillAmount((now - _cdTime) / gm->createTimeMax);
    if (now - _cdTime > gm->createTimeMax) {
        _cdTime = now;
        AddPlayer(isMy);
    }
}

void Tower::SetFire(bool _isFire) {
    if (animator) animator->SetBool("Fire", _isFire);
    // At rest the player's tower has no rotation and the opponent's is turned half round about y.
    if (!_isFire && towerTran) towerTran->SetRotation(isMy ? IdentityRotation() : Euler(0, 180, 0));
}

void Tower::SetColor() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (_renderer) _renderer->SetMaterial(gm->GetPlayerMaterial(isMy));
    if (_cdImage) _cdImage->color = gm->GetPlayerColor(isMy);
}

void Tower::AddPlayer(bool _isMy) {
    GameManager* gm = GameManager::Instance;
    PlayerManager& side = gm->Side(_isMy);
    // A full queue loses this cycle's die; the gauge starts again from empty.
    if (side._DiceList.size() > 4) return;
    const Vector3 at = towerTran ? towerTran->position() : transform()->position();
    auto* die = ObjectPool::Current().Spawn<DicePlayer>(gm->DicePlayerPrefab, at, IdentityRotation());
    if (die) die->setInit(_isMy, at);
}

}  // namespace game
