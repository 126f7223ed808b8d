#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Transform.h"

namespace engine {

PhysicsWorld& Engine::physics() {
    if (!physics_) physics_ = std::make_shared<PhysicsWorld>();
    return *physics_;
}

void Engine::ReleasePhysicsSpare() {
    if (physics_) physics_->ReleaseSpare();
}

namespace {

// Two colliders touch when a contact point of their manifold is at most this far apart.
// Bullet keeps points up to its contact breaking threshold (0.02) in a manifold.
constexpr float kTouchMargin = 0.02f;
constexpr float kMinMass = 1e-4f;

// Touching colliders use the average of their friction and bounciness, so a bouncy die
// still bounces on a floor that has none of its own (Bullet would multiply them).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar AverageRollingFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRollingFriction() + b->getRollingFriction()) * btScalar(0.5);
}

PhysicsBody* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

bool ScaleDiffers(const Vector3& a, const Vector3& b) {
    const Vector3 d = glm::abs(a - b);
    return d.x > 1e-6f || d.y > 1e-6f || d.z > 1e-6f;
}

btVector3 VelocityBeforeStep(const PhysicsBody* e) {
    switch (e->kind) {
        case PhysicsBody::Kind::Dynamic: return e->velocityBeforeStep;
        // A kinematic body's velocity is what Bullet derived from this step's move.
        case PhysicsBody::Kind::Kinematic: return e->body->getLinearVelocity();
        default: return btVector3(0, 0, 0);
    }
}

btVector3 VelocityNow(const PhysicsBody* e) {
    switch (e->kind) {
        case PhysicsBody::Kind::Dynamic: return e->velocity;
        case PhysicsBody::Kind::Kinematic: return e->body->getLinearVelocity();
        default: return btVector3(0, 0, 0);
    }
}

enum EventType : unsigned char { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

using Event = PhysicsWorld::Impl::Event;

// Still the same registration of a live, active object: a callback may have deactivated,
// destroyed or released it to the pool (and even spawned it again) in the meantime.
// Deactivating, destroying or releasing an object takes its colliders out at once, which
// marks their records gone; a collider whose kind changed starts a new serial.
bool SideLive(const TouchPair& p, int side) {
    const PhysicsBody* e = p.body[side];
    return !e->gone && e->serial == p.serial[side];
}

// The other side of a contact may have left play during an earlier callback of this step
// (a unit released to the pool): the touch still happened, so the receiver still hears of
// it, unless the other side has since come back as a new registration.
bool OtherSame(const TouchPair& p, int side) {
    const PhysicsBody* e = p.body[side];
    if (!e->gone) return e->serial == p.serial[side];
    const auto* now = static_cast<const PhysicsBody*>(e->collider->handle_);
    return !now || now->serial == p.serial[side];
}

// The contact callbacks a behaviour's class overrides, a bit per event kind. One that
// keeps Behaviour's empty callbacks is never called for them, which spares reaching into
// it: a crowd hands out thousands of contacts a step, to objects that mostly carry an
// animator and a shadow beside the one behaviour that cares. Finding the overrider takes
// GCC's bound member function extension; elsewhere every behaviour is called.
unsigned char ContactHandlers(Behaviour* b) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    struct Plain final : Behaviour {};
    static Plain plain;
    Behaviour* base = &plain;
    unsigned char handles = 0;
    auto mark = [&](EventType type, auto fn) {
        if (reinterpret_cast<void*>(b->*fn) != reinterpret_cast<void*>(base->*fn)) handles |= 1u << type;
    };
    mark(TriggerEnter, &Behaviour::OnTriggerEnter);
    mark(TriggerExit, &Behaviour::OnTriggerExit);
    mark(CollisionEnter, &Behaviour::OnCollisionEnter);
    mark(CollisionStay, &Behaviour::OnCollisionStay);
    mark(CollisionExit, &Behaviour::OnCollisionExit);
    return handles;
#pragma GCC diagnostic pop
#else
    (void)b;
    return 0xff;
#endif
}

const std::vector<PhysicsBody::Receiver>& BehavioursOf(PhysicsBody* e) {
    const auto& components = e->object->components();
    if (e->componentsSeen != components.size()) {
        e->behaviours.clear();
        for (const auto& c : components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) e->behaviours.push_back({b, ContactHandlers(b)});
        e->componentsSeen = components.size();
    }
    return e->behaviours;
}

void Deliver(const Event& ev) {
    const TouchPair& p = *ev.pair;
    const unsigned bit = 1u << ev.type;
    for (int side = 0; side < 2; ++side) {
        const int other = 1 - side;
        Collider* const otherCollider = p.body[other]->collider;
        const Collision info{p.body[other]->object, otherCollider, ev.speed};
        // By index, refreshed every time: a callback may add components (they join at
        // the end) or take either object out of play.
        for (size_t i = 0;; ++i) {
            if (!SideLive(p, side) || !OtherSame(p, other)) break;
            const auto& behaviours = BehavioursOf(p.body[side]);
            if (i >= behaviours.size()) break;
            if (!(behaviours[i].handles & bit)) continue;
            Behaviour* b = behaviours[i].behaviour;
            switch (ev.type) {
                case EventType::TriggerEnter: b->OnTriggerEnter(otherCollider); break;
                case EventType::TriggerExit: b->OnTriggerExit(otherCollider); break;
                case EventType::CollisionEnter: b->OnCollisionEnter(info); break;
                case EventType::CollisionStay: b->OnCollisionStay(info); break;
                case EventType::CollisionExit: b->OnCollisionExit(info); break;
            }
        }
    }
}

// Ray test that looks through triggers.
struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->hasContactResponse();
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Impl

PhysicsWorld::Impl::Impl() {
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedRollingFrictionCallback = &AverageRollingFriction;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    SetUpWorld(btVector3(0, btScalar(-9.81), 0));
}

void PhysicsWorld::Impl::SetUpWorld(const btVector3& gravity) {
    world.setGravity(gravity);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bounding boxes are refreshed for moving bodies only; a static collider moved by
    // code is woken for one step, which refreshes its box too.
    world.setForceUpdateAllAabbs(false);
    // The bodies are read back inside Bullet's step, while it has them at hand, unless a
    // static collider moved: the bodies it wakes after the step must be read back too.
    world.readBack = [this] {
        if (!wokenStatics.empty()) return false;
        ReadBackBodies();
        readBackInStep = true;
        return true;
    };
}

PhysicsWorld::Impl::~Impl() {
    for (PhysicsBody* e : bodies) {
        DestroyBody(e);
        e->collider->handle_ = nullptr;
        FreeRecord(e);
    }
    bodies.clear();
    FreeGone();
}

void PhysicsWorld::Impl::FreeGone() {
    for (PhysicsBody* e : gone) FreeRecord(e);
    gone.clear();
}

PhysicsBody* PhysicsWorld::Impl::NewRecord() { return new (records.Allocate()) PhysicsBody; }

void PhysicsWorld::Impl::FreeRecord(PhysicsBody* e) {
    e->~PhysicsBody();
    records.Free(e);
}

void PhysicsWorld::Impl::CreateBody(PhysicsBody* e) {
    Collider* c = e->collider;
    Transform* t = e->transform;
    Rigidbody* rb = e->rigidbody;
    using Kind = PhysicsBody::Kind;
    e->kind = !rb ? Kind::Static : rb->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
    e->trigger = c->isTrigger();

    const Vector3 scale = t->lossyScale();
    c->registeredScale_ = scale;
    e->shape = static_cast<btCollisionShape*>(c->CreateShape(scale));
    e->offset = ToBt(c->center() * scale);

    const btScalar mass = e->kind == Kind::Dynamic ? std::max(rb->mass(), kMinMass) : btScalar(0);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) e->shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e->shape, inertia);
    info.m_startWorldTransform = BodyPose(e);
    info.m_friction = c->friction();
    info.m_restitution = c->bounciness();
    info.m_rollingFriction = c->rollingFriction();
    if (rb) {
        info.m_linearDamping = std::clamp(rb->drag(), 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(rb->angularDrag(), 0.0f, 1.0f);
    }
    e->body = new (e->bodyStorage) btRigidBody(info);
    btRigidBody* body = e->body;
    body->setUserPointer(e);

    int flags = body->getCollisionFlags();
    if (e->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (e->kind == Kind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    if (e->kind == Kind::Kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
    e->velocity = btVector3(0, 0, 0);
    if (e->kind == Kind::Dynamic) {
        ApplyConstraints(e, rb->constraints());
        if (!rb->useGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    world.addRigidBody(body, static_cast<int>(c->group()), static_cast<int>(c->mask()));
    if (e->kind == Kind::Dynamic && !rb->useGravity()) body->setGravity(btVector3(0, 0, 0));

    e->syncedVersion = t->worldVersion();
    if (rb) rb->body_ = e->kind == Kind::Static ? nullptr : e;
    if (e->kind == Kind::Static) MarkWoken(e);
}

void PhysicsWorld::Impl::DestroyBody(PhysicsBody* e) {
    if (e->woken) {
        e->woken = false;
        std::erase(wokenStatics, e);
    }
    if (e->rigidbody && e->rigidbody->body_ == e) e->rigidbody->body_ = nullptr;
    if (e->body) {
        world.removeRigidBody(e->body);
        e->body->~btRigidBody();
        e->body = nullptr;
    }
    delete e->shape;
    e->shape = nullptr;
}

void PhysicsWorld::Impl::RebuildBody(PhysicsBody* e) {
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (e->kind != PhysicsBody::Kind::Static) {
        v = e->body->getLinearVelocity();
        w = e->body->getAngularVelocity();
    }
    if (e->kind == PhysicsBody::Kind::Static && !e->trigger) WakeTouching(e);
    const bool wasTrigger = e->trigger;
    DestroyBody(e);
    e->rigidbody = e->collider->attachedRigidbody();
    CreateBody(e);
    if (wasTrigger != e->trigger) {
        // Contacts and overlaps are different things: start this collider's pairs afresh.
        leftSerials.push_back(e->serial);
        e->serial = ++nextSerial;
    }
    if (e->kind == PhysicsBody::Kind::Dynamic) {
        SetBodyVelocity(e, v * e->body->getLinearFactor());
        e->body->setAngularVelocity(w * e->body->getAngularFactor());
        e->body->activate(true);
    }
}

void PhysicsWorld::Impl::WakeTouching(const PhysicsBody* e) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == e->body) other = m->getBody1();
        else if (m->getBody1() == e->body) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate();
    }
}

void PhysicsWorld::Impl::MarkWoken(PhysicsBody* e) {
    if (e->woken) return;
    e->woken = true;
    e->body->setActivationState(ACTIVE_TAG);
    wokenStatics.push_back(e);
}

void PhysicsWorld::Impl::WakeAgainstWoken() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        PhysicsBody* a = EntryOf(m->getBody0());
        PhysicsBody* b = EntryOf(m->getBody1());
        if (!a || !b) continue;
        if (a->woken && !a->trigger && b->kind == PhysicsBody::Kind::Dynamic) b->body->activate();
        if (b->woken && !b->trigger && a->kind == PhysicsBody::Kind::Dynamic) a->body->activate();
    }
}

void PhysicsWorld::Impl::SleepWokenStatics() {
    for (PhysicsBody* e : wokenStatics) {
        e->woken = false;
        e->body->setActivationState(ISLAND_SLEEPING);
    }
    wokenStatics.clear();
}

namespace {

// The body's count of time at rest starts again, and it no longer offers its island sleep.
void Unsettle(btRigidBody* body) {
    body->setDeactivationTime(0);
    if (body->getActivationState() == WANTS_DEACTIVATION) body->setActivationState(ACTIVE_TAG);
}

}  // namespace

void PhysicsWorld::Impl::SettleBodies() {
    // A stop, not a slow drift, held for a few steps, not the turn of a bounce: a body
    // that still slides, turns or rocks never sleeps, however slowly it goes (Bullet's own
    // count lets a whole island sleep once each body has gone under 0.8 m/s for 2 s).
    constexpr btScalar kStopped = btScalar(0.001);
    constexpr btScalar kStoppedFor = btScalar(0.1);
    for (PhysicsBody* e : bodies) {
        btRigidBody* body = e->body;
        if (e->kind == PhysicsBody::Kind::Kinematic) {
            // PushTransforms sets only the target pose of a kinematic body that code moved.
            const bool moved = !(body->getWorldTransform() == body->getInterpolationWorldTransform());
            if (moved) {
                if (body->getActivationState() != DISABLE_DEACTIVATION) body->forceActivationState(DISABLE_DEACTIVATION);
            } else if (body->getActivationState() != ISLAND_SLEEPING) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->forceActivationState(ISLAND_SLEEPING);
            }
        } else if (e->kind == PhysicsBody::Kind::Dynamic) {
            const int state = body->getActivationState();
            if (state == ISLAND_SLEEPING || state == DISABLE_DEACTIVATION) continue;
            // Bullet adds the step to the count after this, while the body is under its
            // own threshold; the count is the time the body has been stopped.
            const bool stopped = body->getLinearVelocity().length2() < kStopped * kStopped &&
                                 body->getAngularVelocity().length2() < kStopped * kStopped;
            if (!stopped)
                Unsettle(body);
            else if (body->getDeactivationTime() >= kStoppedFor && body->getDeactivationTime() < gDeactivationTime)
                body->setDeactivationTime(gDeactivationTime);
        }
    }
}

void PhysicsWorld::SetSettling(bool on) {
    Impl& m = *impl_;
    if (m.settling == on) return;
    m.settling = on;
    for (PhysicsBody* e : m.bodies) {
        btRigidBody* body = e->body;
        if (!on && e->kind == PhysicsBody::Kind::Kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
        // What Bullet counted so far is time under its own threshold, not time stopped.
        if (on && e->kind == PhysicsBody::Kind::Dynamic && body->getActivationState() != ISLAND_SLEEPING) Unsettle(body);
    }
}

bool PhysicsWorld::settling() const { return impl_->settling; }

btTransform PhysicsWorld::Impl::BodyPose(const PhysicsBody* e) {
    const Transform* t = e->transform;
    btTransform pose = ToBt(t->position(), t->rotation());
    pose.setOrigin(pose * e->offset);
    return pose;
}

void PhysicsWorld::Impl::ReadBack(PhysicsBody* e) {
    const btTransform& tr = e->body->getWorldTransform();
    e->velocity = e->body->getLinearVelocity();
    Transform* t = e->transform;
    if (e->turns) {
        t->SetPoseFromPhysics(FromBt(tr * -e->offset), glm::normalize(FromBt(tr.getRotation())));
    } else {
        // Nothing turns it in the simulation: its rotation is the one the pose was given.
        t->SetPoseFromPhysics(FromBt(tr * -e->offset), t->rotation());
    }
    e->syncedVersion = t->worldVersion();
}

// ---------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->world.setGravity(ToBt(g));
    // Bullet skips sleeping bodies here; they would wake up with the old gravity.
    for (PhysicsBody* e : impl_->bodies)
        if (e->kind == PhysicsBody::Kind::Dynamic && e->rigidbody->useGravity()) e->body->setGravity(ToBt(g));
}

void PhysicsWorld::Add(Collider* c) {
    Impl& m = *impl_;
    if (!c || c->handle_) return;
    GameObject* g = c->gameObject();
    if (!g || g->destroyed() || !g->activeInHierarchy()) return;
    Rigidbody* rb = c->attachedRigidbody();
    if (rb && rb->bodyCollider() != c) {
        // A body takes its shape from the first collider of its object.
        if (!m.warnedExtraCollider) {
            m.warnedExtraCollider = true;
            LogWarning("physics: \"" + g->name() + "\" has more than one collider on its rigidbody; only the first one collides");
        }
        return;
    }
    PhysicsBody* e = m.NewRecord();
    e->collider = c;
    e->object = g;
    e->transform = g->transform();
    e->rigidbody = rb;
    e->objectId = g->id();
    e->serial = ++m.nextSerial;
    e->index = m.bodies.size();
    m.bodies.push_back(e);
    c->handle_ = e;
    m.CreateBody(e);
    if (rb) {
        if (e->kind == PhysicsBody::Kind::Dynamic) {
            SetBodyVelocity(e, ToBt(rb->pendingVelocity_) * e->body->getLinearFactor());
            e->body->setAngularVelocity(ToBt(rb->pendingAngular_) * e->body->getAngularFactor());
        }
        rb->pendingVelocity_ = Vector3(0, 0, 0);
        rb->pendingAngular_ = Vector3(0, 0, 0);
    }
}

void PhysicsWorld::Remove(Collider* c) {
    Impl& m = *impl_;
    if (!c) return;
    auto* e = static_cast<PhysicsBody*>(c->handle_);
    if (!e) return;
    if (e->kind == PhysicsBody::Kind::Static && !e->trigger) m.WakeTouching(e);
    m.DestroyBody(e);
    // Its pairs are dropped without an exit at the next delivery.
    m.leftSerials.push_back(e->serial);
    PhysicsBody* last = m.bodies.back();
    m.bodies[e->index] = last;
    last->index = e->index;
    m.bodies.pop_back();
    c->handle_ = nullptr;
    e->gone = true;
    m.gone.push_back(e);
}

void PhysicsWorld::Rebuild(Collider* c) {
    if (!c) return;
    auto* e = static_cast<PhysicsBody*>(c->handle_);
    if (!e) {
        Add(c);
        return;
    }
    Rigidbody* rb = c->attachedRigidbody();
    if (rb && rb->bodyCollider() != c) {
        // A rigidbody arrived on an object with several colliders: the first one carries it.
        Remove(c);
        Add(c);  // logs why it stays out
        return;
    }
    impl_->RebuildBody(e);
}

// The transforms of the bodies lie apart from them in memory: the record line that holds
// the transform's address, of the body eight on, then the transform of the body four on,
// are asked for early.
static void PrefetchTransforms(const std::vector<PhysicsBody*>& bodies, size_t i) {
    if (i + 8 < bodies.size()) __builtin_prefetch(&bodies[i + 8]->transform);
    if (i + 4 < bodies.size()) {
        const char* t = reinterpret_cast<const char*>(bodies[i + 4]->transform);
        __builtin_prefetch(t);
        __builtin_prefetch(t + 64);
    }
}

void PhysicsWorld::Impl::ReadBackBodies() {
    // A body that fell asleep in this step still moved in it.
    for (size_t i = 0; i < bodies.size(); ++i) {
        PrefetchTransforms(bodies, i);
        PhysicsBody* e = bodies[i];
        if (e->kind == PhysicsBody::Kind::Dynamic && (e->activeBeforeStep || e->body->isActive())) ReadBack(e);
    }
}

void PhysicsWorld::PushTransforms() {
    Impl& m = *impl_;
    for (size_t i = 0; i < m.bodies.size(); ++i) {
        PrefetchTransforms(m.bodies, i);
        if (i + 8 < m.bodies.size()) __builtin_prefetch(&m.bodies[i + 8]->collider->registeredScale_);  // for the scale check
        PhysicsBody* e = m.bodies[i];
        Transform* t = e->transform;
        const unsigned long long v = t->worldVersion();
        if (v == e->syncedVersion) continue;
        e->syncedVersion = v;
        if (ScaleDiffers(t->lossyScale(), e->collider->registeredScale_)) {
            m.RebuildBody(e);
            continue;
        }
        const btTransform tr = Impl::BodyPose(e);
        switch (e->kind) {
            case PhysicsBody::Kind::Static:
                e->body->setWorldTransform(tr);
                e->body->setInterpolationWorldTransform(tr);
                m.MarkWoken(e);
                break;
            case PhysicsBody::Kind::Kinematic:
                // Only the target pose: Bullet derives the body's velocity from the move,
                // so a kinematic body moved by code pushes what is in its way.
                e->body->setWorldTransform(tr);
                break;
            case PhysicsBody::Kind::Dynamic:
                // A teleport: the body keeps its velocity.
                e->body->setWorldTransform(tr);
                e->body->setInterpolationWorldTransform(tr);
                e->body->activate(true);
                break;
        }
    }
    // Bodies resting on a static collider that moved away must fall.
    if (!m.wokenStatics.empty()) m.WakeAgainstWoken();
}

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    for (PhysicsBody* e : m.bodies) {
        if (e->kind != PhysicsBody::Kind::Dynamic) continue;
        e->velocityBeforeStep = e->velocity;
        e->activeBeforeStep = e->body->isActive();
    }
    // Exactly one internal step of dt (no sub-stepping, no interpolation): the same inputs
    // give the same results.
    if (m.settling) m.SettleBodies();
    m.readBackInStep = false;
    m.world.stepSimulation(dt, 0);
    if (!m.wokenStatics.empty()) {
        // Bodies a static collider moved into must react.
        m.WakeAgainstWoken();
        m.SleepWokenStatics();
    }
    if (!m.readBackInStep) m.ReadBackBodies();
}

void PhysicsWorld::DispatchEvents() {
    Impl& m = *impl_;
    m.delivering = true;
    m.DropLeftPairs();
    m.GatherPairs();
    m.OrderPairs();
    m.DiffPairs();
    m.DeliverEvents();
    m.delivering = false;
    // No pair refers to a record that left any more: those of the pairs above were
    // dropped when the leaving was noted, the rest are dropped at the next delivery.
    m.FreeGone();
}

void PhysicsWorld::Impl::DropLeftPairs() {
    touchingMoved.clear();
    if (leftSerials.empty()) return;
    std::sort(leftSerials.begin(), leftSerials.end());
    auto left = [&](unsigned long long s) { return std::binary_search(leftSerials.begin(), leftSerials.end(), s); };
    touchingMoved.assign(touching.size(), -1);
    size_t kept = 0;
    for (size_t k = 0; k < touching.size(); ++k) {
        const TouchPair& p = touching[k];
        if (left(p.serial[0]) || left(p.serial[1])) continue;
        touchingMoved[k] = static_cast<int>(kept);
        if (kept != k) touching[kept] = p;
        ++kept;
    }
    touching.resize(kept);
    leftSerials.clear();
}

namespace {

// Manifolds and the records of their bodies lie far apart in memory: they are asked for a
// few pairs ahead, the manifold first and, once it has arrived, the records.
constexpr int kManifoldAhead = 8, kRecordAhead = 4;

// A manifold's bodies and point count (its last line), and its first point's distance.
// Both always inlined, like the rounds of delivery (PhysicsWorldImpl.h): a function that
// only asks for memory passes for one without effect, and its calls would be dropped.
[[gnu::always_inline]] inline void FetchManifold(const btPersistentManifold* mf) {
    __builtin_prefetch(&mf->m_index1a);  // the line of its bodies and point count (see Prefetch.h)
    __builtin_prefetch(&mf->getContactPoint(0).m_distance1);
}

// The two lines of contact fields of both bodies' records.
[[gnu::always_inline]] inline void FetchManifoldRecords(const btPersistentManifold* mf) {
    for (const btCollisionObject* o : {mf->getBody0(), mf->getBody1()}) {
        const char* fields = reinterpret_cast<const char*>(&PhysicsBody::Of(o)->objectId);
        __builtin_prefetch(fields);
        __builtin_prefetch(fields + 64);
    }
}

}  // namespace

void PhysicsWorld::Impl::GatherPairs() {
    // The last step's pairs move aside (they stay alive until the next delivery, as the
    // events point into them) and this step's are gathered from Bullet's manifolds.
    previous.swap(touching);
    std::vector<TouchPair>& now = touching;
    now.clear();
    now.reserve(previous.size() + 16);
    const std::vector<int>& moved = touchingMoved;
    const int n = dispatcher.getNumManifolds();
    btPersistentManifold* const* manifolds = n > 0 ? dispatcher.getInternalManifoldPointer() : nullptr;
    const CrowdDispatcher::Tag* const tags = dispatcher.tags();
    pairSources.clear();
    for (int i = 0; i < n; ++i) {
        if (i + kManifoldAhead < n) FetchManifold(manifolds[i + kManifoldAhead]);
        if (i + kRecordAhead < n) FetchManifoldRecords(manifolds[i + kRecordAhead]);
        const btPersistentManifold* mf = manifolds[i];
        const int points = mf->getNumContacts();
        bool touches = false;
        for (int k = 0; k < points && !touches; ++k) touches = mf->getContactPoint(k).getDistance() <= kTouchMargin;
        if (!touches) continue;
        PhysicsBody* a = PhysicsBody::Of(mf->getBody0());
        PhysicsBody* b = PhysicsBody::Of(mf->getBody1());
        if (!a || !b || a->object == b->object) continue;
        const bool trigger = a->trigger || b->trigger;
        if (!trigger && a->kind != PhysicsBody::Kind::Dynamic && b->kind != PhysicsBody::Kind::Dynamic) continue;
        if (b->objectId < a->objectId || (b->objectId == a->objectId && b->serial < a->serial)) std::swap(a, b);
        TouchPair& p = now.emplace_back();
        p.id[0] = a->objectId;
        p.id[1] = b->objectId;
        p.serial[0] = a->serial;
        p.serial[1] = b->serial;
        p.body[0] = a;
        p.body[1] = b;
        p.trigger = trigger;
        // Where the pair stood last time, if its manifold was one of that list's.
        int was = -1;
        if (const CrowdDispatcher::Tag tag = tags[i]; tag.list == tagList && tagList != 0) {
            if (moved.empty()) was = tag.index < previous.size() ? static_cast<int>(tag.index) : -1;
            else was = tag.index < moved.size() ? moved[tag.index] : -1;
        }
        pairSources.push_back({static_cast<unsigned>(i), was});
        if (!trigger) {
            // Both bodies are at hand here: the speeds the events may need are taken now.
            p.speedBeforeStep = static_cast<float>((VelocityBeforeStep(a) - VelocityBeforeStep(b)).length());
            p.speedNow = static_cast<float>((VelocityNow(a) - VelocityNow(b)).length());
        }
    }
}

void PhysicsWorld::Impl::OrderPairs() {
    // Into the order of the pairs (by object id). Most pairs went on from the last step,
    // whose list is in that order already: their manifolds' tags say where, and those are
    // taken in the old order. A pair whose manifold has no tag for the last list (a new
    // one, or one rebuilt) is looked up in that list; only the pairs not in it are sorted,
    // and merged in. A pair met twice counts once (the first).
    std::vector<TouchPair>& now = touching;
    const std::vector<TouchPair>& before = previous;
    const std::vector<PairSource>& sources = pairSources;
    std::vector<int>& wentOn = pairWentOn;  // for each pair before, which of now's it is
    wentOn.assign(before.size(), -1);
    std::vector<PairKey>& keys = pairKeys;
    keys.clear();
    // A pair's tag points anywhere into the last step's list: the pair that the tag a few
    // places on points to is asked for early.
    constexpr size_t kBeforeAhead = 8;
    for (size_t k = 0; k < now.size(); ++k) {
        if (k + kBeforeAhead < now.size())
            if (const int ahead = sources[k + kBeforeAhead].was; ahead >= 0)
                __builtin_prefetch(&before[static_cast<size_t>(ahead)]);
        const TouchPair& p = now[k];
        int j = sources[k].was;
        if (j >= 0 && !before[static_cast<size_t>(j)].SameAs(p)) j = -1;  // a tag is trusted only for its own pair
        if (j < 0) {
            const auto at = std::lower_bound(before.begin(), before.end(), p);
            if (at != before.end() && at->SameAs(p)) j = static_cast<int>(at - before.begin());
        }
        if (j >= 0) {
            int& first = wentOn[static_cast<size_t>(j)];
            if (first < 0) first = static_cast<int>(k);
            continue;
        }
        keys.push_back({{p.id[0], p.serial[0], p.id[1], p.serial[1]}, static_cast<unsigned>(k)});
    }
    // Sorted through small keys: a pair record is large to move about. Of two keys alike,
    // the first met stays.
    std::sort(keys.begin(), keys.end(), [](const PairKey& x, const PairKey& y) {
        return x.key != y.key ? x.key < y.key : x.index < y.index;
    });
    keys.erase(std::unique(keys.begin(), keys.end(), [](const PairKey& x, const PairKey& y) { return x.key == y.key; }),
               keys.end());
    // One pass lays out the new list and tags each manifold with its pair's place in it.
    std::vector<TouchPair>& sorted = sortedPairs;
    sorted.clear();
    sorted.reserve(now.size());
    if (++tagList == 0) {  // the counter came round: every old tag must go
        dispatcher.ClearTags();
        tagList = 1;
    }
    CrowdDispatcher::Tag* const tags = dispatcher.tags();
    auto take = [&](size_t k) {
        tags[sources[k].manifold] = {tagList, static_cast<std::uint32_t>(sorted.size())};
        sorted.push_back(now[k]);
    };
    size_t on = 0, fresh = 0;
    auto nextWentOn = [&] {
        while (on < wentOn.size() && wentOn[on] < 0) ++on;
    };
    for (nextWentOn(); on < wentOn.size() || fresh < keys.size(); nextWentOn()) {
        // A new pair goes first only if it sorts before the next that went on.
        if (fresh < keys.size() && (on == wentOn.size() || now[keys[fresh].index] < before[on])) {
            take(keys[fresh++].index);
        } else {
            take(static_cast<size_t>(wentOn[on++]));
        }
    }
    now.swap(sorted);
}

void PhysicsWorld::Impl::DiffPairs() {
    // A pair that ended: its bodies' speeds now (both are still in the simulation, the
    // pairs of colliders that left were dropped before the gathering).
    auto speedNow = [](const TouchPair& p) {
        return static_cast<float>((VelocityNow(p.body[0]) - VelocityNow(p.body[1])).length());
    };
    // Both lists are sorted: one merge gives the begun, continuing and ended pairs in a
    // fixed order (by object id).
    const std::vector<TouchPair>& old = previous;
    const std::vector<TouchPair>& now = touching;
    triggerEvents.clear();
    contactEvents.clear();
    size_t i = 0, j = 0;
    while (i < old.size() || j < now.size()) {
        const bool takeOld = j == now.size() || (i < old.size() && old[i] < now[j]);
        const bool takeNew = i == old.size() || (j < now.size() && now[j] < old[i]);
        if (takeOld) {
            const TouchPair& p = old[i++];
            if (p.trigger) triggerEvents.push_back({&p, TriggerExit, 0});
            else contactEvents.push_back({&p, CollisionExit, speedNow(p)});
        } else if (takeNew) {
            const TouchPair& p = now[j++];
            if (p.trigger) triggerEvents.push_back({&p, TriggerEnter, 0});
            else contactEvents.push_back({&p, CollisionEnter, p.speedBeforeStep});
        } else {
            const TouchPair& p = now[j];
            if (!p.trigger) contactEvents.push_back({&p, CollisionStay, p.speedNow});
            ++i;
            ++j;
        }
    }
}

// A contact handler reads its own behaviour and body and, of the other side, the object,
// its tag and its components. None of that is near the last pair's, so it is asked for
// early, in three rounds, each reaching what the one before brought in.

// Far ahead: the two lines of contact fields of both sides' records.
inline void PhysicsWorld::Impl::FetchContactRecords(const TouchPair& p) {
    for (const PhysicsBody* e : p.body) {
        __builtin_prefetch(&e->objectId);
        __builtin_prefetch(reinterpret_cast<const char*>(&e->objectId) + 64);
    }
}

// Nearer: each side's object's tag (with the letters of a short one) and component list,
// its receiver list and its rigidbody.
inline void PhysicsWorld::Impl::FetchContactObjects(const TouchPair& p) {
    for (const PhysicsBody* e : p.body) {
        const char* tag = reinterpret_cast<const char*>(&e->object->tag());
        __builtin_prefetch(tag);
        __builtin_prefetch(tag + 23);
        __builtin_prefetch(&e->object->components());
        if (!e->behaviours.empty()) __builtin_prefetch(e->behaviours.data());
        if (e->rigidbody) __builtin_prefetch(&e->rigidbody->body_);
    }
}

// Nearest: each receiver's first line (its vtable pointer and the start of Behaviour's
// own fields) and the ends of the component list. Where a behaviour's class puts its own
// fields is that class's business, so they are left to the cache.
inline void PhysicsWorld::Impl::FetchContactReceivers(const TouchPair& p) {
    for (const PhysicsBody* e : p.body) {
        for (const PhysicsBody::Receiver& r : e->behaviours) __builtin_prefetch(r.behaviour);
        const auto& components = e->object->components();
        if (!components.empty()) {
            __builtin_prefetch(components.data());
            __builtin_prefetch(&components.back());
        }
    }
}

void PhysicsWorld::Impl::DeliverEvents() {
    // Callbacks may deactivate, destroy or create objects; Deliver checks both sides
    // before every single call.
    for (const Event& ev : triggerEvents) Deliver(ev);
    constexpr size_t kFarAhead = 16, kMiddleAhead = 10, kNearAhead = 5;
    const std::vector<Event>& contacts = contactEvents;
    const size_t count = contacts.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + kFarAhead < count) FetchContactRecords(*contacts[k + kFarAhead].pair);
        if (k + kMiddleAhead < count) FetchContactObjects(*contacts[k + kMiddleAhead].pair);
        if (k + kNearAhead < count) FetchContactReceivers(*contacts[k + kNearAhead].pair);
        Deliver(contacts[k]);
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    maxDistance = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / len * maxDistance);
    SolidRayCallback cb(from, to);
    // A ray sees every solid collider, whatever its collision filter.
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        const PhysicsBody* e = EntryOf(cb.m_collisionObject);
        hit->collider = e ? e->collider : nullptr;
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
        hit->distance = cb.m_closestHitFraction * maxDistance;
    }
    return true;
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

int PhysicsWorld::touchingPairCount() const {
    const Impl& m = *impl_;
    if (m.leftSerials.empty()) return static_cast<int>(m.touching.size());
    int count = 0;
    for (const TouchPair& p : m.touching) {
        const bool gone = std::find(m.leftSerials.begin(), m.leftSerials.end(), p.serial[0]) != m.leftSerials.end() ||
                          std::find(m.leftSerials.begin(), m.leftSerials.end(), p.serial[1]) != m.leftSerials.end();
        if (!gone) ++count;
    }
    return count;
}

void PhysicsWorld::ReleaseSpare() {
    Impl& m = *impl_;
    if (m.delivering) return;
    if (m.bodies.empty()) {
        // Every pair left has a collider that left: the next delivery would drop them all
        // without an exit, so they go now, and with them the last records in use.
        m.touching.clear();
        m.leftSerials.clear();
        m.FreeGone();
        m.records.ReleaseIfUnused();
        // An empty world keeps its islands' lists, and its island manager and the
        // callback that hands islands to the solver keep theirs, as large as the largest
        // island so far; the callback is Bullet's own, out of reach: the world is made
        // anew, with the settings it had (nothing else of it lasts from step to step).
        // So is the broadphase: an empty one still keeps its pair cache's hash table of
        // the largest crowd, and two cursors that move on with every step (where its trees'
        // incremental optimisation goes next, where its pair clean-up resumes), which
        // shape its trees and the order in which the next scene's pairs are found, and
        // with that the order of their contacts. Kept, they would carry what the last
        // scene did in its last seconds into the next one.
        const btVector3 gravity = m.world.getGravity();
        m.world.~CrowdDynamicsWorld();
        m.broadphase.~btDbvtBroadphase();
        new (&m.broadphase) btDbvtBroadphase();
        new (&m.world) CrowdDynamicsWorld(&m.dispatcher, &m.broadphase, &m.solver, &m.config);
        m.SetUpWorld(gravity);
    }
    // What a delivery works in and leaves behind: made afresh by the next one. (A swap
    // with an empty list, as clear() and `= {}` keep the room.)
    decltype(m.previous)().swap(m.previous);
    decltype(m.sortedPairs)().swap(m.sortedPairs);
    decltype(m.pairKeys)().swap(m.pairKeys);
    decltype(m.pairSources)().swap(m.pairSources);
    decltype(m.pairWentOn)().swap(m.pairWentOn);
    decltype(m.touchingMoved)().swap(m.touchingMoved);
    decltype(m.triggerEvents)().swap(m.triggerEvents);
    decltype(m.contactEvents)().swap(m.contactEvents);
    // What the world holds: to its size.
    m.touching.shrink_to_fit();
    m.bodies.shrink_to_fit();
    m.gone.shrink_to_fit();
    m.wokenStatics.shrink_to_fit();
    m.leftSerials.shrink_to_fit();
    m.solver.ReleaseSpare();
    m.dispatcher.ReleaseSpare();
}

}  // namespace engine
