#pragma once
// The game's look, shared by every picture: chunky rounded shapes with a dark outline,
// a darker lip below, a glossy top and a soft drop shadow, in bright casual colours.
#include <string>

#include "PictureKit.h"

namespace pictures {

// The palette.
namespace colours {
inline const Rgba kOutline = Hex(0x23284a);
inline const Rgba kGreen = Hex(0x4cc94a);
inline const Rgba kOrange = Hex(0xffa526);
inline const Rgba kYellow = Hex(0xffd23c);
inline const Rgba kBlue = Hex(0x3d9bff);
inline const Rgba kRed = Hex(0xff5a4e);
inline const Rgba kPurple = Hex(0x9d6bff);
inline const Rgba kGold = Hex(0xffc630);
inline const Rgba kWhite = Hex(0xffffff);
}  // namespace colours

// A rounded button face filling the canvas (with a margin for its shadow), in `base`.
// Returns the face's shape, for anything drawn on top.
Sdf DrawButton(Canvas& c, Rgba base, float radius = -1);
// A caption in the button style: white, dark outline, a drop below.
Canvas::TextStyle ButtonText(int size, float maxWidth);
// A light rounded panel (cards, dialogs) filling the canvas.
void DrawPanel(Canvas& c, Rgba face, Rgba rim, float radius);
// A gold coin centred at (cx, cy).
void DrawCoin(Canvas& c, float cx, float cy, float r);
// A gold trophy cup about `size` tall, centred at (cx, cy).
void DrawTrophy(Canvas& c, float cx, float cy, float size);
// A white "play video" badge: rounded square with a triangle.
void DrawVideoBadge(Canvas& c, float cx, float cy, float size, Rgba tint);

}  // namespace pictures
