// The slabs the physics world keeps its records, manifolds and pair algorithms in: blocks
// that never overlap, each on its alignment, a fresh slab's in address order and a freed
// one handed out again first; large slabs on a 2 MB boundary; all of them given back
// once no block is out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/detail/SlabPool.h"

namespace {

using engine::SlabPool;

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(SlabPoolTest, BlocksAreApartAlignedAndFromItsSlabs) {
    // A manifold's size on whole lines, and an algorithm's on 16 bytes; enough of either
    // to go through the small slabs into several large ones.
    struct Case {
        std::size_t size, alignment;
        int blocks;
    };
    for (const Case c : {Case{880, 64, 6000}, Case{192, 16, 30000}, Case{1, 8, 100}}) {
        SCOPED_TRACE(c.size);
        SlabPool pool(c.size, c.alignment);
        EXPECT_EQ(pool.reservedBytes(), 0u);  // nothing until asked
        std::vector<void*> blocks;
        for (int i = 0; i < c.blocks; ++i) {
            void* b = pool.Allocate();
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(Address(b) % c.alignment, 0u);
            EXPECT_TRUE(pool.Owns(b));
            std::memset(b, 0xab, c.size);  // the whole block is the caller's
            blocks.push_back(b);
        }
        std::vector<std::uintptr_t> sorted;
        for (void* b : blocks) sorted.push_back(Address(b));
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], c.size) << "blocks overlap";
        EXPECT_GE(pool.reservedBytes(), c.size * static_cast<std::size_t>(c.blocks));
        const int elsewhere = 0;
        EXPECT_FALSE(pool.Owns(&elsewhere));
        for (void* b : blocks) pool.Free(b);
    }
}

TEST(SlabPoolTest, AFreshSlabGoesOutInOrderAndAFreedBlockComesBackFirst) {
    SlabPool pool(100, 64);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    void* c = pool.Allocate();
    EXPECT_EQ(Address(b) - Address(a), 128u);
    EXPECT_EQ(Address(c) - Address(b), 128u);
    pool.Free(b);
    EXPECT_EQ(pool.Allocate(), b);
    pool.Free(a);
    pool.Free(c);
    EXPECT_EQ(pool.Allocate(), c);
    EXPECT_EQ(pool.Allocate(), a);
}

// A scene's crowd leaves its slabs behind: they go once its last block is back, not before,
// and the pool serves the next crowd afresh.
TEST(SlabPoolTest, TheSlabsGoOnlyOnceNoBlockIsOut) {
    SlabPool pool(880, 64);
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i) blocks.push_back(pool.Allocate());
    const std::size_t crowd = pool.reservedBytes();
    EXPECT_EQ(pool.inUse(), 3000u);
    void* kept = blocks.back();
    blocks.pop_back();
    for (void* b : blocks) pool.Free(b);
    pool.ReleaseIfUnused();
    EXPECT_EQ(pool.reservedBytes(), crowd);  // one block still out
    EXPECT_TRUE(pool.Owns(kept));
    pool.Free(kept);
    pool.ReleaseIfUnused();
    EXPECT_EQ(pool.reservedBytes(), 0u);
    EXPECT_FALSE(pool.Owns(kept));
    void* again = pool.Allocate();
    EXPECT_TRUE(pool.Owns(again));
    EXPECT_LT(pool.reservedBytes(), crowd);
    pool.Free(again);
}

TEST(SlabPoolTest, LargeSlabsSitOnTheirOwnSize) {
    SlabPool pool(880, 64);
    // Small slabs double up to the large size; past 16 MB of blocks, most are large ones,
    // and each large slab's first block sits on a 2 MB boundary.
    std::vector<void*> blocks;
    while (pool.reservedBytes() < 8 * SlabPool::kLargeSlab) blocks.push_back(pool.Allocate());
    const auto onBoundary = std::count_if(blocks.begin(), blocks.end(),
                                          [](void* b) { return Address(b) % SlabPool::kLargeSlab == 0; });
    EXPECT_GE(onBoundary, 6);
    for (void* b : blocks) pool.Free(b);
}

}  // namespace
