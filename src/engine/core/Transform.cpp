/*
 * Stores each pose relative to the parent and works out world values on demand by walking up the
 * parent chain. World setters go the other way, converting through the parent before storing.
 * Parent and child links are kept in step by SetParent and DetachFromParent, and changes made
 * through the setters stamp a version so that callers can detect movement.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
unsigned long long g_versionCounter = 0;
}

void Transform::Touch() { version_ = ++g_versionCounter; }

// Versions come from one global counter, so the newest change in the chain has the highest number.
// If a child has 5 and its parent is then stamped 9, the child reports 9 although its own fields
// did not change.
unsigned long long Transform::worldVersion() const {
    unsigned long long v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::SetPoseFromPhysics(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        // A body under a parent: fall back to the ordinary setters.
        SetPositionAndRotation(p, q);
        return;
    }
    // Written without a new stamp, so worldVersion does not report this move; the rotation is
    // stored as given, without normalising.
    localPosition_ = p;
    localRotation_ = q;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

// Matches one path segment per level and backtracks: for "A/B" with two children named A, the
// second is tried when the first has no B.
Transform* Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose must be read before the links change, since it is computed through the old
    // parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            const Quaternion pr = parent_->rotation();
            const Vector3 ps = parent_->lossyScale();
            localRotation_ = glm::normalize(glm::inverse(pr) * wr);
            localPosition_ = parent_->InverseTransformPoint(wp);
            // Dividing by the parent's scale keeps the world size: 6 under a parent of 2 is stored
            // as 3. An axis the parent flattens to zero gets 0 instead of a division by zero.
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                                  ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    Touch();
    GameObject* g = gameObject();
    // Comes last, once links and pose are settled. An object without a parent counts as having an
    // active one.
    g->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    return glm::normalize(parent_->rotation() * localRotation_);
}

// Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled parent it only
// approximates the true world size.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

// Scale, then rotate, then move, one level at a time up to the root. Unrotated, with scale 2 and
// position (0, 3, 0), the local point (1, 0, 0) becomes (2, 3, 0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 p = localRotation_ * (localScale_ * local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, starting from the root: (2, 3, 0) from that example gives (1,
// 0, 0) again. A zero scale axis cannot be undone and yields 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return Vector3(localScale_.x != 0 ? unrotated.x / localScale_.x : 0,
                   localScale_.y != 0 ? unrotated.y / localScale_.y : 0,
                   localScale_.z != 0 ? unrotated.z / localScale_.z : 0);
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    if (glm::length(axis) < 1e-9f) return;
    const Quaternion q = glm::angleAxis(glm::radians(angleDeg), glm::normalize(axis));
    // The offset from the pivot is turned, and the object's own rotation turns with it. A quarter
    // turn about Y around the origin takes (0, 0, 1) to (1, 0, 0).
    const Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

// Multiplying on the right turns about the object's own axes, not those of its parent.
void Transform::Rotate(const Vector3& eulerDeg) { SetLocalRotation(localRotation_ * Euler(eulerDeg)); }

}  // namespace engine
