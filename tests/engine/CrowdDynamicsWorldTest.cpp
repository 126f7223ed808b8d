// The game's Bullet world leaves out the predictive-contact pass when no body could get
// a contact from it, and its dispatcher and solver fetch the memory of the pairs and
// manifolds ahead of working them out. Stepped side by side with Bullet's stock world,
// dispatcher and solver, the same bodies must end exactly where they do there: a crowd
// without continuous detection (the pass is skipped), and a fast bullet with it (the
// pass runs and stops it at a thin wall). The crowd has far more pairs and manifolds than
// the dispatcher and solver fetch ahead, so every round of fetching is gone through.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/detail/CrowdDispatcher.h"
#include "engine/physics/detail/CrowdDynamicsWorld.h"
#include "engine/physics/detail/CrowdSolver.h"

namespace {

struct World {
    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit World(bool crowd) {
        if (crowd) {
            dispatcher = std::make_unique<engine::CrowdDispatcher>(&config);
            solver = std::make_unique<engine::CrowdSolver>();
            world = std::make_unique<engine::CrowdDynamicsWorld>(dispatcher.get(), &broadphase, solver.get(), &config);
        } else {
            dispatcher = std::make_unique<btCollisionDispatcher>(&config);
            solver = std::make_unique<btSequentialImpulseConstraintSolver>();
            world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, solver.get(), &config);
        }
        world->setGravity(btVector3(0, -9.81f, 0));
    }
    ~World() {
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }
    btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& at, const btVector3& velocity) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        b->setLinearVelocity(velocity);
        world->addRigidBody(b);
        return b;
    }
};

// A ground, a crowd of capsules running into each other, and, with `continuous`, a small
// fast sphere with a motion threshold shot at a thin wall. Returns every body's pose
// after two seconds.
std::vector<btTransform> Simulate(bool crowd, bool continuous) {
    World w(crowd);
    w.Add(new btBoxShape(btVector3(20, 0.5f, 20)), 0, btVector3(0, -0.5f, 0), btVector3(0, 0, 0));
    w.Add(new btBoxShape(btVector3(3, 3, 0.02f)), 0, btVector3(0, 3, 8), btVector3(0, 0, 0));
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 8) * 0.9f - 3.2f, z = static_cast<float>(i / 8) * 0.9f - 2.0f;
        w.Add(new btCapsuleShape(0.3f, 0.6f), 1, btVector3(x, 0.7f + 0.05f * static_cast<float>(i % 3), z),
              btVector3(i % 2 ? 1.5f : -1.5f, 0, i % 3 ? 2.0f : -2.0f));
    }
    if (continuous) {
        btRigidBody* shot = w.Add(new btSphereShape(0.05f), 0.1f, btVector3(0, 3, 0), btVector3(0, 0, 400));
        shot->setCcdMotionThreshold(0.01f);
        shot->setCcdSweptSphereRadius(0.04f);
    }
    int mostManifolds = 0;
    for (int step = 0; step < 100; ++step) {
        w.world->stepSimulation(0.02f, 0);
        mostManifolds = std::max(mostManifolds, w.dispatcher->getNumManifolds());
    }
    EXPECT_GT(mostManifolds, 40);
    std::vector<btTransform> poses;
    for (auto& b : w.bodies) poses.push_back(b->getWorldTransform());
    return poses;
}

// The dispatcher's tags follow their manifolds while Bullet makes, drops and moves them
// about in its list: every manifold is tagged with a number of its own after each step,
// and after the next step each tag still sits beside the manifold it was given to, and a
// manifold made in that step starts untagged.
TEST(CrowdDynamicsWorldTest, TheDispatchersTagsFollowTheirManifolds) {
    World w(true);
    auto& dispatcher = static_cast<engine::CrowdDispatcher&>(*w.dispatcher);
    w.Add(new btBoxShape(btVector3(20, 0.5f, 20)), 0, btVector3(0, -0.5f, 0), btVector3(0, 0, 0));
    for (int i = 0; i < 60; ++i) {
        const float x = static_cast<float>(i % 10) * 0.7f - 3.2f, z = static_cast<float>(i / 10) * 0.7f - 2.0f;
        w.Add(new btCapsuleShape(0.25f, 0.5f), 1, btVector3(x, 0.6f, z), btVector3(i % 2 ? 3.0f : -3.0f, 0, i % 3 ? 2.5f : -2.5f));
    }
    std::map<const btPersistentManifold*, std::uint32_t> given;  // last step's manifolds and their tags
    std::uint32_t next = 1;
    int kept = 0, made = 0, dropped = 0;
    for (int step = 0; step < 150; ++step) {
        w.world->stepSimulation(0.02f, 0);
        const int n = w.dispatcher->getNumManifolds();
        btPersistentManifold** manifolds = w.dispatcher->getInternalManifoldPointer();
        engine::CrowdDispatcher::Tag* tags = dispatcher.tags();
        std::map<const btPersistentManifold*, std::uint32_t> now;
        for (int i = 0; i < n; ++i) {
            const auto it = given.find(manifolds[i]);
            if (tags[i].list == 1) {
                // An address can come back for a new manifold, which must then be untagged.
                ASSERT_NE(it, given.end()) << "step " << step;
                EXPECT_EQ(tags[i].index, it->second) << "step " << step << ", manifold " << i;
                ++kept;
            } else {
                ++made;
            }
            tags[i] = {1, next};
            now[manifolds[i]] = next++;
        }
        for (const auto& g : given) dropped += now.count(g.first) == 0;
        given.swap(now);
    }
    // Manifolds went on, came and went throughout.
    EXPECT_GT(kept, 1000);
    EXPECT_GT(made, 100);
    EXPECT_GT(dropped, 40);
}

// The dispatcher keeps the algorithms in its own slabs, sized for the largest the
// configuration makes; a larger one, from an algorithm registered later, still gets its
// memory, and each kind goes back where it came from.
TEST(CrowdDynamicsWorldTest, TheDispatcherHoldsAlgorithmsOfAnySize) {
    btDefaultCollisionConfiguration config;
    engine::CrowdDispatcher dispatcher(&config);
    std::vector<std::pair<void*, int>> taken;
    for (int size : {16, 192, 193, 4096})
        for (int i = 0; i < 40; ++i) {
            void* p = dispatcher.allocateCollisionAlgorithm(size);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
            std::memset(p, i, static_cast<size_t>(size));
            taken.emplace_back(p, size);
        }
    for (const auto& [p, size] : taken) dispatcher.freeCollisionAlgorithm(p);
}

TEST(CrowdDynamicsWorldTest, StepsExactlyAsBulletsOwnWorld) {
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "with a continuous body" : "no continuous body");
        const std::vector<btTransform> stock = Simulate(false, continuous), crowd = Simulate(true, continuous);
        ASSERT_EQ(stock.size(), crowd.size());
        for (size_t i = 0; i < stock.size(); ++i) {
            EXPECT_EQ(std::memcmp(&stock[i].getOrigin(), &crowd[i].getOrigin(), sizeof(btVector3)), 0) << "body " << i;
            EXPECT_EQ(std::memcmp(&stock[i].getBasis(), &crowd[i].getBasis(), sizeof(btMatrix3x3)), 0) << "body " << i;
        }
        // The crowd moved, and the shot was stopped by the thin wall rather than passing it.
        EXPECT_NE(stock[2].getOrigin(), btVector3(-3.2f, 0.7f, -2.0f));
        if (continuous) {
            EXPECT_LT(crowd.back().getOrigin().z(), 8.0f);
        }
    }
}

// The owner's read-back runs once a step, after the bodies moved, in place of Bullet's
// pass that hands the poses to motion states; declining leaves the pass to Bullet.
TEST(CrowdDynamicsWorldTest, TheReadBackTakesThePlaceOfTheMotionStatePass) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "read back" : "declined");
        World w(true);
        auto& world = static_cast<engine::CrowdDynamicsWorld&>(*w.world);
        btRigidBody* ball = w.Add(new btSphereShape(0.5f), 1, btVector3(0, 5, 0), btVector3(0, 0, 0));
        btDefaultMotionState motion(ball->getWorldTransform());
        ball->setMotionState(&motion);
        int calls = 0;
        btScalar seenY = 5;
        world.readBack = [&] {
            ++calls;
            seenY = ball->getWorldTransform().getOrigin().y();
            return accept;
        };
        for (int step = 0; step < 10; ++step) w.world->stepSimulation(0.02f, 0);
        const btScalar y = ball->getWorldTransform().getOrigin().y();
        EXPECT_EQ(calls, 10);
        EXPECT_EQ(seenY, y);  // the pose after the step's move
        EXPECT_LT(y, 5);
        btTransform handed;
        motion.getWorldTransform(handed);
        if (accept) {
            EXPECT_EQ(handed.getOrigin().y(), 5);
        } else {
            EXPECT_EQ(handed.getOrigin().y(), y);
        }
        ball->setMotionState(nullptr);
    }
}

}  // namespace
