/*
 * Appends numbers and strings to the caller's buffer in the recording's layout, and computes the
 * checksum that both writer and reader run over those bytes.
 */
#include "app/ReplayBytes.h"

#include <array>
#include <cstring>

namespace app {

// Low seven bits go first, the high bit set while more follow: 300 becomes 0xAC 0x02, and 0 still
// takes one byte.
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
    // Undoes the last call's final inversion, so a checksum carries over pieces: Crc32(Crc32(0,
    // a), b) equals Crc32(0, a + b).
    crc = ~crc;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    return ~crc;
}

}  // namespace app
