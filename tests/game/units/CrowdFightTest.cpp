#include "game/SceneFixture.h"
#include "game/units/Enemy.h"

using namespace game;
using namespace game::testing;

namespace {

using CrowdFightTest = SceneFixture;

// Every unit handles its own touches: a unit that meets two opposing units at once costs
// the opponent both of them.
TEST_F(CrowdFightTest, AUnitTouchingTwoOpponentsTakesBothWithIt) {
    LoadScene();
    StartMatch(0);
    auto& roster = *EnemyManager::Instance;
    while (!roster.ThenEnemyList.empty()) roster.ThenEnemyList.front()->DestroyPut(false);
    auto spawn = [&](bool mine, Vector3 at) {
        auto* e = ObjectPool::Current().Spawn<Enemy>(gm->enemyPrefab, at, IdentityRotation());
        e->SetIsMy(mine, false, -1);
        return e;
    };
    spawn(true, {0, 0, -4});
    spawn(false, {-0.35f, 0, -4});
    spawn(false, {0.35f, 0, -4});
    ASSERT_EQ(roster.MyEnemyList.size(), 1u);
    ASSERT_EQ(roster.ThenEnemyList.size(), 2u);
    Step(5);
    EXPECT_EQ(roster.MyEnemyList.size(), 0u);
    EXPECT_EQ(roster.ThenEnemyList.size(), 0u);
}

}  // namespace
