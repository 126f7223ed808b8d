/*
 * Draws the shared buttons, panels, coins, trophies and badges by layering shapes on a Canvas.
 * Each drawing function builds its shapes from the sizes it is given and paints them back to
 * front, since every Fill covers what is already there. Darker, larger shapes go first and stay
 * visible only as outlines around the next layer. Nothing is kept between calls.
 */
#include "PictureStyles.h"

#include <algorithm>

namespace pictures {

using namespace colours;

Sdf DrawButton(Canvas& c, Rgba base, float radius) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // For h = 150: m = 7.5, lip = 13.5, default radius (150 - 15) * 0.32 = 43.2. A radius of 0 is
    // honoured as square corners; only negative values select the default.
    const float m = std::max(4.0f, h * 0.05f);    // room for the shadow
    const float lip = std::max(6.0f, h * 0.09f);  // the darker base the face sits on
    const float r = radius >= 0 ? radius : (h - 2 * m) * 0.32f;
    const Sdf outer = RoundRect(m, m, w - m, h - m, r);
    const Sdf face = RoundRect(m, m, w - m, h - m - lip, r);
    c.Shadow(outer, 0, m * 0.6f, m, Rgba{0, 0, 0, 0.35f});
    c.Fill(outer, kOutline);
    const float ow = std::max(3.0f, h * 0.035f);
    c.Fill(Grow(outer, -ow), Shade(base, 0.68f));
    // Shrunk by the same ow as the base, so exactly `lip` pixels of darker base show below the
    // face.
    const Sdf inner = Grow(face, -ow);
    c.Fill(inner, VGradient(m, Shade(base, 1.25f), h - m - lip, Shade(base, 0.92f)));
    // The shine ends at the face's mid-height, which lies above the canvas centre because of the
    // lip: 68.25 for h = 150.
    c.Gloss(Grow(inner, -ow * 0.8f), m + ow, m + (h - 2 * m - lip) * 0.5f, 0.38f);
    return inner;
}

Canvas::TextStyle ButtonText(int size, float maxWidth) {
    Canvas::TextStyle t;
    t.size = size;
    t.bold = true;
    t.fill = Solid(kWhite);
    t.outline = kOutline;
    // Integer division: size 70 gives 5, and small sizes stay at 2.
    t.outlineWidth = std::max(2, size / 14);
    t.shadow = Rgba{0, 0, 0, 0.35f};
    t.shadowOffset = std::max(2.0f, size / 12.0f);
    t.maxWidth = maxWidth;
    return t;
}

void DrawPanel(Canvas& c, Rgba face, Rgba rim, float radius) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float m = 10;
    const Sdf outer = RoundRect(m, m, w - m, h - m, radius);
    c.Shadow(outer, 0, 6, 12, Rgba{0, 0, 0, 0.3f});
    c.Fill(outer, kOutline);
    // Insets are fixed pixels: a 5 px outline, then 9 px of rim before the face starts at 14.
    c.Fill(Grow(outer, -5), rim);
    c.Fill(Grow(outer, -14), VGradient(m, Shade(face, 1.08f), h - m, Shade(face, 0.94f)));
}

void DrawCoin(Canvas& c, float cx, float cy, float r) {
    c.Shadow(Circle(cx, cy, r), 0, r * 0.08f, r * 0.12f, Rgba{0, 0, 0, 0.3f});
    c.Fill(Circle(cx, cy, r), Hex(0x8a4b08));
    c.Fill(Circle(cx, cy - r * 0.02f, r * 0.92f), VGradient(cy - r, Hex(0xfff08a), cy + r, Hex(0xe38b12)));
    // The gradient runs dark to light, opposite to the ring around it, so the middle looks sunken.
    c.Fill(Circle(cx, cy, r * 0.70f), VGradient(cy - r, Hex(0xf0a21c), cy + r, Hex(0xffd95a)));
    c.Fill(Star(cx, cy + r * 0.03f, r * 0.48f, r * 0.21f, 5), Hex(0xfff3b0));
    c.Stroke(Star(cx, cy + r * 0.03f, r * 0.48f, r * 0.21f, 5), r * 0.05f, Hex(0xc46f0a, 0.8f));
    c.Gloss(Circle(cx, cy, r * 0.88f), cy - r, cy, 0.35f);
}

void DrawTrophy(Canvas& c, float cx, float cy, float s) {
    const float top = cy - s * 0.5f;
    // The rectangle starts at the circle's centre, leaving only the lower half as a bowl.
    const Sdf cup = Intersect(Circle(cx, top + s * 0.05f, s * 0.36f), RoundRect(cx - s, top + s * 0.05f, cx + s, top + s, 0));
    const Sdf rimShape = RoundRect(cx - s * 0.4f, top, cx + s * 0.4f, top + s * 0.12f, s * 0.05f);
    // The holes are cut before the handles join the cup, so they never bite into it.
    const Sdf handles = Subtract(Union(Circle(cx - s * 0.34f, top + s * 0.22f, s * 0.15f), Circle(cx + s * 0.34f, top + s * 0.22f, s * 0.15f)),
                                 Union(Circle(cx - s * 0.34f, top + s * 0.22f, s * 0.08f), Circle(cx + s * 0.34f, top + s * 0.22f, s * 0.08f)));
    const Sdf stem = RoundRect(cx - s * 0.07f, top + s * 0.38f, cx + s * 0.07f, top + s * 0.78f, s * 0.03f);
    const Sdf base = RoundRect(cx - s * 0.27f, top + s * 0.76f, cx + s * 0.27f, top + s * 0.98f, s * 0.06f);
    // One merged shape gives a single outline and gradient, without seams where the parts overlap.
    const Sdf all = Union(Union(Union(cup, rimShape), Union(handles, stem)), base);
    c.Shadow(all, 0, s * 0.03f, s * 0.05f, Rgba{0, 0, 0, 0.3f});
    c.Fill(Grow(all, s * 0.035f), Hex(0x7a3f05));
    c.Fill(all, VGradient(top, Hex(0xffec7a), top + s, Hex(0xe88a10)));
    c.Fill(RoundRect(cx - s * 0.2f, top + s * 0.82f, cx + s * 0.2f, top + s * 0.92f, s * 0.03f), Hex(0xb4640a));
    c.Fill(Star(cx, top + s * 0.2f, s * 0.13f, s * 0.055f, 5), Hex(0xfffbe0));
    c.Gloss(Intersect(cup, Circle(cx - s * 0.1f, top + s * 0.1f, s * 0.22f)), top, top + s * 0.3f, 0.5f);
}

void DrawVideoBadge(Canvas& c, float cx, float cy, float s, Rgba tint) {
    const Sdf box = RoundRect(cx - s * 0.5f, cy - s * 0.38f, cx + s * 0.5f, cy + s * 0.38f, s * 0.16f);
    c.Fill(Grow(box, s * 0.05f), kOutline);
    c.Fill(box, kWhite);
    // The triangle reaches further right (0.22) than left (0.14) to keep its visual weight near
    // the centre.
    c.Fill(Polygon({{cx - s * 0.14f, cy - s * 0.2f}, {cx + s * 0.22f, cy}, {cx - s * 0.14f, cy + s * 0.2f}}), tint);
}

}  // namespace pictures
