#pragma once
// Contacts between a capsule and a box, the pair a crowd meets most: every unit stands on
// the floor, and leans on the wall, the rails and the dice. Bullet treats the pair as two
// general convex shapes and runs GJK on it, which needs many support-point rounds for a
// segment against a box face. Here the capsule's core segment is measured against the
// box's core exactly (the same shapes GJK sees: both grown by their collision margins),
// in a few dozen operations; only when the two cores overlap, a penetration deeper than
// the capsule's radius, does it hand the pair to GJK and its penetration solver as Bullet
// would. Private to the engine's physics files.
#include <btBulletCollisionCommon.h>

namespace engine {

// The closest points of the segment a..b and the axis-aligned box [-half, half] (all in
// the box's frame): the segment parameter t in [0, 1], the closest point of the box, and
// the squared distance, 0 when the segment touches or crosses the box.
struct SegmentBoxClosest {
    btScalar t = 0;
    btScalar tEnd = 0;  // beyond t when a whole stretch t..tEnd is closest (along a face)
    btVector3 onBox{0, 0, 0};
    btScalar distance2 = 0;
};
SegmentBoxClosest ClosestSegmentBox(const btVector3& a, const btVector3& b, const btVector3& half);

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool swapped,
                        btConvexPenetrationDepthSolver* penetration);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        return 1;  // no continuous collision in this world
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btConvexPenetrationDepthSolver* penetration, bool swapped) : penetration(penetration) {
            m_swapped = swapped;
        }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btConvexPenetrationDepthSolver* penetration;
    };

private:
    // GJK and the penetration solver, as Bullet's convex pair does it.
    void General(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                 const btDispatcherInfo& info, btManifoldResult* result);

    btPersistentManifold* manifold_;
    btConvexPenetrationDepthSolver* penetration_;
    bool ownManifold_ = false;
    bool swapped_;
};

}  // namespace engine
