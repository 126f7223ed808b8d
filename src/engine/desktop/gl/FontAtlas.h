#pragma once
// Glyphs of the game's one font (WenQuanYi Micro Hei: Chinese and Latin), rasterised by
// SDL2_ttf on first use and kept in GL textures, one set of glyphs per (pixel size,
// bold, outline). A counter that changes every step only looks up glyphs that are
// already there, so redrawing it costs a few quads and nothing more.
//
// The text layout lives here as well, so that measuring (Text::PreferredSize) and
// drawing agree: lines break at '\n' and, with wrap, at the rectangle's width (after a
// space, or between two wide characters, else before the character that overflows);
// the block is placed by the text's alignment and overflows rather than being cut.
// Needs a current GL context.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontAtlas {
public:
    struct Glyph {
        int page = -1;                       // -1: nothing to draw (a space)
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture corners, v0 at the glyph's top
        float left = 0, top = 0;             // bitmap corner relative to pen and baseline, y up
        float width = 0, height = 0;         // bitmap size in pixels
        float advance = 0;
    };
    struct Face;

    // Opens the font ($QUILLMAR_FONT, else WenQuanYi Micro Hei, else Noto CJK, else
    // DejaVu Sans). nullptr with a reason when SDL2_ttf or every font fails.
    static std::unique_ptr<FontAtlas> Create(std::string* error);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // A face at `pixelSize` (em size in pixels); outline > 0 gives the outline glyphs.
    Face* GetFace(int pixelSize, bool bold, int outline);
    const Glyph& GetGlyph(Face* face, char32_t c);

    // One placed glyph quad, in the text rectangle's own space (the rectangle's units,
    // y up).
    struct Quad {
        int page;
        Rect rect;
        float u0, v0, u1, v1;
    };
    // Lays `text` out in `rect` drawing the glyphs rasterised at `rasterSize` pixels:
    // quads come out in the rectangle's units (text.fontSize per em). With outline > 0
    // the outline glyphs of that width (in raster pixels) are placed instead.
    void LayOut(const Text& text, const Rect& rect, int rasterSize, int outline, std::vector<Quad>& out);
    // The size the text needs without wrapping, in the text's units.
    Vector2 Measure(const Text& text);

    // The GL texture of a glyph page (GL_R8, alpha in the red channel).
    unsigned pageTexture(int page) const { return pages_.at(static_cast<size_t>(page)).texture; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int faceCount() const { return static_cast<int>(faces_.size()); }
    const std::string& fontFile() const { return file_; }

    // Frees every glyph page and face (low memory): the next text drawn rasterises its
    // glyphs again. Nothing outside the atlas keeps a Face or a page across frames.
    void DropGlyphs();
    // The pixel sizes of the faces made so far, smallest first.
    std::vector<int> faceSizes() const;

    static constexpr int kPageSize = 1024;

private:
    FontAtlas() = default;
    struct Page {
        unsigned texture = 0;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    bool Pack(int w, int h, int* page, int* x, int* y);

    std::string file_;
    std::map<std::tuple<int, bool, int>, std::unique_ptr<Face>> faces_;
    std::vector<Page> pages_;
    bool ttfStarted_ = false;
};

}  // namespace engine
