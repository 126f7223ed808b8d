/*
 * Builds the screens' UI elements as game objects with their components already set. Pinned and
 * Stretch create the object and its RectTransform, and the other element builders mostly go
 * through them: Node is Pinned at the parent's centre, Picture, Label and PictureButton add
 * components to a Node, and LangLabel extends a Label. Nothing is kept between calls; callers get
 * a raw pointer to adjust further.
 */
#include "game/scenes/UiKit.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/SafeAreaFit.h"
#include "game/ui/UILangText.h"

namespace game::uikit {

GameObject* Node(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size) {
    return Pinned(name, parent, {0.5f, 0.5f}, at, size);
}

// Takes the offset before the size, while RectTransform::AddAt wants the size first; both are
// Vector2, so a swap would still compile.
GameObject* Pinned(const std::string& name, GameObject* parent, const Vector2& anchor, const Vector2& at,
                   const Vector2& size) {
    auto* g = GameObject::Create(name, parent);
    RectTransform::AddAt(g, anchor, size, at);
    return g;
}

GameObject* Stretch(const std::string& name, GameObject* parent) {
    auto* g = GameObject::Create(name, parent);
    RectTransform::AddStretch(g);
    return g;
}

GameObject* SafeContent(GameObject* screen, float keepBottom) {
    GameObject* g = Stretch("SafeArea", screen);
    auto* fit = g->AddComponent<SafeAreaFit>();
    // Set before Fit, which has to know the strip to leave free.
    fit->keepBottom = keepBottom;
    fit->Fit();
    return g;
}

Image* Picture(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size,
               const std::string& sprite, const Color& color, bool blocks) {
    auto* img = Node(name, parent, at, size)->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = blocks;
    return img;
}

// Multiplies before dividing, since 11 / 20 alone is 0 in integers. Size 60 gives 33; size 30
// gives 16, raised to 20.
int BestFitMinimum(int fontSize) { return std::max(20, fontSize * 11 / 20); }

Text* Label(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size,
            const std::string& text, int fontSize, const Color& color) {
    auto* t = Node(name, parent, at, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    t->alignment = Text::Alignment::MiddleCenter;
    t->outlineColor = Color(0.09f, 0.1f, 0.22f, 1);
    t->outlineWidth = fontSize >= 40 ? 4 : 3;
    t->wrap = false;
    t->minFontSize = BestFitMinimum(fontSize);
    // Lets a press on a caption reach the button under it.
    t->raycastTarget = false;
    return t;
}

Text* LangLabel(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size,
                const std::string& chinese, const std::string& english, int fontSize, const Color& color) {
    Text* t = Label(name, parent, at, size, english, fontSize, color);
    auto* lang = t->gameObject()->AddComponent<UILangText>();
    lang->chinese = chinese;
    lang->english = english;
    return t;
}

// Adds its Image directly because Picture turns raycastTarget off by default, and a button's face
// must catch presses.
Button* PictureButton(const std::string& name, GameObject* parent, const Vector2& at, const Vector2& size,
                      const std::string& sprite) {
    GameObject* g = Node(name, parent, at, size);
    auto* img = g->AddComponent<Image>();
    img->sprite = sprite;
    return g->AddComponent<Button>();
}

GameObject* ScreenCanvas(const std::string& name, int sortingOrder) {
    auto* g = GameObject::Create(name);
    g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    RectTransform::AddStretch(g);
    return g;
}

std::string Pic(const std::string& name) { return "Quillmar/Image/" + name; }

}  // namespace game::uikit
