#pragma once
// A body moved by the physics simulation. It acts through the colliders on the same
// object (a Rigidbody without a collider does nothing). A kinematic body is moved only by
// code; dynamic bodies fall, bounce and are pushed, and their poses are read back after
// every step. A body that leaves the simulation (its object deactivated or released to
// the pool) comes back at rest, unless a velocity is set while it is out.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;

class Rigidbody final : public Component {
public:
    enum Constraints : unsigned {
        None = 0,
        FreezePositionX = 1, FreezePositionY = 2, FreezePositionZ = 4,
        FreezeRotationX = 8, FreezeRotationY = 16, FreezeRotationZ = 32,
        FreezeRotation = 8 | 16 | 32,
    };
    enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

    float mass() const { return mass_; }
    void SetMass(float m);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool k);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    float drag() const { return drag_; }          // linear damping, 0..1 per second
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned c);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    // Forces act in the next step; a kinematic body ignores them. Out of the simulation
    // only Impulse and VelocityChange count (kept for the entry).
    void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    // Moves the body to a pose as part of the simulation (kinematic bodies).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);
    bool IsSleeping() const;  // also true while the body is out of the simulation
    void WakeUp();

    // Internal: the collider that carries this body into the simulation.
    Collider* bodyCollider() const;

private:
    friend class PhysicsWorld;
    friend class Collider;
    void OnAttached() override;
    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = None;
    // Velocity set before the body is in the simulation is kept here and applied on entry.
    Vector3 pendingVelocity_{0, 0, 0};
    Vector3 pendingAngular_{0, 0, 0};
    // The body's record in the simulation while it is in it (a PhysicsBody), else nullptr.
    void* body_ = nullptr;
};

}  // namespace engine
