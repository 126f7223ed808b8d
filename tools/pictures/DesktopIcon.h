#pragma once
// The game's icon for desktops: a die thrown over the field, on a rounded tile. Drawn at
// any square size; the small sizes keep fewer, bigger details so they stay readable.
#include <vector>

#include "PictureKit.h"

namespace pictures {

// The square sizes desktops look up in the hicolor icon theme, in pixels.
const std::vector<int>& DesktopIconSizes();

// Draws the icon filling the (square) canvas.
void DrawDesktopIcon(Canvas& c);

}  // namespace pictures
