// The fixed step of a match with 100, 1000 and 3000 units on the field, both sides running
// at and pushing against the wall, beside Bullet stepping the same bodies on its own.
//
//   UnitStep/N   one match field, set up and played for 3 s so that both armies stand
//                pressed against the wall, then timed in alternating blocks of steps:
//     game_ms    a whole engine frame of one fixed step: every unit's steering, the wall,
//                the physics step with the engine's bookkeeping around it, the contacts
//                and the units' contact handling, the animators' clocks (nothing draws
//                here, so no part is posed, as in a headless run);
//     bullet_ms  the part of those same frames spent inside Bullet's internal tick
//                (collision detection, islands, solver, integration): the game's own
//                world, bodies, contacts and all, as the game drives it; Bullet's short
//                passes over the bodies before and after the tick are not in it;
//     raw_ms     an independent raw Bullet program, whole stepSimulation calls: its own
//                btDiscreteDynamicsWorld with a copy of every body of the game's world as
//                it stands when timing starts (shapes, poses, velocities, masses, damping,
//                materials, constraints, flags, collision filters, the same pair filter,
//                material mixing, capsule-box contacts and solver settings), stepped the
//                way the game moves those bodies: every unit is set forward
//                toward the wall by its speed each step (a teleport, as the game's
//                steering is), shoved back out of the wall's band and speed-capped as the
//                game does, the wall slides at the game's speed; no engine, no game code.
//                The copy first runs as long on its own as the game's field ran before
//                timing (3 s), so that both are timed running, not fresh.
//   The blocks alternate game and raw, so both meet the same machine load; each reports
//   the min and the median of its blocks' mean step. The table at the end gives, per N,
//   game / raw and game / bullet, and the growth from 1000 to 3000 units.
//
//   The counters also give the crowd's overlapping pairs and manifolds when timing ends.
//
//   CrowdCount   the crowd count of every player's unit once (what a computer player asks
//                before a throw).
//
// The field widens with the crowd so that every unit finds room on it, and is long enough
// that the wall's slide never pushes a unit off an end while it is timed: every timed step
// has the whole crowd (the counters say how many units fought or sank).
#include <benchmark/benchmark.h>

#include "BenchWindow.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "game/Engine.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/scenes/EnemyPrefab.h"
#include "game/core/SceneValues.h"
#include "game/scenes/SkinTable.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace {

using namespace game;
using Clock = std::chrono::steady_clock;

constexpr float kSpacing = 0.65f;      // units start this far apart
constexpr float kArmyDepth = 8.0f;     // the rows of an army fill this much of its half
constexpr float kHalfLength = 30.0f;   // room behind the armies for the wall's slide
constexpr int kBlocks = 10;            // timed blocks per side (game, raw)
constexpr int kStepsPerBlock = 20;
// The game's field is played this long before it is timed, and the raw copy steps as long
// on its own before its first block: a world whose contacts have just been made steps
// faster than one that has been running (its pair list, contacts and tree are still laid
// out in the order they were made, which is the order of the crowd), so both are timed
// as a running match has them.
constexpr float kSettleSeconds = 3.0f;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Field {
    std::vector<Enemy*> units;
    CenterWall* wall = nullptr;
};

GameObject* StaticBox(const char* name, const char* tag, const Vector3& at, const Vector3& size, float friction) {
    GameObject* g = GameObject::Create(name);
    g->SetTag(tag);
    g->transform()->SetPosition(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetFriction(friction);
    return g;
}

// A match field for `count` units, built as the game scene builds its own (floor, rails
// for the units only, a kinematic wall), set up and played for 3 s so that both armies
// stand pressed against the wall, pushing, with the later rows still running up.
Field BuildMatch(int count) {
    engine::FrameLoop::Reset();
    engine::SetLogQuiet(true);
    Random::Seed(7);
    const int perSide = count / 2;
    const int rows = static_cast<int>(kArmyDepth / kSpacing);
    const int perRow = (perSide + rows - 1) / rows;
    const float halfWidth = std::max(5.0f, perRow * kSpacing * 0.5f + 0.5f);

    StaticBox("Ground", "Ground", Vector3(0, -0.5f, 0), Vector3(2 * halfWidth, 1, 2 * kHalfLength), 0.8f);
    for (int s : {-1, 1}) {
        GameObject* rail = StaticBox("Rail", "Untagged", Vector3(s * (halfWidth + 0.1f), 0.4f, 0),
                                     Vector3(0.2f, 0.8f, 2 * kHalfLength), 0.0f);
        rail->GetComponent<BoxCollider>()->SetCollisionFilter(scene::kGroupRail, scene::kGroupUnit);
    }

    Field f;
    GameObject* wallObj = GameObject::Create("CenterWall");
    wallObj->SetTag("Wall");
    wallObj->transform()->SetPosition(Vector3(0, 0.55f, 0));
    wallObj->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* wallBox = wallObj->AddComponent<BoxCollider>();
    wallBox->SetSize(Vector3(2 * halfWidth, 1.1f, 0.8f));
    wallBox->SetFriction(0.2f);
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
    engine::FrameLoop::RunFor(kSettleSeconds);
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

// Time spent inside Bullet's internal tick of the game's world.
struct TickClock {
    Clock::time_point started;
    Clock::duration total{};
    int ticks = 0;
    static void Pre(btDynamicsWorld* w, btScalar) { static_cast<TickClock*>(w->getWorldUserInfo())->started = Clock::now(); }
    static void Post(btDynamicsWorld* w, btScalar) {
        auto* c = static_cast<TickClock*>(w->getWorldUserInfo());
        c->total += Clock::now() - c->started;
        ++c->ticks;
    }
};

// Material mixing as in the game: the average of both sides.
btScalar Average(const btCollisionObject* a, const btCollisionObject* b, btScalar (btCollisionObject::*get)() const) {
    return ((a->*get)() + (b->*get)()) * btScalar(0.5);
}
btScalar MixFriction(const btCollisionObject* a, const btCollisionObject* b) { return Average(a, b, &btCollisionObject::getFriction); }
btScalar MixRestitution(const btCollisionObject* a, const btCollisionObject* b) { return Average(a, b, &btCollisionObject::getRestitution); }
btScalar MixRolling(const btCollisionObject* a, const btCollisionObject* b) { return Average(a, b, &btCollisionObject::getRollingFriction); }

// The independent raw program: its own Bullet world holding a copy of the game's bodies.
class RawWorld {
public:
    struct Unit {
        btRigidBody* body;
        float speed;
        bool isMy;
    };

    explicit RawWorld(engine::PhysicsWorld::Impl& game) {
        gCalculateCombinedFrictionCallback = &MixFriction;
        gCalculateCombinedRestitutionCallback = &MixRestitution;
        gCalculateCombinedRollingFrictionCallback = &MixRolling;
        world_.setGravity(game.world.getGravity());
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        world_.setForceUpdateAllAabbs(false);
        world_.getSolverInfo() = game.world.getSolverInfo();  // iterations, split impulse and all
        // The game's own collision pairs, so both worlds work out the same contacts.
        dispatcher_.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox_);
        dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule_);
        for (engine::PhysicsBody* e : game.bodies) {
            btRigidBody* body = Copy(*e->body);
            if (e->object->GetComponent<CenterWall>()) wall_ = body;
            if (auto* u = e->object->GetComponent<Enemy>(); u && u->listed())
                units_.push_back({body, u->moveSpeed, u->isMy});
        }
    }
    ~RawWorld() {
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* o = world_.getCollisionObjectArray()[i];
            world_.removeCollisionObject(o);
            delete o;
        }
    }
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    void Step(float dt, float wallSpeed) {
        const btScalar wallZ = wall_ ? wall_->getWorldTransform().getOrigin().z() : 0;
        for (const Unit& u : units_) {
            btTransform t = u.body->getWorldTransform();
            btVector3 p = t.getOrigin();
            if (std::fabs(wallZ - p.z()) < 0.2f) p.setZ(p.z() + (u.isMy ? -1.0f : 1.0f));
            p.setZ(p.z() + (p.z() > wallZ ? -u.speed : u.speed) * dt);
            t.setOrigin(p);
            u.body->setWorldTransform(t);
            u.body->setInterpolationWorldTransform(t);
            const btVector3 v = u.body->getLinearVelocity();
            if (std::fabs(v.z()) > u.speed) u.body->setLinearVelocity(btVector3(v.x(), 0, std::copysign(0.5f * u.speed, v.z())));
            u.body->activate(true);
        }
        if (wall_) {
            btTransform t = wall_->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0, 0, wallSpeed * dt));
            wall_->setWorldTransform(t);
        }
        world_.stepSimulation(dt, 0);
    }

    size_t units() const { return units_.size(); }

private:
    static btCollisionShape* CopyShape(const btCollisionShape* s) {
        switch (s->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                return new btBoxShape(static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
            case SPHERE_SHAPE_PROXYTYPE:
                return new btSphereShape(static_cast<const btSphereShape*>(s)->getRadius());
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* c = static_cast<const btCapsuleShape*>(s);
                const btScalar r = c->getRadius(), h = 2 * c->getHalfHeight();
                switch (c->getUpAxis()) {
                    case 0: return new btCapsuleShapeX(r, h);
                    case 2: return new btCapsuleShapeZ(r, h);
                    default: return new btCapsuleShape(r, h);
                }
            }
            default: return nullptr;
        }
    }

    btRigidBody* Copy(const btRigidBody& from) {
        shapes_.emplace_back(CopyShape(from.getCollisionShape()));
        btCollisionShape* shape = shapes_.back().get();
        const btScalar invMass = from.getInvMass();
        const btScalar mass = invMass > 0 ? 1 / invMass : 0;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = from.getWorldTransform();
        info.m_friction = from.getFriction();
        info.m_restitution = from.getRestitution();
        info.m_rollingFriction = from.getRollingFriction();
        info.m_linearDamping = from.getLinearDamping();
        info.m_angularDamping = from.getAngularDamping();
        auto* body = new btRigidBody(info);
        body->setCollisionFlags(from.getCollisionFlags());
        body->setFlags(from.getFlags());
        body->setLinearFactor(from.getLinearFactor());
        body->setAngularFactor(from.getAngularFactor());
        body->setLinearVelocity(from.getLinearVelocity());
        body->setAngularVelocity(from.getAngularVelocity());
        const btBroadphaseProxy* proxy = from.getBroadphaseHandle();
        world_.addRigidBody(body, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        body->setGravity(from.getGravity());
        body->forceActivationState(from.getActivationState());
        return body;
    }

    btDefaultCollisionConfiguration config_;
    btGjkEpaPenetrationDepthSolver penetration_;
    engine::CapsuleBoxAlgorithm::CreateFunc capsuleBox_{&penetration_, false};
    engine::CapsuleBoxAlgorithm::CreateFunc boxCapsule_{&penetration_, true};
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    engine::PhysicsFilter filter_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<Unit> units_;
    btRigidBody* wall_ = nullptr;
};

struct Summary {
    double gameMin, gameMedian, rawMin, rawMedian, bulletMedian;
};
std::map<int, Summary>& Summaries() {
    static std::map<int, Summary> s;
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void UnitStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Field f = BuildMatch(count);
    engine::PhysicsWorld::Impl& physics = engine::Engine::Get().physics().impl();
    TickClock tick;
    physics.world.setInternalTickCallback(&TickClock::Pre, &tick, true);
    physics.world.setInternalTickCallback(&TickClock::Post, &tick, false);
    physics.world.setWorldUserInfo(&tick);
    auto raw = std::make_unique<RawWorld>(physics);
    const float wallSpeed = f.wall->moveSpeed;
    for (int i = 0; i < static_cast<int>(kSettleSeconds / Time::kFixedDeltaTime + 0.5f); ++i)
        raw->Step(Time::kFixedDeltaTime, wallSpeed);

    std::vector<double> game, raws, bullet;
    for (auto _ : state) {
        for (int b = 0; b < kBlocks; ++b) {
            tick.total = {};
            tick.ticks = 0;
            const auto g0 = Clock::now();
            for (int i = 0; i < kStepsPerBlock; ++i) engine::FrameLoop::Frame(Time::kFixedDeltaTime);
            const auto g1 = Clock::now();
            for (int i = 0; i < kStepsPerBlock; ++i) raw->Step(Time::kFixedDeltaTime, wallSpeed);
            const auto r1 = Clock::now();
            game.push_back(Seconds(g1 - g0) / kStepsPerBlock * 1e3);
            raws.push_back(Seconds(r1 - g1) / kStepsPerBlock * 1e3);
            bullet.push_back(Seconds(tick.total) / std::max(1, tick.ticks) * 1e3);
        }
    }
    physics.world.setInternalTickCallback(nullptr, nullptr, true);
    physics.world.setInternalTickCallback(nullptr, nullptr, false);

    const Summary s{*std::min_element(game.begin(), game.end()), Median(game),
                    *std::min_element(raws.begin(), raws.end()), Median(raws), Median(bullet)};
    Summaries()[count] = s;
    state.counters["game_ms"] = s.gameMedian;
    state.counters["game_min_ms"] = s.gameMin;
    state.counters["raw_ms"] = s.rawMedian;
    state.counters["raw_min_ms"] = s.rawMin;
    state.counters["bullet_ms"] = s.bulletMedian;
    state.counters["game/raw"] = s.gameMedian / s.rawMedian;
    state.counters["game/bullet"] = s.gameMedian / s.bulletMedian;
    Report(state, f);
    // How much the crowd asks of the collision passes, beside the times.
    state.counters["pairs"] = physics.world.getPairCache()->getNumOverlappingPairs();
    state.counters["manifolds"] = physics.dispatcher.getNumManifolds();
    raw.reset();
    GameManager::Instance = nullptr;
    engine::FrameLoop::Reset();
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
    engine::FrameLoop::Reset();
}

// Building and settling a 3000-unit match takes seconds, so each case is set up once and
// times its blocks in one iteration.
BENCHMARK(UnitStep)->Name("UnitStep")->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(1);
BENCHMARK(CrowdCount)->Name("CrowdCount")->Unit(benchmark::kMicrosecond)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(200);

void PrintSummary() {
    const auto& s = Summaries();
    if (s.empty()) return;
    std::printf("\nUnit step, ms per fixed step (median of %d alternating blocks of %d steps; min in brackets)\n",
                kBlocks, kStepsPerBlock);
    std::printf("%6s  %16s  %16s  %10s  %9s  %11s\n", "N", "game", "raw Bullet", "in Bullet", "game/raw", "game/Bullet");
    for (const auto& [n, r] : s)
        std::printf("%6d  %7.3f (%6.3f)  %7.3f (%6.3f)  %10.3f  %9.3f  %11.3f\n", n, r.gameMedian, r.gameMin, r.rawMedian,
                    r.rawMin, r.bulletMedian, r.gameMedian / r.rawMedian, r.gameMedian / r.bulletMedian);
    if (s.count(1000) && s.count(3000)) {
        const Summary& a = s.at(1000);
        const Summary& b = s.at(3000);
        std::printf("3000 / 1000: game %.2fx, raw Bullet %.2fx, in Bullet %.2fx\n", b.gameMedian / a.gameMedian,
                    b.rawMedian / a.rawMedian, b.bulletMedian / a.bulletMedian);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!BenchWindowArgs(&argc, argv)) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
