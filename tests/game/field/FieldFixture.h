#pragma once
// The real game scene (past the tutorial, paused) with helpers to put pads, dice and
// obstacles exactly where a case needs them.
#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/core/ObjectPool.h"
#include "game/SceneFixture.h"
#include "game/dice/DicePlayer.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/field/EffectFarg.h"
#include "game/field/Obstac.h"
#include "game/field/ObstacManager.h"
#include "game/field/ObstacSprit.h"
#include "game/platform/JniAndroid.h"
#include "game/units/Enemy.h"

namespace game::testing {

class FieldFixture : public SceneFixture {
protected:
    DJ* Pad(const Vector3& at, DJ::EnumDJType type) {
        auto* pad = engine::ObjectPool::Current().Spawn<DJ>(DJManager::Instance->DJPrefab, at, engine::IdentityRotation());
        pad->Init(type);
        return pad;
    }
    // A die of a side, in flight (state Move, free under gravity, its aim marker still
    // shown until it first touches the grass) at `at`.
    DicePlayer* FlyingDie(bool isMy, const Vector3& at) {
        auto* die = engine::ObjectPool::Current().Spawn<DicePlayer>(gm->DicePlayerPrefab, at, engine::IdentityRotation());
        die->setInit(isMy, at);
        // Out of the side's queue: the case drives this die, not the side.
        auto& queue = gm->Side(isMy)._DiceList;
        queue.erase(std::remove(queue.begin(), queue.end(), die), queue.end());
        die->gameObject()->SetActive(true);
        die->transform()->SetPosition(at);
        die->_rigidbody->SetKinematic(false);
        die->SetVisibleLine(true);
        die->mState = DicePlayer::EnumDiceState::Move;
        return die;
    }
    // The obstacle group active (the stage of a trophy-0 record has none) and `layout`
    // laid out around it.
    ObstacManager* Layout(const ObstacSprit& layout) {
        gm->ObstacObj->SetActive(true);
        auto* m = gm->ObstacObj->GetComponent<ObstacManager>();
        m->BuildLayout(layout);
        return m;
    }
    std::vector<Obstac*> Obstacles() const {
        std::vector<Obstac*> out;
        Transform* t = gm->ObstacObj->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (auto* o = t->GetChild(i)->gameObject()->GetComponent<Obstac>())
                if (!o->gameObject()->destroyed()) out.push_back(o);
        return out;
    }
    int Count(const std::string& sound) {
        return static_cast<int>(std::count(Played().begin(), Played().end(), "Quillmar/sound/" + sound));
    }
};

}  // namespace game::testing
