/*
 * Keeps a body's settings in plain fields and forwards them to Bullet while a body exists. The
 * opaque body_ handle is null outside the simulation; velocities set then collect in the pending
 * fields. Most setters store their value first and touch Bullet only for a dynamic body, while a
 * switch to or from kinematic goes through PhysicsWorld::Rebuild. A dynamic body's linear velocity
 * is also held in PhysicsBody::velocity, which velocity() reads, so code that changes it here must
 * update that copy too.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Bullet treats mass 0 as static, so a dynamic body gets at least this much. It also keeps the
// division in AddForce finite.
constexpr float kMinMass = 1e-4f;

// The Bullet body while it simulates as a dynamic body, else nullptr.
btRigidBody* DynamicBody(void* handle) {
    auto* e = static_cast<PhysicsBody*>(handle);
    return e && e->kind == PhysicsBody::Kind::Dynamic ? e->body : nullptr;
}
}  // namespace

void Rigidbody::OnAttached() {
    // Colliders already in the simulation were static until now.
    for (Collider* c : gameObject()->GetComponents<Collider>())
        if (c->inSimulation()) Engine::Get().physics().Rebuild(c);
}

Collider* Rigidbody::bodyCollider() const { return gameObject() ? gameObject()->GetComponent<Collider>() : nullptr; }

void Rigidbody::SetMass(float m) {
    // The field keeps the raw value; only Bullet gets the floored one, so 0 is stored as 0 but
    // simulated as 0.0001.
    mass_ = m;
    if (btRigidBody* b = DynamicBody(body_)) {
        const btScalar mass = std::max(m, kMinMass);
        btVector3 inertia(0, 0, 0);
        b->getCollisionShape()->calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        // setMassProps changes only the local inertia; this refreshes the world-space tensor that
        // the solver uses.
        b->updateInertiaTensor();
        b->activate();
    }
}

void Rigidbody::SetKinematic(bool k) {
    if (kinematic_ == k) return;
    kinematic_ = k;
    Collider* c = bodyCollider();
    if (c && c->inSimulation()) Engine::Get().physics().Rebuild(c);
}

void Rigidbody::SetUseGravity(bool g) {
    useGravity_ = g;
    if (btRigidBody* b = DynamicBody(body_)) {
        const int flags = b->getFlags();
        // The flag stops the world from overwriting this body's gravity, but the body still
        // applies its own, so that must be zeroed as well.
        b->setFlags(g ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
        b->setGravity(g ? ToBt(Engine::Get().physics().gravity()) : btVector3(0, 0, 0));
        b->activate();
    }
}

void Rigidbody::SetDrag(float d) {
    drag_ = d;
    // Bullet sets both dampings in one call, so the angular one is passed again. A drag of 3 stays
    // 3 in the field but damps as 1.
    if (btRigidBody* b = DynamicBody(body_)) b->setDamping(std::clamp(drag_, 0.0f, 1.0f), std::clamp(angularDrag_, 0.0f, 1.0f));
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (btRigidBody* b = DynamicBody(body_)) b->setDamping(std::clamp(drag_, 0.0f, 1.0f), std::clamp(angularDrag_, 0.0f, 1.0f));
}

void Rigidbody::SetConstraints(unsigned c) {
    constraints_ = c;
    if (btRigidBody* b = DynamicBody(body_)) {
        auto* e = static_cast<PhysicsBody*>(body_);
        ApplyConstraints(e, c);
        // The factors are read after the new constraints are applied, so motion along a locked
        // axis ends at once: (3, 2, 0) with factor (1, 0, 1) becomes (3, 0, 0).
        SetBodyVelocity(e, b->getLinearVelocity() * b->getLinearFactor());
        b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
    }
}

Vector3 Rigidbody::velocity() const {
    auto* e = static_cast<PhysicsBody*>(body_);
    if (!e) return pendingVelocity_;
    return FromBt(e->kind == PhysicsBody::Kind::Dynamic ? e->velocity : e->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v) {
    auto* e = static_cast<PhysicsBody*>(body_);
    if (!e) {
        pendingVelocity_ = v;
        return;
    }
    if (e->kind == PhysicsBody::Kind::Dynamic) SetBodyVelocity(e, ToBt(v) * e->body->getLinearFactor());
    else e->body->setLinearVelocity(ToBt(v) * e->body->getLinearFactor());
    // Forced, because a plain activate() ignores kinematic bodies, which also reach this line.
    e->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    auto* e = static_cast<PhysicsBody*>(body_);
    return e ? FromBt(e->body->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    auto* e = static_cast<PhysicsBody*>(body_);
    if (!e) {
        pendingAngular_ = w;
        return;
    }
    e->body->setAngularVelocity(ToBt(w) * e->body->getAngularFactor());
    e->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (kinematic_) return;  // code moves a kinematic body, forces do not
    btRigidBody* b = DynamicBody(body_);
    // An impulse is turned into velocity by the mass: 10 on mass 2 adds 5.
    if (!b) {
        // Off the simulation only the instant modes have an effect, kept for the entry.
        if (mode == ForceMode::Impulse) pendingVelocity_ += f / std::max(mass_, kMinMass);
        if (mode == ForceMode::VelocityChange) pendingVelocity_ += f;
        return;
    }
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
        // Dividing by the inverse mass multiplies by the mass: 3 on mass 2 becomes force 6, which
        // accelerates the body by 3.
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(f) / b->getInvMass()); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
        case ForceMode::VelocityChange:
            // setLinearVelocity does not apply the linear factor as the force and impulse calls
            // do, so it is applied here.
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor());
            break;
    }
    // Impulse and VelocityChange act at once; without this copy velocity() would still return the
    // old value. Forces only accumulate until the step.
    static_cast<PhysicsBody*>(body_)->velocity = b->getLinearVelocity();
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody* b = DynamicBody(body_);
    if (!b) {
        if (mode == ForceMode::VelocityChange) pendingAngular_ += t;
        return;
    }
    switch (mode) {
        case ForceMode::Force: b->applyTorque(ToBt(t)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(t)); break;
        case ForceMode::Acceleration:
            // Applied at once as one fixed step's worth of velocity, so no inertia is needed; a
            // lasting acceleration takes one call per fixed step.
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor() * Time::kFixedDeltaTime);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

// The pose goes into the transform at once and into Bullet before the next step; for a
// kinematic body Bullet turns the move into a velocity, so it pushes what it meets.
void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { transform()->SetRotation(q); }

bool Rigidbody::IsSleeping() const {
    auto* e = static_cast<PhysicsBody*>(body_);
    if (!e) return true;  // not simulated: nothing moves it
    // A body that is merely about to fall asleep still counts as awake.
    return e->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (auto* e = static_cast<PhysicsBody*>(body_)) e->body->activate(true);
}

}  // namespace engine
