#pragma once
// Collision shapes. A collider on an object with a Rigidbody gives that body its shape;
// without one it is a static collider (moved only by code). A trigger reports overlaps
// (OnTriggerEnter / OnTriggerExit) and pushes nothing. Sizes are in the object's local
// space and follow its world scale. Two touching colliders use the average of their
// friction, bounciness and rolling friction. A body takes its shape from the first
// collider of its object; further colliders on a body object do not collide.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool t);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);
    float rollingFriction() const { return rollingFriction_; }
    void SetRollingFriction(float f);
    // Collision filtering: two colliders touch when (a.group & b.mask) and (b.group & a.mask).
    unsigned group() const { return group_; }
    unsigned mask() const { return mask_; }
    void SetCollisionFilter(unsigned group, unsigned mask);

    Rigidbody* attachedRigidbody() const;
    bool inSimulation() const { return handle_ != nullptr; }

    // Internal, for the physics world.
    void* handle_ = nullptr;
    Vector3 registeredScale_{1, 1, 1};

protected:
    virtual void* CreateShape(const Vector3& worldScale) const = 0;  // a btCollisionShape*
    void Changed();

private:
    friend class PhysicsWorld;
    void OnAttached() override;
    void OnActiveChanged(bool active) override;
    void OnObjectDestroyed() override;

    bool trigger_ = false;
    Vector3 center_{0, 0, 0};
    float friction_ = 0.5f;
    float bounciness_ = 0.0f;
    float rollingFriction_ = 0.0f;
    unsigned group_ = 1;
    unsigned mask_ = 0xffffffffu;
};

class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);
protected:
    void* CreateShape(const Vector3& worldScale) const override;
private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
protected:
    void* CreateShape(const Vector3& worldScale) const override;
private:
    float radius_ = 0.5f;
};

// Capsule along its local axis (0 = x, 1 = y, 2 = z); height includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);
protected:
    void* CreateShape(const Vector3& worldScale) const override;
private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
