#pragma once
// Small helpers for laying out the shop, settings and about panels: pictures, texts and
// stretched layers placed on the 1080 x 1920 reference layout.
#include <string>

#include "game/Engine.h"

namespace game::panels {

// An Image of `sprite` pinned at `anchor` of the parent, `size` pixels, its centre at
// `pos` from the anchor. It takes presses (raycastTarget) like any picture.
GameObject* ImageAt(GameObject* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
                    const Vector2& pos, const std::string& sprite);
// An Image of `sprite` filling the parent.
GameObject* Stretch(GameObject* parent, const std::string& name, const std::string& sprite);
// A bold, centred one-line text with the game's dark outline; it takes no presses.
GameObject* TextAt(GameObject* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
                   const Vector2& pos, int fontSize, const Color& color);

}  // namespace game::panels
