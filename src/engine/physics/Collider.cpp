/*
 * Keeps collider settings and carries changes into the physics world. Activation adds the collider
 * to the simulation, while deactivation or destruction takes it out; handle_ points to its record
 * only in between. Setters always store the value, then either patch the live Bullet body or have
 * it rebuilt, which calls CreateShape again with the current world scale.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// A shape never shrinks below this, so a pad popping in from scale 0 still has a valid one.
constexpr float kMinExtent = 1e-3f;

// Null outside the simulation, where setters only store their value.
btRigidBody* BodyOf(void* handle) {
    auto* e = static_cast<PhysicsBody*>(handle);
    return e ? e->body : nullptr;
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

Collider::~Collider() {
    // The world clears handle_ when it is torn down, so a collider that outlives it does not call
    // into it.
    if (handle_) Engine::Get().physics().Remove(this);
}

void Collider::OnAttached() {}  // the object's activation brings it into the simulation

void Collider::OnActiveChanged(bool active) {
    if (active) {
        Engine::Get().physics().Add(this);
    } else {
        Engine::Get().physics().Remove(this);
    }
}

void Collider::OnObjectDestroyed() { Engine::Get().physics().Remove(this); }

void Collider::Changed() {
    // Outside the simulation nothing is needed: the body is created from the stored fields when
    // the collider is added.
    if (handle_) Engine::Get().physics().Rebuild(this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr; }

void Collider::SetTrigger(bool t) {
    if (trigger_ == t) return;
    trigger_ = t;
    Changed();
}

void Collider::SetCenter(const Vector3& c) {
    if (center_ == c) return;
    center_ = c;
    Changed();
}

void Collider::SetFriction(float f) {
    friction_ = f;
    // Surface values live on the body itself, so they change in place without the cost of a
    // rebuild.
    if (btRigidBody* b = BodyOf(handle_)) b->setFriction(f);
}

void Collider::SetBounciness(float b) {
    bounciness_ = b;
    if (btRigidBody* body = BodyOf(handle_)) body->setRestitution(b);
}

void Collider::SetRollingFriction(float f) {
    rollingFriction_ = f;
    if (btRigidBody* b = BodyOf(handle_)) b->setRollingFriction(f);
}

void Collider::SetCollisionFilter(unsigned group, unsigned mask) {
    if (group_ == group && mask_ == mask) return;
    group_ = group;
    mask_ = mask;
    // Bullet takes group and mask when the body is added to its world, hence the rebuild.
    Changed();
}

// ---------------------------------------------------------------------------------------

void BoxCollider::SetSize(const Vector3& s) {
    if (size_ == s) return;
    size_ = s;
    Changed();
}

void* BoxCollider::CreateShape(const Vector3& worldScale) const {
    // Bullet wants half extents, and a mirrored scale must not make them negative: size 1, 1, 1 at
    // scale 2, 1, -1 gives 1, 0.5, 0.5. The caller owns the new shape; the world deletes it with
    // the body.
    const Vector3 half = glm::max(glm::abs(size_ * worldScale) * 0.5f, Vector3(kMinExtent));
    // Bullet shrinks the collision margin of thin boxes itself.
    return new btBoxShape(ToBt(half));
}

void SphereCollider::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    Changed();
}

void* SphereCollider::CreateShape(const Vector3& worldScale) const {
    // A sphere stays round: the largest axis scale sets its size.
    const float s = MaxAbs(MaxAbs(worldScale.x, worldScale.y), worldScale.z);
    return new btSphereShape(std::max(std::fabs(radius_) * s, kMinExtent));
}

void CapsuleCollider::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    Changed();
}

void CapsuleCollider::SetHeight(float h) {
    if (height_ == h) return;
    height_ = h;
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped before the comparison, so passing 5 when the axis is already 2 rebuilds nothing.
    axis = std::clamp(axis, 0, 2);
    if (direction_ == axis) return;
    direction_ = axis;
    Changed();
}

void* CapsuleCollider::CreateShape(const Vector3& worldScale) const {
    const int axis = std::clamp(direction_, 0, 2);
    const float along = std::fabs(worldScale[axis]);
    // The other two axes, wrapping round: for z (2) they are 0 and 1. The larger scale keeps the
    // cross-section round.
    const float across = MaxAbs(worldScale[(axis + 1) % 3], worldScale[(axis + 2) % 3]);
    // Radius 0.5 and height 2 along y at scale 1, 3, 2 give r = 0.5 * 2 = 1 and a straight part of
    // 6 - 2 = 4. If the caps use up the height, the straight part is 0 and a sphere remains.
    const float r = std::max(std::fabs(radius_) * across, kMinExtent);
    // Bullet's capsule height is the straight part between the two caps.
    const float straight = std::max(std::fabs(height_) * along - 2.0f * r, 0.0f);
    switch (axis) {
        case 0: return new btCapsuleShapeX(r, straight);
        case 2: return new btCapsuleShapeZ(r, straight);
        default: return new btCapsuleShape(r, straight);
    }
}

}  // namespace engine
