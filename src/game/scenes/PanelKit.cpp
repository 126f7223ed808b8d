/*
 * Each helper creates one child of the given parent, places it with a RectTransform, adds the
 * Image or Text, and returns the GameObject so callers can nest more under it.
 */
#include "game/scenes/PanelKit.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiKit.h"

namespace game::panels {

GameObject* ImageAt(GameObject* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
                    const Vector2& pos, const std::string& sprite) {
    auto* g = GameObject::Create(name, parent);
    // On a 1080 x 1920 parent, anchor {0.5, 0.6} is the point (540, 1152), and pos is added to
    // that.
    RectTransform::AddAt(g, anchor, size, pos);
    g->AddComponent<Image>()->sprite = sprite;
    return g;
}

GameObject* Stretch(GameObject* parent, const std::string& name, const std::string& sprite) {
    auto* g = GameObject::Create(name, parent);
    RectTransform::AddStretch(g);
    g->AddComponent<Image>()->sprite = sprite;
    return g;
}

GameObject* TextAt(GameObject* parent, const std::string& name, const Vector2& anchor, const Vector2& size,
                   const Vector2& pos, int fontSize, const Color& color) {
    auto* g = GameObject::Create(name, parent);
    RectTransform::AddAt(g, anchor, size, pos);
    // The wording is not set here; a caller fills it in through this component of the returned
    // object.
    auto* t = g->AddComponent<Text>();
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    t->alignment = Text::Alignment::MiddleCenter;
    t->wrap = false;
    t->minFontSize = uikit::BestFitMinimum(fontSize);
    t->outlineColor = Color(0.14f, 0.16f, 0.29f, 1);
    t->outlineWidth = 4;
    // Otherwise a caption laid over a button could catch the press meant for it.
    t->raycastTarget = false;
    return g;
}

}  // namespace game::panels
