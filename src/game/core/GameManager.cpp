#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/Tower.h"
#include "game/data/OnceData.h"
#include "game/field/DJManager.h"
#include "game/field/EffectScore.h"
#include "game/platform/AdManager.h"
#include "game/platform/ByteManager.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace game {

std::function<void()> GameManager::OnPreviewDressed;
std::function<void()> GameManager::OnMatchSetUp;

void GameManager::Awake() {
    ClaimInstance();
    OnceData* data = OnceData::Instance();
    const bool first = !data->isInit;
    data->Init(isChinese);
    // The short-video wrapper starts with the data: the toast starts closed.
    if (first) ByteManager::Instance()->Init();
    if (cameraUI) cameraUI->gameObject()->SetActive(false);
    if (cameraGame) cameraGame->gameObject()->SetActive(false);
    if (ObstacObj) ObstacObj->SetActive(false);
    mHelp = 0;
    P_My = PlayerManager();
    P_Then = PlayerManager();
    P_My._Tower = p1Trans;
    P_Then._Tower = p2Trans;
}

void GameManager::OnDestroy() {
    ReleaseInstance();
}

void GameManager::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    isPause = true;
    // The big-unit bonus lasts one match: the scene reloads after each one.
    Ad_BigEnemy = false;

    OnceData* data = OnceData::Instance();
    const ReqData& save = data->_SaveData;
    ObjectPool& pool = ObjectPool::Current();
    pool.Warm(DicePlayerPrefab, 8);
    pool.Warm(EffectScorePrefab, 20);
    int number = 0;
    if (!data->_enemyUpdates.empty()) {
        const int lv = std::clamp(save.myStarNumLv, 0, static_cast<int>(data->_enemyUpdates.size()) - 1);
        number = data->_enemyUpdates[static_cast<size_t>(lv)].Number;
    }
    pool.Warm(enemyPrefab, number * 2 + 40);

    P_My.mEnemyID = data->SkinInUse();
}

void GameManager::FixedUpdate() {
    if (isPause) return;
    P_My.OnUpDate();
    P_Then.OnUpDate();
}

int GameManager::GetHelpID() const {
    if (mHelp <= 0) return 0;
    // Rounds up to blocks of ten: 1 to 10 is lesson 1, 11 to 20 lesson 2, 21 to 30 lesson 3. The
    // codes set in OnGameCamera are the first of each block.
    return (mHelp + 9) / 10;
}

int GameManager::GetTrophyLv() { return OnceData::Instance()->TrophyLv(); }

void GameManager::OnGameCamera(bool _isGameCamera) {
    if (!_isGameCamera) {
        if (cameraUI && cameraUI->gameObject()->activeSelf()) return;
        if (cameraGame) cameraGame->gameObject()->SetActive(false);
        if (cameraUI) cameraUI->gameObject()->SetActive(true);
        return;
    }
    if (cameraGame && cameraGame->gameObject()->activeSelf()) return;
    if (cameraGame) cameraGame->gameObject()->SetActive(true);
    if (cameraUI) cameraUI->gameObject()->SetActive(false);

    StartEnemy(false);

    OnceData* data = OnceData::Instance();
    const int lv = GetTrophyLv();
    if (lv >= 0 && lv < static_cast<int>(data->_StageDates.size())) {
        const StageDate& stage = data->_StageDates[static_cast<size_t>(lv)];
        if (stage.obstacle >= 0 && Random::RangeInclusive(0, 99) < scene::kObstacleChancePercent && ObstacObj) ObstacObj->SetActive(true);
        if (DJManager::Instance) DJManager::Instance->SleepTime = static_cast<float>(stage.buff);
    }

    const int level = data->_SaveData.Level;
    if (level == 2) {
        mHelp = 21;  // the third lesson places a guided pad
        if (DJManager::Instance) DJManager::Instance->HelpDJ();
    } else if (level == 1) {
        mHelp = 11;
    } else if (level == 0) {
        mHelp = 1;
    }
    if (OnMatchSetUp) OnMatchSetUp();
}

MaterialPtr GameManager::GetPlayerMaterial(bool _isMy) const {
    EnemyManager* roster = EnemyManager::Instance;
    if (!roster || roster->_enemySprits.empty()) return nullptr;
    auto& skins = roster->_enemySprits;
    // Ids outside the list take the nearest skin. The empty check above must come first, since the
    // upper bound would otherwise be -1.
    auto at = [&](int id) -> const EnemySprit& {
        return skins[static_cast<size_t>(std::clamp(id, 0, static_cast<int>(skins.size()) - 1))];
    };
    const EnemySprit& mine = at(P_My.mEnemyID);
    if (_isMy) return mine._mater;
    const EnemySprit& theirs = at(P_Then.mEnemyID);
    // Two skins that share a body colour are told apart by the opponent's extra part.
    if (theirs._mater == mine._mater && theirs._bip != EnemySprit::EnumBip::Empty && theirs._bodyObj &&
        theirs._bodyObj->sharedMaterial)
        return theirs._bodyObj->sharedMaterial;
    return theirs._mater;
}

Color GameManager::GetPlayerColor(bool _isMy) const {
    MaterialPtr m = GetPlayerMaterial(_isMy);
    return m ? m->color : Color::White();
}

void GameManager::AddEffectScore(const std::string& _str, const Vector3& _point, const Color& _color) {
    auto* text = ObjectPool::Current().Spawn<EffectScore>(EffectScorePrefab, _point, IdentityRotation());
    if (text) text->setInit(_str, _color);
}

// Cuts toward zero instead of rounding: 1.239 becomes about 1.23 and -1.239 about -1.23.
float GameManager::SetFloat2(float _num) { return std::trunc(_num * 100.0f) * 0.01f; }

// Builds the player's preview army (true) or deploys both armies onto the field (false).
void GameManager::StartEnemy(bool _isInit) {
    EnemyManager* roster = EnemyManager::Instance;
    OnceData* data = OnceData::Instance();
    const int perRow = std::max(1, MAP_EnemyMax);
    auto offsetOf = [perRow](int i) {
        const int r = i / perRow;
        const int c = i % perRow;
        return static_cast<float>(c) - (r % 2 == 0 ? 3.0f : 2.5f);
    };

    if (_isInit) {
        data->Save();
        const int range = P_My.mEnemyID / 9 + 9;
        do {
            P_Then.mEnemyID = Random::RangeExclusive(0, range);
        } while (P_Then.mEnemyID == P_My.mEnemyID);
        if (P_My._Tower) P_My._Tower->SetColor();
        if (P_Then._Tower) P_Then._Tower->SetColor();
        if (_MenuDiceObj) {
            if (auto* r = _MenuDiceObj->GetComponentInChildren<MeshRenderer>()) r->SetMaterial(GetPlayerMaterial(true));
            if (P_My.mNumber > 4 * MAP_EnemyMax) _MenuDiceObj->SetActive(false);
        }
        if (OnPreviewDressed) OnPreviewDressed();
        if (!roster) return;
        // Removal shortens the list during a pass: walk it again until it is empty.
        while (!roster->MyEnemyList.empty()) {
            auto units = roster->MyEnemyList;
            for (Enemy* e : units) e->DestroyPut(false);
        }
        const float b = Ad_BigEnemy ? 1.2f : 1.0f;
        const Vector3 anchor = starLandTrans ? starLandTrans->position() : Vector3(0);
        const Quaternion anchorRot = starLandTrans ? starLandTrans->rotation() : IdentityRotation();
        // The rows fill from the left, as they will stand on the field; a short first row
        // stands in the middle of the menu's stage all the same, and goes back by as much
        // when the army is deployed.
        const int firstRow = std::min(P_My.mNumber, perRow);
        previewShift_ = firstRow > 0 ? -b * 0.5f * (offsetOf(0) + offsetOf(firstRow - 1)) : 0.0f;
        for (int i = 0; i < P_My.mNumber; ++i) {
            const float r = static_cast<float>(i / perRow);
            const Vector3 at = anchor + Vector3(b * offsetOf(i) + previewShift_, 1, b * r - 4);
            auto* e = ObjectPool::Current().Spawn<Enemy>(enemyPrefab, at, anchorRot);
            if (!e) continue;
            e->SetIsMy(true, Ad_BigEnemy, -1);
            e->transform()->SetRotation(Euler(0, 180, 0));
            e->isInGameUI = true;
        }
        return;
    }

    // Recording of the match starts with its preparation.
    AdManager::Instance()->ShowLuStar();
    if (!roster) return;
    const Vector3 anchor = starLandTrans ? starLandTrans->position() : Vector3(0);
    for (Enemy* e : roster->MyEnemyList) {
        Vector3 p = e->transform()->position() - anchor;
        p += Vector3(-previewShift_, -1, (3 - MAP_HIGHT) + 2);
        // Units stand on the grass. A preview that waited in the menu has dropped the one
        // unit it was spawned above its stage, and would otherwise go in under the field.
        p.y = 0;
        e->transform()->SetPosition(p);
        e->SetLookAtWall();
        e->isInGameUI = false;
    }

    const int lv = GetTrophyLv();
    if (lv < 0 || lv >= static_cast<int>(data->_StageDates.size())) return;
    const StageDate& stage = data->_StageDates[static_cast<size_t>(lv)];
    P_Then.mNumber = Random::RangeInclusive(stage.ainumberLo, stage.ainumberHi);
    for (int i = 0; i < P_Then.mNumber; ++i) {
        const float r = static_cast<float>(i / perRow);
        auto* e = ObjectPool::Current().Spawn<Enemy>(enemyPrefab, Vector3(offsetOf(i), 0, MAP_HIGHT - 1 - r),
                                                     IdentityRotation());
        if (e) e->SetIsMy(false, false, -1);
    }
}

}  // namespace game
