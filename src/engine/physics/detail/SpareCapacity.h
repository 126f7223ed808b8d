#pragma once
// Bullet's arrays keep the room their largest fill ever needed; between two scenes that
// room belongs to a crowd that is gone. Shrinks an array to what it holds, order kept.
#include <LinearMath/btAlignedObjectArray.h>

namespace engine {

template <class T>
void ReleaseSpare(btAlignedObjectArray<T>& a) {
    if (a.capacity() == a.size()) return;
    // A copy is made exactly as large as its source; clear() gives the old block back.
    const btAlignedObjectArray<T> kept(a);
    a.clear();
    if (kept.size() > 0) a = kept;
}

}  // namespace engine
