#include "game/scenes/ScreenLayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/ScreenPanels.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiValues.h"
#include "game/ui/TooltipUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/VideoRecordBtn.h"

namespace game {

namespace {

// Canvas orders: the panels over the touch surface, the record button over the panels,
// the shop and the settings (whole-screen windows with their own backdrop) over the
// record button, the toast over everything of the game's own.
constexpr int kPanelsOrder = 10;
constexpr int kRecordOrder = 20;
constexpr int kWindowsOrder = 30;
constexpr int kToastOrder = 40;

GameObject* Panel(GameObject* canvas, const char* name) {
    auto* panel = GameObject::Create(name, canvas);
    RectTransform::AddStretch(panel);
    panel->SetActive(false);
    return panel;
}

void BuildToast() {
    auto* canvasObj = GameObject::Create("TipCanvas");
    canvasObj->AddComponent<Canvas>()->sortingOrder = kToastOrder;
    RectTransform::AddStretch(canvasObj);

    auto* tip = GameObject::Create("TooltipUI", canvasObj);
    RectTransform::AddAt(tip, {0.5f, 0.64f}, {200, 60}, {0, 0});
    auto* text = tip->AddComponent<Text>();
    text->fontSize = 46;
    text->alignment = Text::Alignment::MiddleCenter;
    text->wrap = false;
    text->raycastTarget = false;
    auto* fitter = tip->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* group = tip->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;  // a toast never takes a press meant for the game
    group->interactable = false;

    // The background is the first child; its own canvas one order lower draws it under
    // the text, and it reaches past the fitted text by a margin on every side.
    auto* bg = GameObject::Create("Bg", tip);
    RectTransform::Add(bg, {0, 0}, {1, 1}, {90, 44}, {0, 0});
    bg->AddComponent<Canvas>()->sortingOrder = kToastOrder - 1;
    auto* img = bg->AddComponent<Image>();
    img->color = Color(0.08f, 0.09f, 0.12f, 0.82f);
    img->raycastTarget = false;

    tip->AddComponent<TooltipUI>();
}

void BuildRecordButton() {
    auto* canvasObj = GameObject::Create("RecordCanvas");
    canvasObj->AddComponent<Canvas>()->sortingOrder = kRecordOrder;
    RectTransform::AddStretch(canvasObj);
    // It keeps its place among the screens' controls when they fit a phone's safe area.
    GameObject* content = uikit::SafeContent(canvasObj, scene::kBannerHeight);
    auto* btnObj = GameObject::Create("VideoRecordBtn", content);
    // Bottom left, clear of every screen's controls.
    RectTransform::AddAt(btnObj, {0, 0}, {120, 120}, {80, 330});
    auto* img = btnObj->AddComponent<Image>();
    img->preserveAspect = true;
    btnObj->AddComponent<Button>();
    auto* rec = btnObj->AddComponent<VideoRecordBtn>();
    rec->StarImage = "Quillmar/Image/RecordStart";
    rec->StopImage = "Quillmar/Image/RecordStop";
}

}  // namespace

void BuildScreens(UIManager* switcher) {
    auto* canvasObj = GameObject::Create("ScreensCanvas");
    canvasObj->AddComponent<Canvas>()->sortingOrder = kPanelsOrder;
    RectTransform::AddStretch(canvasObj);
    // Named after the screens that fill them.
    switcher->menuStar = Panel(canvasObj, "UIGameStart");
    switcher->menuReady = Panel(canvasObj, "UIReady");
    switcher->menuResult = Panel(canvasObj, "UIGameOver");
    switcher->menuShop = Panel(canvasObj, "UIShop");
    switcher->menuSetting = Panel(canvasObj, "UISetting");
    for (GameObject* window : {switcher->menuShop, switcher->menuSetting})
        if (window) window->AddComponent<Canvas>()->sortingOrder = kWindowsOrder;
    if (switcher->menuStar) BuildMenuStar(switcher->menuStar);
    if (switcher->menuReady) BuildMenuReady(switcher->menuReady);
    // The result screen shows the match display's bar holder under its banner.
    Transform* holder = switcher->menuReady ? switcher->menuReady->transform()->Find("SliderTransform") : nullptr;
    if (switcher->menuResult) BuildMenuResult(switcher->menuResult, holder ? holder->gameObject() : nullptr);

    BuildRecordButton();
    BuildToast();
}

}  // namespace game
