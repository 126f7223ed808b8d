#include "game/core/CenterWall.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

#include "game/core/GameManager.h"
#include "game/platform/AudioManager.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace game {

std::function<void(bool)> CenterWall::OnResult;

void CenterWall::Awake() {
    ClaimInstance();
    Engine::Get().physics().SetSettling(false);
    Expose("OnSuccess", [this] { OnSuccess(); });
    Expose("OnFailed", [this] { OnFailed(); });
}

void CenterWall::OnDestroy() {
    Engine::Get().physics().SetSettling(false);
    ReleaseInstance();
}

void CenterWall::SetMoveSpeed() {
    GameManager* gm = GameManager::Instance;
    // The wall stands still through the tutorial.
    if (gm && gm->mHelp > 0) return;
    EnemyManager* roster = EnemyManager::Instance;
    moveSpeed = roster ? roster->PushingPowerSum() : 0.0f;
    // The cap sits 0.8 below the roster's speedMax: with 3 it is 2.2, and a sum of -5 becomes
    // -2.2, since copysign keeps the direction.
    const float limit = (roster ? roster->speedMax : 3.0f) - 0.8f;
    if (std::fabs(moveSpeed) >= limit) moveSpeed = std::copysign(limit, moveSpeed);
}

// Gives 0 in the middle and about 1 or -1 at the end lines, which lie one unit inside the field:
// for a MAP_HIGHT of 10, z 4.5 gives 0.5.
float CenterWall::GetLongProp() const {
    GameManager* gm = GameManager::Instance;
    const float half = gm ? gm->MAP_HIGHT - 1 : scene::kFieldHalfLength - 1;
    return transform()->position().z / half;
}

void CenterWall::FixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->isPause) return;
    if (_effectMove && _effectMove->activeSelf() != (moveSpeed != 0)) _effectMove->SetActive(moveSpeed != 0);
    transform()->SetPosition(transform()->position() + transform()->forward() * moveSpeed * Time::deltaTime());

    const float z = transform()->position().z;
    const float end = gm->MAP_HIGHT - 1;
    EnemyManager* roster = EnemyManager::Instance;
    if (z >= end) {
        Decide(1);
        if (gm->cameraGame) {
            DOLocalMove(gm->cameraGame->transform(), Vector3(0, 8, -2), 0.5f);
            DOLocalRotate(gm->cameraGame->transform(), Vector3(40, 0, 0), 0.5f);
        }
        if (AudioManager::Instance) AudioManager::Instance->PlaySound("GameSuccess");
        if (_effectSuccess) _effectSuccess->SetActive(true);
        if (roster) {
            // A copy: a state change may not shorten the list, but stay safe anyway.
            auto units = roster->MyEnemyList;
            for (Enemy* e : units) e->SetActionState(Enemy::EnumAction::Win);
        }
        gm->isPause = true;
        Invoke("OnSuccess", 2.0f);
    } else if (z <= -end) {
        Decide(-1);
        if (gm->cameraGame) DOLocalMove(gm->cameraGame->transform(), Vector3(0, 8, -16), 0.5f);
        if (AudioManager::Instance) AudioManager::Instance->PlaySound("GameOver");
        if (roster) {
            auto units = roster->ThenEnemyList;
            for (Enemy* e : units) e->SetActionState(Enemy::EnumAction::Win);
        }
        gm->isPause = true;
        Invoke("OnFailed", 2.0f);
    }
}

void CenterWall::Decide(int outcome) {
    outcome_ = outcome;
    // The next match takes the sequence up where it stands now (the game scene's load
    // rejoins it), whatever is drawn until then.
    Random::Branch();
    Engine::Get().physics().SetSettling(true);
}

void CenterWall::ShowingResult() {
    // The result screen draws its coins' flights from a stretch of its own, so what the
    // field drew in the 2 s since the end line changes neither them nor, through the
    // moment the last coin lands, the clock the next match starts at.
    Random::Branch();
}

void CenterWall::OnSuccess() {
    ShowingResult();
    resultShown_ = true;
    LogInfo("match won");
    if (OnResult) OnResult(true);
}

void CenterWall::OnFailed() {
    ShowingResult();
    resultShown_ = true;
    LogInfo("match lost");
    if (OnResult) OnResult(false);
}

}  // namespace game
