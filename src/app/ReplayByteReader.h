#pragma once
// Reads the replay file's values (the format is in ReplayBytes.h) back from a buffer.
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// Each Get reads one value of the format; it returns false, reading nothing further, when
// the buffer ends before the value does.
class ReplayByteReader {
public:
    explicit ReplayByteReader(std::string_view bytes) : bytes_(bytes) {}
    size_t pos() const { return pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    bool GetU8(uint8_t& v);
    bool GetVarint(uint64_t& v);
    bool GetU32(uint32_t& v);
    bool GetU64(uint64_t& v);
    bool GetF32(float& v);
    bool GetStr(std::string& s);
    // The bytes from `from` up to the current position.
    std::string_view Since(size_t from) const { return bytes_.substr(from, pos_ - from); }
    // A varint that does not fit 64 bits, or a length past the buffer that is plainly
    // not a cut (see GetStr): set when a Get failed for that reason.
    bool malformed() const { return malformed_; }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
    bool malformed_ = false;
};

}  // namespace app
