#pragma once
// UTF-8 helpers for the UI: texts are UTF-8 strings (Chinese and Latin alike), while
// lengths, character limits and Backspace work on whole characters (code points).
#include <string>
#include <vector>

namespace engine {

// Decodes a UTF-8 string. A malformed byte becomes U+FFFD and decoding goes on with
// the next byte, so a broken string never stops the UI.
std::vector<char32_t> Utf8Decode(const std::string& utf8);
std::string Utf8Encode(const std::vector<char32_t>& codePoints);
void Utf8Append(std::string& out, char32_t codePoint);
// The number of characters (code points) of a UTF-8 string.
size_t Utf8Length(const std::string& utf8);
// Removes the last character (not just its last byte); does nothing on an empty string.
void Utf8PopBack(std::string& utf8);
// True for characters drawn about as wide as they are tall (CJK ideographs, kana,
// Hangul, full-width forms, emoji); the text size estimate counts these as wide.
bool IsWideCharacter(char32_t c);

}  // namespace engine
