/*
 * Leaves out two passes of Bullet's step when they are not needed, and otherwise runs Bullet's
 * own.
 */
#include "engine/physics/detail/CrowdDynamicsWorld.h"

namespace engine {

void CrowdDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    const int n = m_nonStaticRigidBodies.size();
    // Manifolds left from an earlier step force Bullet's pass, which releases them first.
    bool continuous = m_predictiveManifolds.size() > 0;
    for (int i = 0; i < n && !continuous; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.f);
        continuous = body->getCcdSquareMotionThreshold() != 0;
    }
    if (continuous) btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
}

void CrowdDynamicsWorld::synchronizeMotionStates() {
    // Calling an empty std::function would throw, hence the test first.
    if (readBack && readBack()) return;
    btDiscreteDynamicsWorld::synchronizeMotionStates();
}

}  // namespace engine
