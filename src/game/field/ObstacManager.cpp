/*
 * Turns the current trophy level into obstacles on the field. Activation reads the stage row for
 * that level, takes its layout index and passes the matching game manager layout to BuildLayout.
 * That picks a template and places copies relative to this object, which also becomes their
 * parent. The layout's kind only selects the template and is not written to the copies.
 */
#include "game/field/ObstacManager.h"

#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/field/Obstac.h"
#include "game/field/ObstacSprit.h"

namespace game {

void ObstacManager::Awake() { ClaimInstance(); }

void ObstacManager::OnDestroy() {
    ReleaseInstance();
}

void ObstacManager::OnEnable() {
    GameManager* gm = GameManager::Instance;
    OnceData* data = OnceData::Instance();
    if (!gm || !gm->_ObstacSprits) return;
    const int lv = OnceData::Instance()->TrophyLv();
    // A level outside the stage table builds nothing, so the row lookup below stays in range.
    if (lv < 0 || lv >= static_cast<int>(data->_StageDates.size())) return;
    const int index = data->_StageDates[static_cast<size_t>(lv)].obstacle;
    const std::vector<ObstacSprit>& layouts = *gm->_ObstacSprits;
    // An index past the scene's layouts comes from a table edited without the scene: no
    // obstacles then, and the log says why.
    if (index < 0 || index >= static_cast<int>(layouts.size())) {
        // A negative index also means no obstacles, but without a warning.
        if (index >= 0) LogWarning("stage " + std::to_string(lv) + " names obstacle layout " + std::to_string(index) +
                                  ", which the scene lacks");
        return;
    }
    BuildLayout(layouts[static_cast<size_t>(index)]);
}

void ObstacManager::BuildLayout(const ObstacSprit& layout) {
    if (layout.mType == Obstac::EnumObsType::obWood) {
        _prefab = woodPrefab;
    } else {
        _prefab = glassPrefab;
        ObjectPool::Current().Warm(EffectFargPrefab, layout.mObsNum * 30);
    }
    // Besides skipping empty layouts, this keeps the division by mObsNum below from dividing by
    // zero.
    if (!_prefab || layout.mObsNum <= 0) return;

    const Vector3 center = transform()->position();
    if (layout.mMoveState == Obstac::EnumObsMoveState::obRotate) {
        // Whole degrees: 7 obstacles stand 51 degrees apart, with a wider gap before the first.
        const int step = 360 / layout.mObsNum;
        for (int i = 0; i < layout.mObsNum; ++i) {
            GameObject* g = _prefab->Instantiate(center + Vector3(0, 0, layout.mRadius), IdentityRotation());
            // Each copy starts at mRadius along z and is swung about the centre: four obstacles
            // get turns of 0, 90, 180 and 270 degrees.
            g->transform()->RotateAround(center, Vector3(0, 1, 0), static_cast<float>(step * i));
            if (auto* o = g->GetComponent<Obstac>()) {
                o->mMoveState = Obstac::EnumObsMoveState::obRotate;
                o->centerTrans = transform();
                o->mMoveSpeed = layout.mMoveSpeed;
            }
            g->transform()->SetParent(transform(), true);
        }
        return;
    }
    for (int i = 0; i < layout.mObsNum; ++i) {
        // The first stands on the centre itself; with mRadius -4, three obstacles have z offsets
        // 0, -4 and -8.
        GameObject* g = _prefab->Instantiate(center + Vector3(0, 0, layout.mRadius * static_cast<float>(i)),
                                             IdentityRotation());
        if (auto* o = g->GetComponent<Obstac>()) {
            o->mMoveState = Obstac::EnumObsMoveState::obRecMove;
            o->mMoveSpeed = layout.mMoveSpeed;
            // Even indices start toward smaller x and odd ones the other way, so neighbours slide
            // in opposite directions.
            o->isMoveLeft = i % 2 == 0;
        }
        g->transform()->SetParent(transform(), true);
    }
}

}  // namespace game
