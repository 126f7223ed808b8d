#include "engine/physics/detail/SlabPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

namespace {

constexpr std::size_t kFirstSlab = std::size_t{64} << 10;

}  // namespace

SlabPool::SlabPool(std::size_t blockSize, std::size_t alignment)
    : blockSize_(blockSize), stride_((std::max<std::size_t>(blockSize, 1) + alignment - 1) / alignment * alignment),
      alignment_(alignment) {}

SlabPool::~SlabPool() {
    for (const Slab& s : slabs_) std::free(s.bytes);
}

std::size_t SlabPool::reservedBytes() const {
    std::size_t total = 0;
    for (const Slab& s : slabs_) total += s.size;
    return total;
}

void SlabPool::Grow() {
    // Each slab twice the last, from 64 KB (or room for 16 blocks) up to 2 MB.
    std::size_t size = slabs_.empty() ? std::max(kFirstSlab, 16 * stride_) : std::min(2 * slabs_.back().size, kLargeSlab);
    size = std::max(size, stride_);
    const bool large = size >= kLargeSlab;
    const std::size_t align = large ? kLargeSlab : std::max<std::size_t>(alignment_, 64);
    size = (size + align - 1) / align * align;
    // posix_memalign rather than aligned_alloc: older Android C libraries lack the latter.
    void* memory = nullptr;
    if (posix_memalign(&memory, align, size) != 0 || !memory) throw std::bad_alloc();
    auto* bytes = static_cast<unsigned char*>(memory);
#if defined(MADV_HUGEPAGE)
    // Only a hint: a kernel without transparent huge pages keeps small ones.
    if (large) madvise(bytes, size, MADV_HUGEPAGE);
#endif
    slabs_.push_back({bytes, size});
    const std::size_t blocks = size / stride_;
    free_.reserve(free_.size() + blocks);
    // The last block first on the list, so the slab's blocks go out in address order.
    for (std::size_t i = blocks; i-- > 0;) free_.push_back(bytes + i * stride_);
}

void* SlabPool::Allocate() {
    if (free_.empty()) Grow();
    void* block = free_.back();
    free_.pop_back();
    ++inUse_;
    return block;
}

void SlabPool::Free(void* block) {
    if (!block) return;
    free_.push_back(block);
    --inUse_;
}

void SlabPool::ReleaseIfUnused() {
    if (inUse_ != 0) return;
    for (const Slab& s : slabs_) std::free(s.bytes);
    decltype(slabs_)().swap(slabs_);
    decltype(free_)().swap(free_);
}

bool SlabPool::Owns(const void* p) const {
    const auto* b = static_cast<const unsigned char*>(p);
    for (const Slab& s : slabs_)
        if (b >= s.bytes && b < s.bytes + s.size) return true;
    return false;
}

}  // namespace engine
