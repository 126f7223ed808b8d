#pragma once
// Bullet's collision dispatcher, walking the touching-box pairs as Bullet does but asking
// for each pair's memory a few pairs ahead, keeping a tag beside each manifold, and
// placing the manifolds and pair algorithms in slabs of their own (see SlabPool).
//
// A crowd's pairs, bodies, shapes, contact algorithms and manifolds lie all over memory,
// and once the crowd outgrows the cache every pair waits on five or six of them in turn;
// fetched ahead, they arrive together.
// Only the order of fetching changes: every pair is worked out by Bullet's own near
// callback, in Bullet's order, so the contacts found are the same.
//
// The tags are the contact bookkeeping's: each says where the manifold's pair stood in the
// list of touching pairs the last time that list was made, so that a pair that goes on
// touching is found again without a search. They follow the manifolds as Bullet adds them
// to the end of its list and fills a released one's place with the last.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/detail/BulletVersion.h"
#include "engine/physics/detail/SlabPool.h"

namespace engine {

class CrowdDispatcher : public btCollisionDispatcher {
public:
    explicit CrowdDispatcher(btCollisionConfiguration* config);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    // Made and released as Bullet does, in memory of the dispatcher's own.
    btPersistentManifold* getNewManifold(const btCollisionObject* body0, const btCollisionObject* body1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* ptr) override;

    // Which list of touching pairs a tag speaks of (0: none yet), and the pair's place in it.
    struct Tag {
        std::uint32_t list = 0;
        std::uint32_t index = 0;
    };
    // One per manifold, in the order of getInternalManifoldPointer().
    Tag* tags() { return tags_.data(); }
    // Forgets every tag (the list counter came round).
    void ClearTags() { tags_.assign(tags_.size(), Tag{}); }
    // Gives back the room of the largest crowd so far: the list of manifolds and the tags
    // shrink to the manifolds there are, in their order, and once no manifold or algorithm
    // is left their slabs go too. Between steps only.
    void ReleaseSpare();

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    // Asks for what the pairs a few places after `index` in `pairs` will need.
    void FetchAhead(const btBroadphasePair* pairs, int index, int count);

    const btBroadphasePairArray* pairs_ = nullptr;  // the pairs being walked, while they are
    btManifoldArray manifolds_;                     // scratch, reused from pair to pair
    // The first manifold of each pair the middle round reached, for the near round.
    struct Ahead {
        int pair = -1;
        const btPersistentManifold* manifold = nullptr;
    };
    static constexpr int kAheadSlots = 8;
    Ahead ahead_[kAheadSlots];
    std::vector<Tag> tags_;
    // Each manifold starts on a cache line: then its bodies, point count and thresholds,
    // read before anything else of it, all lie in its last line (see FetchManifoldHead).
    SlabPool manifoldSlabs_{sizeof(btPersistentManifold), 64};
    SlabPool algorithmSlabs_;
};

}  // namespace engine
