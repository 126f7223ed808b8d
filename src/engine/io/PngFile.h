#pragma once
// Reading and writing PNG pictures as 8-bit RGBA, rows from the top down (libpng).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

class PngFile {
public:
    // Any PNG colour type and bit depth is converted to RGBA. On failure returns false and
    // sets `error` to one line naming the file and the fault.
    static bool Read(const std::filesystem::path& file, Image8* out, std::string* error);
    // Writes `image` (top row first); false with a reason when the file cannot be written.
    static bool Write(const std::filesystem::path& file, const Image8& image, std::string* error);
};

}  // namespace engine
