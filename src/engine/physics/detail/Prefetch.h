#pragma once
// Asking for memory before it is read, for the game's dispatcher and solver.
#include <btBulletCollisionCommon.h>

namespace engine {

inline void Fetch(const void* p, int offset = 0) { __builtin_prefetch(static_cast<const char*>(p) + offset); }

// A manifold's bodies, point count and thresholds lie together behind its points, ending
// with its place in the dispatcher's list: the line holding that place holds them all
// when the manifold starts on a line, as the game's dispatcher places them.
inline void FetchManifoldHead(const btPersistentManifold* m) { Fetch(&m->m_index1a); }

// A contact point spans four lines, and refreshing or converting it reads most of them.
inline void FetchPoint(const btManifoldPoint& p) {
    for (int at = 0; at < static_cast<int>(sizeof(btManifoldPoint)); at += 64) Fetch(&p, at);
}

}  // namespace engine
