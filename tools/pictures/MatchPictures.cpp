// The pictures of the match cycle: main menu, pairing and tutorial, result screen, and
// the rank badges. Captions are drawn in Chinese ("..._zh", used when the game runs in
// Chinese) and in English (the scene's defaults).
#include <cmath>
#include <string>

#include "PictureKit.h"
#include "PictureStyles.h"

namespace pictures {
namespace {

using namespace colours;

// A captioned button, for both languages.
void CaptionButton(Canvas& c, Rgba base, const std::string& caption, bool video) {
    // DrawButton runs first because later drawing blends over what the canvas already holds.
    // Caption and badge are then placed as fractions of the canvas: at 460 by 160 a plain caption
    // is centred on (230, 70.4) at font size 57.
    const Sdf face = DrawButton(c, base);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    float textX = w / 2;
    // The badge sits at 20 percent of the width, so the caption's centre moves right to 58 percent
    // and the width passed with its font size drops from 80 to 60 percent. On a 460-wide face that
    // is a centre at 266.8 and 276 pixels, so a caption filling it starts near x = 129, clear of
    // the badge's centre at 92.
    if (video) {
        DrawVideoBadge(c, w * 0.2f, h * 0.44f, h * 0.42f, base);
        textX = w * 0.58f;
    }
    c.Text(caption, textX, h * 0.44f, ButtonText(static_cast<int>(h * 0.36f), video ? w * 0.6f : w * 0.8f));
    (void)face;
}

// Each use defines one Registrar whose drawing code holds the arguments pasted in as text, so the
// lambda needs no captures. Colour and caption are therefore evaluated when the picture is drawn,
// not when it is registered. The size is fixed at 460 by 160 for the whole group.
#define BUTTON(var, name, base, caption, video) \
    Registrar var(name, 460, 160, [](Canvas& c) { CaptionButton(c, base, caption, video); })
BUTTON(kContinueZh, "Quillmar/Image/49_zh", kGreen, "继续", false);
BUTTON(kContinueEn, "Quillmar/Image/btn_continue", kGreen, "CONTINUE", false);
BUTTON(kTripleZh, "Quillmar/Image/46_zh", kOrange, "三倍领取", true);
BUTTON(kTripleEn, "Quillmar/Image/btn_triple", kOrange, "x3 GOLD", true);
#undef BUTTON

// Plain faces; their captions are texts of the screen.
Registrar kBtnGreen("Quillmar/Image/btn_green", 420, 150, [](Canvas& c) { DrawButton(c, kGreen); });
Registrar kBtnOrange("Quillmar/Image/btn_orange", 420, 150, [](Canvas& c) { DrawButton(c, kOrange); });
Registrar kBtnBlue("Quillmar/Image/btn_blue", 420, 150, [](Canvas& c) { DrawButton(c, kBlue); });
Registrar kBtnPurple("Quillmar/Image/btn_purple", 420, 150, [](Canvas& c) { DrawButton(c, kPurple); });
Registrar kBtnStart("Quillmar/Image/btn_start", 640, 200, [](Canvas& c) { DrawButton(c, Hex(0xffb81f)); });
Registrar kBtnRound("Quillmar/Image/btn_round", 170, 170, [](Canvas& c) { DrawButton(c, kBlue, 60); });

// The towers' cooldown gauge, which floats over each tower: a dark disc in a white rim
// with a faint track, and a white ring over it that the game tints in the side's colour
// and fills round as the next die comes.
Registrar kGaugeBack("Quillmar/Image/gauge_back", 128, 128, [](Canvas& c) {
    // The disc's radius of 56 leaves 8 pixels to the canvas edge, and the rim grown by 5 uses up 5
    // of them.
    const Sdf disc = Circle(64, 64, 56);
    c.Shadow(disc, 0, 3, 6, Rgba{0, 0, 0, 0.3f});
    // The rim is painted as a full disc of radius 61, not as a ring, and the dark disc goes over
    // it. As that disc is only 60 percent opaque, the white shows through: red in the middle comes
    // out near 0.43 instead of 0.08. Changing the rim's alpha therefore changes the centre too.
    c.Fill(Grow(disc, 5), Rgba{1, 1, 1, 0.95f});
    c.Fill(disc, Rgba{0.08f, 0.1f, 0.18f, 0.6f});
    // The ring's track, so that an empty gauge still reads as one.
    c.Fill(Subtract(Circle(64, 64, 50), Circle(64, 64, 30)), Rgba{1, 1, 1, 0.22f});
    // This has to be the last step, since it works on finished pixels: it gives the transparent
    // ones next to the picture a neighbouring colour, so that filtering at run time doesn't mix in
    // a foreign colour at the rim.
    c.BleedEdges();
});
Registrar kGaugeRing("Quillmar/Image/gauge_ring", 128, 128, [](Canvas& c) {
    // The radii 50 and 30 and the 128-pixel canvas match the track in gauge_back. Change them in
    // both pictures, or the ring no longer covers its track when one is laid over the other.
    c.Fill(Subtract(Circle(64, 64, 50), Circle(64, 64, 30)), Rgba{1, 1, 1, 1});
    c.BleedEdges();
});

// A ribbon banner with a title, and stars over it for the win.
void Banner(Canvas& c, Rgba base, const std::string& title, bool stars) {
    // Positions are fractions of the canvas, so the banner scales with it. At 860 by 300 the band
    // runs from y = 90 to 258 and the strip above it is left for the stars.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float top = h * 0.30f, bottom = h * 0.86f;
    // Tails behind the band.
    for (int s : {-1, 1}) {
        // s picks the side: -1 gives the left tail, 1 its mirror image. On the left x runs from
        // 25.8 to 172, while the band starts at 103.2, so the band drawn later hides the tail's
        // inner end.
        const float x0 = s < 0 ? w * 0.03f : w * 0.97f, x1 = s < 0 ? w * 0.2f : w * 0.8f;
        // The fifth point cuts the swallowtail notch, 35 percent of the way from the outer end
        // towards the inner one. Since x1 - x0 is negative on the right side, the notch points
        // inwards on both: on the left it lies at about (77, 204).
        const Sdf tail = Polygon({{x0, top + h * 0.12f}, {x1, top + h * 0.12f}, {x1, bottom + h * 0.08f},
                                  {x0, bottom + h * 0.08f}, {x0 + s * -1 * w * 0.0f + (x1 - x0) * 0.35f, (top + bottom) / 2 + h * 0.1f}});
        c.Shadow(tail, 0, 6, 10, Rgba{0, 0, 0, 0.3f});
        c.Fill(Grow(tail, 5), kOutline);
        c.Fill(tail, Shade(base, 0.7f));
    }
    const Sdf band = RoundRect(w * 0.12f, top, w * 0.88f, bottom, h * 0.08f);
    c.Shadow(band, 0, 8, 14, Rgba{0, 0, 0, 0.35f});
    c.Fill(Grow(band, 6), kOutline);
    c.Fill(band, VGradient(top, Shade(base, 1.3f), bottom, Shade(base, 0.85f)));
    // The highlight is kept 6 pixels inside the band and fades out at half its height, so it
    // doesn't touch the outline.
    c.Gloss(Grow(band, -6), top, (top + bottom) / 2, 0.35f);
    if (stars) {
        const float cy = h * 0.17f;
        // The middle star is larger and higher than its neighbours. At a height of 300 its radius
        // is 39 about y = 45, so it reaches up to y = 6 at most, and its 5-pixel outline to y = 1.
        // A bigger star or a higher centre would be cut off by the canvas.
        const float sizes[] = {0.09f, 0.13f, 0.09f};
        const float xs[] = {0.36f, 0.5f, 0.64f};
        for (int i = 0; i < 3; ++i) {
            const float r = h * sizes[i] * 1.0f;
            const float y = cy + (i == 1 ? -h * 0.02f : h * 0.03f);
            const Sdf st = Star(w * xs[i], y, r, r * 0.48f, 5);
            c.Fill(Grow(st, 5), kOutline);
            c.Fill(st, VGradient(y - r, Hex(0xfff27a), y + r, Hex(0xffa31a)));
        }
    }
    // The font size follows the band's height: 168 pixels times 0.72 gives 120. The width of 66
    // percent stays within the band, which covers 76 percent of the canvas.
    Canvas::TextStyle t = ButtonText(static_cast<int>((bottom - top) * 0.72f), w * 0.66f);
    t.fill = VGradient(top, Hex(0xffffff), bottom, Shade(base, 1.6f));
    c.Text(title, w / 2, (top + bottom) / 2, t);
}
Registrar kWinZh("Quillmar/Image/8_zh", 860, 300, [](Canvas& c) { Banner(c, kOrange, "胜利", true); });
Registrar kWinEn("Quillmar/Image/banner_win", 860, 300, [](Canvas& c) { Banner(c, kOrange, "VICTORY", true); });
Registrar kLoseZh("Quillmar/Image/29_zh", 860, 300, [](Canvas& c) { Banner(c, Hex(0x6f86b8), "失败", false); });
Registrar kLoseEn("Quillmar/Image/banner_lose", 860, 300, [](Canvas& c) { Banner(c, Hex(0x6f86b8), "DEFEAT", false); });

// Sun rays behind the win banner.
Registrar kRays("Quillmar/Image/rays", 512, 512, [](Canvas& c) {
    // The lambdas below capture cx and cy by reference, which holds because Fill calls them before
    // it returns.
    const float cx = 256, cy = 256;
    c.Fill([&](float x, float y) { return std::hypot(x - cx, y - cy) - 250; },
           [&](float x, float y) {
               // The cosine of twelve times the angle gives twelve rays. Testing it against 0.5
               // instead of using its value makes hard-edged wedges, 15 degrees bright and 15
               // degrees faint in turn. Both fade linearly to nothing at radius 250: halfway out,
               // at 125, the alphas are 0.275 and 0.06.
               const float a = std::atan2(y - cy, x - cx);
               const float ray = 0.5f + 0.5f * std::cos(a * 12);
               const float fall = std::max(0.0f, 1 - std::hypot(x - cx, y - cy) / 250);
               return Rgba{1, 0.93f, 0.55f, (ray > 0.5f ? 0.55f : 0.12f) * fall};
           });
});

// The tutorial's pointing hand, fingertip at the top centre; pressed with a tap ring.
void Hand(Canvas& c, bool pressed) {
    // Only the finger, its nail, the shading and the rings follow tip; palm, thumb and cuff have
    // fixed places. Pressing thus shortens the finger by 18 pixels, and the two pictures can be
    // swapped without the hand jumping.
    const float cx = 100, tip = pressed ? 40 : 22;
    const Rgba skin = Hex(0xffd7b5), outline = Hex(0x5a3a2a);
    const Sdf finger = Capsule({cx, tip + 16}, {cx, 150}, 17);
    const Sdf palm = RoundRect(cx - 34, 118, cx + 58, 226, 30);
    const Sdf knuckles = Union(Union(Capsule({cx + 24, 128}, {cx + 24, 150}, 15), Capsule({cx + 48, 134}, {cx + 48, 154}, 14)),
                               Capsule({cx + 68, 144}, {cx + 66, 166}, 12));
    const Sdf thumb = Capsule({cx - 30, 190}, {cx - 52, 150}, 15);
    // The parts are joined into one shape before filling, so that shadow and outline follow the
    // whole silhouette and no dark lines run between finger and palm.
    const Sdf hand = Union(Union(finger, palm), Union(knuckles, thumb));
    // The tap rings are drawn before the hand, which then covers the part of them that lies behind
    // the finger.
    if (pressed) {
        c.Stroke(Circle(cx, tip, 26), 6, Rgba{1, 1, 1, 0.9f});
        c.Stroke(Circle(cx, tip, 42), 4, Rgba{1, 1, 1, 0.5f});
    }
    c.Shadow(hand, 6, 8, 10, Rgba{0, 0, 0, 0.3f});
    c.Fill(Grow(hand, 6), outline);
    c.Fill(hand, VGradient(tip, Hex(0xffe6cf), 226, skin));
    // The joined fill has lost the edges between the folded fingers, so two of them are stroked
    // again here. The coordinates repeat those in knuckles and have to change along with them.
    c.Stroke(Capsule({cx + 24, 128}, {cx + 24, 150}, 15), 3, Shade(skin, 0.75f));
    c.Stroke(Capsule({cx + 48, 134}, {cx + 48, 154}, 14), 3, Shade(skin, 0.75f));
    c.Fill(RoundRect(cx - 9, tip + 6, cx + 9, tip + 26, 7), Hex(0xfff3ea));
    // A cuff, so it reads as a hand and not a glove.
    const Sdf cuff = RoundRect(cx - 40, 214, cx + 64, 238, 8);
    // The cuff comes last to cover the palm's rounded lower end at y = 226. With its outline it
    // reaches y = 243 on a canvas 244 high.
    c.Fill(Grow(cuff, 5), outline);
    c.Fill(cuff, kBlue);
}
Registrar kHand("Quillmar/Image/im_hand", 200, 244, [](Canvas& c) { Hand(c, true); });
Registrar kHandUp("Quillmar/Image/im_hand_up", 200, 244, [](Canvas& c) { Hand(c, false); });

Registrar kCoin("Quillmar/Image/coin", 128, 128, [](Canvas& c) { DrawCoin(c, 64, 62, 56); });
Registrar kTrophy("Quillmar/Image/trophy", 128, 128, [](Canvas& c) { DrawTrophy(c, 64, 64, 112); });

// Pills and plates, drawn white where the screen tints them.
Registrar kPlateDark("Quillmar/Image/plate_dark", 400, 100, [](Canvas& c) {
    // A radius of 44 is half the height of 88, which makes the ends full half circles.
    const Sdf s = RoundRect(4, 6, 396, 94, 44);
    c.Fill(s, Rgba{0.08f, 0.1f, 0.22f, 0.55f});
    // The stroke is centred on the shape shrunk by 2, so a 3-pixel line covers the band from 0.5
    // to 3.5 pixels inside the edge and doesn't widen the plate.
    c.Stroke(Grow(s, -2), 3, Rgba{1, 1, 1, 0.25f});
});
Registrar kPlateName("Quillmar/Image/plate_name", 360, 90, [](Canvas& c) {
    const Sdf s = RoundRect(5, 5, 355, 85, 40);
    c.Shadow(s, 0, 4, 6, Rgba{0, 0, 0, 0.3f});
    // Here the outline colour fills the full shape and the face is shrunk by 4 on top of it, so
    // the border takes its room from the plate and not from the margin of 5.
    c.Fill(s, kOutline);
    c.Fill(Grow(s, -4), VGradient(5, Hex(0xffffff), 85, Hex(0xd8d8d8)));
    c.Gloss(Grow(s, -8), 9, 40, 0.4f);
});
Registrar kBarBack("Quillmar/Image/bar_back", 400, 64, [](Canvas& c) {
    // bar_fill uses the same rectangle and the same inset of 5. Laid over this picture at the same
    // size, it covers the pale face and leaves the dark outline showing, so keep the numbers of
    // both in step.
    const Sdf s = RoundRect(3, 3, 397, 61, 29);
    c.Fill(s, kOutline);
    c.Fill(Grow(s, -5), VGradient(8, Hex(0xffffff), 56, Hex(0xcfcfcf)));
});
Registrar kBarFill("Quillmar/Image/bar_fill", 400, 64, [](Canvas& c) {
    const Sdf s = RoundRect(3, 3, 397, 61, 29);
    // No outline is drawn here: the outermost 5 pixels of the shape stay empty.
    c.Fill(Grow(s, -5), VGradient(8, Hex(0xffffff), 56, Hex(0xdcdcdc)));
    c.Gloss(Grow(s, -9), 9, 30, 0.5f);
});
Registrar kTagPrice("Quillmar/Image/tag_price", 240, 76, [](Canvas& c) {
    const Sdf s = RoundRect(4, 4, 236, 72, 34);
    c.Fill(s, kOutline);
    c.Fill(Grow(s, -4), VGradient(4, Hex(0x3a3f6e), 72, Hex(0x262a4e)));
    // The coin is centred at x = 40 of 240, and the rest of the pill is left blank.
    DrawCoin(c, 40, 38, 26);
});
Registrar kTagFree("Quillmar/Image/tag_free", 240, 76, [](Canvas& c) {
    const Sdf s = RoundRect(4, 4, 236, 72, 34);
    c.Fill(s, kOutline);
    c.Fill(Grow(s, -4), VGradient(4, Shade(kGreen, 1.2f), 72, Shade(kGreen, 0.85f)));
    DrawVideoBadge(c, 42, 38, 40, kGreen);
});
Registrar kPanel("Quillmar/Image/panel", 900, 600, [](Canvas& c) { DrawPanel(c, Hex(0xfdf6e6), Hex(0xf3c25b), 56); });
Registrar kPanelBlue("Quillmar/Image/panel_blue", 900, 360, [](Canvas& c) { DrawPanel(c, Hex(0xe8f4ff), Hex(0x7cb8ff), 50); });
Registrar kCard("Quillmar/Image/card_upgrade", 300, 360, [](Canvas& c) { DrawPanel(c, Hex(0xfdf6e6), Hex(0x7cb8ff), 40); });

// Speech bubble for the waiting hint and the lessons.
Registrar kBubble("Quillmar/Image/bubble", 760, 220, [](Canvas& c) {
    // The pointer starts at y = 170, 10 pixels above the bubble's lower edge. Because the two
    // overlap and are joined, the outline runs around both without a line across the pointer's
    // base.
    const Sdf body = Union(RoundRect(10, 10, 750, 180, 60), Polygon({{340, 170}, {420, 170}, {380, 212}}));
    c.Shadow(body, 0, 6, 10, Rgba{0, 0, 0, 0.3f});
    c.Fill(Grow(body, 5), kOutline);
    c.Fill(body, VGradient(10, Hex(0xffffff), 200, Hex(0xeef2f8)));
});

// The portrait: a round frame with a unit's face, white so the side colour tints it.
Registrar kAvatar("Quillmar/Image/avatar", 180, 180, [](Canvas& c) {
    const Sdf ring = Circle(90, 90, 82);
    c.Shadow(ring, 0, 4, 8, Rgba{0, 0, 0, 0.35f});
    c.Fill(ring, kOutline);
    c.Fill(Circle(90, 90, 76), VGradient(14, Hex(0xffffff), 166, Hex(0xc8c8c8)));
    const Sdf head = Circle(90, 78, 34);
    // The shoulders are an ellipse reaching down to y = 206, beyond the 180-pixel canvas.
    // Intersecting it with the inner circle of radius 76 cuts them off along the frame.
    const Sdf body = Intersect(Ellipse(90, 160, 56, 46), Circle(90, 90, 76));
    // Growing the clipped figure by 4 takes it to radius 80 at most, which is still inside the
    // dark ring of radius 82.
    c.Fill(Grow(Union(head, body), 4), Rgba{0.1f, 0.1f, 0.2f, 0.6f});
    c.Fill(Union(head, body), Hex(0xf4f4f4));
    c.Fill(Circle(78, 74, 6), kOutline);
    c.Fill(Circle(102, 74, 6), kOutline);
    c.Gloss(Circle(90, 90, 72), 18, 80, 0.35f);
});

// Who leads: a crown. Who lost: a red cross stamp.
Registrar kLead("Quillmar/Image/mark_lead", 120, 100, [](Canvas& c) {
    // The three balls sit on the crown's points and are part of the same shape, so one outline and
    // one gradient cover them all. The jewels are separate fills on top.
    const Sdf crown = Union(Polygon({{12, 34}, {38, 58}, {60, 16}, {82, 58}, {108, 34}, {98, 86}, {22, 86}}),
                            Union(Circle(12, 32, 9), Union(Circle(60, 14, 10), Circle(108, 32, 9))));
    c.Shadow(crown, 0, 4, 6, Rgba{0, 0, 0, 0.35f});
    c.Fill(Grow(crown, 5), Hex(0x7a3f05));
    c.Fill(crown, VGradient(10, Hex(0xfff27a), 90, Hex(0xf09a12)));
    c.Fill(Circle(60, 70, 8), kRed);
    c.Fill(Circle(34, 74, 6), kBlue);
    c.Fill(Circle(86, 74, 6), kGreen);
});
Registrar kLoss("Quillmar/Image/mark_loss", 120, 120, [](Canvas& c) {
    const Sdf x = Union(Capsule({30, 30}, {90, 90}, 13), Capsule({90, 30}, {30, 90}, 13));
    c.Shadow(x, 0, 4, 6, Rgba{0, 0, 0, 0.35f});
    c.Fill(Grow(x, 5), Hex(0x5a0d0d));
    c.Fill(x, VGradient(20, Hex(0xff7a6e), 100, Hex(0xd9261c)));
});

// "VS" between the two players while pairing.
Registrar kVs("Quillmar/Image/vs", 300, 220, [](Canvas& c) {
    const Sdf burst = Star(150, 110, 104, 70, 12, -90);
    c.Fill(burst, Rgba{1, 0.82f, 0.25f, 0.9f});
    // Twelve points lie 30 degrees apart, so turning this star by 15 degrees against the one
    // behind puts its tips over the other's notches. The tips reach radius 84 where the notches
    // lie at 70, which gives a burst of two alternating colours.
    c.Fill(Star(150, 110, 84, 60, 12, -75), Rgba{1, 0.55f, 0.15f, 0.95f});
    Canvas::TextStyle t = ButtonText(110, 240);
    t.fill = VGradient(60, Hex(0xffffff), 160, Hex(0xffe27a));
    t.outlineWidth = 8;
    c.Text("VS", 150, 110, t);
});

// Round icons on their own (drawn on the round button face at run time).
void IconOutline(Canvas& c, const Sdf& s) {
    // The outline is the shape itself grown by 6 and painted underneath, so an icon needs at least
    // 6 free pixels on each side of the canvas.
    c.Fill(Grow(s, 6), kOutline);
    c.Fill(s, kWhite);
}
Registrar kIconShop("Quillmar/Image/icon_shop", 128, 128, [](Canvas& c) {
    // A shirt: the skins the shop sells.
    const Sdf shirt = Polygon({{40, 22}, {52, 30}, {76, 30}, {88, 22}, {116, 44}, {102, 66}, {92, 60}, {92, 110},
                               {36, 110}, {36, 60}, {26, 66}, {12, 44}});
    IconOutline(c, shirt);
    c.Fill(Star(64, 72, 16, 7, 5), kYellow);
});
Registrar kIconSetting("Quillmar/Image/icon_setting", 128, 128, [](Canvas& c) {
    Sdf gear = Circle(64, 64, 34);
    for (int i = 0; i < 8; ++i) {
        // Eight teeth stand 45 degrees apart. Each starts at radius 30, inside the body's 34, so
        // it joins without a gap, and ends at 44 + 10 = 54. With the outline that makes 60 of the
        // 64 pixels available.
        const float a = i * 3.14159265f / 4;
        gear = Union(gear, Capsule({64 + 30 * std::cos(a), 64 + 30 * std::sin(a)}, {64 + 44 * std::cos(a), 64 + 44 * std::sin(a)}, 10));
    }
    // The hole is cut before the outline is made, so it gets an outline as well: the white ends at
    // radius 14, the dark ring at 8, and the middle stays transparent.
    IconOutline(c, Subtract(gear, Circle(64, 64, 14)));
});
Registrar kIconMore("Quillmar/Image/icon_more", 128, 128, [](Canvas& c) {
    // The cells are 12 pixels apart, exactly twice the outline of 6, so the outlines of
    // neighbouring squares meet in the middle of the gap.
    Sdf grid = RoundRect(20, 20, 58, 58, 10);
    grid = Union(grid, RoundRect(70, 20, 108, 58, 10));
    grid = Union(grid, RoundRect(20, 70, 58, 108, 10));
    grid = Union(grid, Circle(89, 89, 20));
    IconOutline(c, grid);
});
// A little unit, the body of the upgrade icons.
Sdf Unit(float cx, float cy, float s) {
    // All measures scale with s: the figure reaches from 0.58 s above cy to 0.5 s below it and is
    // 0.6 s wide. For Unit(80, 82, 84) that is y from about 33 to 124.
    return Union(Circle(cx, cy - s * 0.32f, s * 0.26f), RoundRect(cx - s * 0.3f, cy - s * 0.05f, cx + s * 0.3f, cy + s * 0.5f, s * 0.22f));
}
Registrar kIconUnits("Quillmar/Image/icon_units", 160, 160, [](Canvas& c) {
    // The two smaller figures are drawn first so that the one in front overlaps them.
    for (float x : {46.0f, 114.0f}) {
        c.Fill(Grow(Unit(x, 92, 64), 5), kOutline);
        c.Fill(Unit(x, 92, 64), Hex(0x8fc8ff));
    }
    c.Fill(Grow(Unit(80, 82, 84), 6), kOutline);
    c.Fill(Unit(80, 82, 84), VGradient(40, Hex(0x7dbbff), 130, Hex(0x2f7fe0)));
    const Sdf plus = Union(RoundRect(112, 12, 124, 48, 4), RoundRect(100, 24, 136, 36, 4));
    c.Fill(Grow(plus, 4), kOutline);
    c.Fill(plus, kGreen);
});
Registrar kIconPower("Quillmar/Image/icon_power", 160, 160, [](Canvas& c) {
    const Sdf bolt = Polygon({{92, 8}, {36, 88}, {72, 88}, {58, 152}, {126, 60}, {88, 60}, {108, 8}});
    c.Shadow(bolt, 0, 4, 6, Rgba{0, 0, 0, 0.3f});
    c.Fill(Grow(bolt, 6), kOutline);
    c.Fill(bolt, VGradient(8, Hex(0xfff27a), 152, Hex(0xff8a1a)));
});
Registrar kIconBig("Quillmar/Image/icon_big", 160, 160, [](Canvas& c) {
    c.Fill(Grow(Unit(70, 90, 110), 6), kOutline);
    c.Fill(Unit(70, 90, 110), VGradient(30, Hex(0xff9a8a), 146, Hex(0xd9362c)));
    // The arrow stands at the right, where its shaft starts at x = 118 and the figure's body ends
    // at 103.
    const Sdf arrow = Polygon({{126, 14}, {150, 46}, {134, 46}, {134, 80}, {118, 80}, {118, 46}, {102, 46}});
    c.Fill(Grow(arrow, 4), kOutline);
    c.Fill(arrow, kGreen);
});

// Rank badges: a shield in the rank's metal with one to three stars, a gem on top ranks.
struct RankLook {
    // Both are 0xRRGGBB values, turned into colours by Hex when the badge is drawn.
    unsigned light, dark;
    // Has to be 1, 2 or 3. RankBadge treats other values like 1, whose table of positions has a
    // single entry, so a 4 would read past its end.
    int stars;
    bool gem;
};
// The row's index becomes the number in the picture's name, so inserting or moving a row gives
// later ranks a different badge. The loop in RankRegistrars counts to 10 and has to follow the
// number of rows.
const RankLook kRanks[] = {
    {0xd9b38c, 0x8a5a33, 1, false},  // rookie: wood
    {0xf0a56a, 0x9c4f1e, 1, false},  // bronze
    {0xf2f5fa, 0x8a97ad, 2, false},  // silver
    {0xffe27a, 0xd48a10, 2, false},  // gold
    {0xbff5ef, 0x3aa8a0, 2, true},   // platinum
    {0xc6e6ff, 0x3b7fd9, 3, true},   // diamond
    {0xe6c8ff, 0x7b3fd0, 3, true},   // master
    {0xffc2c2, 0xc62c3a, 3, true},   // grandmaster
    {0xfff0a8, 0xe0761a, 3, true},   // champion
    {0xffffff, 0xff4fa0, 3, true},   // legend
};
void RankBadge(Canvas& c, const RankLook& r) {
    const float w = 220;
    const Sdf shield = Union(RoundRect(30, 34, 190, 130, 26),
                             Polygon({{30, 110}, {190, 110}, {168, 168}, {110, 214}, {52, 168}}));
    const Rgba light = Hex(r.light), dark = Hex(r.dark);
    if (r.gem) {
        // Wings behind the higher ranks.
        for (int s : {-1, 1}) {
            // s mirrors the wing about the centre line x = 110. Its inner edge, 70 pixels out,
            // lies within the shield's half width of 80, so the shield drawn afterwards covers the
            // root.
            const Sdf wing = Polygon({{110 + s * 70.0f, 60}, {110 + s * 106.0f, 40}, {110 + s * 100.0f, 100},
                                      {110 + s * 84.0f, 150}, {110 + s * 70.0f, 130}});
            c.Fill(Grow(wing, 5), kOutline);
            c.Fill(wing, VGradient(40, Shade(light, 1.2f), 150, dark));
        }
    }
    c.Shadow(shield, 0, 6, 10, Rgba{0, 0, 0, 0.35f});
    c.Fill(Grow(shield, 7), kOutline);
    c.Fill(shield, VGradient(34, Shade(light, 1.15f), 214, dark));
    // A darker field, shrunk by 16, leaves a rim of the light metal around it and gives the pale
    // stars contrast.
    c.Fill(Grow(shield, -16), VGradient(40, Shade(dark, 1.05f), 200, Shade(dark, 0.7f)));
    c.Gloss(Grow(shield, -18), 44, 110, 0.3f);
    const float cy = 118;
    const float xs3[] = {72, 110, 148}, xs2[] = {88, 132}, xs1[] = {110};
    const float* xs = r.stars == 3 ? xs3 : r.stars == 2 ? xs2 : xs1;
    for (int i = 0; i < r.stars; ++i) {
        // A single star gets the factor 1.25 and a pair 1.0. Of three, the middle one gets 1.25 *
        // 0.82 = 1.025 and the outer ones 0.82, so that they fit 38 pixels apart.
        const float big = ((r.stars == 3 && i == 1) || r.stars == 1 ? 1.25f : 1.0f) * (r.stars == 3 ? 0.82f : 1.0f);
        // A factor above 1 also lifts the star by 8: a single star or the middle one of three sits
        // at y = 110, the others at 118.
        const float y = cy - (big > 1 ? 8 : 0);
        const Sdf st = Star(xs[i], y, 24 * big, 11 * big, 5);
        c.Fill(Grow(st, 4), kOutline);
        c.Fill(st, VGradient(y - 24, Hex(0xfff6b0), y + 24, Hex(0xffb21e)));
    }
    // The gem is drawn last because it overlaps the shield's upper edge: it spans y = 6 to 56 and
    // the shield starts at 34.
    if (r.gem) {
        const Sdf gem = Polygon({{110, 6}, {134, 28}, {110, 56}, {86, 28}});
        c.Fill(Grow(gem, 5), kOutline);
        c.Fill(gem, VGradient(6, Shade(light, 1.4f), 56, dark));
        c.Gloss(gem, 6, 30, 0.5f);
    }
    (void)w;
}
struct RankRegistrars {
    RankRegistrars() {
        for (int i = 0; i < 10; ++i) {
            // The row is copied and the lambda captures that copy by value, as the drawing runs
            // after this loop has ended. The Registrar itself is a temporary: its constructor adds
            // the entry to the registry, and nothing needs the object afterwards.
            const RankLook look = kRanks[i];
            Registrar("Quillmar/ScenesUI/UI/picture/rank_" + std::to_string(i), 220, 224,
                      [look](Canvas& c) { RankBadge(c, look); });
        }
    }
} kRankBadges;

}  // namespace
}  // namespace pictures

namespace pictures {
namespace {
using namespace colours;
// Share: three linked dots.
Registrar kIconShare("Quillmar/Image/icon_share", 128, 128, [](Canvas& c) {
    // The links end at the centres of the dots, so the joined shape has no gaps, and one outline
    // surrounds it.
    const Sdf links = Union(Capsule({36, 64}, {92, 32}, 7), Capsule({36, 64}, {92, 96}, 7));
    const Sdf dots = Union(Circle(36, 64, 18), Union(Circle(92, 32, 18), Circle(92, 96, 18)));
    c.Fill(Grow(Union(links, dots), 6), kOutline);
    c.Fill(Union(links, dots), kWhite);
});
}  // namespace
}  // namespace pictures

namespace pictures {
namespace {
using namespace colours;
// The lead bar's knob: the wall, where it stands between the two sides.
Registrar kKnob("Quillmar/Image/bar_knob", 96, 112, [](Canvas& c) {
    const Sdf body = RoundRect(10, 8, 86, 104, 18);
    c.Shadow(body, 0, 4, 6, Rgba{0, 0, 0, 0.4f});
    c.Fill(Grow(body, 5), kOutline);
    c.Fill(body, VGradient(8, Hex(0xfff4d8), 104, Hex(0xe6cf9c)));
    // Bricks.
    for (int row = 0; row < 4; ++row) {
        // Rows are 21 pixels apart. Each has its mortar line at y + 16 to y + 19, and the upright
        // joints start at y - 2, which is exactly where the previous row's line ends: row 0 ends
        // at 39 and row 1 starts its joint at 39.
        const float y = 20 + row * 21.0f;
        c.Fill(RoundRect(16, y + 16, 80, y + 19, 1), Hex(0xb89a62));
        // Odd rows have one joint at x = 48, even rows two, at 32 and 64. Between x = 16 and 80
        // this gives bricks of 32 and 32, then 16, 32 and 16, so the joints are staggered.
        const float off = row % 2 ? 48 : 32;
        c.Fill(RoundRect(off - 1.5f, y - 2, off + 1.5f, y + 16, 1), Hex(0xb89a62));
        if (row % 2 == 0) c.Fill(RoundRect(62.5f, y - 2, 65.5f, y + 16, 1), Hex(0xb89a62));
    }
    c.Gloss(Grow(body, -3), 10, 50, 0.35f);
});
}  // namespace
}  // namespace pictures
