// UI layout, pointer routing and the controls, driven through the input queue and the
// engine's frame where the real path matters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/platform/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MessagePanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

using namespace engine;

namespace {

// Records every pointer callback it gets, the way the game's touch surface sees them.
class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
public:
    struct Call {
        std::string kind;
        PointerEventData data;
    };
    std::vector<Call> calls;
    void OnPointerDown(const PointerEventData& e) override { calls.push_back({"down", e}); }
    void OnDrag(const PointerEventData& e) override { calls.push_back({"drag", e}); }
    void OnPointerUp(const PointerEventData& e) override { calls.push_back({"up", e}); }
    void OnPointerClick(const PointerEventData& e) override { calls.push_back({"click", e}); }
    std::string Kinds() const {
        std::string s;
        for (auto& c : calls) s += (s.empty() ? "" : " ") + c.kind;
        return s;
    }
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        EventSystem::Reset();
    }
    void TearDown() override {
        EventSystem::Reset();
        FrameLoop::Reset();
    }

    static Canvas* MakeCanvas(const std::string& name, int order = 0) {
        auto* c = GameObject::Create(name)->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A fixed-size image whose lower-left corner sits at `pos` of its parent.
    static Image* MakeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        auto* g = GameObject::Create(name, parent);
        RectTransform::Add(g, {0, 0}, {0, 0}, size, pos, {0, 0});
        return g->AddComponent<Image>();
    }
    static Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, int* clicks) {
        Image* img = MakeImage(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    static void Pointer(PointerEvent::Type type, Vector2 p, int id = 0) { Input::QueuePointer({type, p, id}); }
    static void Tap(Vector2 down, Vector2 up) {
        Pointer(PointerEvent::Type::Down, down);
        Pointer(PointerEvent::Type::Up, up);
        FrameLoop::Frame(0.02f);
    }
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// ---------------------------------------------------------------- layout

TEST_F(UITest, RectLayoutThroughAnchorsPivotsAndParents) {
    Canvas* canvas = MakeCanvas("canvas");
    GameObject* root = canvas->gameObject();
    ExpectRect(RectTransform::Of(root)->WorldRect(), 0, 0, 1080, 1920);
    // The overlay canvas sits on the screen, so world positions below it are screen pixels.
    EXPECT_EQ(root->transform()->position(), Vector3(540, 960, 0));

    // Pinned to the upper-right corner by its own upper-right corner.
    auto* corner = GameObject::Create("corner", root);
    RectTransform::AddAt(corner, {1, 1}, {200, 100}, {-10, -20}, {1, 1});
    ExpectRect(corner->GetComponent<RectTransform>()->WorldRect(), 870, 1800, 200, 100);

    // Stretched with insets of 50 left/right and 100 top/bottom.
    auto* panel = GameObject::Create("panel", root);
    RectTransform* panelRect = RectTransform::Add(panel, {0, 0}, {1, 1}, {-100, -200}, {0, 0});
    ExpectRect(panelRect->WorldRect(), 50, 100, 980, 1720);

    // A child of the stretched panel, anchored at its top centre, pivot at its own top.
    auto* title = GameObject::Create("title", panel);
    RectTransform* titleRect = RectTransform::AddAt(title, {0.5f, 1}, {300, 80}, {0, -10}, {0.5f, 1});
    ExpectRect(titleRect->WorldRect(), 390, 1730, 300, 80);
    // The Transform holds the pivot's offset from the parent's pivot (the panel's centre).
    EXPECT_NEAR(title->transform()->localPosition().y, 860 - 10, 1e-3f);

    // Narrowing the panel keeps the title pinned at its top centre.
    panelRect->SetSizeDelta({-100, -400});
    ExpectRect(titleRect->WorldRect(), 390, 1630, 300, 80);
    EXPECT_NEAR(title->transform()->position().y, 1720 - 10, 1e-3f);

    // A scaled parent scales its children about its pivot.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(titleRect->WorldRect(), 465, 1295, 150, 40);
}

TEST_F(UITest, TransformMovesAndReparentingKeepTheLayoutInStep) {
    GameObject* root = MakeCanvas("canvas")->gameObject();
    auto* holder = GameObject::Create("holder", root);
    RectTransform::AddAt(holder, {0.5f, 0.5f}, {400, 400}, {200, 0});
    auto* plate = GameObject::Create("plate", root);
    RectTransform* plateRect = RectTransform::AddAt(plate, {0, 1}, {100, 50}, {60, -40});
    const Rect before = plateRect->WorldRect();
    ExpectRect(before, 10, 1855, 100, 50);

    // A world move (as the toast does with a screen point) becomes the anchored position.
    plate->transform()->SetPosition({300, 500, 0});
    ExpectRect(plateRect->WorldRect(), 250, 475, 100, 50);
    EXPECT_NEAR(plateRect->anchoredPosition().x, 300, 1e-3f);
    EXPECT_NEAR(plateRect->anchoredPosition().y, 500 - 1920, 1e-3f);

    // Moving under another parent keeping the world place keeps the place on screen.
    plate->transform()->SetParent(holder->transform(), true);
    ExpectRect(plateRect->WorldRect(), 250, 475, 100, 50);
    EXPECT_EQ(holder->transform()->GetChild(0), plate->transform());

    // Re-anchoring to the centre and zeroing the local position centres it on the holder.
    plateRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    plate->transform()->SetLocalPosition({0, 0, 0});
    ExpectRect(plateRect->WorldRect(), 740 - 50, 960 - 25, 100, 50);
    EXPECT_EQ(plateRect->anchoredPosition(), Vector2(0, 0));
}

TEST_F(UITest, WorldSpaceCanvasPlacesPixelsInTheFieldAndIsHitThroughTheCamera) {
    auto* canvas = GameObject::Create("floating")->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->pixelsPerUnit = 100;
    canvas->transform()->SetPosition({0, 2, 0});
    RectTransform::Of(canvas->gameObject())->SetSizeDelta({200, 100});
    Image* img = canvas->gameObject()->AddComponent<Image>();

    Vector3 c[4];
    img->rectTransform()->GetWorldCorners(c);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(c[0][i], Vector3(-1, 1.5f, 0)[i], 1e-4f);
        EXPECT_NEAR(c[2][i], Vector3(1, 2.5f, 0)[i], 1e-4f);
    }
    // No camera, no place on screen.
    EXPECT_TRUE(img->rectTransform()->ScreenRect().empty());

    auto* camObj = GameObject::Create("camera");
    camObj->AddComponent<Camera>();
    camObj->transform()->SetPosition({0, 2, -10});  // looking along +z at the canvas
    const Rect onScreen = img->rectTransform()->ScreenRect();
    EXPECT_TRUE(onScreen.Contains({540, 960}));
    EXPECT_LT(onScreen.width, 1080);
    ASSERT_EQ(EventSystem::RaycastAll({540, 960}).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll({20, 20}).empty());

    // An overlay graphic at the same point is on top of the field's UI.
    auto* overlay = MakeCanvas("hud");
    Image* hud = MakeImage("hud-image", overlay->gameObject(), {0, 0}, {1080, 1920});
    auto hits = EventSystem::RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], hud);
    EXPECT_EQ(hits[1], img);
}

// ---------------------------------------------------------------- routing

TEST_F(UITest, TopmostBySortingLayerOrderThenSceneOrder) {
    // Created first but sorted higher: drawn on top.
    Canvas* high = MakeCanvas("high", 5);
    Canvas* low = MakeCanvas("low", 0);
    Image* lowBack = MakeImage("lowBack", low->gameObject(), {0, 0}, {500, 500});
    Image* lowFront = MakeImage("lowFront", low->gameObject(), {0, 0}, {500, 500});
    Image* lowChild = MakeImage("lowChild", lowBack->gameObject(), {0, 0}, {100, 100});
    Image* highImg = MakeImage("highImg", high->gameObject(), {300, 300}, {100, 100});

    // Later sibling above the earlier one, even above the earlier one's children.
    auto hits = EventSystem::RaycastAll({50, 50});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], lowFront);
    EXPECT_EQ(hits[1], lowChild);
    EXPECT_EQ(hits[2], lowBack);

    hits = EventSystem::RaycastAll({350, 350});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], highImg);

    // A higher sorting layer beats any order.
    low->sortingLayer = 1;
    EXPECT_EQ(EventSystem::RaycastAll({350, 350})[0], lowFront);

    // Draw order (for the renderer) is the same list back to front.
    auto draw = Canvas::CollectDrawList();
    ASSERT_EQ(draw.size(), 4u);
    EXPECT_EQ(draw.front().graphic, highImg);
    EXPECT_EQ(draw.back().graphic, lowFront);

    // Not a raycast target: not hit.
    lowFront->raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastAll({50, 50})[0], lowChild);
}

TEST_F(UITest, DownDragUpReachThePressTargetWithPositions) {
    GameObject* root = MakeCanvas("canvas")->gameObject();
    Image* surface = MakeImage("surface", root, {0, 0}, {500, 500});
    auto* rec = surface->gameObject()->AddComponent<PointerRecorder>();
    // A plain graphic inside the surface passes the press up to it.
    MakeImage("decor", surface->gameObject(), {10, 10}, {50, 50});

    Pointer(PointerEvent::Type::Down, {20, 20});
    Pointer(PointerEvent::Type::Move, {120, 220});
    FrameLoop::Frame(0.02f);
    EXPECT_EQ(EventSystem::pressTarget(), surface->gameObject());
    // The drag follows the finger even off the surface.
    Pointer(PointerEvent::Type::Move, {800, 900});
    Pointer(PointerEvent::Type::Up, {800, 900});
    FrameLoop::Frame(0.02f);

    EXPECT_EQ(rec->Kinds(), "down drag drag up");  // released outside: no click
    ASSERT_EQ(rec->calls.size(), 4u);
    EXPECT_EQ(rec->calls[0].data.position, Vector2(20, 20));
    EXPECT_EQ(rec->calls[1].data.position, Vector2(120, 220));
    EXPECT_EQ(rec->calls[1].data.delta, Vector2(100, 200));
    EXPECT_EQ(rec->calls[2].data.delta, Vector2(680, 680));
    EXPECT_EQ(rec->calls[3].data.position, Vector2(800, 900));
    for (auto& c : rec->calls) EXPECT_EQ(c.data.pressPosition, Vector2(20, 20));
    EXPECT_EQ(EventSystem::pressTarget(), nullptr);

    // Up without a press, and moves without a press, reach nobody.
    rec->calls.clear();
    Pointer(PointerEvent::Type::Move, {30, 30});
    Pointer(PointerEvent::Type::Up, {30, 30});
    FrameLoop::Frame(0.02f);
    EXPECT_TRUE(rec->calls.empty());

    // A disabled handler takes nothing.
    rec->SetEnabled(false);
    Tap({30, 30}, {30, 30});
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(UITest, ClickNeedsDownAndUpOnTheSameButton) {
    GameObject* root = MakeCanvas("canvas")->gameObject();
    int a = 0, b = 0;
    MakeButton("a", root, {0, 0}, {100, 100}, &a);
    MakeButton("b", root, {200, 0}, {100, 100}, &b);

    Tap({50, 50}, {250, 50});  // down on a, up on b
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    Tap({50, 50}, {60, 70});  // small slip within a
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Two fingers: each press clicks its own button.
    Pointer(PointerEvent::Type::Down, {50, 50}, 0);
    Pointer(PointerEvent::Type::Down, {250, 50}, 1);
    Pointer(PointerEvent::Type::Up, {250, 50}, 1);
    Pointer(PointerEvent::Type::Up, {50, 50}, 0);
    FrameLoop::Frame(0.02f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST_F(UITest, SwitchedOffControlsFireNothingAndLetPressesThrough) {
    GameObject* root = MakeCanvas("canvas")->gameObject();
    Image* surface = MakeImage("surface", root, {0, 0}, {1080, 1920});
    auto* rec = surface->gameObject()->AddComponent<PointerRecorder>();
    int clicks = 0;
    Button* button = MakeButton("button", root, {0, 0}, {200, 200}, &clicks);

    Tap({50, 50}, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(rec->calls.empty());  // the button took it

    struct Case {
        const char* name;
        void (*off)(Button*);
        void (*on)(Button*);
    };
    const Case cases[] = {
        {"interactable", [](Button* x) { x->interactable = false; }, [](Button* x) { x->interactable = true; }},
        {"group", [](Button* x) { x->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         [](Button* x) { x->gameObject()->GetComponent<CanvasGroup>()->enabled = false; }},
        {"raycasts", [](Button* x) { x->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [](Button* x) {
             for (auto* g : x->gameObject()->GetComponents<CanvasGroup>()) g->enabled = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec->calls.clear();
        clicks = 0;
        c.off(button);
        Tap({50, 50}, {50, 50});
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(rec->Kinds(), "down up click");
        c.on(button);
    }

    // Switched off between down and up: no click.
    clicks = 0;
    Pointer(PointerEvent::Type::Down, {50, 50});
    FrameLoop::Frame(0.02f);
    EXPECT_TRUE(button->isPressed());
    button->interactable = false;
    Pointer(PointerEvent::Type::Up, {50, 50});
    FrameLoop::Frame(0.02f);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(UITest, PanelsBlockAndInactiveSubtreesHideFromHits) {
    GameObject* root = MakeCanvas("canvas")->gameObject();
    Image* surface = MakeImage("surface", root, {0, 0}, {1080, 1920});
    auto* rec = surface->gameObject()->AddComponent<PointerRecorder>();
    Image* mask = MakeImage("mask", root, {0, 0}, {1080, 1920});
    int clicks = 0;
    MakeButton("close", mask->gameObject(), {0, 0}, {100, 100}, &clicks);

    // A plain panel swallows presses meant for what lies beneath.
    Tap({500, 500}, {500, 500});
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_TRUE(EventSystem::IsPointerOverUI({500, 500}));
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(clicks, 1);

    // Hiding the panel hides its whole subtree.
    mask->gameObject()->SetActive(false);
    for (Graphic* g : EventSystem::RaycastAll({50, 50})) EXPECT_EQ(g, surface);
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec->Kinds(), "down up click");

    // A group over the panel that does not block lets everything below it through.
    mask->gameObject()->SetActive(true);
    mask->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    rec->calls.clear();
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec->Kinds(), "down up click");
}

// ---------------------------------------------------------------- controls

TEST_F(UITest, SliderClampsAndDragSetsTheValue) {
    GameObject* root = MakeCanvas("canvas")->gameObject();
    Image* bar = MakeImage("bar", root, {100, 100}, {400, 40});
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    auto* fillArea = GameObject::Create("fillArea", bar->gameObject());
    RectTransform::AddStretch(fillArea);
    auto* fill = GameObject::Create("fill", fillArea);
    RectTransform::AddStretch(fill);
    fill->AddComponent<Image>();
    slider->fillRect = RectTransform::Of(fill);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    const float nan = std::nanf("");
    const struct {
        float set, expect;
    } cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-3, 0}, {nan, 0}, {INFINITY, 1}};
    for (auto c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expect);
    }
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1, 0, 1}));  // no call when nothing changed

    slider->SetValue(0.25f);
    ExpectRect(RectTransform::Of(fill)->WorldRect(), 100, 100, 100, 40);

    // Press and drag along the bar, then past its end.
    Pointer(PointerEvent::Type::Down, {200, 120});
    FrameLoop::Frame(0.02f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    Pointer(PointerEvent::Type::Move, {400, 500});
    FrameLoop::Frame(0.02f);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    Pointer(PointerEvent::Type::Move, {900, 120});
    Pointer(PointerEvent::Type::Up, {900, 120});
    FrameLoop::Frame(0.02f);
    EXPECT_FLOAT_EQ(slider->value(), 1);

    // The match bar is display only.
    slider->interactable = false;
    Tap({150, 120}, {150, 120});
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST_F(UITest, InputFieldEndsEditWithTheTypedText) {
    GameObject* root = MakeCanvas("canvas")->gameObject();
    Image* box = MakeImage("name", root, {100, 100}, {400, 80});
    auto* field = box->gameObject()->AddComponent<InputField>();
    auto* label = GameObject::Create("label", box->gameObject())->AddComponent<Text>();
    auto* hint = GameObject::Create("hint", box->gameObject())->AddComponent<Text>();
    label->raycastTarget = hint->raycastTarget = false;
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 6;
    field->SetText("Old");
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    int clicks = 0;
    MakeButton("start", root, {600, 100}, {200, 80}, &clicks);

    // Typing without focus goes nowhere.
    Input::QueueText("x");
    FrameLoop::Frame(0.02f);
    EXPECT_EQ(field->text(), "Old");

    Tap({150, 120}, {150, 120});
    ASSERT_TRUE(field->isFocused());
    for (int i = 0; i < 3; ++i) {
        Input::QueueKey(KeyCode::Backspace, true);
        Input::QueueKey(KeyCode::Backspace, false);
    }
    FrameLoop::Frame(0.02f);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled);

    Input::QueueText("李\n");  // a line break typed along is dropped
    Input::QueueText("Bo\x01");
    Input::QueueKey(KeyCode::Backspace, true);
    Input::QueueText("b小明王五");  // only 6 characters fit
    FrameLoop::Frame(0.02f);
    EXPECT_EQ(field->text(), "李Bb小明王");
    EXPECT_EQ(label->text, "李Bb小明王");
    EXPECT_FALSE(hint->enabled);
    EXPECT_TRUE(ended.empty());

    // A press on another control ends the edit before the control gets it.
    Tap({650, 120}, {650, 120});
    EXPECT_EQ(ended, std::vector<std::string>{"李Bb小明王"});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(field->isFocused());

    // Return ends it too; a press on the field itself does not.
    Tap({150, 120}, {150, 120});
    Tap({160, 120}, {160, 120});
    EXPECT_EQ(ended.size(), 1u);
    Input::QueueKey(KeyCode::Backspace, true);
    Input::QueueKey(KeyCode::Return, true);
    FrameLoop::Frame(0.02f);
    EXPECT_EQ(ended.back(), "李Bb小明");
    EXPECT_EQ(EventSystem::focusedInputField(), nullptr);
}

TEST_F(UITest, ImageFillClampsAndCoversTheRightPart) {
    GameObject* root = MakeCanvas("canvas")->gameObject();
    Image* gauge = MakeImage("gauge", root, {0, 0}, {100, 100});
    gauge->type = Image::Type::Filled;
    const struct {
        float set, expect;
    } cases[] = {{0.4f, 0.4f}, {1.3f, 1}, {-0.2f, 0}, {std::nanf(""), 0}};
    for (auto c : cases) {
        gauge->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(gauge->fillAmount(), c.expect);
    }

    // A quarter sweep from the top, clockwise: the upper-right quarter.
    gauge->fillMethod = Image::FillMethod::Radial360;
    gauge->fillOrigin = Image::kRadialTop;
    gauge->SetFillAmount(0.25f);
    EXPECT_TRUE(gauge->IsFilledAt({0.7f, 0.8f}));
    EXPECT_FALSE(gauge->IsFilledAt({0.3f, 0.8f}));
    EXPECT_FALSE(gauge->IsFilledAt({0.7f, 0.2f}));
    gauge->fillClockwise = false;
    EXPECT_TRUE(gauge->IsFilledAt({0.3f, 0.8f}));

    gauge->fillMethod = Image::FillMethod::Horizontal;
    gauge->fillOrigin = Image::kOriginRight;
    EXPECT_TRUE(gauge->IsFilledAt({0.9f, 0.5f}));
    EXPECT_FALSE(gauge->IsFilledAt({0.5f, 0.5f}));

    // Hit anywhere in its rectangle, filled or not.
    gauge->SetFillAmount(0);
    EXPECT_EQ(EventSystem::RaycastAll({50, 50}).size(), 1u);
}

// The frame lays the UI out itself, after the tweens, with no window and no hit test
// asking for it: a text changed in a tween's completion has its fitted size by the end
// of that frame.
TEST_F(UITest, EveryFrameLaysOutTheUiAfterTheTweensWithoutAWindow) {
    ASSERT_EQ(FrameLoop::platform(), nullptr);
    GameObject* root = MakeCanvas("canvas")->gameObject();
    auto* toast = GameObject::Create("toast", root);
    RectTransform::AddAt(toast, {0.5f, 0.5f}, {10, 10}, {0, 0});
    auto* text = toast->AddComponent<Text>();
    text->fontSize = 20;
    toast->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    text->text = "Gold +120";
    FrameLoop::Frame(0.02f);
    EXPECT_NEAR(RectTransform::Of(toast)->size().x, text->PreferredSize().x, 1e-3f);
    EXPECT_GT(RectTransform::Of(toast)->size().x, 10);  // it was made 10 wide

    auto fade = DOFade(text, 0.5f, 0.05f);
    fade->OnComplete([text] { text->text = "Gold +120 and a bonus"; });
    for (int i = 0; i < 10 && fade->isActive(); ++i) {
        FrameLoop::Frame(0.02f);
        EXPECT_NEAR(RectTransform::Of(toast)->size().x, text->PreferredSize().x, 1e-3f) << "frame " << i;
    }
    EXPECT_FALSE(fade->isActive());
    EXPECT_EQ(text->text, "Gold +120 and a bonus");
}

TEST_F(UITest, FitterSizesTheToastToItsTextAndGroupsFade) {
    GameObject* root = MakeCanvas("canvas")->gameObject();
    auto* toast = GameObject::Create("toast", root);
    RectTransform::AddAt(toast, {0.5f, 0.5f}, {10, 10}, {0, 0});
    auto* text = toast->AddComponent<Text>();
    text->fontSize = 20;
    auto* fitter = toast->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* group = toast->AddComponent<CanvasGroup>();
    auto* bg = GameObject::Create("bg", toast);
    RectTransform::Add(bg, {0, 0}, {1, 1}, {40, 20}, {0, 0});
    Image* bgImage = bg->AddComponent<Image>();

    text->text = "Hi 金币";  // 3 narrow characters and 2 wide ones
    fitter->SetLayoutHorizontal();
    fitter->SetLayoutVertical();
    const float w = 3 * 0.55f * 20 + 2 * 20, h = 1.2f * 20;
    ExpectRect(RectTransform::Of(toast)->WorldRect(), 540 - w / 2, 960 - h / 2, w, h);
    ExpectRect(RectTransform::Of(bg)->WorldRect(), 540 - w / 2 - 20, 960 - h / 2 - 10, w + 40, h + 20);

    // A parent fitting its children's bounds.
    auto* row = GameObject::Create("row", root);
    RectTransform::AddAt(row, {0.5f, 0.5f}, {0, 0}, {0, 0});
    row->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform::AddAt(GameObject::Create("a", row), {0.5f, 0.5f}, {100, 50}, {-100, 0});
    RectTransform::AddAt(GameObject::Create("b", row), {0.5f, 0.5f}, {60, 50}, {120, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(RectTransform::Of(row)->size().x, 300, 1e-3f);

    // The group's alpha multiplies down to the background; a fade runs on the frame.
    bgImage->color.a = 0.5f;
    group->alpha = 0;
    DOFade(group, 1, 0.5f).get()->SetEase(Ease::Linear);
    FrameLoop::RunFor(0.25f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_NEAR(bgImage->DrawColor().a, 0.25f, 0.03f);
    FrameLoop::RunFor(0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    DOColor(bgImage, Color(1, 0, 0, 1), 0.2f);
    DOFade(text, 0, 0.2f);
    FrameLoop::RunFor(0.3f);
    EXPECT_EQ(bgImage->color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(text->color.a, 0);
}

// ---------------------------------------------------------------- message panel

TEST_F(UITest, AMessagePanelClosesOnItsButtonOnBackOrByItselfAndOnNothingElse) {
    enum How { ButtonTap, Back, ByItself, Never };
    for (const How how : {ButtonTap, Back, ByItself, Never}) {
        SCOPED_TRACE(how);
        FrameLoop::Reset();
        EventSystem::Reset();
        MessagePanel* panel = MessagePanel::Create("Title", "Body", "detail", "OK");
        panel->autoCloseAfter = how == ByItself ? 4.0f : 0.0f;
        EXPECT_EQ(panel->titleText()->text, "Title");
        EXPECT_EQ(panel->detailText()->text, "detail");
        // A tap on the veil beside the card, and on the card's text, does nothing.
        Tap({40, 1800}, {40, 1800});
        Tap({540, 1200}, {540, 1200});
        for (int i = 0; i < 150; ++i) FrameLoop::Frame(0.02f);  // 3 s
        ASSERT_FALSE(panel->closed());
        if (how == ButtonTap) Tap({540, 630}, {540, 630});  // the button, along the card's bottom edge
        if (how == Back) {
            Input::QueueKey(KeyCode::Escape, true);
            FrameLoop::Frame(0.02f);
        }
        for (int i = 0; i < 60; ++i) FrameLoop::Frame(0.02f);  // 1.2 s more
        EXPECT_EQ(panel->closed(), how != Never);
    }
}

}  // namespace
