#pragma once
// Pair serials to a pair's place in a step's touching list: open addressing over a
// power-of-two table at most two thirds full, cleared by a step counter instead of a sweep.
//
// A crowd's step looks up every one of its ten thousand pairs at random places, so the
// table is kept small enough to stay in the core's cache: a slot holds only the low halves
// of the two serials, and a slot that looks like the pair is confirmed against the list
// through `same(index)`, which says whether the list's entry at index is the pair.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PairTable {
public:
    void Reset(size_t count) {
        size_t want = 16;
        while (want * 2 < count * 3) want *= 2;
        if (slots_.size() < want) slots_.assign(want, Slot{});
        mask_ = slots_.size() - 1;
        if (++stamp_ == 0) {  // the counter wrapped: every slot is stale for real
            slots_.assign(slots_.size(), Slot{});
            stamp_ = 1;
        }
    }
    // False when the pair is in already (the first stays).
    template <class Same>
    bool Insert(unsigned long long s0, unsigned long long s1, unsigned index, Same same) {
        const auto lo0 = static_cast<std::uint32_t>(s0), lo1 = static_cast<std::uint32_t>(s1);
        for (size_t i = Hash(s0, s1) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.stamp != stamp_) {
                slot = Slot{lo0, lo1, index, stamp_};
                return true;
            }
            if (slot.lo0 == lo0 && slot.lo1 == lo1 && same(slot.index)) return false;
        }
    }
    // The pair's index, or -1.
    template <class Same>
    int Find(unsigned long long s0, unsigned long long s1, Same same) const {
        const auto lo0 = static_cast<std::uint32_t>(s0), lo1 = static_cast<std::uint32_t>(s1);
        for (size_t i = Hash(s0, s1) & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.stamp != stamp_) return -1;
            if (slot.lo0 == lo0 && slot.lo1 == lo1 && same(slot.index)) return static_cast<int>(slot.index);
        }
    }

private:
    struct Slot {
        std::uint32_t lo0 = 0, lo1 = 0;
        std::uint32_t index = 0;
        std::uint32_t stamp = 0;
    };
    static size_t Hash(unsigned long long s0, unsigned long long s1) {
        unsigned long long h = s0 * 0x9E3779B97F4A7C15ull ^ (s1 + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h ^ (h >> 29));
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    std::uint32_t stamp_ = 0;
};

}  // namespace engine
