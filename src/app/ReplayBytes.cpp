#include "app/ReplayBytes.h"

#include <array>
#include <cstring>

namespace app {

void ReplayBytes::PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

void ReplayBytes::PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void ReplayBytes::PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void ReplayBytes::PutF32(std::string& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(out, bits);
}

void ReplayBytes::PutStr(std::string& out, std::string_view s) {
    PutVarint(out, s.size());
    out.append(s);
}

uint32_t ReplayBytes::Crc32(uint32_t crc, std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    return ~crc;
}

bool ReplayByteReader::GetU8(uint8_t& v) {
    if (pos_ >= bytes_.size()) return false;
    v = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
}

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
