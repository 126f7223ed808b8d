#pragma once
// Blocks of one size for the physics world's many small objects (the colliders' records,
// Bullet's contact manifolds and its pair algorithms), cut from large slabs.
//
// A crowd of 3,000 units has some 16,000 manifolds and as many algorithms, and every step
// walks all of them several times. Bullet keeps the first 4,096 of each in a pool and
// takes every one past that from the heap, one by one, between whatever else is being
// allocated: the crowd's contacts end up spread over many pages among unrelated memory,
// and the walks pay for the address translations as well as for the data. Here they lie
// side by side in slabs; a slab of 2 MB is placed on a 2 MB boundary and offered to the
// kernel as a huge page, so that one translation covers more than 2,000 manifolds. A
// small world stays small: the first slabs are small and each doubles, up to 2 MB.
//
// A freed block is handed out again first; a fresh slab's blocks go out in address
// order. The slabs go back to the system with the pool, or once no block is in use
// (ReleaseIfUnused: a scene went, and with it its crowd).
#include <cstddef>
#include <vector>

namespace engine {

class SlabPool {
public:
    // Blocks of `blockSize` bytes, each starting on a multiple of `alignment` (a power
    // of two, at most 4096).
    SlabPool(std::size_t blockSize, std::size_t alignment);
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    void* Allocate();
    void Free(void* block);  // a block this pool gave out
    bool Owns(const void* p) const;
    // Frees every slab when no block is out; otherwise keeps them all.
    void ReleaseIfUnused();

    std::size_t blockSize() const { return blockSize_; }
    std::size_t reservedBytes() const;
    std::size_t inUse() const { return inUse_; }

    static constexpr std::size_t kLargeSlab = std::size_t{2} << 20;

private:
    void Grow();

    std::size_t blockSize_;
    std::size_t stride_;
    std::size_t alignment_;
    struct Slab {
        unsigned char* bytes;
        std::size_t size;
    };
    std::vector<Slab> slabs_;
    std::vector<void*> free_;  // the last is handed out first
    std::size_t inUse_ = 0;
};

}  // namespace engine
