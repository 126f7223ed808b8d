#include "DesktopIcon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "PictureStyles.h"

namespace pictures {

using namespace colours;

const std::vector<int>& DesktopIconSizes() {
    static const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

void DrawDesktopIcon(Canvas& c) {
    // Laid out on a 64-unit grid and scaled to the canvas.
    const float s = static_cast<float>(std::min(c.width(), c.height()));
    const float u = s / 64.0f;
    const bool small = s < 32;  // 16, 22 and 24 px: three big pips
    const float line = std::max(1.0f, 2.2f * u);

    // The tile: sky over the field's grass.
    const Sdf tile = RoundRect(1.5f * u, 1.5f * u, 62.5f * u, 62.5f * u, 13 * u);
    c.Fill(tile, kOutline);
    const Sdf inner = Grow(tile, -line);
    c.Fill(inner, VGradient(2 * u, Hex(0x7fdcff), 44 * u, Hex(0x3d86ff)));
    const Sdf grass = Intersect(inner, RoundRect(-8 * u, 44 * u, 72 * u, 72 * u, 0));
    c.Fill(grass, VGradient(44 * u, Shade(kGreen, 1.15f), 62 * u, Shade(kGreen, 0.8f)));
    c.Fill(Intersect(inner, RoundRect(-8 * u, 43 * u, 72 * u, 45.5f * u, 0)), Shade(kGreen, 0.65f));

    // A unit of each side on the grass, the player's blue and the opponent's red, where
    // the icon is big enough to show them as more than a sliver.
    if (s >= 48) {
        for (const auto& [x, colour] : {std::pair<float, Rgba>{11.5f, kBlue}, {52.5f, kRed}}) {
            const Sdf body = Union(Circle(x * u, 48.5f * u, 4.2f * u), RoundRect((x - 4) * u, 50 * u, (x + 4) * u, 58 * u, 3 * u));
            c.Fill(Grow(body, 1.4f * u), kOutline);
            c.Fill(body, VGradient(44 * u, Shade(colour, 1.2f), 58 * u, Shade(colour, 0.85f)));
        }
    }

    // The die, turned a little as if in flight, with its shadow on the grass.
    const float cx = 32 * u, cy = (small ? 29 : 28) * u, half = (small ? 17 : 15) * u;
    const float turn = -0.26f;  // radians
    const float cs = std::cos(turn), sn = std::sin(turn);
    const auto at = [&](float x, float y) { return Vec2{cx + x * cs - y * sn, cy + x * sn + y * cs}; };
    const float corner = half * 0.38f;
    const float core = half - corner;
    const Sdf die = Grow(Polygon({at(-core, -core), at(core, -core), at(core, core), at(-core, core)}), corner);
    c.Fill(Ellipse(cx + 1.5f * u, 54 * u, half * 0.95f, 3.2f * u), Rgba{0, 0, 0, 0.28f});
    c.Shadow(die, 0, 1.5f * u, 2.5f * u, Rgba{0, 0, 0, 0.35f});
    c.Fill(Grow(die, line), kOutline);
    c.Fill(die, VGradient(cy - half, Hex(0xffffff), cy + half, Hex(0xd9e0ee)));
    if (!small) c.Gloss(Grow(die, -1.5f * u), cy - half, cy, 0.5f);

    // Five pips, or three where the icon is small.
    const float pip = small ? half * 0.2f : half * 0.17f;
    const float off = half * (small ? 0.5f : 0.52f);
    std::vector<Vec2> pips{at(0, 0), at(-off, -off), at(off, off)};
    if (!small) pips.insert(pips.end(), {at(off, -off), at(-off, off)});
    for (const Vec2& p : pips) c.Fill(Circle(p.x, p.y, pip), kOutline, std::min(1.2f, 0.9f + u * 0.1f));
    c.BleedEdges();
}

// The same icon for the game's window, which shows it in its title bar and the task
// switcher: one size is enough there, the system scales it.
static Registrar kWindowIcon("Quillmar/Image/app_icon", 128, 128, [](Canvas& c) { DrawDesktopIcon(c); });

}  // namespace pictures
