#include <vector>

#include "game/SceneFixture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "game/driver/AutoPilot.h"
#include "game/ui/Loading.h"
#include "game/units/Enemy.h"

using namespace game;
using namespace game::testing;

namespace {

class WholeMatchTest : public SceneFixture {};

// A whole match, the player's dice thrown through the touch surface.
TEST_F(WholeMatchTest, AutoplayedMatchEndsAtAnEndLineWithTheWinnersCelebrating) {
    LoadScene(3, 0, 7);
    AutoPilot* pilot = AutoPilot::Install(1, false);
    std::vector<AutoPilot::Result> results;
    pilot->SetResultListener([&results](const AutoPilot::Result& r) { results.push_back(r); });
    // The field as it stands when the match is decided (the result screen later reloads
    // the scene).
    float wallZ = 0;
    int outcome = 0, celebrating = 0, others = 0;
    int steps = 0;
    while (!pilot->finished() && steps < 50 * 60 * 10) {
        Step();
        ++steps;
        CenterWall* wall = CenterWall::Instance;
        if (outcome != 0 || !wall || wall->outcome() == 0) continue;
        outcome = wall->outcome();
        wallZ = wall->transform()->position().z;
        const auto& winners = outcome > 0 ? EnemyManager::Instance->MyEnemyList : EnemyManager::Instance->ThenEnemyList;
        for (Enemy* e : winners) {
            if (e->mActionState == Enemy::EnumAction::Win) ++celebrating;
            // Units that were still waiting keep their Idle state; everyone else celebrates.
            else if (e->mActionState != Enemy::EnumAction::Idle) ++others;
        }
    }
    ASSERT_TRUE(pilot->finished()) << "no result after 10 minutes of play";
    ASSERT_EQ(results.size(), 1u);
    const auto& r = results[0];
    EXPECT_EQ(r.outcome, outcome);
    EXPECT_NE(r.outcome, 0);
    EXPECT_GT(r.diceMy, 0);
    EXPECT_GT(r.unitsMy, 0);
    EXPECT_NEAR(std::fabs(wallZ), GameManager::Instance->MAP_HIGHT - 1, 0.1f);
    EXPECT_EQ(outcome > 0, wallZ > 0);
    EXPECT_GT(celebrating, 0);
    EXPECT_EQ(others, 0);
}

TEST_F(WholeMatchTest, StartupSceneLoadsTheGameSceneOnTheFirstFramePastTwoSeconds) {
    LoadScene();
    engine::SceneManager::LoadSceneNow(kStartupScene);
    // 0.5 s frames: 2.0 s exactly is not enough, 2.5 s is.
    for (int i = 0; i < 4; ++i) engine::FrameLoop::Frame(0.25f);
    for (int i = 0; i < 4; ++i) engine::FrameLoop::Frame(0.25f);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), kStartupScene);
    engine::FrameLoop::Frame(0.25f);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), kGameScene);
}

}  // namespace
