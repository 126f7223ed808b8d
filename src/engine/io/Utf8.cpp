/*
 * Converts between UTF-8 bytes and code points. Decoding, counting and removing the last character
 * all step through DecodeOne, so they agree on where a character ends even in malformed text.
 * Encoding goes through Utf8Append, which replaces values that are not characters, so its output
 * is well formed.
 */
#include "engine/io/Utf8.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Reads one character at `i` and advances `i` past it.
char32_t DecodeOne(const std::string& s, size_t& i) {
    // char may be signed, and a negative value would break the range test below.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The leading bits give the number of bytes that follow. The minimum is the smallest value
    // that needs this length, kept for the overlong check.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The last byte needed is at i + extra: with i = 1, extra = 2 and 3 bytes in all, index 3 is
    // past the end.
    if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if (!IsContinuation(b)) {
            // Skips the lead byte only, since the offending byte may start a character itself: C3
            // 41 gives U+FFFD and then "A".
            ++i;
            return kReplacement;
        }
        // Each following byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < minimum || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}
}  // namespace

std::vector<char32_t> Utf8Decode(const std::string& utf8) {
    std::vector<char32_t> out;
    // A character takes at least one byte, so the byte count is an upper limit and the vector
    // never regrows.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) out.push_back(DecodeOne(utf8, i));
    return out;
}

void Utf8Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 splits into 3 and 0x29, giving C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8Encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    // Only a lower limit: characters from U+0080 up take more bytes and the string grows.
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) Utf8Append(out, c);
    return out;
}

size_t Utf8Length(const std::string& utf8) {
    size_t n = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        DecodeOne(utf8, i);
        ++n;
    }
    return n;
}

void Utf8PopBack(std::string& utf8) {
    if (utf8.empty()) return;
    // Decode forward so a malformed tail loses exactly one (replacement) character.
    size_t i = 0, last = 0;
    while (i < utf8.size()) {
        last = i;
        DecodeOne(utf8, i);
    }
    // Everything from the last start goes. In 61 E4 B8 the cut-short E4 and the stray B8 are
    // separate characters, so only B8 is removed.
    utf8.erase(last);
}

bool IsWideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||   // Hangul Jamo
           (c >= 0x2E80 && c <= 0xA4CF) ||   // CJK radicals .. Yi, including kana and ideographs
           (c >= 0xAC00 && c <= 0xD7A3) ||   // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||   // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x1F300 && c <= 0x1FAFF) ||  // emoji
           (c >= 0x20000 && c <= 0x3FFFD);    // CJK extensions
}

}  // namespace engine
