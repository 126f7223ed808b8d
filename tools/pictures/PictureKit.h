#pragma once
// A small drawing kit for the game's own pictures (buttons, banners, badges, icons).
//
// Shapes are signed distance functions in pixels (negative inside), so every edge is
// anti-aliased and shapes combine by min / max. Paints give a colour per pixel (solid,
// gradients). Text comes from the game's one font through SDL2_ttf, so Chinese and Latin
// captions look like the rest of the game. Colours are straight (not premultiplied) RGBA.
//
// A picture is registered once, by resource name, from any source file of the tool:
//
//   static pictures::Registrar coin("Quillmar/Image/coin", 128, 128, [](pictures::Canvas& c) {
//       c.Fill(pictures::Circle(64, 64, 60), pictures::Solid(pictures::Hex(0xffc83a)));
//   });
//
// and the tool writes it to <assets>/<name>.png when that file is missing.
#include <functional>
#include <string>
#include <vector>

namespace pictures {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
// 0xRRGGBB with an alpha of 0..1.
Rgba Hex(unsigned rgb, float a = 1);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Shade(const Rgba& c, float f);  // f < 1 darker, f > 1 lighter (towards white)
Rgba WithAlpha(const Rgba& c, float a);

struct Vec2 {
    float x = 0, y = 0;
};

// Shapes: distance in pixels from (x, y) to the outline, negative inside. y grows down.
using Sdf = std::function<float(float x, float y)>;
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf RoundRect(float x0, float y0, float x1, float y1, float radius);
Sdf Polygon(std::vector<Vec2> points);  // any simple polygon, either winding
Sdf Star(float cx, float cy, float outer, float inner, int points, float rotationDeg = -90);
Sdf Capsule(Vec2 a, Vec2 b, float r);   // a thick rounded line
Sdf Union(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);             // a without b
Sdf Grow(Sdf a, float by);              // outline pushed out (rounded), negative shrinks
Sdf Move(Sdf a, float dx, float dy);

// Paints: the colour at a pixel.
using Paint = std::function<Rgba(float x, float y)>;
Paint Solid(Rgba c);
Paint VGradient(float y0, Rgba top, float y1, Rgba bottom);
Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer);

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Paints the inside of the shape over what is there (coverage anti-aliased over
    // `feather` pixels).
    void Fill(const Sdf& shape, const Paint& paint, float feather = 1.2f);
    void Fill(const Sdf& shape, Rgba colour, float feather = 1.2f) { Fill(shape, Solid(colour), feather); }
    // A line of `width` pixels along the outline, centred on it.
    void Stroke(const Sdf& shape, float width, Rgba colour);
    // A soft shadow of the shape, moved by (dx, dy) and blurred over `blur` pixels.
    void Shadow(const Sdf& shape, float dx, float dy, float blur, Rgba colour);
    // A glossy shine over the upper part of the shape: white fading out downwards.
    void Gloss(const Sdf& shape, float top, float bottom, float strength = 0.45f);

    struct TextStyle {
        int size = 64;            // pixel height of the font
        bool bold = true;
        Paint fill = Solid(Rgba{1, 1, 1, 1});
        Rgba outline{0, 0, 0, 0};
        int outlineWidth = 0;     // pixels
        Rgba shadow{0, 0, 0, 0};  // drawn below the text, moved down by shadowOffset
        float shadowOffset = 0;
        float maxWidth = 0;       // shrink the font until the text fits (0: no limit)
    };
    // Draws UTF-8 text centred on (cx, cy). Returns false (and draws nothing) when the
    // font cannot be opened.
    bool Text(const std::string& utf8, float cx, float cy, const TextStyle& style);

    // Gives fully transparent pixels the colour of their visible neighbours, so the
    // texture's filtering never pulls dark fringes into the edges.
    void BleedEdges();

    // Writes the picture as an 8-bit RGBA PNG; false with a reason on failure.
    bool SavePng(const std::string& file, std::string* error) const;

    Rgba& at(int x, int y) { return px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]; }

private:
    void Blend(int x, int y, const Rgba& c, float coverage);
    int w_, h_;
    std::vector<Rgba> px_;
};

// The pictures the tool knows, by resource name.
struct Picture {
    std::string name;  // "Quillmar/Image/coin" -> <assets>/Quillmar/Image/coin.png
    int width = 0, height = 0;
    std::function<void(Canvas&)> draw;
};
std::vector<Picture>& Registry();

struct Registrar {
    Registrar(std::string name, int width, int height, std::function<void(Canvas&)> draw);
};

// The game's font file ($QUILLMAR_FONT, else WenQuanYi Micro Hei, else Noto CJK, else
// DejaVu Sans); empty when none exists.
std::string FontFile();

}  // namespace pictures
