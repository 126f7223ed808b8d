/*
 * Compares two vectors one component at a time, so a failure names the axis.
 */
#pragma once
// Vector comparisons for tests.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

inline void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
