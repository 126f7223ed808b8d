#include "engine/desktop/gl/GlTextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/PngFile.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

// The octagon around the texels of `rgba` (w x h, GL's rows) that are not wholly
// transparent, kVisibleMargin texels out from their centres; empty when it would leave out
// less than a tenth of the picture.
std::vector<Vector2> VisibleOctagon(const std::vector<unsigned char>& rgba, int w, int h) {
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    float sumLo = 1e30f, sumHi = -1e30f, diffLo = 1e30f, diffHi = -1e30f;  // x + y, x - y
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] == 0) continue;
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            x0 = std::min(x0, cx);
            x1 = std::max(x1, cx);
            y0 = std::min(y0, cy);
            y1 = std::max(y1, cy);
            sumLo = std::min(sumLo, cx + cy);
            sumHi = std::max(sumHi, cx + cy);
            diffLo = std::min(diffLo, cx - cy);
            diffHi = std::max(diffHi, cx - cy);
        }
    if (x0 > x1) return {};  // nothing visible: the quad is drawn as it is
    const float m = GlTextureCache::kVisibleMargin, fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The box and the four diagonal lines, each pushed out by the margin (a diagonal by
    // the margin along both axes), the box held to the picture.
    x0 = std::max(x0 - m, 0.0f);
    y0 = std::max(y0 - m, 0.0f);
    x1 = std::min(x1 + m, fw);
    y1 = std::min(y1 + m, fh);
    sumLo -= 2 * m;
    sumHi += 2 * m;
    diffLo -= 2 * m;
    diffHi += 2 * m;
    // Counter-clockwise from the foot's left cut: each corner cut where its diagonal
    // meets the box, or not at all.
    std::vector<Vector2> pts;
    auto add = [&](float x, float y) {
        const Vector2 p(std::clamp(x, x0, x1), std::clamp(y, y0, y1));
        if (pts.empty() || glm::length(pts.back() - p) > 1e-3f) pts.push_back(p);
    };
    add(sumLo - y0, y0);   // foot, from the lower-left cut (x + y = sumLo)
    add(diffHi + y0, y0);  // to the lower-right cut (x - y = diffHi)
    add(x1, x1 - diffHi);
    add(x1, sumHi - x1);   // the right side up to the upper-right cut (x + y = sumHi)
    add(sumHi - y1, y1);
    add(diffLo + y1, y1);  // the top to the upper-left cut (x - y = diffLo)
    add(x0, x0 - diffLo);
    add(x0, sumLo - x0);   // the left side down to the lower-left cut
    if (pts.size() > 1 && glm::length(pts.back() - pts.front()) < 1e-3f) pts.pop_back();
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) * 0.5f > 0.9f * fw * fh) return {};
    for (Vector2& p : pts) p = Vector2(p.x / fw, p.y / fh);
    return pts;
}

// The largest upright rectangle of texels of `rgba` (w x h, GL's rows) whose every
// neighbour up to kVisibleMargin texels away (the picture's edge texels standing for what
// lies past it, as the clamped sampling sees them) is wholly opaque, from the centre of its
// first texel to the centre of its last, in texture coordinates; empty when it would be
// less than a tenth of the picture.
glm::vec4 OpaqueInside(const std::vector<unsigned char>& rgba, int w, int h) {
    const int m = static_cast<int>(GlTextureCache::kVisibleMargin);
    const size_t W = static_cast<size_t>(w);
    // Opaque along the row within the margin, then down the column within it.
    std::vector<unsigned char> row(W * static_cast<size_t>(h)), both(row.size());
    std::vector<int> runs(std::max(W, static_cast<size_t>(h)));  // the run of marked texels ending at each place
    for (int y = 0; y < h; ++y) {
        int run = 0;
        for (int x = 0; x < w; ++x) {
            run = rgba[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4 + 3] == 255 ? run + 1 : 0;
            runs[static_cast<size_t>(x)] = run;
        }
        for (int x = 0; x < w; ++x) {
            const int hi = std::min(x + m, w - 1), lo = std::max(x - m, 0);
            row[static_cast<size_t>(y) * W + static_cast<size_t>(x)] = runs[static_cast<size_t>(hi)] >= hi - lo + 1;
        }
    }
    for (int x = 0; x < w; ++x) {
        int run = 0;
        for (int y = 0; y < h; ++y) {
            run = row[static_cast<size_t>(y) * W + static_cast<size_t>(x)] ? run + 1 : 0;
            runs[static_cast<size_t>(y)] = run;
        }
        for (int y = 0; y < h; ++y) {
            const int hi = std::min(y + m, h - 1), lo = std::max(y - m, 0);
            both[static_cast<size_t>(y) * W + static_cast<size_t>(x)] = runs[static_cast<size_t>(hi)] >= hi - lo + 1;
        }
    }
    // The largest rectangle of those, row by row over the heights of their columns.
    std::vector<int> height(W + 1, 0), stack;
    long best = 0;
    int bx0 = 0, bx1 = -1, by0 = 0, by1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            height[static_cast<size_t>(x)] = both[static_cast<size_t>(y) * W + static_cast<size_t>(x)]
                                                 ? height[static_cast<size_t>(x)] + 1
                                                 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            while (!stack.empty() && height[static_cast<size_t>(stack.back())] >= height[static_cast<size_t>(x)]) {
                const int top = height[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (x - left);
                if (top > 0 && area > best) {
                    best = area;
                    bx0 = left;
                    bx1 = x - 1;
                    by0 = y - top + 1;
                    by1 = y;
                }
            }
            stack.push_back(x);
        }
    }
    if (best * 10 < static_cast<long>(w) * h) return glm::vec4(0);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return glm::vec4((static_cast<float>(bx0) + 0.5f) / fw, (static_cast<float>(by0) + 0.5f) / fh,
                     (static_cast<float>(bx1) + 0.5f) / fw, (static_cast<float>(by1) + 0.5f) / fh);
}

}  // namespace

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
    if (scratchFbo_) glDeleteFramebuffers(1, &scratchFbo_);
}

// The driver makes the smaller levels by drawing each into the next, and a software
// renderer goes on counting a texture it once drew into as a drawing target: every later
// frame that samples it would wait there for all the drawing sent off before it (a
// picture over the match cost a millisecond and a half a frame). So the levels are made
// on a scratch texture, read back and uploaded to a fresh one that is only ever sampled:
// the same texels, and the frame's drawing flows on past the picture.
unsigned GlTextureCache::UploadMipmapped(const std::vector<unsigned char>& rgba, int w, int h) {
    GLint drawFbo = 0, readFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    unsigned scratch = 0, id = 0;
    glGenTextures(1, &scratch);
    glBindTexture(GL_TEXTURE_2D, scratch);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    if (!scratchFbo_) glGenFramebuffers(1, &scratchFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo_);
    glGenTextures(1, &id);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<unsigned char> level(rgba.size());
    for (int l = 0, lw = w, lh = h;; ++l, lw = std::max(lw / 2, 1), lh = std::max(lh / 2, 1)) {
        const unsigned char* texels = rgba.data();
        if (l > 0) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scratch, l);
            glReadPixels(0, 0, lw, lh, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            texels = level.data();
        }
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        if (lw == 1 && lh == 1) break;
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    glDeleteTextures(1, &scratch);
    return id;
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
            t.id = UploadMipmapped(flipped, img.width, img.height);
            glBindTexture(GL_TEXTURE_2D, t.id);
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
            if (!t.opaque) t.visible = VisibleOctagon(flipped, img.width, img.height);
            t.opaqueInside = t.opaque ? glm::vec4(0, 0, 1, 1) : OpaqueInside(flipped, img.width, img.height);
            if (!t.visible.empty()) {
                t.visibleCentre = Vector2(0);
                for (const Vector2& p : t.visible) t.visibleCentre += p;
                t.visibleCentre /= static_cast<float>(t.visible.size());
            }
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
