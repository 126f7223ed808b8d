#pragma once
// Position, rotation and scale of an object relative to its parent, and the parent /
// ordered children links. World values are computed on demand from the parent chain.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Re-parents this transform (nullptr: the scene root). With worldPositionStays the
    // world position, rotation and (as far as it can be expressed) scale are kept;
    // otherwise the local values are kept. The new child goes last among its siblings.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // nullptr when out of range
    int GetSiblingIndex() const;
    // First direct child with that name, or a path "a/b/c" of names.
    Transform* Find(const std::string& path) const;
    Transform* root();

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Euler(deg)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Euler(deg)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 up() const { return rotation() * kUp; }
    Vector3 right() const { return rotation() * kRight; }

    glm::mat4 localToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    // Turns so that forward points at the target, keeping `worldUp` as up.
    void LookAt(const Vector3& target, const Vector3& worldUp = kUp);
    // Rotates about an axis through a world point by an angle in degrees (position and rotation).
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDeg);
    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vector3& eulerDeg);  // local-space rotation

    // A counter that changes whenever this transform or an ancestor is moved by code.
    // The physics layer compares it with what it last pushed into the simulation.
    unsigned long long worldVersion() const;
    // Moves the object as the physics simulation does: the world pose is set without
    // counting as a move by code. Only for root-level transforms.
    void SetPoseFromPhysics(const Vector3& p, const Quaternion& q);

private:
    friend class GameObject;
    friend class Engine;
    void Touch();
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    unsigned long long version_ = 0;
};

}  // namespace engine
