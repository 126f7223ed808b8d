#pragma once
// Asking for memory before it is read, for the game's dispatcher and solver.
#include <btBulletCollisionCommon.h>

namespace engine {

inline void Fetch(const void* p, int offset = 0) { __builtin_prefetch(static_cast<const char*>(p) + offset); }

// A contact point spans four lines, and refreshing or converting it reads most of them.
inline void FetchPoint(const btManifoldPoint& p) {
    for (int at = 0; at < static_cast<int>(sizeof(btManifoldPoint)); at += 64) Fetch(&p, at);
}

}  // namespace engine
