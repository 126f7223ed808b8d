#pragma once
// Bullet's collision dispatcher, walking the touching-box pairs as Bullet does but asking
// for each pair's memory a few pairs ahead. A crowd's pairs, bodies, shapes, contact
// algorithms and manifolds lie all over memory, and once the crowd outgrows the cache
// every pair waits on five or six of them in turn; fetched ahead, they arrive together.
// Only the order of fetching changes: every pair is worked out by Bullet's own near
// callback, in Bullet's order, so the contacts found are the same.
#include <btBulletCollisionCommon.h>

namespace engine {

class CrowdDispatcher : public btCollisionDispatcher {
public:
    explicit CrowdDispatcher(btCollisionConfiguration* config);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    // Asks for what the pairs a few places behind `index` in `pairs` will need.
    void FetchAhead(const btBroadphasePair* pairs, int index, int count);

    const btBroadphasePairArray* pairs_ = nullptr;  // the pairs being walked, while they are
    btManifoldArray manifolds_;                     // scratch, reused from pair to pair
};

}  // namespace engine
