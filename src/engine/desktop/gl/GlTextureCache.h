#pragma once
// Pictures by resource name ("Quillmar/Image/im_hand" -> assets/Quillmar/Image/im_hand.png)
// uploaded as GL textures on first use and kept for the renderer's life. A name with no
// picture (or a broken file) is logged once and answers an empty texture, which the UI
// draws as a plain tinted rectangle. Needs a current GL context.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GlTextureCache {
public:
    struct Texture {
        unsigned id = 0;  // 0: no picture
        int width = 0, height = 0;
        bool opaque = false;  // every pixel fully opaque: nothing behind it shows through
        bool mipmapped = false;  // a picture with its smaller levels, sampled from the nearest one
        // Where its visible texels are, in texture coordinates (v = 0 at the foot): an
        // octagon, its box with the corners cut off at 45 degrees, kept kVisibleMargin
        // texels clear of every texel that is not wholly transparent. Empty for a picture
        // with no transparent corner to leave out.
        std::vector<Vector2> visible;
        Vector2 visibleCentre{0.5f, 0.5f};  // the mean of its corners, where its fan starts
        // The largest upright rectangle of it, in texture coordinates (u0, v0, u1, v1), that
        // holds only wholly opaque texels and keeps kVisibleMargin texels clear of every
        // other: a bilinear sample there from the picture or its next level is opaque.
        // The whole picture for an opaque one; empty (u0 >= u1) for none worth drawing.
        glm::vec4 opaqueInside{0, 0, 0, 0};
        mutable unsigned long long lastUse = 0;  // the frame it was last looked up in
    };
    // How far from a visible texel the outline of the visible part keeps, in texels: what a
    // bilinear sample reaches on the picture itself and on its next smaller level.
    static constexpr float kVisibleMargin = 4;

    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    const Texture& Get(const std::string& name);
    // The texture a camera draws into, by its target name: made on first use, and made
    // again at a new size. The cache keeps and frees it like a loaded picture.
    const Texture& Target(const std::string& name, int width, int height);
    // A new frame begins: what is looked up from now on counts as drawn in it.
    void BeginFrame() { ++frame_; }
    // Frees the pictures not drawn in the last frame (low memory); they load again the
    // next time they are drawn. Returns how many went.
    int DropUnused();
    int loadedCount() const;
    // A 1 x 1 white texture, for untextured drawing.
    unsigned white() const { return white_; }

private:
    // A new texture holding `rgba` (w x h) and its smaller levels, each level as the
    // driver's own mipmap generation makes it.
    unsigned UploadMipmapped(const std::vector<unsigned char>& rgba, int w, int h);

    std::unordered_map<std::string, Texture> textures_;
    unsigned white_ = 0;
    unsigned scratchFbo_ = 0;  // reads the levels back off the scratch texture
    unsigned long long frame_ = 1;
};

}  // namespace engine
