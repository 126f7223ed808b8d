#pragma once
// The Bullet the tuned world was checked against. CrowdDynamicsWorld, CrowdDispatcher and
// CrowdSolver override Bullet's passes and read its protected members, and lean on what
// those passes do and in which order: that the predictive-contact pass only ever serves
// bodies with a motion threshold, where the motion states are handed their poses, how the
// dispatcher adds and releases manifolds. Another Bullet may do any of it otherwise, with
// no compile error to say so. On an upgrade, rerun the differential tests that step the
// tuned world beside Bullet's own (CrowdDynamicsWorldTest.*) and the unit-step benchmark,
// then move this pin.
#include <LinearMath/btScalar.h>

static_assert(BT_BULLET_VERSION == 324,
              "The tuned Bullet world (CrowdDynamicsWorld, CrowdDispatcher, CrowdSolver) was checked "
              "against Bullet 3.24: on another version rerun quillmar_tests "
              "--gtest_filter='CrowdDynamicsWorldTest.*' (it steps the tuned world beside Bullet's own) "
              "and the UnitStep benchmark, then move the pin in engine/physics/detail/BulletVersion.h");
