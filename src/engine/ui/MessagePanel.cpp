/*
 * Builds a modal message in code as a tree of UI objects: a canvas at the root, a veil over the
 * window, and a card with three texts and a button. Creation lays out the whole tree at once, so
 * the text accessors are filled by the time the caller gets the pointer. The button, Escape and
 * the timeout all end in the same closed flag. Nothing here hides or destroys the objects; the
 * caller has to watch that flag.
 */
#include "engine/ui/MessagePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Above the game's canvases and the host's stand-ins.
constexpr int kPanelOrder = 2000;

const Color kInk{0.13f, 0.15f, 0.2f, 1};
const Color kMuted{0.36f, 0.39f, 0.46f, 1};
const Color kWarn{0.86f, 0.24f, 0.2f, 1};

// A text block whose top edge lies `top` below the parent's top edge.
Text* AddText(GameObject* parent, const char* name, const Vector2& size, float top, const std::string& text,
              int fontSize, const Color& color, bool bold) {
    auto* g = GameObject::Create(name, parent);
    // The pivot is the centre, so half the height is added to `top`: the title, 110 high at top
    // 60, has its centre at y -115 and covers 60 to 170 below the card's edge.
    RectTransform::AddAt(g, {0.5f, 1}, size, {0, -top - size.y / 2});
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->alignment = Text::Alignment::UpperCenter;
    t->raycastTarget = false;
    return t;
}

}  // namespace

MessagePanel* MessagePanel::Create(const std::string& title, const std::string& body, const std::string& detail,
                                   const std::string& button) {
    auto* g = GameObject::Create("MessagePanel");
    auto* panel = g->AddComponent<MessagePanel>();
    panel->Build(title, body, detail, button);
    return panel;
}

void MessagePanel::Build(const std::string& title, const std::string& body, const std::string& detail,
                         const std::string& button) {
    GameObject* root = gameObject();
    // The canvas goes on before the layout, because an overlay canvas makes the root RectTransform
    // take the reference screen's size instead of its own sizeDelta.
    root->AddComponent<Canvas>()->sortingOrder = kPanelOrder;
    RectTransform::AddStretch(root);

    // The veil takes every press that misses the card's button.
    auto* veil = GameObject::Create("Veil", root);
    RectTransform::AddStretch(veil);
    veil->AddComponent<Image>()->color = Color(0.08f, 0.09f, 0.13f, 0.97f);

    auto* card = GameObject::Create("Card", veil);
    RectTransform::AddAt(card, {0.5f, 0.5f}, {940, 980}, {0, 40});
    card->AddComponent<Image>()->color = Color(0.97f, 0.97f, 0.98f, 1);
    auto* stripe = GameObject::Create("Stripe", card);
    RectTransform::Add(stripe, {0, 1}, {1, 1}, {0, 24}, {0, -12});
    auto* stripeImage = stripe->AddComponent<Image>();
    stripeImage->color = kWarn;
    stripeImage->raycastTarget = false;

    // Top to bottom: the title, the text, the detail in a smaller, quieter type, and the
    // button along the bottom edge.
    title_ = AddText(card, "Title", {880, 110}, 60, title, 58, kInk, true);
    title_->alignment = Text::Alignment::MiddleCenter;
    body_ = AddText(card, "Body", {840, 300}, 195, body, 42, kInk, false);
    body_->lineSpacing = 1.15f;
    detail_ = AddText(card, "Detail", {840, 240}, 520, detail, 34, kMuted, false);

    auto* ok = GameObject::Create("Button", card);
    // Covers 55 to 185 above the card's bottom edge. On a card 980 high its top is 795 below the
    // upper edge, 35 under the detail box, which ends at 760.
    RectTransform::AddAt(ok, {0.5f, 0}, {460, 130}, {0, 120});
    ok->AddComponent<Image>()->color = Color(0.2f, 0.22f, 0.28f, 1);
    ok->AddComponent<Button>()->onClick.AddListener([this] { Close(); });
    auto* label = GameObject::Create("Label", ok);
    RectTransform::AddStretch(label);
    auto* labelText = label->AddComponent<Text>();
    labelText->text = button;
    labelText->fontSize = 48;
    labelText->bold = true;
    labelText->color = Color::White();
    labelText->alignment = Text::Alignment::MiddleCenter;
    labelText->raycastTarget = false;
}

void MessagePanel::Update() {
    // Unscaled time, so the timeout still runs while game time is stopped. It counts from the
    // first update, whenever `autoCloseAfter` is set.
    shown_ += Time::unscaledDeltaTime();
    if (Input::GetKeyDown(KeyCode::Escape)) Close();
    if (autoCloseAfter > 0 && shown_ >= autoCloseAfter) Close();
}

}  // namespace engine
