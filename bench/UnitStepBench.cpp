// One fixed step of a match with 100, 1000 and 3000 units on the field, both sides running
// at and pushing against the wall, and beside it, on the same bodies, the physics alone:
//   UnitStep/Game        a whole engine frame of one fixed step: every unit's steering,
//                        the physics step, contacts and the units' contact handling;
//   UnitStep/BulletInMatch Bullet's step alone on the same bodies moving as in the match
//                        (the game logic runs between the timed steps, untimed);
//   UnitStep/PhysicsFrame the same frame with the units' behaviours switched off: the
//                        physics step and the contact bookkeeping, no game logic;
//   UnitStep/BulletStep  the physics step alone (Bullet's stepSimulation).
// For the two physics-only runs the bodies are woken before each step (untimed), as the
// units' own moves keep them awake in a match; otherwise Bullet would put the resting
// crowd to sleep and time an idle world.
//   CrowdCount           the crowd count of every player's unit once (what a computer
//                        player asks before a throw).
// The field widens with the crowd so that every unit finds room on it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/SceneManager.h"
#include "game/Engine.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/scenes/EnemyPrefab.h"
#include "game/scenes/SkinTable.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace {

using namespace game;

constexpr float kSpacing = 0.65f;  // units start this far apart
constexpr float kHalfLength = 10.0f;

struct Field {
    std::vector<Enemy*> units;
    CenterWall* wall = nullptr;
};

GameObject* StaticBox(const char* name, const char* tag, const Vector3& at, const Vector3& size) {
    GameObject* g = GameObject::Create(name);
    g->SetTag(tag);
    g->transform()->SetPosition(at);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}

// A match field for `count` units, set up and played for 3 s so that both armies stand
// pressed against the wall, pushing, with the later rows still running up.
Field BuildMatch(int count) {
    engine::Engine::Reset();
    engine::SetLogQuiet(true);
    Random::Seed(7);
    const int perSide = count / 2;
    const int rows = static_cast<int>((kHalfLength - 2) / kSpacing);
    const int perRow = (perSide + rows - 1) / rows;
    const float halfWidth = std::max(5.0f, perRow * kSpacing * 0.5f + 0.5f);

    StaticBox("Ground", "Ground", Vector3(0, -0.5f, 0), Vector3(2 * halfWidth + 2, 1, 2 * kHalfLength + 2));
    // Side boards keep the crowd on the field.
    StaticBox("Board", "Untagged", Vector3(halfWidth + 0.25f, 0.5f, 0), Vector3(0.5f, 1, 2 * kHalfLength));
    StaticBox("Board", "Untagged", Vector3(-halfWidth - 0.25f, 0.5f, 0), Vector3(0.5f, 1, 2 * kHalfLength));

    Field f;
    GameObject* wallObj = GameObject::Create("CenterWall");
    wallObj->SetTag("Wall");
    wallObj->transform()->SetPosition(Vector3(0, 0.55f, 0));
    wallObj->AddComponent<Rigidbody>()->SetKinematic(true);
    wallObj->AddComponent<BoxCollider>()->SetSize(Vector3(2 * halfWidth, 1.1f, 0.8f));
    f.wall = wallObj->AddComponent<CenterWall>();

    GameObject* rosterObj = GameObject::Create("EnemyManager");
    engine::Engine::Get().BeginBuild();
    auto* roster = rosterObj->AddComponent<EnemyManager>();
    roster->_enemySprits = BuildSkinTable();
    engine::Engine::Get().EndBuild();

    GameObject* gmObj = GameObject::Create("GameManager");
    gmObj->SetActive(false);  // its own start-up (save, tables) plays no part here
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->MAP_WIDE = halfWidth;
    gm->MAP_HIGHT = kHalfLength;
    gm->P_My.mEnemyID = 0;
    gm->P_Then.mEnemyID = 4;
    GameManager::Instance = gm;

    const Prefab* prefab = BuildEnemyPrefab();
    for (int side = 0; side < 2; ++side) {
        const bool isMy = side == 0;
        for (int i = 0; i < perSide; ++i) {
            const int r = i / perRow, c = i % perRow;
            const float x = (c - (perRow - 1) * 0.5f) * kSpacing + Random::Range(-0.05f, 0.05f);
            const float z = (1.2f + r * kSpacing) * (isMy ? -1.0f : 1.0f);
            auto* e = ObjectPool::Current().Spawn<Enemy>(prefab, Vector3(x, 0, z), IdentityRotation());
            e->SetIsMy(isMy, i % 10 == 0, -1);
            f.units.push_back(e);
        }
    }
    gm->isPause = false;
    engine::Engine::Get().RunFor(3.0f);
    return f;
}

void Report(benchmark::State& state, const Field& f) {
    int pushing = 0, running = 0, sunk = 0, fought = 0;
    for (Enemy* e : f.units) {
        if (!e->gameObject()->activeSelf()) {
            // Removed: below the field it sank off an edge, else it met an enemy.
            (e->transform()->position().y < -0.9f ? sunk : fought) += 1;
            continue;
        }
        pushing += e->mActionState == Enemy::EnumAction::Push;
        running += e->mActionState == Enemy::EnumAction::Run;
    }
    state.counters["units"] = static_cast<double>(EnemyManager::Instance->MyEnemyList.size() +
                                                  EnemyManager::Instance->ThenEnemyList.size());
    state.counters["pushing"] = pushing;
    state.counters["running"] = running;
    state.counters["sunk"] = sunk;
    state.counters["fought"] = fought;
    state.counters["wallZ"] = f.wall->transform()->position().z;
    if (f.wall->outcome() != 0) state.SkipWithError("the match ended during the run");
}

void GameStep(benchmark::State& state) {
    Field f = BuildMatch(static_cast<int>(state.range(0)));
    for (auto _ : state) engine::Engine::Get().Frame(Time::kFixedDeltaTime);
    Report(state, f);
    GameManager::Instance = nullptr;
    engine::Engine::Reset();
}

// The same bodies with no game logic: the units' behaviours and the wall are switched off,
// and untagged, so that the contacts the engine still hands to them find nothing to do.
Field PhysicsOnly(int count) {
    Field f = BuildMatch(count);
    for (Enemy* e : f.units) {
        e->SetEnabled(false);
        e->gameObject()->SetTag("Untagged");
    }
    f.wall->SetEnabled(false);
    f.wall->gameObject()->SetTag("Untagged");
    return f;
}

void WakeAll(const Field& f) {
    for (Enemy* e : f.units)
        if (e->_rigidbody) e->_rigidbody->WakeUp();
}

void PhysicsFrame(benchmark::State& state) {
    Field f = PhysicsOnly(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        WakeAll(f);
        state.ResumeTiming();
        engine::Engine::Get().Frame(Time::kFixedDeltaTime);
    }
    Report(state, f);
    GameManager::Instance = nullptr;
    engine::Engine::Reset();
}

// Bullet's step on the same bodies moving as in the match: each iteration plays the
// units' and the wall's fixed-step logic and hands out the contacts untimed, and times
// only the physics step between (the transforms the units moved, then stepSimulation).
void BulletInMatch(benchmark::State& state) {
    Field f = BuildMatch(static_cast<int>(state.range(0)));
    engine::PhysicsWorld& physics = engine::Engine::Get().physics();
    for (auto _ : state) {
        state.PauseTiming();
        f.wall->FixedUpdate();
        for (Enemy* e : f.units)
            if (e->isActiveAndEnabled()) e->FixedUpdate();
        state.ResumeTiming();
        physics.PushTransforms();
        physics.Step(Time::kFixedDeltaTime);
        state.PauseTiming();
        physics.DispatchEvents();
        state.ResumeTiming();
    }
    Report(state, f);
    GameManager::Instance = nullptr;
    engine::Engine::Reset();
}

void BulletStep(benchmark::State& state) {
    Field f = PhysicsOnly(static_cast<int>(state.range(0)));
    engine::PhysicsWorld& physics = engine::Engine::Get().physics();
    for (auto _ : state) {
        state.PauseTiming();
        WakeAll(f);
        state.ResumeTiming();
        physics.Step(Time::kFixedDeltaTime);
    }
    Report(state, f);
    GameManager::Instance = nullptr;
    engine::Engine::Reset();
}

void CrowdCount(benchmark::State& state) {
    Field f = BuildMatch(static_cast<int>(state.range(0)));
    EnemyManager* roster = EnemyManager::Instance;
    for (auto _ : state) {
        roster->MarkUnitsMoved();  // as after a step: the grid is built again
        for (Enemy* e : roster->MyEnemyList) e->SetAround();
    }
    // The work per unit follows the crowd's density around it, not the number of units.
    double around = 0;
    for (Enemy* e : roster->MyEnemyList) around += e->mAround;
    state.counters["units"] = static_cast<double>(roster->MyEnemyList.size());
    state.counters["meanAround"] = roster->MyEnemyList.empty() ? 0 : around / roster->MyEnemyList.size();
    GameManager::Instance = nullptr;
    engine::Engine::Reset();
}

// Fixed iteration counts: building and settling a 3000-unit match takes seconds, so each
// case is set up once.
void Sizes(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(200); }

BENCHMARK(GameStep)->Name("UnitStep/Game")->Apply(Sizes);
BENCHMARK(BulletInMatch)->Name("UnitStep/BulletInMatch")->Apply(Sizes);
BENCHMARK(PhysicsFrame)->Name("UnitStep/PhysicsFrame")->Apply(Sizes);
BENCHMARK(BulletStep)->Name("UnitStep/BulletStep")->Apply(Sizes);
BENCHMARK(CrowdCount)->Name("CrowdCount")->Unit(benchmark::kMicrosecond)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
