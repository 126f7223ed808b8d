// The matching screen and match display: the pairing show (backdrop, portraits, "VS"),
// the two name plates with their trophy plates, the bar holder at the top (the bar,
// both portraits with their lead and loss markers and trophy-change texts) and the
// tutorial layer (hand, waiting hint, mask with lesson text and close button).
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scenes/ScreenPanels.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiValues.h"
#include "game/ui/UIReady.h"

namespace game {

using namespace uikit;
using namespace scene;

namespace {

// A name plate (child 0, its text child 0) with the trophy plate (child 1, its text
// child 0) beside it, toward the middle of the screen.
Transform* NamePlate(GameObject* parent, const std::string& name, const Vector2& at, float side) {
    GameObject* g = Node(name, parent, at, {280, 80});
    Image* plate = Picture("Plate", g, {0, 0}, {280, 80}, Pic("plate_name"));
    Text* t = Label("Name", plate->gameObject(), {0, 1}, {250, 60}, "", 38, kInk);
    t->outlineWidth = 0;
    // A name keeps a readable size and loses its end rather than shrink to dust.
    t->minFontSize = 28;
    Image* trophies = Picture("Trophies", g, {side * 232, 0}, {170, 68}, Pic("plate_dark"));
    Label("Count", trophies->gameObject(), {18, 0}, {110, 56}, "0", 38, kGoldText);
    Picture("Icon", trophies->gameObject(), {-54, 2}, {58, 58}, Pic("trophy"));
    return g->transform();
}

// A portrait: lead marker (child 0), loss marker (child 1), trophy-change text (child 2).
Image* Portrait(GameObject* parent, const std::string& name, const Vector2& at) {
    Image* img = Picture(name, parent, at, {132, 132}, Pic("avatar"));
    Picture("Lead", img->gameObject(), {0, 74}, {86, 72}, Pic("mark_lead"));
    Picture("Loss", img->gameObject(), {0, 0}, {120, 120}, Pic("mark_loss"));
    Text* change = Label("Change", img->gameObject(), {0, -96}, {200, 64}, "", 52, kGoldText);
    change->gameObject()->SetActive(false);
    return img;
}

}  // namespace

void BuildMenuReady(GameObject* panel) {
    GameObject* canvas = panel;
    auto* ready = canvas->AddComponent<UIReady>();
    ready->animator = canvas->AddComponent<Animator>();
    ready->_MyPlateMatchAt = kHudMyPlateAt;
    ready->_ThenPlateMatchAt = kHudThenPlateAt;

    // The search, shown for the first 2.4 s.
    GameObject* pairing = Stretch("Pairing", canvas);
    ready->_PairingGroup = pairing->AddComponent<CanvasGroup>();
    ready->_PairingGroup->blocksRaycasts = false;
    auto* backdrop = pairing->AddComponent<Image>();
    backdrop->color = Color(0.07f, 0.09f, 0.2f, 0.72f);
    backdrop->raycastTarget = false;
    Picture("Rays", pairing, {0, 0}, {900, 900}, Pic("rays"), Color(1, 1, 1, 0.6f));
    Picture("VS", pairing, {0, 0}, {330, 242}, Pic("vs"));
    ready->_PairingMyPortrait =
        Picture("MyPortrait", pairing, {kPairingMyPlateAt.x, kPairingMyPlateAt.y + 170}, {210, 210}, Pic("avatar"));
    ready->_PairingThenPortrait =
        Picture("ThenPortrait", pairing, {kPairingThenPlateAt.x, kPairingThenPlateAt.y + 170}, {210, 210}, Pic("avatar"));
    LangLabel("Searching", pairing, {0, -640}, {900, 90}, "正在匹配对手…", "Finding an opponent…", 58);
    LangLabel("Title", pairing, {0, 700}, {900, 120}, "对战", "BATTLE", 96, kGoldText)->outlineWidth = 6;

    ready->myName = NamePlate(canvas, "MyName", kPairingMyPlateAt, 1);
    ready->thenName = NamePlate(canvas, "ThenName", kPairingThenPlateAt, -1);

    // The match display's controls keep in the safe area; the search above fills the
    // screen, the tutorial layer below points at the field. The plates join this layer
    // when they slide to the top.
    GameObject* hud = SafeContent(canvas, kBannerHeight);
    ready->_HudLayer = hud->transform();

    // The bar holder: the bar (child 0), the portraits (children 1 and 2); the trophy
    // plates join it when the match starts (children 3 and 4).
    GameObject* holder = Node("SliderTransform", hud, kHudAt, {1080, 150});
    holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* barObj = Node("Bar", holder, {0, 0}, {640, 62});
    auto* bar = barObj->AddComponent<Slider>();
    bar->interactable = false;
    Picture("Then", barObj, {0, 0}, {640, 62}, Pic("bar_back"));
    GameObject* area = Stretch("FillArea", barObj);
    RectTransform::Of(area)->SetSizeDelta({-12, -12});
    auto* fill = Stretch("Mine", area)->AddComponent<Image>();
    fill->sprite = Pic("bar_fill");
    fill->raycastTarget = false;
    bar->fillRect = RectTransform::Of(fill->gameObject());
    // The wall's knob marks where the two colours meet.
    GameObject* handles = Stretch("HandleArea", barObj);
    Image* knob = Picture("Knob", handles, {0, 4}, {64, 76}, Pic("bar_knob"));
    bar->handleRect = RectTransform::Of(knob->gameObject());
    bar->SetValue(0.5f);
    ready->myImage = Portrait(holder, "MyPortrait", {-440, 0});
    ready->thenImage = Portrait(holder, "ThenPortrait", {440, 0});
    ready->_SliderTransform = holder->transform();

    // The tutorial layer: hand (child 0), waiting hint (1), mask (2).
    GameObject* help = Stretch("HelpLayer", canvas);
    ready->_HelpLayer = help->transform();
    Image* hand = Picture("Hand", help, kHelpHandAt, {170, 208}, Pic("im_hand_up"));
    // The fingertip marks the touch point.
    RectTransform::Of(hand->gameObject())->SetPivot({0.5f, 0.92f});
    hand->gameObject()->transform()->SetLocalPosition(Vector3(kHelpHandAt, 0));
    Image* waiting = Picture("Waiting", help, {0, 120}, {760, 220}, Pic("bubble"));
    Text* wait = LangLabel("Text", waiting->gameObject(), {0, 12}, {700, 120}, "看！士兵冲向城墙", "Watch your army march!",
                           50, kInk);
    wait->outlineWidth = 0;
    GameObject* mask = Stretch("Mask", help);
    auto* maskGroup = mask->AddComponent<CanvasGroup>();
    maskGroup->alpha = 0;
    const Color dark(0.05f, 0.06f, 0.14f, 0.68f);
    const Vector2 lo = kHelpWindowMin, hi = kHelpWindowMax;
    Picture("Top", mask, {0, (hi.y + 960) / 2}, {1080, 960 - hi.y}, "", dark);                        // 0
    Picture("Bottom", mask, {0, (lo.y - 960) / 2}, {1080, lo.y + 960}, "", dark);                     // 1
    Picture("Left", mask, {(lo.x - 540) / 2, (lo.y + hi.y) / 2}, {lo.x + 540, hi.y - lo.y}, "", dark);  // 2
    Picture("Right", mask, {(hi.x + 540) / 2, (lo.y + hi.y) / 2}, {540 - hi.x, hi.y - lo.y}, "", dark); // 3
    Text* lesson = Label("Lesson", mask, {0, 330}, {1000, 130}, "", 84, Color::White());             // 4
    lesson->outlineWidth = 6;
    Button* close = PictureButton("Close", mask, {0, 110}, {420, 150}, Pic("btn_green"));              // 5
    LangLabel("Text", close->gameObject(), {0, 8}, {380, 110}, "知道了", "GOT IT", 60);
}

}  // namespace game
