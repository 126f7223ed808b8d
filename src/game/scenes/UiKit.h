#pragma once
// Small builders for the screens' UI: every element is placed by its centre in the
// pixels of the 1080 x 1920 portrait layout (origin bottom-left) relative to its parent's
// centre, or pinned to a point of the parent with an anchor.
#include <string>

#include "game/Engine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game::uikit {

// An empty element of `size` centred `at` from the parent's centre.
GameObject* Node(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size);
// The same, anchored to `anchor` of the parent (0..1 each) instead of its centre.
GameObject* Pinned(const std::string& name, GameObject* parent, const Vector2& anchor, const Vector2& at,
                   const Vector2& size);
// A full-parent element.
GameObject* Stretch(const std::string& name, GameObject* parent);
// The full-screen layer of a screen's controls, fitted into the safe area (see
// SafeAreaFit) with its bottom `keepBottom` pixels left to the banner strip. Backdrops
// go on the screen itself, so they still fill it.
GameObject* SafeContent(GameObject* screen, float keepBottom);

// A picture; an empty sprite draws a plain rectangle in `color`. Pictures let presses
// through unless `blocks` is set.
Image* Picture(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size,
               const std::string& sprite, const Color& color = Color::White(), bool blocks = false);
// The smallest size a caption of `fontSize` shrinks to before it is cut with "…".
int BestFitMinimum(int fontSize);
// A one-line caption in the game's style: white, bold, dark outline; a text too long
// for its box shrinks, then ends in "…".
Text* Label(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size,
            const std::string& text, int fontSize, const Color& color = Color::White());
// A caption in both languages (see UILangText).
Text* LangLabel(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size,
                const std::string& chinese, const std::string& english, int fontSize,
                const Color& color = Color::White());
// A button whose face is a picture.
Button* PictureButton(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size,
                      const std::string& sprite);

// A full-screen overlay canvas for one screen, drawn above the field's touch surface.
GameObject* ScreenCanvas(const std::string& name, int sortingOrder);

// The game's picture names.
std::string Pic(const std::string& name);  // "Quillmar/Image/" + name

}  // namespace game::uikit
