// The result screen: a dimmed field, the win (with sun rays) or loss banner with the
// match's bar holder under it, the trophy-rank panel, the gold counter the coins fly
// into, the reward caption and the three buttons.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/ScreenPanels.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiValues.h"
#include "game/ui/UIGameOver.h"

namespace game {

using namespace uikit;
using namespace scene;

namespace {

// A layer of the panel drawn under (or over) the rest of it.
void Layer(GameObject* g, int sortingOrder) { g->AddComponent<Canvas>()->sortingOrder = sortingOrder; }

}  // namespace

const Prefab* BuildEffectGoldPrefab() {
    return PrefabLibrary::GetOrRegister("Quillmar/Prefab/EffectGold", [] {
        auto* coin = GameObject::Create("EffectGold");
        RectTransform::AddAt(coin, {0.5f, 0.5f}, {84, 84}, {0, 0});
        auto* img = coin->AddComponent<Image>();
        img->sprite = Pic("coin");
        img->raycastTarget = false;
        return coin;
    });
}

void BuildMenuResult(GameObject* panel, GameObject* uiSlider) {
    auto* over = panel->AddComponent<UIGameOver>();
    over->EffectGoldPrefab = BuildEffectGoldPrefab();

    // The dimmed field swallows presses meant for the field below.
    Image* dim = Picture("Dim", panel, {0, 0}, {1080, 1920}, "", Color(0.05f, 0.06f, 0.15f, 0.62f), true);
    RectTransform::Of(dim->gameObject())->SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(dim->gameObject())->SetSizeDelta({0, 0});
    Layer(dim->gameObject(), kOrderUnderPanels);
    GameObject* canvas = SafeContent(panel, kBannerHeight);

    Image* win = Picture("Win", canvas, {0, 560}, {860, 300}, Pic("banner_win"));
    Image* rays = Picture("Rays", win->gameObject(), {0, 40}, {1000, 1000}, Pic("rays"), Color(1, 1, 1, 0.8f));
    Layer(rays->gameObject(), kOrderUnderPanels + 1);
    over->gWin = win->gameObject();
    over->gLose = Picture("Lose", canvas, {0, 560}, {860, 300}, Pic("banner_lose"))->gameObject();

    over->uiSlider = uiSlider ? uiSlider->transform() : nullptr;
    over->_TrophyPoint = Node("TrophyPoint", canvas, {0, 20}, {10, 10})->transform();
    over->uiTrophy = BuildTrophyPanel(canvas, {0, 20}, {940, 330})->transform();


    Picture("RewardCoin", canvas, {-150, -230}, {96, 96}, Pic("coin"));
    over->_RewardText = Label("Reward", canvas, {40, -230}, {360, 90}, "", 66, kGoldText);

    over->BtnContinueX3 = PictureButton("ContinueX3", canvas, {0, -420}, {460, 160}, Pic("btn_triple"));
    over->BtnContinue = PictureButton("Continue", canvas, {0, -610}, {460, 160}, Pic("btn_continue"));
    over->BtnFx = PictureButton("Share", canvas, {390, -610}, {150, 150}, Pic("btn_round"));
    Picture("Icon", over->BtnFx->gameObject(), {0, 4}, {96, 96}, Pic("icon_share"));

    // Last, so the coins flying into it are drawn over everything else.
    Image* gold = Picture("Gold", canvas, {-315, 880}, {360, 96}, Pic("plate_dark"));
    Label("Value", gold->gameObject(), {30, 0}, {250, 80}, "0", 56, kGoldText);  // child 0
    Picture("Icon", gold->gameObject(), {-150, 2}, {104, 104}, Pic("coin"));
    over->_GoldObj = gold->gameObject()->transform();
}

}  // namespace game
