#include "engine/desktop/gl/GlTextureCache.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/PngFile.h"
#include "engine/io/Resources.h"

namespace engine {

GlTextureCache::GlTextureCache() {
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [name, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
}

const GlTextureCache::Texture& GlTextureCache::Get(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        it->second.lastUse = frame_;
        return it->second;
    }
    Texture t;
    t.lastUse = frame_;
    if (auto file = Resources::FindFile(name, {".png"})) {
        Image8 img;
        std::string error;
        if (PngFile::Read(*file, &img, &error)) {
            // GL's first row is the bottom one: flip, so v = 0 is the picture's foot.
            const size_t row = static_cast<size_t>(img.width) * 4;
            std::vector<unsigned char> flipped(img.rgba.size());
            for (int y = 0; y < img.height; ++y)
                std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                            img.rgba.data() + static_cast<size_t>(img.height - 1 - y) * row, row);
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         flipped.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            // The pictures are drawn at about half their size on a 540 x 960 screen, right on
            // mip level 1: one bilinear level costs the software rasteriser half the fetches
            // of blending two levels and looks the same there.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            t.width = img.width;
            t.height = img.height;
            t.mipmapped = true;
            t.opaque = true;
            for (size_t i = 3; i < img.rgba.size() && t.opaque; i += 4) t.opaque = img.rgba[i] == 255;
        } else {
            LogWarning("picture " + error);
        }
    } else {
        LogWarning("picture \"" + name + "\" not found; drawn as a plain rectangle");
    }
    return textures_.emplace(name, t).first->second;
}

const GlTextureCache::Texture& GlTextureCache::Target(const std::string& name, int width, int height) {
    Texture& t = textures_[name];
    t.lastUse = frame_;
    if (t.id && t.width == width && t.height == height) return t;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.width = width;
    t.height = height;
    return t;
}

int GlTextureCache::DropUnused() {
    int dropped = 0;
    // A name without a picture stays: it holds nothing, and dropping it would log its
    // warning again.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.id && it->second.lastUse < frame_) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

int GlTextureCache::loadedCount() const {
    int n = 0;
    for (const auto& [name, t] : textures_) n += t.id ? 1 : 0;
    return n;
}

}  // namespace engine
