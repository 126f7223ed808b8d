/*
 * Builds three placeholder screens in code and hands their widgets to the scripts that run them.
 * BuildStandInPanels passes each panel the switcher has to its own builder, which lays out cards,
 * texts and buttons, adds the screen's script to the panel and then fills that script's pointers.
 * Label, Card and BigButton share one placement scheme: an anchor as a fraction of the parent, a
 * size, and an offset from that anchor.
 */
#include "game/scenes/StandInPanels.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/StandInMenu.h"
#include "game/ui/StandInReady.h"
#include "game/ui/StandInResult.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

const Color kInk{0.12f, 0.16f, 0.24f, 1};
const Color kCard{1, 1, 1, 0.92f};
const Color kGo{0.22f, 0.68f, 0.36f, 1};
const Color kNote{0.35f, 0.40f, 0.48f, 1};

// The text takes no presses, so a caption laid over a button does not swallow the button's click.
// It is returned so that callers can restyle it or hand it to a script.
Text* Label(GameObject* parent, const char* name, const Vector2& anchor, const Vector2& size, const Vector2& at,
            const std::string& text, int fontSize, const Color& color) {
    auto* g = GameObject::Create(name, parent);
    RectTransform::AddAt(g, anchor, size, at);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = Text::Alignment::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

Image* Card(GameObject* parent, const char* name, const Vector2& anchor, const Vector2& size, const Vector2& at,
            const Color& color) {
    auto* g = GameObject::Create(name, parent);
    RectTransform::AddAt(g, anchor, size, at);
    auto* img = g->AddComponent<Image>();
    img->color = color;
    return img;
}

// The button shares one object with its green image, which serves as its face; the caption is a
// child 20 pixels smaller each way.
Button* BigButton(GameObject* parent, const char* name, const Vector2& anchor, const Vector2& at,
                  const std::string& label) {
    Image* img = Card(parent, name, anchor, {560, 160}, at, kGo);
    auto* button = img->gameObject()->AddComponent<Button>();
    Text* t = Label(img->gameObject(), "Label", {0.5f, 0.5f}, {540, 140}, {0, 0}, label, 72, Color::White());
    t->bold = true;
    t->outlineColor = Color(0.08f, 0.3f, 0.14f, 0.8f);
    t->outlineWidth = 3;
    return button;
}

void BuildMenu(GameObject* panel) {
    Text* title = Label(panel, "Title", {0.5f, 0.86f}, {1000, 200}, {0, 0}, "Quillmar", 140, Color::White());
    title->bold = true;
    title->outlineColor = Color(0.15f, 0.25f, 0.45f, 1);
    title->outlineWidth = 6;
    auto* card = Card(panel, "Card", {0.5f, 0.215f}, {900, 420}, {0, 0}, kCard)->gameObject();
    card->GetComponent<Image>()->raycastTarget = true;
    Text* info = Label(card, "Info", {0.5f, 1}, {860, 80}, {0, -60}, "", 48, kInk);
    auto* start = BigButton(card, "BtnStart", {0.5f, 0.5f}, {0, -10}, "Start");
    Label(card, "Note", {0.5f, 0}, {860, 70}, {0, 52}, "Main menu stand-in: upgrades, shop and settings come later",
          30, kNote);
    // StandInMenu::Awake hooks the click only if startButton is set, so these pointers must be
    // filled before it runs.
    auto* menu = panel->AddComponent<StandInMenu>();
    menu->startButton = start;
    menu->infoText = info;
}

void BuildReady(GameObject* panel) {
    // Anchored to the top edge and moved down by half its height (110 / 2 = 55), so the strip lies
    // flush with the top of the panel.
    auto* strip = Card(panel, "Status", {0.5f, 1}, {1080, 110}, {0, -55}, Color(0.08f, 0.1f, 0.16f, 0.55f));
    // The strip lies over the field, so presses must pass through it.
    strip->raycastTarget = false;
    Text* status = Label(strip->gameObject(), "Text", {0.5f, 0.5f}, {1040, 100}, {0, 0}, "", 48, Color::White());
    panel->AddComponent<StandInReady>()->statusText = status;
}

void BuildResult(GameObject* panel) {
    // A dim veil over the field keeps presses off it while the result shows.
    Card(panel, "Veil", {0.5f, 0.5f}, {1080, 1920}, {0, 0}, Color(0.05f, 0.06f, 0.1f, 0.45f));
    auto* card = Card(panel, "Card", {0.5f, 0.5f}, {900, 640}, {0, 0}, kCard)->gameObject();
    // Left empty because StandInResult::ToLayer writes the outcome once it is known.
    Text* title = Label(card, "Title", {0.5f, 1}, {860, 160}, {0, -120}, "", 110, kInk);
    title->bold = true;
    Label(card, "Note", {0.5f, 0.5f}, {820, 130}, {0, 30},
          "Result screen stand-in:\ntrophies and gold do not change yet", 36, kNote);
    auto* cont = BigButton(card, "BtnContinue", {0.5f, 0}, {0, 130}, "Continue");
    auto* result = panel->AddComponent<StandInResult>();
    result->titleText = title;
    result->BtnContinue = cont;
}

}  // namespace

// A panel that is null is skipped, but the switcher itself must exist. Each call adds another full
// set of widgets and scripts, so call it once per switcher.
void BuildStandInPanels(UIManager* switcher) {
    if (switcher->menuStar) BuildMenu(switcher->menuStar);
    if (switcher->menuReady) BuildReady(switcher->menuReady);
    if (switcher->menuResult) BuildResult(switcher->menuResult);
}

}  // namespace game
