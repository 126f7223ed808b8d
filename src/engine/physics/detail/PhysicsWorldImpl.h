#pragma once
// The Bullet world behind PhysicsWorld and the record each registered collider keeps in
// it. Private to PhysicsWorld.cpp, Rigidbody.cpp and Collider.cpp.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/CapsuleBoxAlgorithm.h"
#include "engine/physics/detail/CrowdDispatcher.h"
#include "engine/physics/detail/CrowdSolver.h"
#include "engine/physics/detail/CrowdDynamicsWorld.h"
#include "engine/physics/detail/SlabPool.h"

namespace engine {

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One collider in the simulation. Static colliders, kinematic and dynamic bodies are all
// btRigidBody (mass 0 for the first two), so one path serves every kind. The Bullet body
// lives inside the record, at its start: the record of a collision object is found from
// its address alone, and the fields contact handling reads follow close behind it.
struct alignas(64) PhysicsBody {
    enum class Kind : unsigned char { Static, Kinematic, Dynamic };

    alignas(16) unsigned char bodyStorage[sizeof(btRigidBody)];  // the Bullet body while built
    btRigidBody* body = nullptr;                                  // in bodyStorage while the body is built
    // The object's transform (an object keeps its own for life) beside the version last
    // pushed or read back: the passes over the bodies before and after a step find both
    // here, on a line they read anyway, not through the object.
    Transform* transform = nullptr;
    unsigned long long syncedVersion = 0;

    // The object's behaviours in component order, for delivering contacts without a cast
    // per component; components are only ever added, so a changed count means a refresh.
    // Each with the contact callbacks its class has of its own (a bit per event kind).
    struct Receiver {
        Behaviour* behaviour;
        unsigned char handles;
    };

    // What gathering and handing out the contacts reads, for every touching pair every
    // step: together in two cache lines of their own, right behind the body.
    alignas(64) unsigned long long objectId = 0;
    // New for every entry into the simulation, so an object that leaves and comes back
    // starts its contacts afresh; never reused, which also keys the touching pairs.
    unsigned long long serial = 0;
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // nullptr for a static collider
    std::vector<Receiver> behaviours;
    size_t componentsSeen = 0;
    // A dynamic body's linear velocity as Bullet holds it: read back after every step and
    // written with every change the engine makes, so contact handling and velocity reads
    // need not reach into the Bullet body.
    btVector3 velocity{0, 0, 0};
    btVector3 velocityBeforeStep{0, 0, 0};
    Kind kind = Kind::Static;
    bool trigger = false;
    // Out of the simulation: the collider left. The record outlives the contacts being
    // handed out in the same step, so those can tell.
    bool gone = false;
    bool activeBeforeStep = false;
    bool woken = false;  // a static collider awake for this step (see Impl::wokenStatics)
    bool turns = true;   // a dynamic body free to turn; a frozen one keeps the pose's rotation

    // The collider's centre (scaled), in the object's frame: the Bullet body sits there, so
    // an off-centre shape needs no compound and the body turns about its own middle.
    btVector3 offset{0, 0, 0};
    size_t index = 0;  // position in Impl::bodies
    btCollisionShape* shape = nullptr;

    // The record of a body of this world.
    static PhysicsBody* Of(const btCollisionObject* o) {
        return reinterpret_cast<PhysicsBody*>(const_cast<btCollisionObject*>(o));
    }
};

// Two colliders touching after a step, the side with the smaller (object id, serial) first.
// A crowd's step copies and walks ten thousand of these, so one fills a single cache line:
// each side's collider and object are its registration's, which outlives the delivery.
struct alignas(64) TouchPair {
    unsigned long long id[2] = {0, 0};
    unsigned long long serial[2] = {0, 0};
    PhysicsBody* body[2] = {nullptr, nullptr};  // the registrations that touched
    bool trigger = false;
    float speedBeforeStep = 0;  // closing speed before the step that found the touch
    float speedNow = 0;         // relative speed after it

    bool operator<(const TouchPair& o) const {
        if (id[0] != o.id[0]) return id[0] < o.id[0];
        if (serial[0] != o.serial[0]) return serial[0] < o.serial[0];
        if (id[1] != o.id[1]) return id[1] < o.id[1];
        return serial[1] < o.serial[1];
    }
    bool SameAs(const TouchPair& o) const {
        return serial[0] == o.serial[0] && serial[1] == o.serial[1];
    }
};

// Broadphase filter: the colliders' own group / mask, and no pair between two colliders
// that nothing moves (static or kinematic), unless one is a trigger and one kinematic,
// since a kinematic trigger pad still reports what it slides over.
struct PhysicsFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        const bool kinematic = a->isKinematicObject() || b->isKinematicObject();
        return trigger && kinematic;
    }
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();
    // The world's settings: gravity, the pair filter, the bounding boxes refreshed for
    // moving bodies only, the bodies read back inside the step.
    void SetUpWorld(const btVector3& gravity);

    // Builds the Bullet body of `e` from its collider, rigidbody and current transform and
    // puts it into the world.
    void CreateBody(PhysicsBody* e);
    // Takes the body out of the world and frees it (the record stays).
    void DestroyBody(PhysicsBody* e);
    // Rebuilds the body in place, keeping its velocity and its touching pairs.
    void RebuildBody(PhysicsBody* e);
    // Wakes the dynamic bodies that touch `e`: a sleeping body would otherwise hang in
    // the air when what it rests on goes away.
    void WakeTouching(const PhysicsBody* e);
    // A static collider that appeared or was moved by code is awake for one step, so its
    // contacts with sleeping bodies are worked out (Bullet skips pairs of two sleepers).
    void MarkWoken(PhysicsBody* e);
    void WakeAgainstWoken();
    void SleepWokenStatics();
    // While settling, before each step: unmoved kinematic bodies to sleep, moved ones
    // awake, stopped dynamic bodies ready to sleep.
    void SettleBodies();
    bool settling = false;
    void ReadBack(PhysicsBody* e);
    // Reads back every dynamic body that moved in the step (was awake before or after it).
    void ReadBackBodies();
    // The Bullet body's pose for the object's current world pose.
    static btTransform BodyPose(const PhysicsBody* e);

    // Handing out a step's contacts, in this order:
    //   DropLeftPairs  the pairs of colliders that left since the last delivery go; where
    //                  the others now stand is noted (touchingMoved), for the manifolds'
    //                  tags speak of their places before;
    //   GatherPairs    the last step's pairs move to `previous`; this step's are read
    //                  from Bullet's manifolds into `touching`, each with its manifold and
    //                  the place its tag gives it in the last list (pairSources);
    //   OrderPairs     `touching` into the pairs' order, the manifolds retagged;
    //   DiffPairs      the two sorted lists merged into the trigger and contact events;
    //   DeliverEvents  the events handed to both sides' behaviours.
    void DropLeftPairs();
    void GatherPairs();
    void OrderPairs();
    void DiffPairs();
    void DeliverEvents();
    // The rounds of asking early for what delivering a contact reads (DeliverEvents),
    // defined beside it. Always inlined: the compiler takes a function that does nothing
    // but ask for memory for one without effect and drops the calls to it.
    [[gnu::always_inline]] static inline void FetchContactRecords(const TouchPair& p);
    [[gnu::always_inline]] static inline void FetchContactObjects(const TouchPair& p);
    [[gnu::always_inline]] static inline void FetchContactReceivers(const TouchPair& p);

    // The dispatcher keeps the manifolds and algorithms in slabs of its own: Bullet's
    // pools for them, made up front for 4,096 of each (some 4 MB, written through), are
    // left at a single block.
    static btDefaultCollisionConstructionInfo ConfigInfo() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
        return info;
    }
    btDefaultCollisionConfiguration config{ConfigInfo()};
    btGjkEpaPenetrationDepthSolver penetration;
    CapsuleBoxAlgorithm::CreateFunc capsuleBox{&penetration, false};
    CapsuleBoxAlgorithm::CreateFunc boxCapsule{&penetration, true};
    CrowdDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    CrowdSolver solver;
    CrowdDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PhysicsFilter filter;

    std::vector<PhysicsBody*> bodies;  // in order of entry (swap-removed)
    std::vector<PhysicsBody*> gone;    // records of colliders that left, freed after delivery
    void FreeGone();
    // Records come from slabs of adjacent slots, so the bodies of a crowd lie together in
    // memory as Bullet walks them, and a freed slot is taken again first.
    PhysicsBody* NewRecord();
    void FreeRecord(PhysicsBody* e);
    SlabPool records{sizeof(PhysicsBody), alignof(PhysicsBody)};
    std::vector<PhysicsBody*> wokenStatics;
    std::vector<unsigned long long> leftSerials;  // colliders that left since the last delivery
    std::vector<TouchPair> touching;              // pairs touching after the last step, sorted
    std::vector<TouchPair> previous;              // the step before's, kept through delivery
    struct PairKey {
        std::array<unsigned long long, 4> key;  // as TouchPair orders: id, serial, id, serial
        unsigned index;
    };
    std::vector<PairKey> pairKeys;       // reused from step to step
    std::vector<TouchPair> sortedPairs;
    // For each pair gathered, its manifold and its place in the last list (-1: not known).
    struct PairSource {
        unsigned manifold;
        int was;
    };
    std::vector<PairSource> pairSources;
    std::vector<int> pairWentOn;
    std::vector<int> touchingMoved;  // where the pairs kept moved to when some were dropped
    std::uint32_t tagList = 0;       // the list the manifolds' tags speak of (0: none)
    struct Event {
        const TouchPair* pair;
        unsigned char type;
        float speed;
    };
    std::vector<Event> triggerEvents, contactEvents;  // reused from step to step
    unsigned long long nextSerial = 0;
    bool readBackInStep = false;  // the world's step read the bodies back itself
    bool delivering = false;      // inside DispatchEvents: the events point into the pair lists
    bool warnedExtraCollider = false;
};

// Freezes position and rotation axes of a dynamic body.
inline void ApplyConstraints(PhysicsBody* e, unsigned c) {
    btRigidBody* body = e->body;
    body->setLinearFactor(btVector3((c & 1u) ? 0 : 1, (c & 2u) ? 0 : 1, (c & 4u) ? 0 : 1));
    body->setAngularFactor(btVector3((c & 8u) ? 0 : 1, (c & 16u) ? 0 : 1, (c & 32u) ? 0 : 1));
    e->turns = (c & 56u) != 56u;
    // A body that cannot turn has no gyroscopic term to work out.
    const int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body->setFlags(e->turns ? (body->getFlags() | gyro) : (body->getFlags() & ~gyro));
}

// Sets a dynamic body's linear velocity, in Bullet and in the record.
inline void SetBodyVelocity(PhysicsBody* e, const btVector3& v) {
    e->body->setLinearVelocity(v);
    e->velocity = e->body->getLinearVelocity();
}

}  // namespace engine
