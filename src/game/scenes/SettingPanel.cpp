// The settings panel and the about panel (declared in ShopPanel.h with the shop).
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/ShopPanel.h"
#include "game/scenes/PanelKit.h"
#include "game/ui/AboutCo.h"
#include "game/ui/TouchCo.h"
#include "game/ui/UISetting.h"

namespace game {

namespace {

using namespace panels;

// Backs both panels with a full-screen image; at alpha 0.6, about 40% of whatever lies beneath
// still shows through.
const Color kDim{0.03f, 0.04f, 0.1f, 0.6f};
const Color kInk{0.14f, 0.16f, 0.29f, 1};

// A small captioned button on one of the kit's plain faces.
Button* SmallButton(GameObject* parent, const std::string& name, const Vector2& pos, const char* face,
                    const std::string& caption) {
    GameObject* g = ImageAt(parent, name, {0.5f, 0.5f}, {330, 118}, pos, face);
    TextAt(g, "Caption", {0.5f, 0.5f}, {272, 90}, {0, 4}, 44, Color::White())->GetComponent<Text>()->text = caption;
    return g->AddComponent<Button>();
}

// A switch: its picture shows the "off" toggle; child 0, the "on" toggle, lies over it.
Button* Switch(GameObject* parent, const std::string& name, const Vector2& pos, const char* sprite, GameObject** onMark) {
    // Hands back two things: the button as the result and the "on" overlay through `onMark`, so
    // the caller can show or hide the overlay without searching the children. The overlay ignores
    // raycasts, which leaves the press to this object's own image.
    GameObject* g = ImageAt(parent, name, {0.5f, 0.5f}, {680, 170}, pos, sprite);
    *onMark = Stretch(g, "On", "Quillmar/Image/toggle_on");
    (*onMark)->GetComponent<Image>()->raycastTarget = false;
    return g->AddComponent<Button>();
}

}  // namespace

UISetting* BuildSettingPanel(GameObject* panel, bool chinese) {
    RectTransform::Of(panel);
    // The dimmed menu takes every press around the panel.
    Stretch(panel, "Dim", "")->GetComponent<Image>()->color = kDim;
    GameObject* box = ImageAt(panel, "Panel", {0.5f, 0.5f}, {860, 1040}, {0, 20}, "Quillmar/Image/setting_panel");
    ImageAt(box, "Ribbon", {0.5f, 1}, {620, 150}, {0, 10}, "Quillmar/Image/shop_ribbon");
    TextAt(box, "Title", {0.5f, 1}, {460, 110}, {0, 14}, 64, Color::White())->GetComponent<Text>()->text =
        chinese ? "设  置" : "SETTINGS";

    auto* setting = panel->AddComponent<UISetting>();
    // The English pictures; in Chinese the panel takes the "_zh" ones when first shown.
    setting->_SoundButton = Switch(box, "Sound", {0, 290}, "Quillmar/Image/34", &setting->_soundObj);
    setting->_ShockButton = Switch(box, "Shock", {0, 85}, "Quillmar/Image/105", &setting->_shockObj);
    Button* feedback = SmallButton(box, "FeedBack", {-178, -130}, "Quillmar/Image/btn_green", chinese ? "意见反馈" : "FEEDBACK");
    Button* privacy = SmallButton(box, "YinSi", {178, -130}, "Quillmar/Image/btn_blue", chinese ? "隐私政策" : "PRIVACY");
    setting->_MoreGameButton = SmallButton(box, "MoreGame", {-178, -275}, "Quillmar/Image/btn_orange", "MORE GAMES");
    setting->_AppraiseButton = SmallButton(box, "Appraise", {178, -275}, "Quillmar/Image/btn_purple", "RATE US");
    GameObject* name = TextAt(box, "GameName", {0.5f, 0}, {600, 80}, {0, 80}, 46, kInk);
    auto* nameText = name->GetComponent<Text>();
    nameText->text = "Quillmar";
    nameText->outlineWidth = 0;
    GameObject* close = ImageAt(box, "Close", {1, 1}, {130, 130}, {-40, -40}, "Quillmar/Image/btn_close");
    Button* closeButton = close->AddComponent<Button>();

    // The tap area over the title: invisible, nine quick taps open the about panel.
    GameObject* tapArea = ImageAt(box, "TouchCo", {0.5f, 1}, {460, 130}, {0, 14}, "");
    tapArea->AddComponent<Button>()->transition = Selectable::Transition::None;
    tapArea->AddComponent<TouchCo>()->_aboutPrefab = BuildAboutPrefab(chinese);

    setting->_SoundButton->onClick.AddListener([setting] { setting->SoundClick(); });
    setting->_ShockButton->onClick.AddListener([setting] { setting->ShockClick(); });
    setting->_MoreGameButton->onClick.AddListener([setting] { setting->MoreGameClick(); });
    setting->_AppraiseButton->onClick.AddListener([setting] { setting->AppraiseClick(); });
    feedback->onClick.AddListener([setting] { setting->FeedBackClick(); });
    privacy->onClick.AddListener([setting] { setting->SetYinSi(); });
    closeButton->onClick.AddListener([setting] { setting->CloseClick(); });
    return setting;
}

const Prefab* BuildAboutPrefab(bool chinese) {
    return PrefabLibrary::GetOrRegister(chinese ? "Quillmar/Prefab/About_zh" : "Quillmar/Prefab/About", [chinese] {
        // The whole screen is the panel's button: a tap anywhere closes it.
        auto* root = GameObject::Create("About");
        RectTransform::AddStretch(root);
        root->AddComponent<Image>()->color = kDim;
        root->AddComponent<Button>()->transition = Selectable::Transition::None;
        GameObject* box = ImageAt(root, "Panel", {0.5f, 0.5f}, {760, 560}, {0, 0}, "Quillmar/Image/about_panel");
        box->GetComponent<Image>()->raycastTarget = false;
        // The title stands on a ribbon across the top edge, as the settings' does: white
        // letters straight on the cream panel would hardly show.
        ImageAt(box, "Ribbon", {0.5f, 1}, {520, 130}, {0, 12}, "Quillmar/Image/shop_ribbon")
            ->GetComponent<Image>()->raycastTarget = false;
        TextAt(box, "Title", {0.5f, 1}, {400, 100}, {0, 14}, 60, Color::White())->GetComponent<Text>()->text =
            chinese ? "关  于" : "ABOUT";
        TextAt(box, "Game", {0.5f, 0.5f}, {600, 110}, {0, 40}, 84, Color(1, 0.85f, 0.3f, 1))->GetComponent<Text>()->text =
            "Quillmar";
        GameObject* label = TextAt(box, "Version", {0.5f, 0.5f}, {260, 70}, {-90, -70}, 44, kInk);
        label->GetComponent<Text>()->text = chinese ? "版本" : "Version";
        label->GetComponent<Text>()->outlineWidth = 0;
        GameObject* ver = TextAt(box, "VerText", {0.5f, 0.5f}, {260, 70}, {90, -70}, 44, kInk);
        ver->GetComponent<Text>()->outlineWidth = 0;
        GameObject* hint = TextAt(box, "Hint", {0.5f, 0}, {600, 60}, {0, 70}, 36, Color(0.4f, 0.42f, 0.55f, 1));
        hint->GetComponent<Text>()->text = chinese ? "轻触任意处关闭" : "Tap anywhere to close";
        hint->GetComponent<Text>()->outlineWidth = 0;
        root->AddComponent<AboutCo>()->_verText = ver->GetComponent<Text>();
        return root;
    });
}

}  // namespace game
