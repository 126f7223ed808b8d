/*
 * Turns text into textured quads for the GL renderer. Create settles on one font file and starts
 * SDL2_ttf. LayOut then breaks a text into lines and places it, asking GetFace for an opened font
 * and GetGlyph for each character. On a miss GetGlyph rasterises the character, trims the bitmap
 * and has Pack find room on a texture page. Measure adds up the same advances and kerning without
 * placing anything. Faces and pages are shared by all texts until DropGlyphs or the destructor
 * frees them, which needs the GL context current.
 */
#include "engine/desktop/gl/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Utf8.h"

namespace engine {

// One opened font at one size, weight and outline, with the glyphs made from it so far. Adding to
// the map does not move its elements, so a reference from GetGlyph holds until the face is freed.
struct FontAtlas::Face {
    // Null when opening failed; the face is kept all the same, and its glyphs have no advance and
    // no bitmap.
    TTF_Font* font = nullptr;
    int size = 0;
    int outline = 0;
    bool bold = false;
    // Metrics of the face without outline: lines and pens are the same for both.
    float ascent = 0, descent = 0, lineSkip = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
};

namespace {

// Tried in this order after QUILLMAR_FONT; the first file that SDL2_ttf can open is used.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Whether a line may begin at i, which must be at least 1 because the character before it is read.
// In "ab cd" the answer is yes at index 3, the "c" after the space.
bool BreakBefore(const std::vector<char32_t>& cp, size_t i) {
    return cp[i - 1] == U' ' || IsWideCharacter(cp[i]) || IsWideCharacter(cp[i - 1]);
}

// The code points as they are drawn. The CJK font's ellipsis is the Chinese one, centred
// between the baseline and the top; in Latin text ("Finding an opponent…") it is drawn as
// three full stops on the baseline, as Latin type sets it. An ellipsis after a wide
// character (or after such an ellipsis, as in "……") stays the Chinese one.
std::vector<char32_t> DrawnCodePoints(const std::string& text) {
    std::vector<char32_t> out;
    bool chineseBefore = false;  // the last character other than an ellipsis was wide
    for (char32_t c : Utf8Decode(text)) {
        // An ellipsis leaves the flag as it was, so a run of them is treated alike: two after a
        // Latin letter become six full stops, two after a wide character both stay.
        if (c == U'\u2026' && !chineseBefore) {
            out.insert(out.end(), {U'.', U'.', U'.'});
            continue;
        }
        if (c != U'\u2026') chineseBefore = IsWideCharacter(c);
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Create(std::string* error) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    // SDL2_ttf counts its users: every atlas starts it once and stops it once.
    if (TTF_Init() != 0) {
        if (error) *error = std::string("SDL2_ttf: ") + TTF_GetError();
        return nullptr;
    }
    // Set only after a successful start, so that the destructor, which also runs on the failing
    // returns here, stops SDL2_ttf exactly when it was started.
    atlas->ttfStarted_ = true;
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("QUILLMAR_FONT"); env && *env) candidates.emplace_back(env);
    for (const char* f : kFontFiles) candidates.emplace_back(f);
    for (const std::string& f : candidates) {
        // With an error code the check answers false for an unreadable path instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f, ec)) continue;
        // A trial opening, since a file that exists may still not be a font. Only the path is
        // kept; each face opens its own handle.
        TTF_Font* probe = TTF_OpenFont(f.c_str(), 16);
        if (!probe) continue;
        TTF_CloseFont(probe);
        atlas->file_ = f;
        break;
    }
    if (atlas->file_.empty()) {
        if (error) *error = "no font: install fonts-wqy-microhei (or set QUILLMAR_FONT)";
        return nullptr;
    }
    if (atlas->file_ != kFontFiles[0]) LogInfo("text: using font " + atlas->file_);
    return atlas;
}

// The fonts are closed before TTF_Quit, because closing one needs the library still running.
FontAtlas::~FontAtlas() {
    for (auto& [key, face] : faces_)
        if (face->font) TTF_CloseFont(face->font);
    faces_.clear();
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    if (ttfStarted_) TTF_Quit();
}

// Ends the life of every Face pointer, Glyph reference and page number handed out before. The font
// path and SDL2_ttf stay, so GetFace can open faces again straight away.
void FontAtlas::DropGlyphs() {
    for (auto& [key, face] : faces_)
        if (face->font) TTF_CloseFont(face->font);
    faces_.clear();
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    pages_.clear();
}

std::vector<int> FontAtlas::faceSizes() const {
    std::vector<int> sizes;
    for (const auto& [key, face] : faces_) sizes.push_back(face->size);
    std::sort(sizes.begin(), sizes.end());
    // Faces that differ only in weight or outline share a size: 20 plain and 20 outlined give one
    // 20.
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

// Values are clamped before the key is made, so requests for 300 and 256 pixels share the 256
// face. Callers that scale must therefore use the face's own size, not the one they asked for.
FontAtlas::Face* FontAtlas::GetFace(int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    outline = std::clamp(outline, 0, 16);
    const auto key = std::make_tuple(pixelSize, bold, outline);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    face->size = pixelSize;
    face->bold = bold;
    face->outline = outline;
    face->font = TTF_OpenFont(file_.c_str(), pixelSize);
    if (face->font) {
        TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
        if (bold) TTF_SetFontStyle(face->font, TTF_STYLE_BOLD);
        // Metrics are read before the outline is set: SDL2_ttf grows them by the outline.
        face->ascent = static_cast<float>(TTF_FontAscent(face->font));
        // SDL2_ttf gives the descent as a negative number, so ascent minus descent is the height
        // of a line's glyphs.
        face->descent = static_cast<float>(TTF_FontDescent(face->font));
        face->lineSkip = static_cast<float>(TTF_FontLineSkip(face->font));
        if (outline > 0) TTF_SetFontOutline(face->font, outline);
    } else {
        LogWarning(std::string("text: cannot open ") + file_ + ": " + TTF_GetError());
        face->ascent = static_cast<float>(pixelSize) * 0.8f;
        face->descent = -static_cast<float>(pixelSize) * 0.2f;
        face->lineSkip = static_cast<float>(pixelSize);
    }
    // The map owns the face through a unique_ptr, so this address stays good while other faces are
    // added.
    Face* raw = face.get();
    faces_.emplace(key, std::move(face));
    return raw;
}

// Fills a page in shelves, left to right and then downwards, each as tall as its tallest glyph.
// Only the last page is tried. False means the bitmap is larger than a page.
bool FontAtlas::Pack(int w, int h, int* page, int* x, int* y) {
    if (w > kPageSize || h > kPageSize) return false;
    // The first pass tries the current page and otherwise adds an empty one; the second then fits,
    // as the size was checked above.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& p = pages_.back();
            if (p.shelfX + w > kPageSize) {  // next shelf
                // With shelfX at 1000 a glyph 30 wide would end at 1030, past 1024, so it opens a
                // new shelf. The one texel left free here and between neighbours keeps linear
                // filtering from mixing in another glyph's edge.
                p.shelfY += p.shelfH + 1;
                p.shelfX = 0;
                p.shelfH = 0;
            }
            if (p.shelfY + h <= kPageSize) {
                *page = static_cast<int>(pages_.size()) - 1;
                *x = p.shelfX;
                *y = p.shelfY;
                p.shelfX += w + 1;
                p.shelfH = std::max(p.shelfH, h);
                return true;
            }
        }
        Page np;
        glGenTextures(1, &np.texture);
        glBindTexture(GL_TEXTURE_2D, np.texture);
        // The page starts cleared because filtering also samples the gaps between glyphs, which no
        // upload writes.
        std::vector<unsigned char> zeros(static_cast<size_t>(kPageSize) * kPageSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        pages_.push_back(np);
    }
    return false;
}

// Looks the character up, or rasterises and stores it. Blank and failed glyphs are stored as well,
// so they are not tried again until DropGlyphs.
const FontAtlas::Glyph& FontAtlas::GetGlyph(Face* face, char32_t c) {
    auto it = face->glyphs.find(c);
    if (it != face->glyphs.end()) return it->second;
    Glyph g;
    if (face->font) {
        const Uint32 ch = static_cast<Uint32>(c);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(face->font, ch, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = static_cast<float>(adv);
        SDL_Surface* s = TTF_RenderGlyph32_Blended(face->font, ch, SDL_Color{255, 255, 255, 255});
        // The pixel reader below takes four bytes at a time, so a surface of another depth is left
        // undrawn.
        if (s && s->format->BytesPerPixel == 4) {
            SDL_LockSurface(s);
            // The bitmap's box of covered pixels: only that goes into the atlas.
            int bx0 = s->w, bx1 = -1, by0 = s->h, by1 = -1;
            // Rows are reached by the pitch, which counts bytes and may include padding.
            auto alphaAt = [s](int x, int y) {
                const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
                Uint8 r, gg, b, a;
                SDL_GetRGBA(p, s->format, &r, &gg, &b, &a);
                return a;
            };
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    if (alphaAt(x, y)) {
                        bx0 = std::min(bx0, x);
                        bx1 = std::max(bx1, x);
                        by0 = std::min(by0, y);
                        by1 = std::max(by1, y);
                    }
            // When no pixel is covered, as for a space, bx1 is still -1: the glyph keeps its
            // advance and page -1.
            if (bx1 >= bx0) {
                const int w = bx1 - bx0 + 1, h = by1 - by0 + 1;
                std::vector<unsigned char> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y * w + x)] = alphaAt(bx0 + x, by0 + y);
                int page, px, py;
                if (Pack(w, h, &page, &px, &py)) {
                    glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(page)].texture);
                    // Rows of one-byte texels are packed tightly; with GL's default alignment of
                    // 4, a glyph 5 wide would be read as 8 bytes a row and come out skewed.
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                    glTexSubImage2D(GL_TEXTURE_2D, 0, px, py, w, h, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
                    const float inv = 1.0f / kPageSize;
                    g.page = page;
                    g.u0 = static_cast<float>(px) * inv;
                    g.v0 = static_cast<float>(py) * inv;
                    g.u1 = static_cast<float>(px + w) * inv;
                    g.v1 = static_cast<float>(py + h) * inv;
                    g.width = static_cast<float>(w);
                    g.height = static_cast<float>(h);
                    // SDL2_ttf puts the bitmap's first row on the ascent line (raised by
                    // the outline) and its first column at the pen, moved left by a
                    // negative left bearing and by the outline.
                    const float col0 = static_cast<float>(std::min(0, minx) - face->outline);
                    const float row0 = face->ascent + static_cast<float>(face->outline);
                    // With minx -1, outline 2 and bx0 1, left is -3 + 1 = -2. With ascent 20 and
                    // by0 5, top is 22 - 5 = 17.
                    g.left = col0 + static_cast<float>(bx0);
                    g.top = row0 - static_cast<float>(by0);
                }
            }
            SDL_UnlockSurface(s);
        }
        if (s) SDL_FreeSurface(s);
    }
    return face->glyphs.emplace(c, g).first->second;
}

// Works in raster pixels throughout and multiplies by f only when a quad is written. Quads are
// appended; what `out` already holds stays.
void FontAtlas::LayOut(const Text& text, const Rect& rect, int rasterSize, int outline, std::vector<Quad>& out) {
    if (text.text.empty() || text.fontSize <= 0) return;
    // Breaks, advances and line heights come from the face without outline even when outline
    // glyphs are drawn, so an outline pass lands exactly around the fill pass of the same size.
    Face* plain = GetFace(rasterSize, text.bold, 0);
    Face* drawFace = outline > 0 ? GetFace(rasterSize, text.bold, outline) : plain;
    // A font size of 20 rasterised at 40 gives f = 0.5, so a rectangle 200 units wide has room for
    // 400 raster pixels.
    const float f = static_cast<float>(text.fontSize) / static_cast<float>(plain->size);  // raster px -> units
    const float maxWidth = rect.width / f;

    // The pen's step for c, including its kerning against prev; a prev of 0 marks the start of a
    // line.
    auto advance = [&](char32_t prev, char32_t c) {
        float a = GetGlyph(plain, c).advance;
        if (prev && plain->font)
            a += static_cast<float>(
                TTF_GetFontKerningSizeGlyphs32(plain->font, static_cast<Uint32>(prev), static_cast<Uint32>(c)));
        return a;
    };

    // Break into lines: each is a run of code points.
    const std::vector<char32_t> all = DrawnCodePoints(text.text);
    std::vector<std::vector<char32_t>> lines;
    std::vector<char32_t> para;
    auto flushParagraph = [&]() {
        const size_t n = para.size();
        size_t start = 0;
        // An empty paragraph still takes a line, so "a\n\nb" is three lines high.
        if (n == 0) {
            lines.emplace_back();
            return;
        }
        while (start < n) {
            float w = 0;
            size_t i = start, lastBreak = 0;
            for (; i < n; ++i) {
                if (i > start && BreakBefore(para, i)) lastBreak = i;
                const float adv = advance(i > start ? para[i - 1] : 0, para[i]);
                // Requiring i > start puts at least one character on each line, so a rectangle
                // narrower than a glyph cannot loop forever. Spaces may hang over the edge, and
                // half a pixel is allowed for rounding.
                if (text.wrap && i > start && para[i] != U' ' && w + adv > maxWidth + 0.5f) break;
                w += adv;
            }
            if (i >= n) {
                lines.emplace_back(para.begin() + static_cast<long>(start), para.end());
                break;
            }
            // For "ab cd" with room for four characters, i stops at 4 and lastBreak is 3, so the
            // line is "ab " and the next starts at "c". A word without a break is cut at i.
            const size_t end = lastBreak > start ? lastBreak : i;
            lines.emplace_back(para.begin() + static_cast<long>(start), para.begin() + static_cast<long>(end));
            // Spaces at a wrap are skipped so the next line is not indented; those that open a
            // paragraph stay.
            start = end;
            while (start < n && para[start] == U' ') ++start;
        }
        para.clear();
    };
    for (char32_t c : all) {
        if (c == U'\n') {
            flushParagraph();
        } else if (c != U'\r') {
            para.push_back(c == U'\t' ? U' ' : c);
        }
    }
    // The last paragraph has no '\n' to end it. This also guarantees at least one line, which the
    // size() - 1 below relies on.
    flushParagraph();

    // The alignment counts row by row, three to a row: 5 gives row 1 and column 2, middle right.
    const int align = static_cast<int>(text.alignment);
    const int row = align / 3, col = align % 3;
    const float lineStep = plain->lineSkip * std::max(text.lineSpacing, 0.0f);
    // Three lines with a step of 24, ascent 20 and descent -5 take 2 * 24 + 25 = 73 pixels.
    const float blockH = static_cast<float>(lines.size() - 1) * lineStep + (plain->ascent - plain->descent);
    const float top = rect.yMax() / f, bottom = rect.yMin() / f;
    float blockTop;
    if (row == 0)
        blockTop = top;
    else if (row == 1)
        blockTop = (top + bottom) * 0.5f + blockH * 0.5f;
    else
        blockTop = bottom + blockH;
    float baseline = blockTop - plain->ascent;

    for (const auto& line : lines) {
        // The width without trailing spaces decides the line's place.
        size_t visible = line.size();
        while (visible > 0 && line[visible - 1] == U' ') --visible;
        float width = 0;
        for (size_t i = 0; i < visible; ++i) width += advance(i ? line[i - 1] : 0, line[i]);
        float pen;
        if (col == 0)
            pen = rect.xMin() / f;
        else if (col == 1)
            pen = (rect.xMin() + rect.xMax()) * 0.5f / f - width * 0.5f;
        else
            pen = rect.xMax() / f - width;
        for (size_t i = 0; i < visible; ++i) {
            // Taking the character's own advance off leaves only the kerning, which must move the
            // pen before the glyph is placed; the advance follows after it.
            if (i) pen += advance(line[i - 1], line[i]) - GetGlyph(plain, line[i]).advance;
            const Glyph& g = GetGlyph(drawFace, line[i]);
            if (g.page >= 0) {
                // Only the drawn position is rounded, which keeps bitmaps on whole raster pixels.
                // The pen keeps its fraction, so rounding errors do not add up along the line.
                const float x0 = std::round(pen + g.left), y1 = std::round(baseline) + g.top;
                out.push_back(Quad{g.page, Rect(x0 * f, (y1 - g.height) * f, g.width * f, g.height * f), g.u0, g.v0,
                                   g.u1, g.v1});
            }
            pen += GetGlyph(plain, line[i]).advance;
        }
        baseline -= lineStep;
    }
}

// Measures at the font size itself, so f is 1 unless GetFace clamped it: size 300 uses the 256
// face and f = 1.171875. An empty text is one line high.
Vector2 FontAtlas::Measure(const Text& text) {
    if (text.fontSize <= 0) return {0, 0};
    Face* face = GetFace(text.fontSize, text.bold, 0);
    const float f = static_cast<float>(text.fontSize) / static_cast<float>(face->size);
    float widest = 0, line = 0;
    int lines = 1;
    char32_t prev = 0;
    for (char32_t c : DrawnCodePoints(text.text)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            // No kerning reaches across a line break.
            prev = 0;
            ++lines;
            continue;
        }
        line += GetGlyph(face, c).advance;
        if (prev && face->font)
            line += static_cast<float>(
                TTF_GetFontKerningSizeGlyphs32(face->font, static_cast<Uint32>(prev), static_cast<Uint32>(c)));
        prev = c;
    }
    widest = std::max(widest, line);
    const float height =
        static_cast<float>(lines - 1) * face->lineSkip * std::max(text.lineSpacing, 0.0f) + (face->ascent - face->descent);
    // The outline sticks out on both sides and is already in the text's units, so it is added
    // after scaling: a width of 1.5 adds 3 each way.
    const float outline = 2 * std::max(text.outlineWidth, 0.0f);
    return {widest * f + outline, height * f + outline};
}

}  // namespace engine
