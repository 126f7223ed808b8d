#include "game/scenes/ShopPanel.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/EnemyPrefab.h"
#include "game/scenes/PanelKit.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiValues.h"
#include "game/ui/SaveCounter.h"
#include "game/ui/ShopPreview.h"
#include "game/ui/UIShop.h"
#include "game/units/Enemy.h"

namespace game {

namespace {

using namespace panels;

// Where the preview stage stands: away from the field and from the menu's army.
const Vector3 kStagePosition{-40, 0, 0};
constexpr const char* kPreviewTexture = "ShopPreview";
// The camera's backdrop: the sky in the shop's round window.
const Color kStageSky{0.62f, 0.82f, 1.0f, 1};
// Behind the shop's plates: one calm blue.
const Color kBackdrop{0.36f, 0.62f, 0.92f, 1};

// The layout of the cell grid (reference pixels, from the board's centre).
constexpr float kCellW = 250, kCellH = 280;
constexpr float kCellStepX = 280, kCellStepY = 300;
constexpr float kGridTop = 290;

// The turntable with the preview unit, and the camera that draws it for the window.
Enemy* BuildPreviewStage(ShopPreview* preview) {
    auto* stage = GameObject::Create("ShopStage");
    stage->transform()->SetPosition(kStagePosition);
    auto* pedestal = GameObject::Create("Pedestal", stage);
    pedestal->transform()->SetLocalPosition(Vector3(0, -0.1f, 0));
    MeshRenderer::Add(pedestal, Mesh::Cylinder(0.95f, 0.2f, 24), Material::Create("Pedestal", Color(1.0f, 0.84f, 0.42f, 1)));
    auto* rim = GameObject::Create("PedestalRim", stage);
    rim->transform()->SetLocalPosition(Vector3(0, -0.3f, 0));
    MeshRenderer::Add(rim, Mesh::Cylinder(1.1f, 0.22f, 24), Material::Create("PedestalRim", Color(0.86f, 0.56f, 0.2f, 1)));
    auto* turntable = GameObject::Create("Turntable", stage);

    GameObject* unitObj = BuildEnemyPrefab()->Instantiate(kStagePosition, IdentityRotation());
    unitObj->SetName("ShopEnemy");
    unitObj->transform()->SetParent(turntable->transform(), false);
    unitObj->transform()->SetLocalPosition(Vector3(0));
    if (auto* body = unitObj->GetComponent<Rigidbody>()) body->SetKinematic(true);
    auto* unit = unitObj->GetComponent<Enemy>();

    // The unit faces the camera at local 180 degrees: the camera stands on the -z side.
    auto* camObj = GameObject::Create("ShopCamera", stage);
    camObj->transform()->SetLocalPosition(Vector3(0, 1.45f, -3.7f));
    camObj->transform()->LookAt(kStagePosition + Vector3(0, 0.55f, 0));
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 30;
    // It sees its stage only: the field and the menu's army stand far beyond it.
    cam->farClip = 12;
    cam->background = kStageSky;
    cam->targetTexture = kPreviewTexture;
    cam->targetWidth = 360;
    cam->targetHeight = 360;

    preview->stage = stage;
    preview->turntable = turntable->transform();
    stage->SetActive(false);
    return unit;
}

void NoPresses(GameObject* g, bool self) {
    if (self)
        if (auto* graphic = g->GetComponent<Graphic>()) graphic->raycastTarget = false;
    for (int i = 0; i < g->transform()->childCount(); ++i) NoPresses(g->transform()->GetChild(i)->gameObject(), true);
}

GameObject* BuildCell(GameObject* page, int id) {
    const int slot = id % 9;
    const float x = static_cast<float>(slot % 3 - 1) * kCellStepX;
    const float y = kGridTop - static_cast<float>(slot / 3) * kCellStepY;
    GameObject* cell = ImageAt(page, "Cell" + std::to_string(id), {0.5f, 0.5f}, {kCellW, kCellH}, {x, y},
                               "Quillmar/Image/shop_cell");
    cell->AddComponent<Button>();
    // 0: the icon.
    GameObject* icon = GameObject::Create("Icon", cell);
    RectTransform::AddAt(icon, {0.5f, 0.5f}, {224, 224}, {0, 16});
    auto* raw = icon->AddComponent<RawImage>();
    raw->texture = std::string(UIShop::kIconPath) + std::to_string(id);
    raw->raycastTarget = false;
    // 1: the lock tag, its child 0 the trophies needed.
    GameObject* lock = Stretch(cell, "Lock", "Quillmar/Image/shop_lock");
    TextAt(lock, "Trophy", {0.5f, 0.5f}, {150, 60}, {24, -100}, 38, Color::White());
    // 2: a place for the cell's decoration (its rim is part of the cell's picture).
    RectTransform::AddStretch(GameObject::Create("Frame", cell));
    // 3: the in-use mark.
    Stretch(cell, "InUse", "Quillmar/Image/shop_inuse");
    // 4: the price tag, its child 0 the price.
    GameObject* price = Stretch(cell, "Price", "Quillmar/Image/shop_price");
    TextAt(price, "Money", {0.5f, 0.5f}, {150, 60}, {24, -100}, 40, Color::White());
    // Presses go to the cell's own button, whatever lies on it.
    NoPresses(cell, false);
    return cell;
}

}  // namespace

constexpr float kBoardScale = 0.875f;

UIShop* BuildShopPanel(GameObject* screen, bool chinese) {
    RectTransform::Of(screen);
    // The backdrop takes every press, so nothing of the menu below reacts.
    Stretch(screen, "Backdrop", "")->GetComponent<Image>()->color = kBackdrop;
    // The shop's own parts keep in a phone's safe area; the backdrop still fills the screen.
    GameObject* panel = uikit::SafeContent(screen, scene::kBannerHeight);

    // The header: gold (with the inert video-gold button), title, close.
    GameObject* goldPlate = ImageAt(panel, "Gold", {0, 1}, {320, 96}, {190, -110}, "Quillmar/Image/plate_dark");
    ImageAt(goldPlate, "Coin", {0, 0.5f}, {84, 84}, {46, 0}, "Quillmar/Image/coin")->GetComponent<Image>()->raycastTarget =
        false;
    auto* gold = screen->AddComponent<SaveCounter>();
    gold->value = SaveCounter::EnumValue::Gold;
    gold->text = TextAt(goldPlate, "Value", {0.5f, 0.5f}, {160, 80}, {-6, 0}, 50, Color::White())->GetComponent<Text>();
    GameObject* plus = ImageAt(goldPlate, "BuyVideoGold", {1, 0.5f}, {86, 86}, {-10, 0}, "Quillmar/Image/btn_plus");
    Button* plusButton = plus->AddComponent<Button>();
    GameObject* title = TextAt(panel, "Title", {0.5f, 1}, {400, 120}, {0, -110}, 84, Color::White());
    title->GetComponent<Text>()->text = chinese ? "商  店" : "SHOP";
    GameObject* close = ImageAt(panel, "Close", {1, 1}, {130, 130}, {-95, -110}, "Quillmar/Image/btn_close");
    Button* closeButton = close->AddComponent<Button>();

    // The preview: the turning unit in the skin in use, in a round window on the left of the
    // top plate, the counters to its right; the record button is far from it, in the
    // screen's lower left.
    GameObject* top = ImageAt(panel, "Top", {0.5f, 1}, {1000, 560}, {0, -505}, "Quillmar/Image/shop_top");
    GameObject* window = GameObject::Create("Preview", top);
    RectTransform::AddAt(window, {0.5f, 0.5f}, {440, 440}, {-160, 0});
    auto* previewImage = window->AddComponent<RawImage>();
    previewImage->texture = kPreviewTexture;
    auto* preview = window->AddComponent<ShopPreview>();
    ImageAt(top, "Stage", {0.5f, 0.5f}, {500, 500}, {-160, 0}, "Quillmar/Image/shop_stage")
        ->GetComponent<Image>()->raycastTarget = false;
    // Beside it: the trophies (they unlock skins) and the rewarded-video gold.
    GameObject* trophyPlate = ImageAt(top, "Trophies", {0.5f, 0.5f}, {330, 96}, {272, 130}, "Quillmar/Image/plate_dark");
    ImageAt(trophyPlate, "Cup", {0, 0.5f}, {84, 84}, {46, 0}, "Quillmar/Image/trophy");
    auto* trophies = top->AddComponent<SaveCounter>();
    trophies->value = SaveCounter::EnumValue::Trophy;
    trophies->text = TextAt(trophyPlate, "Value", {0.5f, 0.5f}, {180, 80}, {20, 0}, 50, Color::White())->GetComponent<Text>();
    GameObject* videoHint = TextAt(top, "VideoHint", {0.5f, 0.5f}, {380, 70}, {272, -30}, 40, Color::White());
    videoHint->GetComponent<Text>()->text = chinese ? "看视频领金币" : "Watch a video";
    GameObject* video = ImageAt(top, "SetAds", {0.5f, 0.5f}, {360, 128}, {272, -120}, "Quillmar/Image/btn_video_gold");
    Button* videoButton = video->AddComponent<Button>();

    // The board with the pages of cells, the page title's ribbon and the arrows.
    // Scaled to stand clear of the banner strip along the bottom (150 high) and of the
    // preview panel above it.
    GameObject* board = ImageAt(panel, "Board", {0.5f, 0}, {1000, 1100}, {0, 160 + kBoardScale * 550}, "Quillmar/Image/shop_board");
    board->transform()->SetLocalScale(Vector3(kBoardScale, kBoardScale, 1));
    ImageAt(board, "Ribbon", {0.5f, 1}, {620, 150}, {0, 10}, "Quillmar/Image/shop_ribbon");
    auto* shop = screen->AddComponent<UIShop>();
    static const char* const kTitles[] = {"COMMON", "RARE", "HERO"};
    for (int p = 0; p < 3; ++p) {
        auto* page = GameObject::Create("Page" + std::to_string(p), board);
        RectTransform::AddStretch(page);
        // 0: the page title, on the ribbon.
        GameObject* pageTitle = TextAt(page, "Title", {0.5f, 1}, {460, 110}, {0, 14}, 64, Color::White());
        pageTitle->GetComponent<Text>()->text = kTitles[p];
        shop->pageObject.push_back(page);
        for (int i = 0; i < 9; ++i) shop->cellObject.push_back(BuildCell(page, p * 9 + i));
        page->SetActive(p == 0);
    }
    GameObject* left = ImageAt(board, "PageLeft", {0.5f, 0.5f}, {120, 120}, {-472, -60}, "Quillmar/Image/shop_arrow_left");
    Button* leftButton = left->AddComponent<Button>();
    GameObject* right = ImageAt(board, "PageRight", {0.5f, 0.5f}, {120, 120}, {472, -60}, "Quillmar/Image/shop_arrow_right");
    Button* rightButton = right->AddComponent<Button>();

    // The floating label over a tapped cell, above everything of the shop.
    GameObject* label = TextAt(panel, "Effect", {0.5f, 0.5f}, {520, 90}, {0, 0}, 54, Color(1, 0.93f, 0.45f, 1));
    auto* labelText = label->GetComponent<Text>();
    labelText->outlineWidth = 5;
    labelText->outlineColor = Color(0.14f, 0.16f, 0.29f, 1);
    shop->EffectPrefab = labelText;
    shop->_Enemy = BuildPreviewStage(preview);

    closeButton->onClick.AddListener([shop] { shop->CloseClick(); });
    leftButton->onClick.AddListener([shop] { shop->SetPage(-1); });
    rightButton->onClick.AddListener([shop] { shop->SetPage(1); });
    videoButton->onClick.AddListener([shop] { shop->SetAds(); });
    plusButton->onClick.AddListener([shop] { shop->BuyVideoGold(); });
    return shop;
}

}  // namespace game
