#pragma once
// Pair serials to a pair's place in a step's touching list: open addressing over a
// power-of-two table at most half full, cleared by a step counter instead of a sweep.
#include <cstddef>
#include <vector>

namespace engine {

class PairTable {
public:
    void Reset(size_t count) {
        size_t want = 16;
        while (want < count * 2) want *= 2;
        if (slots_.size() < want) slots_.assign(want, Slot{});
        mask_ = slots_.size() - 1;
        if (++stamp_ == 0) {  // the counter wrapped: every slot is stale for real
            slots_.assign(slots_.size(), Slot{});
            stamp_ = 1;
        }
    }
    // False when the pair is in already (the first stays).
    bool Insert(unsigned long long s0, unsigned long long s1, unsigned index) {
        for (size_t i = Hash(s0, s1) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.stamp != stamp_) {
                slot = Slot{s0, s1, index, stamp_};
                return true;
            }
            if (slot.s0 == s0 && slot.s1 == s1) return false;
        }
    }
    int Find(unsigned long long s0, unsigned long long s1) const {
        for (size_t i = Hash(s0, s1) & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.stamp != stamp_) return -1;
            if (slot.s0 == s0 && slot.s1 == s1) return static_cast<int>(slot.index);
        }
    }

private:
    struct Slot {
        unsigned long long s0 = 0, s1 = 0;
        unsigned index = 0;
        unsigned stamp = 0;
    };
    static size_t Hash(unsigned long long s0, unsigned long long s1) {
        unsigned long long h = s0 * 0x9E3779B97F4A7C15ull ^ (s1 + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h ^ (h >> 29));
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    unsigned stamp_ = 0;
};

}  // namespace engine
