// The pictures of the skin shop, the settings panel and the about panel. Pictures with
// words come twice: "..._zh" in Chinese (the switches' "34_zh" and "105_zh", used when
// the game runs in Chinese) and the English default.
#include <cmath>
#include <string>

#include "PictureKit.h"
#include "PictureStyles.h"

namespace pictures {
namespace {

using namespace colours;

// The soldier's outline as the shop shows a skin not yet owned: body, head, arms, feet.
Sdf Soldier(float cx, float top, float h) {
    const float u = h / 100;
    const Sdf body = RoundRect(cx - 26 * u, top + 34 * u, cx + 26 * u, top + 88 * u, 24 * u);
    const Sdf head = Circle(cx, top + 28 * u, 24 * u);
    const Sdf arms = Union(Capsule({cx - 30 * u, top + 46 * u}, {cx - 40 * u, top + 72 * u}, 8 * u),
                           Capsule({cx + 30 * u, top + 46 * u}, {cx + 40 * u, top + 72 * u}, 8 * u));
    const Sdf feet = Union(RoundRect(cx - 22 * u, top + 86 * u, cx - 4 * u, top + 100 * u, 5 * u),
                           RoundRect(cx + 4 * u, top + 86 * u, cx + 22 * u, top + 100 * u, 5 * u));
    return Union(Union(body, head), Union(arms, feet));
}

void Padlock(Canvas& c, float cx, float cy, float s) {
    const Sdf shackle = Subtract(RoundRect(cx - 0.32f * s, cy - 0.62f * s, cx + 0.32f * s, cy + 0.05f * s, 0.32f * s),
                                 RoundRect(cx - 0.18f * s, cy - 0.48f * s, cx + 0.18f * s, cy + 0.05f * s, 0.18f * s));
    const Sdf body = RoundRect(cx - 0.48f * s, cy - 0.12f * s, cx + 0.48f * s, cy + 0.55f * s, 0.12f * s);
    const Sdf lock = Union(shackle, body);
    c.Shadow(lock, 0, 4, 6, Rgba{0, 0, 0, 0.35f});
    c.Fill(Grow(lock, 4), kOutline);
    c.Fill(shackle, VGradient(cy - 0.62f * s, Hex(0xe8ecf4), cy, Hex(0x9aa3b8)));
    c.Fill(body, VGradient(cy - 0.12f * s, Hex(0xffd75a), cy + 0.55f * s, Hex(0xe59a12)));
    c.Gloss(body, cy - 0.12f * s, cy + 0.2f * s, 0.4f);
    c.Fill(Union(Circle(cx, cy + 0.14f * s, 0.09f * s),
                 RoundRect(cx - 0.04f * s, cy + 0.14f * s, cx + 0.04f * s, cy + 0.36f * s, 0.03f * s)),
           kOutline);
}

// A green check in a round badge.
void Check(Canvas& c, float cx, float cy, float r) {
    const Sdf badge = Circle(cx, cy, r);
    c.Shadow(badge, 0, 3, 5, Rgba{0, 0, 0, 0.35f});
    c.Fill(Grow(badge, 4), kOutline);
    c.Fill(badge, VGradient(cy - r, Hex(0x7be26a), cy + r, Hex(0x2fa83a)));
    c.Gloss(badge, cy - r, cy, 0.35f);
    const Sdf tick = Union(Capsule({cx - 0.45f * r, cy + 0.02f * r}, {cx - 0.1f * r, cy + 0.38f * r}, 0.14f * r),
                           Capsule({cx - 0.1f * r, cy + 0.38f * r}, {cx + 0.5f * r, cy - 0.36f * r}, 0.14f * r));
    c.Fill(tick, kWhite);
}

// Shop cells are 280 x 300 in the layout; the pictures are drawn at that size.
constexpr float kCellW = 280, kCellH = 300;

Registrar kCell("Quillmar/Image/shop_cell", 280, 300, [](Canvas& c) {
    const Sdf s = RoundRect(6, 6, kCellW - 6, kCellH - 8, 34);
    c.Shadow(s, 0, 5, 8, Rgba{0, 0, 0, 0.3f});
    c.Fill(Grow(s, 4), kOutline);
    c.Fill(s, VGradient(6, Hex(0xffffff), kCellH - 8, Hex(0xdbe9fb)));
    c.Fill(Circle(kCellW / 2, 118, 92), Radial(kCellW / 2, 118, 92, Rgba{1, 1, 1, 0.9f}, Rgba{1, 1, 1, 0}));
    c.Fill(Ellipse(kCellW / 2, 232, 78, 16), Rgba{0.2f, 0.3f, 0.5f, 0.18f});
    c.Stroke(RoundRect(14, 14, kCellW - 14, kCellH - 16, 26), 3, Rgba{1, 1, 1, 0.7f});
});

// Locked: the outline of a soldier in shade, a padlock, and a plate for the trophies.
Registrar kLock("Quillmar/Image/shop_lock", 280, 300, [](Canvas& c) {
    c.Fill(RoundRect(6, 6, kCellW - 6, kCellH - 8, 34), Rgba{0.1f, 0.12f, 0.25f, 0.45f});
    c.Fill(Soldier(kCellW / 2, 34, 190), Rgba{0.12f, 0.14f, 0.3f, 0.55f});
    Padlock(c, kCellW / 2, 118, 86);
    const Sdf plate = RoundRect(40, 222, kCellW - 40, 282, 30);
    c.Fill(Grow(plate, 3), kOutline);
    c.Fill(plate, VGradient(222, Hex(0x3a3f6e), 282, Hex(0x262a4e)));
    DrawTrophy(c, 78, 252, 44);
});

// For sale: the outline of a soldier in light blue, and a price plate with a coin.
Registrar kPrice("Quillmar/Image/shop_price", 280, 300, [](Canvas& c) {
    c.Fill(Soldier(kCellW / 2, 30, 190), Rgba{0.45f, 0.6f, 0.85f, 0.45f});
    Canvas::TextStyle q = ButtonText(70, 0);
    c.Text("?", kCellW / 2, 128, q);
    const Sdf plate = RoundRect(34, 222, kCellW - 34, 284, 31);
    c.Shadow(plate, 0, 3, 5, Rgba{0, 0, 0, 0.3f});
    c.Fill(Grow(plate, 3), kOutline);
    c.Fill(plate, VGradient(222, Hex(0xffe07a), 284, Hex(0xf2a516)));
    c.Gloss(plate, 222, 250, 0.35f);
    DrawCoin(c, 72, 253, 24);
});

// In use: a golden rim around the whole cell and a check in its corner.
Registrar kInUse("Quillmar/Image/shop_inuse", 280, 300, [](Canvas& c) {
    const Sdf rim = RoundRect(6, 6, kCellW - 6, kCellH - 8, 34);
    c.Stroke(rim, 12, kOutline);
    c.Stroke(rim, 7, Hex(0xffc630));
    Check(c, kCellW - 44, 44, 30);
});

// The plate the preview stands on, one flat colour so the round window's corners (below)
// match it exactly.
const Rgba kTopFill = Hex(0x34427f);
Registrar kTop("Quillmar/Image/shop_top", 1000, 560, [](Canvas& c) {
    const Sdf s = RoundRect(8, 8, 992, 548, 56);
    c.Shadow(s, 0, 8, 12, Rgba{0, 0, 0, 0.35f});
    c.Fill(Grow(s, 5), kOutline);
    c.Fill(s, kTopFill);
    c.Stroke(Grow(s, -10), 4, Rgba{1, 1, 1, 0.18f});
});

// The round window onto the turning soldier: a golden ring, and outside it the plate's
// colour, which hides the square corners of the camera's picture below.
Registrar kStage("Quillmar/Image/shop_stage", 500, 500, [](Canvas& c) {
    const Sdf outside = Subtract(RoundRect(-10, -10, 510, 510, 0), Circle(250, 250, 238));
    c.Fill(outside, kTopFill, 0.8f);
    const Sdf ring = Subtract(Circle(250, 250, 238), Circle(250, 250, 214));
    c.Fill(Grow(ring, 4), kOutline);
    c.Fill(ring, VGradient(10, Hex(0xffe07a), 490, Hex(0xe8971a)));
    c.Gloss(ring, 10, 200, 0.3f);
});

// The board the cells lie on, and the ribbon of the page title.
Registrar kBoard("Quillmar/Image/shop_board", 1000, 1100, [](Canvas& c) {
    DrawPanel(c, Hex(0xfdf6e6), Hex(0xf3c25b), 64);
});
Registrar kRibbon("Quillmar/Image/shop_ribbon", 620, 150, [](Canvas& c) {
    const float w = 620, top = 22, bottom = 128;
    for (int s : {-1, 1}) {
        const float x0 = s < 0 ? 6.0f : w - 6, x1 = s < 0 ? 110.0f : w - 110;
        const Sdf tail = Polygon({{x0, top + 22}, {x1, top + 22}, {x1, bottom + 14}, {x0, bottom + 14},
                                  {x0 + (x1 - x0) * 0.35f, (top + bottom) / 2 + 18}});
        c.Fill(Grow(tail, 4), kOutline);
        c.Fill(tail, Shade(kPurple, 0.7f));
    }
    const Sdf band = RoundRect(70, top, w - 70, bottom, 22);
    c.Shadow(band, 0, 6, 10, Rgba{0, 0, 0, 0.3f});
    c.Fill(Grow(band, 5), kOutline);
    c.Fill(band, VGradient(top, Shade(kPurple, 1.3f), bottom, Shade(kPurple, 0.85f)));
    c.Gloss(Grow(band, -5), top, (top + bottom) / 2, 0.3f);
});

// Round buttons: page arrows and close.
void RoundButton(Canvas& c, Rgba base) {
    const float w = static_cast<float>(c.width());
    const Sdf face = Circle(w / 2, w / 2 - 4, w / 2 - 12);
    c.Shadow(face, 0, 6, 8, Rgba{0, 0, 0, 0.35f});
    c.Fill(Grow(face, 5), kOutline);
    c.Fill(Move(face, 0, 6), Shade(base, 0.62f));
    c.Fill(face, VGradient(8, Shade(base, 1.25f), w - 16, base));
    c.Gloss(face, 8, w / 2, 0.4f);
}
Registrar kArrowLeft("Quillmar/Image/shop_arrow_left", 140, 140, [](Canvas& c) {
    RoundButton(c, kBlue);
    const Sdf tri = Polygon({{84, 38}, {84, 98}, {40, 68}});
    c.Fill(Grow(tri, 6), kOutline);
    c.Fill(Grow(tri, 2), kWhite);
});
Registrar kArrowRight("Quillmar/Image/shop_arrow_right", 140, 140, [](Canvas& c) {
    RoundButton(c, kBlue);
    const Sdf tri = Polygon({{56, 38}, {56, 98}, {100, 68}});
    c.Fill(Grow(tri, 6), kOutline);
    c.Fill(Grow(tri, 2), kWhite);
});
Registrar kClose("Quillmar/Image/btn_close", 130, 130, [](Canvas& c) {
    RoundButton(c, kRed);
    const Sdf x = Union(Capsule({44, 40}, {86, 82}, 9), Capsule({86, 40}, {44, 82}, 9));
    c.Fill(Grow(x, 4), kOutline);
    c.Fill(x, kWhite);
});
// A small "+" beside the gold counter.
Registrar kPlus("Quillmar/Image/btn_plus", 90, 90, [](Canvas& c) {
    RoundButton(c, kGreen);
    const Sdf plus = Union(Capsule({45, 24}, {45, 62}, 7), Capsule({26, 43}, {64, 43}, 7));
    c.Fill(Grow(plus, 3), kOutline);
    c.Fill(plus, kWhite);
});

// The rewarded-video button: a video badge, a coin and "+50".
void VideoGold(Canvas& c, const std::string& caption) {
    DrawButton(c, kOrange);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    DrawVideoBadge(c, w * 0.17f, h * 0.44f, h * 0.42f, kOrange);
    DrawCoin(c, w * 0.36f, h * 0.44f, h * 0.2f);
    c.Text(caption, w * 0.66f, h * 0.44f, ButtonText(static_cast<int>(h * 0.34f), w * 0.5f));
}
Registrar kVideoGold("Quillmar/Image/btn_video_gold", 420, 150, [](Canvas& c) { VideoGold(c, "+50"); });

// The settings panel and its switches. A switch's picture shows its "off" state (a grey
// toggle on the right); the "on" toggle is a picture of its own laid over it.
Registrar kSettingPanel("Quillmar/Image/setting_panel", 860, 1040, [](Canvas& c) {
    DrawPanel(c, Hex(0xe8f4ff), Hex(0x7cb8ff), 64);
});

void Speaker(Canvas& c, float cx, float cy, float s) {
    const Sdf cone = Polygon({{cx - 0.5f * s, cy - 0.2f * s}, {cx - 0.2f * s, cy - 0.2f * s}, {cx + 0.15f * s, cy - 0.5f * s},
                              {cx + 0.15f * s, cy + 0.5f * s}, {cx - 0.2f * s, cy + 0.2f * s}, {cx - 0.5f * s, cy + 0.2f * s}});
    const Sdf waves = Intersect(Union(Subtract(Circle(cx + 0.15f * s, cy, 0.42f * s), Circle(cx + 0.15f * s, cy, 0.3f * s)),
                                      Subtract(Circle(cx + 0.15f * s, cy, 0.66f * s), Circle(cx + 0.15f * s, cy, 0.54f * s))),
                                Polygon({{cx + 0.28f * s, cy - 0.8f * s}, {cx + 1.2f * s, cy - 0.8f * s},
                                         {cx + 1.2f * s, cy + 0.8f * s}, {cx + 0.28f * s, cy + 0.8f * s}}));
    const Sdf all = Union(cone, waves);
    c.Fill(Grow(all, 5), kOutline);
    c.Fill(all, kWhite);
}

void Phone(Canvas& c, float cx, float cy, float s) {
    const Sdf body = RoundRect(cx - 0.28f * s, cy - 0.5f * s, cx + 0.28f * s, cy + 0.5f * s, 0.1f * s);
    const Sdf screen = RoundRect(cx - 0.19f * s, cy - 0.38f * s, cx + 0.19f * s, cy + 0.32f * s, 0.04f * s);
    Sdf shakes = nullptr;
    for (int side : {-1, 1}) {
        const Sdf a = Capsule({cx + side * 0.42f * s, cy - 0.22f * s}, {cx + side * 0.42f * s, cy + 0.22f * s}, 0.05f * s);
        const Sdf b = Capsule({cx + side * 0.56f * s, cy - 0.12f * s}, {cx + side * 0.56f * s, cy + 0.12f * s}, 0.05f * s);
        shakes = shakes ? Union(shakes, Union(a, b)) : Union(a, b);
    }
    const Sdf all = Union(body, shakes);
    c.Fill(Grow(all, 5), kOutline);
    c.Fill(all, kWhite);
    c.Fill(screen, Hex(0x9fd0ff));
}

void Toggle(Canvas& c, float x0, float y0, float x1, float y1, bool on) {
    const float r = (y1 - y0) / 2;
    const Sdf track = RoundRect(x0, y0, x1, y1, r);
    c.Fill(Grow(track, 4), kOutline);
    c.Fill(track, on ? VGradient(y0, Hex(0x7be26a), y1, Hex(0x2fa83a)) : VGradient(y0, Hex(0xb9bfcc), y1, Hex(0x8e95a6)));
    const float kx = on ? x1 - r : x0 + r;
    const Sdf knob = Circle(kx, (y0 + y1) / 2, r - 6);
    c.Fill(Grow(knob, 3), kOutline);
    c.Fill(knob, VGradient(y0, Hex(0xffffff), y1, Hex(0xdfe4ee)));
    Canvas::TextStyle t = ButtonText(static_cast<int>(r * 0.9f), (x1 - x0) - 2 * r);
    c.Text(on ? "ON" : "OFF", on ? (x0 + kx - r) / 2 + 8 : (kx + r + x1) / 2 - 8, (y0 + y1) / 2, t);
}

// A switch: the icon, the caption and the toggle in its "off" state.
void Switch(Canvas& c, Rgba base, bool speaker, const std::string& caption) {
    DrawButton(c, base, 44);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (speaker)
        Speaker(c, w * 0.12f, h * 0.45f, h * 0.5f);
    else
        Phone(c, w * 0.12f, h * 0.45f, h * 0.5f);
    // Narrower than the gap, so a long word keeps clear of the icon and the toggle.
    c.Text(caption, w * 0.415f, h * 0.45f, ButtonText(static_cast<int>(h * 0.32f), w * 0.33f));
    Toggle(c, w * 0.66f, h * 0.24f, w * 0.92f, h * 0.66f, false);
}
Registrar kSound("Quillmar/Image/34", 680, 170, [](Canvas& c) { Switch(c, kBlue, true, "SOUND"); });
Registrar kSoundZh("Quillmar/Image/34_zh", 680, 170, [](Canvas& c) { Switch(c, kBlue, true, "音效"); });
Registrar kShock("Quillmar/Image/105", 680, 170, [](Canvas& c) { Switch(c, kPurple, false, "VIBRATION"); });
Registrar kShockZh("Quillmar/Image/105_zh", 680, 170, [](Canvas& c) { Switch(c, kPurple, false, "震动"); });
// The "on" toggle alone, laid over a switch's toggle: the same place in a 680 x 170 picture.
Registrar kToggleOn("Quillmar/Image/toggle_on", 680, 170, [](Canvas& c) {
    const float w = 680, h = 170;
    Toggle(c, w * 0.66f, h * 0.24f, w * 0.92f, h * 0.66f, true);
});

// The about panel.
Registrar kAboutPanel("Quillmar/Image/about_panel", 760, 560, [](Canvas& c) {
    DrawPanel(c, Hex(0xfdf6e6), Hex(0xf3c25b), 56);
});

}  // namespace
}  // namespace pictures
