// The power-up pads on the field, seen from the match camera high behind the player: a
// white rim the game tints in the colour of the side whose die stands on it, a soft
// glow under it, and the bright tile of the pad's power with its icon and label (gold
// "x2" with two little dice, violet "BIG" with a fist raised over an up arrow). Shapes
// and labels are large: on a 540-wide window a pad covers about 30 pixels.
#include <algorithm>
#include <cmath>
#include <string>

#include "PictureKit.h"
#include "PictureStyles.h"

namespace pictures {
namespace {

using namespace colours;

constexpr float kSize = 256;

// The rim: a white rounded frame, tintable, with a faint inner shade.
Registrar kPadRim("Quillmar/Image/pad_rim", 256, 256, [](Canvas& c) {
    const Sdf outer = RoundRect(6, 6, kSize - 6, kSize - 6, 52);
    const Sdf inner = RoundRect(28, 28, kSize - 28, kSize - 28, 36);
    c.Fill(Subtract(outer, inner), Rgba{1, 1, 1, 1});
    c.Stroke(outer, 5, Rgba{0.78f, 0.8f, 0.86f, 1});
});

// The glow: white light fading out from the middle, tinted by the game.
Registrar kPadGlow("Quillmar/Image/pad_glow", 256, 256, [](Canvas& c) {
    // Full under the pad (two thirds of the picture), then fading out to the edge: the
    // pad stands in a halo a third of its size wide.
    c.Fill(Circle(128, 128, 127),
           [](float x, float y) {
               const float d = std::sqrt((x - 128) * (x - 128) + (y - 128) * (y - 128));
               const float t = std::clamp((127 - d) / (127 - 84), 0.0f, 1.0f);
               return Rgba{1, 1, 1, t * t};
           },
           0);
});

// A small die face seen from above, for the double pad's icon.
void DieIcon(Canvas& c, float cx, float cy, float s, int pips) {
    const Sdf face = RoundRect(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2, s * 0.2f);
    c.Shadow(face, 0, 4, 5, Rgba{0, 0, 0, 0.35f});
    c.Fill(face, Rgba{1, 1, 1, 1});
    c.Stroke(face, 4, kOutline);
    const float d = s * 0.26f, r = s * 0.1f;
    const Rgba pip = Hex(0x2a2f55);
    if (pips == 2) {
        c.Fill(Circle(cx - d, cy - d, r), pip);
        c.Fill(Circle(cx + d, cy + d, r), pip);
    } else {
        c.Fill(Circle(cx - d, cy - d, r), pip);
        c.Fill(Circle(cx, cy, r), pip);
        c.Fill(Circle(cx + d, cy + d, r), pip);
    }
}

// A tile of a pad's power: a glossy coloured square with a dark outline, the icon in
// its upper part and the label across its lower part.
Sdf Tile(Canvas& c, Rgba base) {
    const Sdf tile = RoundRect(14, 14, kSize - 14, kSize - 14, 40);
    c.Shadow(tile, 0, 6, 8, Rgba{0, 0, 0, 0.35f});
    c.Fill(tile, VGradient(14, Shade(base, 1.25f), kSize - 14, Shade(base, 0.8f)));
    c.Fill(RoundRect(30, 30, kSize - 30, kSize - 30, 30),
           Radial(128, 110, 130, WithAlpha(Shade(base, 1.5f), 0.7f), WithAlpha(base, 0)));
    c.Gloss(tile, 14, 120, 0.4f);
    c.Stroke(tile, 8, kOutline);
    return tile;
}

Canvas::TextStyle LabelStyle(int size) {
    Canvas::TextStyle s;
    s.size = size;
    s.bold = true;
    s.fill = Solid(Rgba{1, 1, 1, 1});
    s.outline = kOutline;
    s.outlineWidth = 9;
    s.shadow = Rgba{0, 0, 0, 0.4f};
    s.shadowOffset = 5;
    s.maxWidth = kSize - 44;
    return s;
}

Registrar kPadDouble("Quillmar/Image/pad_x2", 256, 256, [](Canvas& c) {
    Tile(c, kOrange);
    DieIcon(c, 98, 88, 70, 2);
    DieIcon(c, 158, 80, 70, 3);
    c.Text("x2", 128, 176, LabelStyle(100));
});

Registrar kPadBig("Quillmar/Image/pad_big", 256, 256, [](Canvas& c) {
    Tile(c, kPurple);
    // An up arrow: the units grow.
    const Sdf arrow = Polygon({{128, 30}, {186, 92}, {152, 92}, {152, 128}, {104, 128}, {104, 92}, {70, 92}});
    c.Shadow(arrow, 0, 4, 5, Rgba{0, 0, 0, 0.35f});
    c.Fill(arrow, VGradient(30, Hex(0xfff27a), 128, kYellow));
    c.Stroke(arrow, 5, kOutline);
    c.Text("BIG", 128, 184, LabelStyle(84));
});

}  // namespace
}  // namespace pictures
