/*
 * Moves RGBA pictures between disk and Image8 through libpng's simplified png_image interface.
 * Read parses the header first, sizes the buffer from it and then decodes into that buffer, while
 * Write checks buffer against dimensions and encodes in one call.
 */
#include "engine/io/PngFile.h"

#include <png.h>

#include <cstring>

namespace engine {

bool PngFile::Read(const std::filesystem::path& file, Image8* out, std::string* error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.string().c_str())) {
        if (error) *error = file.string() + ": " + img.message;
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE and the decode, which both depend on it: 3 by 2 pixels
    // take 3 * 2 * 4 = 24 bytes.
    img.format = PNG_FORMAT_RGBA;
    out->width = static_cast<int>(img.width);
    out->height = static_cast<int>(img.height);
    out->rgba.assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, out->rgba.data(), 0, nullptr)) {
        if (error) *error = file.string() + ": " + img.message;
        png_image_free(&img);
        out->rgba.clear();
        out->width = out->height = 0;
        return false;
    }
    return true;
}

bool PngFile::Write(const std::filesystem::path& file, const Image8& image, std::string* error) {
    // libpng gets a bare pointer, so the length is checked here. Widening comes first because
    // 32768 * 32768 * 4 overflows int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        if (error) *error = file.string() + ": no picture to write";
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, file.string().c_str(), 0, image.rgba.data(), 0, nullptr)) {
        if (error) *error = file.string() + ": " + img.message;
        return false;
    }
    return true;
}

}  // namespace engine
