#include "engine/physics/detail/CrowdSolver.h"

#include "engine/physics/detail/Prefetch.h"

namespace engine {

namespace {

// First the manifold's own line (its bodies and point count) and its first point, then,
// once that has arrived, the rest of its points and its bodies.
constexpr int kManifoldAhead = 8;
constexpr int kBodiesAhead = 4;

// A body as the solver reads it: the rigid body's own part, with its mass, inertia,
// velocities and factors (the collision pass has just read the collision object's lines).
void FetchBody(const btCollisionObject* o) {
    const int from = static_cast<int>(sizeof(btCollisionObject)) & ~63;
    for (int at = from; at < static_cast<int>(sizeof(btRigidBody)); at += 64) Fetch(o, at);
}

}  // namespace

void CrowdSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
    for (int i = 0; i < count; ++i) {
        if (i + kManifoldAhead < count) {
            const btPersistentManifold* m = manifolds[i + kManifoldAhead];
            FetchManifoldHead(m);
            FetchPoint(m->getContactPoint(0));
        }
        if (i + kBodiesAhead < count) {
            const btPersistentManifold* m = manifolds[i + kBodiesAhead];
            for (int k = 1; k < m->getNumContacts(); ++k) FetchPoint(m->getContactPoint(k));
            FetchBody(m->getBody0());
            FetchBody(m->getBody1());
        }
        convertContact(manifolds[i], info);
    }
}

void CrowdSolver::ReleaseSpare() {
    m_tmpSolverBodyPool.clear();
    m_tmpSolverContactConstraintPool.clear();
    m_tmpSolverNonContactConstraintPool.clear();
    m_tmpSolverContactFrictionConstraintPool.clear();
    m_tmpSolverContactRollingFrictionConstraintPool.clear();
    m_orderTmpConstraintPool.clear();
    m_orderNonContactConstraintPool.clear();
    m_orderFrictionConstraintPool.clear();
    m_tmpConstraintSizesPool.clear();
    m_kinematicBodyUniqueIdToSolverBodyTable.clear();
}

}  // namespace engine
