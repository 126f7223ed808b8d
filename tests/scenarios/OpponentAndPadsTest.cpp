#include <algorithm>

#include "engine/core/ObjectPool.h"
#include "game/SceneFixture.h"
#include "game/ai/RobotPlayer.h"
#include "game/dice/DicePlayer.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/units/Enemy.h"

using namespace game;
using namespace game::testing;
using engine::Vector3;

namespace {

class OpponentAndPadsTest : public SceneFixture {};

// A match without starting armies: only the opponent AI's dice bring units onto the
// field. A big pad appears where one of its dice is rolling out; the die comes to rest
// on it, takes it and releases big units.
TEST_F(OpponentAndPadsTest, OpponentsDiceLandReleaseUnitsAndOneTakesAPad) {
    LoadScene(3, 0, 11);
    StartMatch();
    DJManager::Instance->SleepTime = 0;  // only the pad this match places
    auto* roster = EnemyManager::Instance;
    for (auto* list : {&roster->MyEnemyList, &roster->ThenEnemyList})
        while (!list->empty()) list->front()->DestroyPut(false);

    engine::Ref<DJ> pad;
    engine::Ref<DicePlayer> taker;
    int steps = 0;
    while (steps < 50 * 60 && (!taker || taker->gameObject()->activeSelf()) && !gm->isPause) {
        Step();
        ++steps;
        if (pad) continue;
        for (DicePlayer* d : engine::Engine::Get().FindObjectsOfType<DicePlayer>()) {
            // Landed (the marker is gone) and nearly still, on the field.
            if (d->isMy || d->mState != DicePlayer::EnumDiceState::Move || d->endTrans->gameObject()->activeSelf())
                continue;
            if (engine::Distance(d->_rigidbody->velocity(), Vector3(0)) > 0.3f) continue;
            const Vector3 at = d->transform()->position();
            pad = engine::ObjectPool::Current().Spawn<DJ>(DJManager::Instance->DJPrefab, Vector3(at.x, 0, at.z),
                                                         engine::IdentityRotation());
            pad->Init(DJ::EnumDJType::toBig);
            taker = d;
            break;
        }
    }
    ASSERT_TRUE(pad) << "no opponent die landed in a minute";
    ASSERT_FALSE(taker->gameObject()->activeSelf()) << "the die on the pad never came to rest";
    EXPECT_GT(gm->statsThen.diceThrown, 0);
    EXPECT_GT(gm->statsThen.unitsReleased, 0);
    const auto& pads = DJManager::Instance->DJList;
    EXPECT_EQ(std::find(pads.begin(), pads.end(), pad.get()), pads.end());
    EXPECT_FALSE(pad->gameObject()->activeSelf());
    const auto& theirs = roster->ThenEnemyList;
    EXPECT_TRUE(std::any_of(theirs.begin(), theirs.end(), [](const Enemy* e) { return e->isBig; }));
    EXPECT_TRUE(roster->MyEnemyList.empty());  // the player threw nothing
    EXPECT_EQ(gm->statsMy.diceThrown, 0);
}

}  // namespace
