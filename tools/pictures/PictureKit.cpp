/*
 * Draws pictures in code and writes them as PNG files. A shape is a function giving the signed
 * distance to its edge, negative inside, and a paint is a function giving the colour at a point;
 * Canvas turns distance into soft-edged coverage and blends the paint onto its pixels. Calls build
 * up in order, so shadows and outlines have to come before the faces they lie behind, and
 * BleedEdges after the drawing and before SavePng. Text goes the same way, with a mask rendered by
 * SDL_ttf as its coverage. Registrar objects collect names, sizes and drawing functions in one
 * shared list.
 */
#include "PictureKit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/io/PngFile.h"

namespace pictures {

namespace {
constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rises smoothly from 0 at e0 to 1 at e1 and is flat at both ends. The two limits must differ,
// since their difference is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// SDL2_ttf stays open for the tool's whole run; fonts are cached by size and style.
struct FontCache {
    bool started = false;
    // Once set it stays set: after a failed start, later calls return null at once without looking
    // for a font again.
    bool failed = false;
    std::vector<std::tuple<int, bool, int, TTF_Font*>> fonts;
    TTF_Font* Get(int size, bool bold, int outline) {
        if (failed) return nullptr;
        if (!started) {
            if (TTF_Init() != 0 || FontFile().empty()) {
                failed = true;
                return nullptr;
            }
            started = true;
        }
        // The outline width is part of the key because it is a setting of the font object itself.
        // Sharing one object would let the setting for an outline leak into the plain text.
        for (auto& [s, b, o, f] : fonts)
            if (s == size && b == bold && o == outline) return f;
        TTF_Font* f = TTF_OpenFont(FontFile().c_str(), size);
        // A size that can't be opened is not remembered, so the next request tries again.
        if (!f) return nullptr;
        TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontOutline(f, outline);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        fonts.emplace_back(size, bold, outline, f);
        return f;
    }
};
FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

// The alpha mask of a rendered text line, w x h.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
};
// Returns false, leaving *out as it was, when there is no font or SDL can't make the surface. Only
// the alpha channel is kept; the colour comes from the paint later.
bool Render(const std::string& utf8, int size, bool bold, int outline, Mask* out) {
    TTF_Font* f = Fonts().Get(size, bold, outline);
    if (!f) return false;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // In RGBA32 the bytes lie in the order R, G, B, A on any machine, which is why alpha can be
    // read at x * 4 + 3 below.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return false;
    out->w = conv->w;
    out->h = conv->h;
    out->a.assign(static_cast<size_t>(conv->w * conv->h), 0.0f);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        // Rows are stepped by pitch, as SDL may pad them beyond four bytes per pixel.
        const auto* row = static_cast<const unsigned char*>(conv->pixels) + y * conv->pitch;
        for (int x = 0; x < conv->w; ++x) out->a[static_cast<size_t>(y * conv->w + x)] = row[x * 4 + 3] / 255.0f;
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return true;
}
}  // namespace

// Takes 0xRRGGBB: 0xffb81f becomes about 1, 0.722, 0.122.
Rgba Hex(unsigned rgb, float a) {
    return Rgba{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Up to 1 the factor darkens by multiplying. Above 1 it mixes towards white, so 1.3 goes 30
// percent of the way and anything from 2 up is white. Alpha is kept in both cases.
Rgba Shade(const Rgba& c, float f) {
    if (f <= 1) return Rgba{c.r * f, c.g * f, c.b * f, c.a};
    return Mix(c, Rgba{1, 1, 1, c.a}, std::min(1.0f, f - 1));
}
Rgba WithAlpha(const Rgba& c, float a) { return Rgba{c.r, c.g, c.b, a}; }

Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf Ellipse(float cx, float cy, float rx, float ry) {
    // A good-enough distance: exact on the axes, close elsewhere for mild ratios.
    return [=](float x, float y) {
        const float nx = (x - cx) / rx, ny = (y - cy) / ry;
        const float k = std::hypot(nx, ny);
        if (k < 1e-6f) return -std::min(rx, ry);
        return (k - 1) * std::min(rx, ry) * std::min(1.0f, k);
    };
}
Sdf RoundRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // The radius is capped at half the shorter side: a 100 by 40 box asked for 60 gets 20 and
    // becomes a pill.
    const float r = std::min({radius, hx, hy});
    return [=](float x, float y) {
        // qx and qy are measured from the centre of the nearest corner's arc. If both are positive
        // the arc decides the distance, otherwise the nearest straight side does.
        const float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}
Sdf Polygon(std::vector<Vec2> v) {
    return [v](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        const size_t n = v.size();
        // j trails i and starts at the last point, so the outline closes itself and the first
        // point need not be repeated.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const float wx = x - v[i].x, wy = y - v[i].y;
            // Finds the nearest point on the edge, clamped to its ends. The tiny addend keeps two
            // equal points from causing a division by zero.
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey + 1e-9f), 0.0f, 1.0f);
            d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
            // Counts the edges crossed by a ray to the right; an odd count means inside, whichever
            // way round the points run. The strict comparison on both ends counts a shared corner
            // once and skips level edges, whose height would be a zero divisor.
            if (((v[i].y > y) != (v[j].y > y)) && (x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
                inside = !inside;
        }
        return inside ? -d : d;
    };
}
Sdf Star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate every 180 / points degrees, 36 for five points. As y
        // grows downwards, -90 points the first tip up.
        const float a = (rotationDeg + 180.0f * i / points) * kPi / 180.0f;
        const float r = i % 2 ? inner : outer;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(std::move(v));
}
Sdf Capsule(Vec2 a, Vec2 b, float r) {
    return [=](float x, float y) {
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey + 1e-9f), 0.0f, 1.0f);
        return std::hypot(x - a.x - ex * t, y - a.y - ey * t) - r;
    };
}
// The operands are taken by value and copied into the result, so a combined shape owns its parts
// and can outlive the variables it was built from.
Sdf Union(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
// Moves the edge outwards by that many pixels, or inwards if negative. Outer corners become
// rounded as they grow.
Sdf Grow(Sdf a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}
Sdf Move(Sdf a, float dx, float dy) {
    return [=](float x, float y) { return a(x - dx, y - dy); };
}

Paint Solid(Rgba c) {
    return [=](float, float) { return c; };
}
Paint VGradient(float y0, Rgba top, float y1, Rgba bottom) {
    return [=](float, float y) { return Mix(top, bottom, Clamp01((y - y0) / (y1 - y0))); };
}
Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) { return Mix(inner, outer, Clamp01(std::hypot(x - cx, y - cy) / r)); };
}

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width * height)) {}

// Ordinary source-over blending on colours that are not multiplied by alpha, hence the division by
// the new alpha. Alpha 0.6 over 0.5 gives 0.6 + 0.5 * 0.4 = 0.8. The callers here keep x and y
// within the canvas.
void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
    const float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    Rgba& d = at(x, y);
    const float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, float feather) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Distance becomes coverage, sampled at the pixel's centre. With a feather of 1, a
            // point on the edge gets 0.5, half a pixel inside 1 and half a pixel outside 0. The
            // feather must not be zero.
            const float cov = Clamp01(0.5f - shape(px, py) / feather);
            if (cov > 0) Blend(x, y, paint(px, py), cov);
        }
}

void Canvas::Stroke(const Sdf& shape, float width, Rgba colour) {
    // The absolute distance turns the edge into a band, half of the width on each side of it.
    Fill([&](float x, float y) { return std::abs(shape(x, y)) - width / 2; }, Solid(colour));
}

void Canvas::Shadow(const Sdf& shape, float dx, float dy, float blur, Rgba colour) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float d = shape(x + 0.5f - dx, y + 0.5f - dy);
            // Coverage is full up to half the blur inside the edge and ends a whole blur outside
            // it. With a blur of 10 it fades from -5 to 10 and is still about 0.74 on the edge.
            const float cov = 1 - Smooth(-blur * 0.5f, blur, d);
            if (cov > 0) Blend(x, y, colour, cov);
        }
}

void Canvas::Gloss(const Sdf& shape, float top, float bottom, float strength) {
    Fill(shape, [=](float, float y) {
        const float t = Clamp01((y - top) / (bottom - top));
        return Rgba{1, 1, 1, strength * (1 - t) * (y <= bottom ? 1.0f : 0.0f)};
    });
}

bool Canvas::Text(const std::string& utf8, float cx, float cy, const TextStyle& st) {
    int size = st.size;
    Mask body;
    for (;;) {
        if (!Render(utf8, size, st.bold, 0, &body)) return false;
        if (st.maxWidth <= 0 || body.w + 2 * st.outlineWidth <= st.maxWidth || size <= 8) break;
        // Shrinks in proportion and measures again: size 110 with a text 300 wide, an outline of 8
        // and a limit of 240 gives 110 * 240 / 316, so 83. Rounding down makes each round smaller,
        // and 8 is the floor, so the loop ends.
        size = std::max(8, static_cast<int>(size * st.maxWidth / (body.w + 2 * st.outlineWidth)));
    }
    // The glyph box includes the font's descender; centre on the ink, not the box.
    int top = body.h, bottom = 0;
    for (int y = 0; y < body.h; ++y)
        for (int x = 0; x < body.w; ++x)
            if (body.a[static_cast<size_t>(y * body.w + x)] > 0.1f) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (top > bottom) return true;  // nothing to draw
    const float inkMid = (top + bottom) / 2.0f;
    const float ox = cx - body.w / 2.0f, oy = cy - inkMid;

    auto stamp = [&](const Mask& m, float mx, float my, const Paint& paint) {
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const float a = m.a[static_cast<size_t>(y * m.w + x)];
                const int X = static_cast<int>(std::lround(mx)) + x, Y = static_cast<int>(std::lround(my)) + y;
                if (a <= 0 || X < 0 || Y < 0 || X >= w_ || Y >= h_) continue;
                // The paint is asked at canvas coordinates, so a gradient for text is given in the
                // canvas's y and not from the top of the letters.
                Blend(X, Y, paint(X + 0.5f, Y + 0.5f), a);
            }
    };
    if (st.outlineWidth > 0) {
        Mask ring;
        if (Render(utf8, size, st.bold, st.outlineWidth, &ring)) {
            // The outlined text is larger by the outline width on each side, so it starts that
            // much further up and left to stay centred on the body.
            const float rx = ox - st.outlineWidth, ry = oy - st.outlineWidth;
            if (st.shadow.a > 0) stamp(ring, rx, ry + st.shadowOffset, Solid(st.shadow));
            stamp(ring, rx, ry, Solid(st.outline));
        }
    } else if (st.shadow.a > 0) {
        stamp(body, ox, oy + st.shadowOffset, Solid(st.shadow));
    }
    stamp(body, ox, oy, st.fill);
    return true;
}

void Canvas::BleedEdges() {
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass reads px_ and writes to a copy, so colour spreads by exactly one pixel per
        // pass, four in total. Writing in place would smear it along the scan direction.
        std::vector<Rgba> next = px_;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                if (at(x, y).a > 0.004f) continue;
                float r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int X = x + dx, Y = y + dy;
                        if (X < 0 || Y < 0 || X >= w_ || Y >= h_) continue;
                        const Rgba& c = at(X, Y);
                        // Skips neighbours with neither alpha nor colour, which have nothing to
                        // pass on. Pixels coloured by an earlier pass do count, although their
                        // alpha is 0.
                        if (c.a <= 0.004f && !(c.r + c.g + c.b > 0)) continue;
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        n += 1;
                    }
                if (n > 0) next[static_cast<size_t>(y * w_ + x)] = Rgba{r / n, g / n, b / n, 0};
            }
        px_ = std::move(next);
    }
}

bool Canvas::SavePng(const std::string& file, std::string* error) const {
    engine::Image8 img;
    img.width = w_;
    img.height = h_;
    img.rgba.resize(static_cast<size_t>(w_ * h_ * 4));
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& c = px_[i];
        img.rgba[i * 4 + 0] = static_cast<unsigned char>(std::lround(Clamp01(c.r) * 255));
        img.rgba[i * 4 + 1] = static_cast<unsigned char>(std::lround(Clamp01(c.g) * 255));
        img.rgba[i * 4 + 2] = static_cast<unsigned char>(std::lround(Clamp01(c.b) * 255));
        img.rgba[i * 4 + 3] = static_cast<unsigned char>(std::lround(Clamp01(c.a) * 255));
    }
    std::error_code ec;
    // The overload with an error code doesn't throw; whether the file could be written is told by
    // the result of Write.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    return engine::PngFile::Write(file, img, error);
}

std::vector<Picture>& Registry() {
    // Being local to the function, the list is built on first use, so Registrar objects in other
    // source files can add to it during start-up in whatever order those files are initialised.
    static std::vector<Picture> all;
    return all;
}

Registrar::Registrar(std::string name, int width, int height, std::function<void(Canvas&)> draw) {
    Registry().push_back(Picture{std::move(name), width, height, std::move(draw)});
}

std::string FontFile() {
    // The variable wins only if it is non-empty and names an existing path; otherwise the search
    // goes on below, where the first match is taken. DejaVu Sans stands last as it has no Chinese
    // characters.
    if (const char* env = std::getenv("QUILLMAR_FONT"); env && *env && std::filesystem::exists(env)) return env;
    for (const char* f : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(f)) return f;
    return {};
}

}  // namespace pictures
