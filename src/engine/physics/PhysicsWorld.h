#pragma once
// The 3D physics simulation over Bullet (btDiscreteDynamicsWorld). Owned by the Engine;
// the Rigidbody and Collider components register with it while their object is active.
//
// Each fixed step the frame loop calls, in order:
//   PushTransforms()  transforms that code moved since the last step are pushed into
//                     Bullet (a moved dynamic body keeps its velocity);
//   Step(dt)          one simulation step of dt; then dynamic bodies' poses are read
//                     back into their transforms;
//   DispatchEvents()  the touching pairs are compared with the last step's: trigger enter /
//                     leave first, then contact begin / continue / end, delivered to the
//                     behaviours of both objects in a fixed order (by object id).
// A pair whose collider leaves the simulation (its object deactivated, released to the
// pool or destroyed) is dropped without an exit; when it comes back its contacts begin
// afresh. Callbacks may deactivate or destroy either object: no further callback of that
// pair reaches them. Two colliders that nothing moves (static or kinematic) report nothing,
// except a trigger on or against a kinematic body.
// Bullet headers stay inside the engine's .cpp files.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float distance = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);  // default (0, -9.81, 0)

    void PushTransforms();
    void Step(float dt);
    void DispatchEvents();

    // Settling: the world's bodies are left to come to rest (nothing drives them any
    // more, as on a decided match's field). A kinematic body wakes everything that touches
    // it every step while it is awake, so nothing against it ever sleeps: while settling,
    // one that code left where it was sleeps, and one that code moves is awake at once
    // again. A dynamic body offers its island sleep once it has been stopped (under 1 mm/s
    // and 1 mrad/s) for 0.1 s, and never while it moves faster, however slowly (Bullet's
    // own rule would let an island sleep once each body has been under 0.8 m/s for 2 s):
    // an island sleeps only when all its bodies have stopped, and wakes when something
    // awake meets it. Off again: every kinematic body stays awake, as it is made.
    void SetSettling(bool on);
    bool settling() const;

    // The closest solid collider along the ray (triggers are looked through); false when none.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit);
    int bodyCount() const;
    int touchingPairCount() const;

    // Gives back the room kept for a larger crowd than the world holds now (a scene went):
    // Bullet's lists and the contact bookkeeping's shrink to what is left. Once no collider
    // is left, the pairs of those that left are dropped at once, the slabs of the records,
    // manifolds and pair algorithms go, and Bullet's world and broadphase start afresh, so
    // the next scene's pairs come in an order that does not depend on what the last
    // scene did. Between steps; from inside a contact callback it does nothing.
    void ReleaseSpare();

    // Called by the components.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Rebuild(Collider* c);  // shape, mass or flags changed

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
