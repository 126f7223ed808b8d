// The main menu's layout: counters and the player's badge at the top, the trophy-rank
// panel, the preview army in the middle (seen by the menu camera through the panel),
// round buttons on the right, three upgrade cards and the start button at the bottom.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scenes/ScreenPanels.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiValues.h"
#include "game/ui/PriceTagLook.h"
#include "game/ui/UIGameStart.h"
#include "game/ui/UILangText.h"

namespace game {

using namespace uikit;
using namespace scene;

namespace {

// Absolute layout pixels to the centre-relative places the kit takes.
Vector2 At(float x, float y) { return {x - 540.0f, y - 960.0f}; }

// A counter on a dark pill: an icon on the left, the number beside it.
Text* Counter(GameObject* parent, const std::string& name, const Vector2& at, const std::string& icon) {
    Image* plate = Picture(name, parent, at, {360, 96}, Pic("plate_dark"));
    Picture("Icon", plate->gameObject(), {-150, 2}, {104, 104}, Pic(icon));
    Text* t = Label("Value", plate->gameObject(), {30, 0}, {250, 80}, "0", 56, kGoldText);
    return t;
}

// An upgrade card: level label (child 0), free marker (1), price tag with its text (2),
// then the icon and the title.
Button* UpgradeCard(GameObject* parent, const std::string& name, const Vector2& at, const std::string& icon,
                    const std::string& zh, const std::string& en, bool free) {
    Button* b = PictureButton(name, parent, at, {300, 340}, Pic("card_upgrade"));
    GameObject* g = b->gameObject();
    Label("Level", g, {0, -42}, {260, 60}, "LVL 0", 40, Color::White());
    Image* freeTag = Picture("Free", g, {0, -118}, {230, 74}, Pic("tag_free"));
    LangLabel("Text", freeTag->gameObject(), {26, 0}, {150, 60}, free ? "观看" : "免费", free ? "WATCH" : "FREE", 36);
    Image* price = Picture("Price", g, {0, -118}, {230, 74}, Pic("tag_price"));
    Text* priceText = Label("Text", price->gameObject(), {26, 0}, {150, 60}, "0", 40, kGoldText);
    auto* look = g->AddComponent<PriceTagLook>();
    look->card = g->GetComponent<Image>();
    look->priceText = priceText;
    look->priceColour = kGoldText;
    Picture("Icon", g, {0, 50}, {124, 124}, Pic(icon));
    LangLabel("Title", g, {0, 128}, {260, 56}, zh, en, 40, Color::White());
    if (free) price->gameObject()->SetActive(false);
    else freeTag->gameObject()->SetActive(false);
    return b;
}

// A round icon button with its caption below.
Button* RoundButton(GameObject* parent, const std::string& name, const Vector2& at, const std::string& icon,
                    const std::string& zh, const std::string& en) {
    Button* b = PictureButton(name, parent, at, {136, 136}, Pic("btn_round"));
    Picture("Icon", b->gameObject(), {0, 5}, {92, 92}, Pic(icon));
    LangLabel("Caption", b->gameObject(), {0, -84}, {220, 44}, zh, en, 32);
    return b;
}

}  // namespace

GameObject* BuildTrophyPanel(GameObject* parent, const Vector2& at, const Vector2& size) {
    Image* bg = Picture("TrophyPanel", parent, at, size, Pic("panel_blue"));
    GameObject* root = bg->gameObject();

    // Child 0: progress towards the next rank.
    GameObject* sliderObj = Node("Progress", root, {0, -52}, {400, 48});
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->interactable = false;
    Picture("Back", sliderObj, {0, 0}, {400, 48}, Pic("bar_back"), Color(0.55f, 0.62f, 0.78f, 1));
    GameObject* area = Stretch("FillArea", sliderObj);
    RectTransform::Of(area)->SetSizeDelta({-12, -12});
    auto* fill = Stretch("Fill", area)->AddComponent<Image>();
    fill->sprite = Pic("bar_fill");
    fill->color = Color(1.0f, 0.78f, 0.2f, 1);
    fill->raycastTarget = false;
    slider->fillRect = RectTransform::Of(fill->gameObject());

    // Children 1 and 2: the current rank and the next one.
    for (int k = 0; k < 2; ++k) {
        const float x = k == 0 ? -size.x * 0.34f : size.x * 0.34f;
        GameObject* group = Node(k == 0 ? "Current" : "Next", root, {x, 0}, {240, size.y});
        Label("Threshold", group, {18, -size.y * 0.36f}, {160, 50}, "0", 38, kGoldText);   // 0
        Picture("Badge", group, {0, 4}, {160, 164}, "");                                     // 1
        Picture("Trophy", group, {-58, -size.y * 0.36f}, {52, 52}, Pic("trophy"));           // 2
        Label("Name", group, {0, size.y * 0.37f}, {240, 50}, "", 38, Color::White());        // 3
    }
    LangLabel("Caption", root, {0, 22}, {400, 50}, "段位进度", "RANK PROGRESS", 36, kInk)->outlineWidth = 0;
    return root;
}

void BuildMenuStar(GameObject* panel) {
    auto* menu = panel->AddComponent<UIGameStart>();
    GameObject* canvas = SafeContent(panel, kBannerHeight);
    // The panel is disabled until the screen switcher shows it; its behaviour wakes then.
    menu->goleText = Counter(canvas, "Gold", At(225, 1840), "coin");
    menu->trophyText = Counter(canvas, "Trophies", At(855, 1840), "trophy");

    // The player's badge and name.
    menu->myIcon = Picture("Badge", canvas, At(118, 1690), {150, 150}, Pic("avatar"));
    // The plate takes twelve wide characters at a readable size; the title gives way.
    Image* plate = Picture("Name", canvas, At(437, 1690), {460, 92}, Pic("plate_name"), Color::White(), true);
    auto* field = plate->gameObject()->AddComponent<InputField>();
    field->characterLimit = kNameCharacterLimit;
    Text* typed = Label("Text", plate->gameObject(), {0, 0}, {420, 70}, "", 42, kInk);
    typed->outlineWidth = 0;
    Text* hint = LangLabel("Placeholder", plate->gameObject(), {0, 0}, {420, 70}, "输入名字", "Your name", 40, kMuted);
    hint->outlineWidth = 0;
    field->textComponent = typed;
    field->placeholder = hint;
    menu->_inputName = field;

    Text* title = Label("Title", canvas, At(872, 1690), {376, 130}, "Quillmar", 96, Color(1, 0.86f, 0.3f, 1));
    title->outlineWidth = 7;

    menu->_TrophyTrans = BuildTrophyPanel(canvas, At(540, 1420), {940, 330})->transform();

    menu->_ButtonShop = RoundButton(canvas, "Shop", At(980, 1175), "icon_shop", "商店", "Shop");
    menu->_ButtonSetting = RoundButton(canvas, "Setting", At(980, 1010), "icon_setting", "设置", "Settings");
    menu->_ButtonMore = RoundButton(canvas, "More", At(980, 845), "icon_more", "更多", "More");

    menu->_ButtonEnemyNum = UpgradeCard(canvas, "EnemyNum", At(195, 560), "icon_units", "兵力", "UNITS", false);
    menu->_ButtonEnemyPower = UpgradeCard(canvas, "EnemyPower", At(540, 560), "icon_power", "力量", "POWER", false);
    menu->_ButtonBigEnemy = UpgradeCard(canvas, "BigEnemy", At(885, 560), "icon_big", "巨人", "GIANTS", true);
    // The big-unit card has no level.
    menu->_ButtonBigEnemy->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text = "";
    auto* bigLang = menu->_ButtonBigEnemy->gameObject()->transform()->GetChild(0)->gameObject()->AddComponent<UILangText>();
    bigLang->chinese = "下一局";
    bigLang->english = "NEXT MATCH";

    menu->_ButtonStart = PictureButton("Start", canvas, At(540, 265), {640, 200}, Pic("btn_start"));
    Text* start = LangLabel("Text", menu->_ButtonStart->gameObject(), {0, 8}, {560, 140}, "开始", "START", 92);
    start->outlineWidth = 6;
}

}  // namespace game
