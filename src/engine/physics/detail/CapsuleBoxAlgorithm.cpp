#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <new>

namespace engine {

namespace {

// Below this the cores count as touching: the direction between them is no longer sure.
constexpr btScalar kCoreTouch2 = btScalar(1e-8);
// Squared distances this close count as equal along a flat stretch.
constexpr btScalar kFlatTolerance = btScalar(1e-5);

btScalar Distance2At(const btVector3& a, const btVector3& d, const btVector3& half, btScalar t) {
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar p = a[i] + d[i] * t;
        const btScalar out = p > half[i] ? p - half[i] : p < -half[i] ? -half[i] - p : btScalar(0);
        sum += out * out;
    }
    return sum;
}

}  // namespace

SegmentBoxClosest ClosestSegmentBox(const btVector3& a, const btVector3& b, const btVector3& half) {
    // The squared distance along the segment is convex and, between the parameters where
    // the segment crosses a face plane of the box, a quadratic in t: its minimum is at an
    // interval's stationary point or at one of its ends.
    const btVector3 d = b - a;
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (btScalar plane : {half[i], -half[i]}) {
            const btScalar t = (plane - a[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    for (int i = 1; i < n; ++i)  // at most eight: an insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);

    btScalar bestT = 0, bestEnd = 0, best = Distance2At(a, d, half, 0);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        if (!(t1 > t0)) continue;
        const btScalar mid = (t0 + t1) * btScalar(0.5);
        // Within the interval each axis is either inside the slab or beyond one face.
        btScalar qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar p = a[i] + d[i] * mid;
            if (p <= half[i] && p >= -half[i]) continue;
            const btScalar face = p > half[i] ? half[i] : -half[i];
            qa += d[i] * d[i];
            qb += d[i] * (a[i] - face);
        }
        if (qa > 0) {
            const btScalar t = std::clamp(-qb / qa, t0, t1);
            const btScalar value = Distance2At(a, d, half, t);
            if (value < best) {
                best = value;
                bestT = bestEnd = t;
            }
        } else {
            // A flat stretch: the segment runs along a face (or an edge), the same
            // distance all the way; both its ends are closest points.
            const btScalar value = Distance2At(a, d, half, mid);
            if (value < best * (1 - kFlatTolerance)) {
                best = value;
                bestT = t0;
                bestEnd = t1;
            } else if (value <= best && bestEnd == t0) {
                bestEnd = t1;  // continues the stretch before it
            }
        }
        const btScalar end = Distance2At(a, d, half, t1);
        if (end < best * (1 - kFlatTolerance)) {
            best = end;
            bestT = bestEnd = t1;
        }
    }
    SegmentBoxClosest r;
    r.t = bestT;
    r.tEnd = bestEnd;
    const btVector3 p = a + d * bestT;
    r.onBox.setValue(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
                     std::clamp(p.z(), -half.z(), half.z()));
    r.distance2 = best;
    return r;
}

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped, btConvexPenetrationDepthSolver* penetration)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(manifold), penetration_(penetration), swapped_(swapped) {}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                               const btCollisionObjectWrapper* body0,
                                                                               const btCollisionObjectWrapper* body1) {
    // The dispatcher's pool holds blocks the size of Bullet's largest pair algorithm.
    static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (mem) CapsuleBoxAlgorithm(ci.m_manifold, ci, body0, body1, m_swapped, penetration);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);

    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();

    // The capsule's core segment in the box's frame.
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btTransform toBox = boxPose.inverseTimes(capsulePose);
    const btVector3 a = toBox(-axis), b = toBox(axis);
    const SegmentBoxClosest c = ClosestSegmentBox(a, b, box->getHalfExtentsWithoutMargin());
    if (c.distance2 <= kCoreTouch2) {
        General(body0, body1, info, result);
    } else {
        const btScalar core = btSqrt(c.distance2);
        const btScalar margins = capsule->getMargin() + box->getMargin();
        const btScalar depth = core - margins;
        if (depth < manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold) {
            // Along a flat stretch (the segment runs along a face) the middle of it: one
            // point a step, as GJK gives, and the manifold gathers the rest as it moves.
            const btScalar t = (c.t + c.tEnd) * btScalar(0.5);
            const btVector3 onSegment = a + (b - a) * t;
            const btVector3 onBoxCore = c.onBox + (b - a) * (t - c.t);
            const btVector3 normal = boxPose.getBasis() * ((onSegment - onBoxCore) / core);  // from the box out
            const btVector3 onBox = boxPose(onBoxCore) + normal * box->getMargin();
            // The result wants the normal on body 1 and the point on body 1.
            if (swapped_) result->addContactPoint(-normal, onBox + normal * depth, depth);
            else result->addContactPoint(normal, onBox, depth);
        }
    }
    if (ownManifold_) result->refreshContactPoints();
}

void CapsuleBoxAlgorithm::General(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                  const btDispatcherInfo& info, btManifoldResult* result) {
    const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
    const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(shape0, shape1, &simplex, penetration_);
    btGjkPairDetector::ClosestPointInput input;
    const btScalar reach = shape0->getMargin() + shape1->getMargin() + manifold_->getContactBreakingThreshold() +
                           result->m_closestPointDistanceThreshold;
    input.m_maximumDistanceSquared = reach * reach;
    input.m_transformA = body0->getWorldTransform();
    input.m_transformB = body1->getWorldTransform();
    gjk.getClosestPoints(input, *result, info.m_debugDraw);
}

}  // namespace engine
