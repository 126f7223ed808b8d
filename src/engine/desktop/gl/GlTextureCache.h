#pragma once
// Pictures by resource name ("Quillmar/Image/im_hand" -> assets/Quillmar/Image/im_hand.png)
// uploaded as GL textures on first use and kept for the renderer's life. A name with no
// picture (or a broken file) is logged once and answers an empty texture, which the UI
// draws as a plain tinted rectangle. Needs a current GL context.
#include <string>
#include <unordered_map>

namespace engine {

class GlTextureCache {
public:
    struct Texture {
        unsigned id = 0;  // 0: no picture
        int width = 0, height = 0;
        bool opaque = false;  // every pixel fully opaque: nothing behind it shows through
    };
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    const Texture& Get(const std::string& name);
    // The texture a camera draws into, by its target name: made on first use, and made
    // again at a new size. The cache keeps and frees it like a loaded picture.
    const Texture& Target(const std::string& name, int width, int height);
    // A 1 x 1 white texture, for untextured drawing.
    unsigned white() const { return white_; }

private:
    std::unordered_map<std::string, Texture> textures_;
    unsigned white_ = 0;
};

}  // namespace engine
