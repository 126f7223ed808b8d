#pragma once
// Bullet's sequential impulse solver, turning an island's manifolds into contact rows as
// Bullet does but asking for each manifold, its points and its two bodies a few
// manifolds ahead. In a large crowd these lie all over memory and each manifold would
// otherwise wait on them in turn. Every manifold is still converted by Bullet's own code,
// in Bullet's order, so the rows, and the step, are the same.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/BulletVersion.h"

namespace engine {

class CrowdSolver : public btSequentialImpulseConstraintSolver {
public:
    // Gives back the rows, bodies and orders of the largest step so far: they are made
    // afresh in every step and hold nothing from one step to the next. Between steps only.
    void ReleaseSpare();

protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;
};

}  // namespace engine
