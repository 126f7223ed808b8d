/*
 * Decodes a recording's basic values from a byte buffer, moving pos_ forward only when a read
 * succeeds. A false result means the bytes ran out, unless malformed_ is set too, which marks
 * damage that more bytes would not cure.
 */
#include "app/ReplayByteReader.h"

#include <cstring>

namespace app {

bool ReplayByteReader::GetU8(uint8_t& v) {
    if (pos_ >= bytes_.size()) return false;
    v = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
}

// Seven bits per byte, lowest group first, with the high bit meaning more follow: AC 02 gives 44 +
// (2 << 7) = 300. A tenth byte that still asks for more is malformed.
bool ReplayByteReader::GetVarint(uint64_t& v) {
    v = 0;
    const size_t start = pos_;
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t b;
        if (!GetU8(b)) {
            pos_ = start;
            return false;
        }
        v |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return true;
    }
    malformed_ = true;
    pos_ = start;
    return false;
}

bool ReplayByteReader::GetU32(uint32_t& v) {
    if (bytes_.size() - pos_ < 4 || pos_ > bytes_.size()) return false;
    v = 0;
    // The inner cast keeps a byte of 0x80 or above from being sign-extended over the higher bits.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
}

bool ReplayByteReader::GetU64(uint64_t& v) {
    if (bytes_.size() - pos_ < 8 || pos_ > bytes_.size()) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return true;
}

bool ReplayByteReader::GetF32(float& v) {
    uint32_t bits;
    if (!GetU32(bits)) return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

bool ReplayByteReader::GetStr(std::string& s) {
    const size_t start = pos_;
    uint64_t n;
    if (!GetVarint(n)) return false;
    // Compared with what is left, since pos_ + n could overflow for a huge n.
    if (n > bytes_.size() - pos_) {
        // No recording holds a text of a gigabyte: such a length is damage, a shorter
        // one that runs past the end is a file cut inside the text.
        if (n > (uint64_t(1) << 30)) malformed_ = true;
        pos_ = start;
        return false;
    }
    s.assign(bytes_.substr(pos_, n));
    pos_ += n;
    return true;
}

}  // namespace app
