#include "engine/physics/detail/CrowdDispatcher.h"

#include "engine/physics/detail/Prefetch.h"
#include "engine/physics/detail/SpareCapacity.h"

#include <LinearMath/btPoolAllocator.h>

#include <new>

namespace engine {

namespace {

// How far ahead each round asks: first for a pair's proxies and contact algorithm, then,
// once those are in, for the bodies and manifold they point to, and last for the shapes
// and the manifold's points, which only the arrived bodies and manifold can name.
constexpr int kFar = 12;
constexpr int kMiddle = 6;
constexpr int kNear = 3;

const btCollisionObject* Body(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

// Names a body's shape field, which Bullet keeps protected, to find where it lies.
struct BodyLayout : btCollisionObject {
    static constexpr auto kShape = &BodyLayout::m_collisionShape;
};

// The parts of a body that the near callback and the contact algorithms read: its pose,
// and the line holding its shape, flags, island and activation.
void FetchBody(const btCollisionObject* o) {
    Fetch(&o->getWorldTransform());
    Fetch(&o->getWorldTransform(), 48);
    Fetch(&(o->*BodyLayout::kShape));
}

}  // namespace

CrowdDispatcher::CrowdDispatcher(btCollisionConfiguration* config)
    // Room for the largest algorithm the configuration makes, as its own pool has.
    : btCollisionDispatcher(config),
      algorithmSlabs_(static_cast<std::size_t>(config->getCollisionAlgorithmPool()->getElementSize()), 16) {
    setNearCallback(&CrowdDispatcher::NearCallback);
}

void CrowdDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                                btDispatcher* dispatcher) {
    pairs_ = &pairCache->getOverlappingPairArray();
    for (Ahead& slot : ahead_) slot = Ahead{};  // the last walk's manifolds may be gone
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
    pairs_ = nullptr;
}

btPersistentManifold* CrowdDispatcher::getNewManifold(const btCollisionObject* body0, const btCollisionObject* body1) {
    // The thresholds as Bullet's dispatcher sets them.
    const btScalar breaking =
        (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
            ? btMin(body0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                    body1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
            : gContactBreakingThreshold;
    const btScalar processing = btMin(body0->getContactProcessingThreshold(), body1->getContactProcessingThreshold());
    auto* m = new (manifoldSlabs_.Allocate()) btPersistentManifold(body0, body1, 0, breaking, processing);
    m->m_index1a = m_manifoldsPtr.size();
    m_manifoldsPtr.push_back(m);
    tags_.push_back(Tag{});
    return m;
}

void CrowdDispatcher::releaseManifold(btPersistentManifold* manifold) {
    clearManifold(manifold);
    // The last manifold, with its tag, moves into the released one's place.
    const int at = manifold->m_index1a;
    const int last = m_manifoldsPtr.size() - 1;
    m_manifoldsPtr.swap(at, last);
    m_manifoldsPtr[at]->m_index1a = at;
    m_manifoldsPtr.pop_back();
    tags_[static_cast<size_t>(at)] = tags_.back();
    tags_.pop_back();
    manifold->~btPersistentManifold();
    manifoldSlabs_.Free(manifold);
}

void* CrowdDispatcher::allocateCollisionAlgorithm(int size) {
    if (static_cast<std::size_t>(size) <= algorithmSlabs_.blockSize()) return algorithmSlabs_.Allocate();
    return btAlignedAlloc(static_cast<size_t>(size), 16);  // larger than any the configuration makes
}

void CrowdDispatcher::freeCollisionAlgorithm(void* ptr) {
    if (algorithmSlabs_.Owns(ptr)) algorithmSlabs_.Free(ptr);
    else btAlignedFree(ptr);
}

void CrowdDispatcher::ReleaseSpare() {
    engine::ReleaseSpare(m_manifoldsPtr);
    tags_.shrink_to_fit();
    manifolds_.clear();
    // With the last pair gone, so go the slabs of the largest crowd so far.
    manifoldSlabs_.ReleaseIfUnused();
    algorithmSlabs_.ReleaseIfUnused();
}

void CrowdDispatcher::FetchAhead(const btBroadphasePair* at, int i, int count) {
    if (i + kFar < count) {
        const btBroadphasePair& far = at[i + kFar];
        Fetch(far.m_pProxy0);
        Fetch(far.m_pProxy1);
        if (far.m_algorithm) {  // Bullet's algorithms are up to 128 bytes, on any 16-byte boundary
            Fetch(far.m_algorithm);
            Fetch(far.m_algorithm, 64);
            Fetch(far.m_algorithm, 127);
        }
    }
    if (i + kMiddle < count) {
        const btBroadphasePair& middle = at[i + kMiddle];
        FetchBody(Body(middle.m_pProxy0));
        FetchBody(Body(middle.m_pProxy1));
        Ahead& slot = ahead_[(i + kMiddle) % kAheadSlots];
        slot = {i + kMiddle, nullptr};
        if (middle.m_algorithm) {
            manifolds_.resize(0);
            middle.m_algorithm->getAllContactManifolds(manifolds_);
            for (int k = 0; k < manifolds_.size(); ++k) {
                const btPersistentManifold* m = manifolds_[k];
                FetchManifoldHead(m);
                FetchPoint(m->getContactPoint(0));
            }
            if (manifolds_.size() > 0) slot.manifold = manifolds_[0];
        }
    }
    if (i + kNear < count) {
        const btBroadphasePair& near = at[i + kNear];
        Fetch(Body(near.m_pProxy0)->getCollisionShape());
        Fetch(Body(near.m_pProxy1)->getCollisionShape());
        // The manifold the middle round found for this pair, if it was this pair's.
        if (const Ahead& slot = ahead_[(i + kNear) % kAheadSlots]; slot.pair == i + kNear && slot.manifold)
            for (int p = 1; p < slot.manifold->getNumContacts(); ++p) FetchPoint(slot.manifold->getContactPoint(p));
    }
}

void CrowdDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    auto& self = static_cast<CrowdDispatcher&>(dispatcher);
    // Bullet walks its pair array front to back, so the pairs behind this one in the
    // array are the next ones worked out. The array is looked at afresh each time, and a
    // pair from anywhere else is simply not fetched for.
    if (self.pairs_ && self.pairs_->size() > 0) {
        const btBroadphasePair* at = &(*self.pairs_)[0];
        const int count = self.pairs_->size();
        if (&pair >= at && &pair < at + count) self.FetchAhead(at, static_cast<int>(&pair - at), count);
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine
