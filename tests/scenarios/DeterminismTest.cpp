#include <cstdint>
#include <cstring>

#include "game/SceneFixture.h"
#include "game/driver/AutoPilot.h"
#include "game/units/Enemy.h"

using namespace game;
using namespace game::testing;

namespace {

// Folds the field's state into one number: wall, dice and every unit's place and state.
uint64_t StateHash() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto mixVec = [&](const Vector3& v) { mix(&v, sizeof v); };
    if (CenterWall::Instance) mixVec(CenterWall::Instance->transform()->position());
    for (const auto* list : {&EnemyManager::Instance->MyEnemyList, &EnemyManager::Instance->ThenEnemyList}) {
        const size_t n = list->size();
        mix(&n, sizeof n);
        for (const Enemy* e : *list) {
            mixVec(e->transform()->position());
            const int s = static_cast<int>(e->mActionState);
            mix(&s, sizeof s);
        }
    }
    return h;
}

class DeterminismTest : public SceneFixture {
protected:
    struct Run {
        uint64_t midHash = 0;
        std::vector<AutoPilot::Result> results;
    };
    Run Play(unsigned long long seed) {
        LoadScene(3, 0, seed);
        AutoPilot* pilot = AutoPilot::Install(1, false);
        Run run;
        pilot->SetResultListener([&run](const AutoPilot::Result& r) { run.results.push_back(r); });
        for (int i = 0; i < 50 * 600 && !pilot->finished(); ++i) {
            Step();
            if (i == 50 * 6) run.midHash = StateHash();  // three seconds into the match
        }
        TearDown();
        return run;
    }
};

TEST_F(DeterminismTest, SameSeedSameMatch) {
    const Run a = Play(11);
    const Run b = Play(11);
    ASSERT_EQ(a.results.size(), 1u);
    ASSERT_EQ(b.results.size(), 1u);
    EXPECT_EQ(a.midHash, b.midHash);
    EXPECT_EQ(a.results[0].outcome, b.results[0].outcome);
    EXPECT_FLOAT_EQ(a.results[0].seconds, b.results[0].seconds);
    EXPECT_EQ(a.results[0].unitsMy, b.results[0].unitsMy);
    EXPECT_EQ(a.results[0].unitsThen, b.results[0].unitsThen);
    EXPECT_EQ(a.results[0].diceThen, b.results[0].diceThen);
}

}  // namespace
