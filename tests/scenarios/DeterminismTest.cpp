/*
 * Replays whole matches driven by an AutoPilot and checks that equal seeds give equal play. Each
 * run loads the scene with a seed, installs the pilot, steps until it finishes and gathers its
 * results through a listener, while StateHash samples the field partway through. One test plays a
 * seed twice; the other disturbs the field after the first of two matches and compares the second
 * with an undisturbed run.
 */
#include <cstdint>
#include <cstring>

#include "engine/physics/PhysicsWorld.h"
#include "game/SceneFixture.h"
#include "game/driver/AutoPilot.h"
#include "game/units/Enemy.h"

using namespace game;
using namespace game::testing;

namespace {

// Folds the field's state into one number: wall, dice and every unit's place and state.
uint64_t StateHash() {
    uint64_t h = 1469598103934665603ull;
    // XOR then multiply makes the hash depend on byte order, so the same units listed in another
    // order give another number.
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // Hashes the raw float bytes, so positions must agree bit for bit, not just nearly.
    auto mixVec = [&](const Vector3& v) { mix(&v, sizeof v); };
    if (CenterWall::Instance) mixVec(CenterWall::Instance->transform()->position());
    for (const auto* list : {&EnemyManager::Instance->MyEnemyList, &EnemyManager::Instance->ThenEnemyList}) {
        const size_t n = list->size();
        // Hashing each list's length first marks where one list ends, so a unit changing sides
        // alters the result.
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
        // The listener writes into the local run by reference, so it must not fire after Play
        // returns.
        pilot->SetResultListener([&run](const AutoPilot::Result& r) { run.results.push_back(r); });
        // The cap of 30,000 steps ends a match that never finishes; the tests' result count then
        // fails.
        for (int i = 0; i < 50 * 600 && !pilot->finished(); ++i) {
            Step();
            if (i == 50 * 6) run.midHash = StateHash();  // three seconds into the match
        }
        // Called by hand so that a second Play starts from a fresh scene; googletest calls it
        // again after the test body.
        TearDown();
        return run;
    }
};

TEST_F(DeterminismTest, SameSeedSameMatch) {
    const Run a = Play(11);
    const Run b = Play(11);
    // Asserted, not expected, because the lines below index results[0].
    ASSERT_EQ(a.results.size(), 1u);
    ASSERT_EQ(b.results.size(), 1u);
    EXPECT_EQ(a.midHash, b.midHash);
    EXPECT_EQ(a.results[0].outcome, b.results[0].outcome);
    EXPECT_FLOAT_EQ(a.results[0].seconds, b.results[0].seconds);
    EXPECT_EQ(a.results[0].unitsMy, b.results[0].unitsMy);
    EXPECT_EQ(a.results[0].unitsThen, b.results[0].unitsThen);
    EXPECT_EQ(a.results[0].diceThen, b.results[0].diceThen);
}

// What a decided match does until the next one is set up (its units standing, falling or
// knocked about, its draws of chance, whether its field settles) must not decide the next
// match: the second match of a run plays the same however the first one's aftermath went.
TEST_F(DeterminismTest, WhatFollowsTheEndLineDoesNotReachTheNextMatch) {
    // Bit flags, so one int can ask for several disturbances: all three together make 7.
    enum Stir { kNone = 0, kDraws = 1, kUnsettled = 2, kKnocked = 4 };
    struct Run {
        std::vector<AutoPilot::Result> results;
        uint64_t secondMatchHash = 0;
        bool stirred = false;
    };
    auto play = [&](unsigned long long seed, int stir) {
        LoadScene(3, 0, seed);
        AutoPilot* pilot = AutoPilot::Install(2, false);
        Run run;
        pilot->SetResultListener([&run](const AutoPilot::Result& r) { run.results.push_back(r); });
        int secondMatchSteps = 0;
        for (int i = 0; i < 50 * 1200 && !pilot->finished(); ++i) {
            Step();
            // Fires once, on the first step that sees an outcome; the latch keeps the second
            // match's own outcome from stirring again.
            if (stir && !run.stirred && CenterWall::Instance && CenterWall::Instance->outcome() != 0) {
                run.stirred = true;
                if (stir & kDraws)
                    for (int k = 0; k < 997; ++k) Random::Value();
                if (stir & kUnsettled) Engine::Get().physics().SetSettling(false);
                if (stir & kKnocked)
                    for (const auto* list : {&EnemyManager::Instance->MyEnemyList, &EnemyManager::Instance->ThenEnemyList})
                        for (Enemy* e : *list)
                            if (auto* body = e->gameObject()->GetComponent<Rigidbody>())
                                body->SetVelocity(Vector3(1.5f, 4.0f, -2.0f));
            }
            // Counts only playing steps after the first result, hashing at the 150th. A fixed loop
            // index could catch the two runs at different moments of the match.
            if (run.results.size() == 1 && pilot->playing() && ++secondMatchSteps == 50 * 3) run.secondMatchHash = StateHash();
        }
        TearDown();
        return run;
    };
    // Seeds whose second match did change with the first one's aftermath while the
    // physics world's broadphase outlived the scene.
    for (unsigned long long seed : {1ull, 5ull}) {
        const Run calm = play(seed, kNone);
        ASSERT_EQ(calm.results.size(), 2u);
        // Zero would mean the second match never reached its 150th playing step, leaving the hash
        // comparison empty.
        EXPECT_NE(calm.secondMatchHash, 0u);
        // The int casts give the list a single element type, since the combined flags are already
        // an int.
        for (int stir : {int(kDraws), int(kUnsettled), int(kKnocked), kDraws | kUnsettled | kKnocked}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", stir " + std::to_string(stir));
            const Run stirred = play(seed, stir);
            // Without this, a run that was never disturbed would match the calm one and prove
            // nothing.
            ASSERT_TRUE(stirred.stirred);
            ASSERT_EQ(stirred.results.size(), 2u);
            EXPECT_EQ(calm.secondMatchHash, stirred.secondMatchHash);
            const AutoPilot::Result& a = calm.results[1];
            const AutoPilot::Result& b = stirred.results[1];
            EXPECT_EQ(a.outcome, b.outcome);
            EXPECT_FLOAT_EQ(a.seconds, b.seconds);
            EXPECT_EQ(a.diceMy, b.diceMy);
            EXPECT_EQ(a.diceThen, b.diceThen);
            EXPECT_EQ(a.unitsMy, b.unitsMy);
            EXPECT_EQ(a.unitsThen, b.unitsThen);
            EXPECT_EQ(a.opponentTrophies, b.opponentTrophies);
        }
    }
}

}  // namespace
