// The game scene: field, wall, towers, cameras, managers and templates.
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/ai/HelpPlayer.h"
#include "game/ai/RobotPlayer.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/core/Tower.h"
#include "game/dice/onTouch.h"
#include "game/field/DJManager.h"
#include "game/field/EffectScore.h"
#include "game/field/ObstacManager.h"
#include "game/field/ObstacSprit.h"
#include "game/platform/AudioManager.h"
#include "game/platform/JniAndroid.h"
#include "game/scenes/DJPrefab.h"
#include "game/scenes/DicePrefab.h"
#include "game/scenes/EnemyPrefab.h"
#include "game/scenes/FieldValues.h"
#include "game/scenes/Language.h"
#include "game/scenes/ObstacPrefab.h"
#include "game/scenes/ScreenLayout.h"
#include "game/core/SceneValues.h"
#include "game/scenes/ShopPanel.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/SkinTable.h"
#include "game/scenes/UiKit.h"
#include "game/ui/Loading.h"
#include "game/ui/TooltipUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/VideoRecordBtn.h"
#include "game/units/EnemyManager.h"

namespace game {

namespace {

using namespace scene;

// Makes one visible piece of a larger object. `localPos` is measured from the parent, so the piece
// moves and turns with it; the far tower relies on this when its root is turned half round.
GameObject* MeshObject(const std::string& name, const MeshPtr& mesh, const MaterialPtr& mat, GameObject* parent,
                       const Vector3& localPos) {
    auto* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(localPos);
    MeshRenderer::Add(g, mesh, mat);
    return g;
}

// The floating text: a world-space canvas that faces the camera, with one text on it.
const Prefab* BuildEffectScorePrefab() {
    // The template is looked up by this name, and the lambda describes how to build it when it has
    // to be registered. The name must therefore differ from that of every other template.
    return PrefabLibrary::GetOrRegister("Quillmar/Prefab/EffectScore", [] {
        auto* root = GameObject::Create("EffectScore");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->renderMode = Canvas::RenderMode::WorldSpace;
        canvas->faceCamera = true;
        canvas->pixelsPerUnit = 100;
        canvas->sortingOrder = 10;
        // At 100 pixels per unit the 400 by 100 pixel canvas covers 4 by 1 world units, and the 56
        // pixel text is about half a unit tall. Changing the scale resizes both.
        RectTransform::AddAt(root, {0.5f, 0.5f}, {400, 100}, {0, 0});
        auto* label = GameObject::Create("Text", root);
        RectTransform::AddStretch(label);
        auto* text = label->AddComponent<Text>();
        text->fontSize = 56;
        text->bold = true;
        text->alignment = Text::Alignment::MiddleCenter;
        text->outlineColor = Color(0.1f, 0.1f, 0.15f, 0.9f);
        text->outlineWidth = 3;
        root->AddComponent<EffectScore>()->_txtScore = text;
        return root;
    });
}

// A stone tower with a turning top that holds the next die, and a round gauge above it.
Tower* BuildTower(bool isMy, const Vector3& at) {
    // Both towers are built from the same local measurements, and only the root's turn makes them
    // face each other. The top sits 0.9 along local z: from z -9.9 that gives -9.0 for the player,
    // and from 9.9, turned by 180 degrees, it gives 9.0 for the other side. Parts added here
    // should hang under the root to be mirrored too.
    auto* root = GameObject::Create(isMy ? "TowerMy" : "TowerThen");
    root->transform()->SetPosition(at);
    root->transform()->SetRotation(isMy ? IdentityRotation() : Euler(0, 180, 0));
    auto stone = Material::Create("TowerStone", kTowerStone);
    auto side = Material::Create("TowerSide", Color::White());
    auto* body = MeshObject("Body", Mesh::Cylinder(0.7f, 1.2f, 12), side, root, Vector3(0, 0.6f, 0));
    MeshObject("Base", Mesh::Cylinder(0.9f, 0.25f, 12), stone, root, Vector3(0, 0.12f, 0));
    auto* top = GameObject::Create("Top", root);
    top->transform()->SetLocalPosition(kTowerTopOffset);
    // The cup and arm hang under the top rather than the root, so turning the top carries them
    // along while the body and base stay still.
    MeshObject("Cup", Mesh::Cylinder(0.55f, 0.25f, 12), stone, top, Vector3(0, -0.45f, 0));
    MeshObject("Arm", Mesh::Box(Vector3(0.25f, 0.25f, 0.9f)), stone, top, Vector3(0, -0.55f, -0.45f));
    auto* tower = root->AddComponent<Tower>();
    tower->isMy = isMy;
    tower->animator = root->AddComponent<Animator>();
    // Firing: the tower ducks and springs up as the cup flings the die, once per throw.
    static const AnimationClipPtr fire = [] {
        auto clip = std::make_shared<AnimationClip>("Fire", 0.4f, false);
        // Track names are paths below the object that holds the Animator, so renaming the body,
        // top or cup means changing them here too. The body squashes to 0.88 of its height at 0.08
        // s, stretches to 1.06 at 0.2 s and is back to 1 at 0.4 s. The first and last keys match,
        // so a throw leaves the tower's shape as it was.
        clip->Track("Body").Key(0, {}, {}, {1, 1, 1}).Key(0.08f, {0, -0.05f, 0}, {}, {1.08f, 0.88f, 1.08f})
            .Key(0.2f, {0, 0.03f, 0}, {}, {0.96f, 1.06f, 0.96f}).Key(0.4f, {}, {}, {1, 1, 1});
        clip->Track("Top/Cup").Key(0, {}, {}, {1, 1, 1}).Key(0.08f, {0, -0.06f, 0}, {}, {1.15f, 0.7f, 1.15f})
            .Key(0.22f, {0, 0.05f, 0}, {}, {0.92f, 1.2f, 0.92f}).Key(0.4f, {}, {}, {1, 1, 1});
        return clip;
    }();
    // The clip is a function static, made once and shared by both towers and by later loads of the
    // scene. It must not be altered for one tower alone.
    tower->animator->AddState("Fire", true, fire);
    tower->towerTran = top->transform();
    // Tower gets the renderer of the body only. The body has a white material of its own, while
    // the base, cup and arm use the stone one.
    tower->_renderer = body->GetComponent<MeshRenderer>();

    // The cooldown gauge floats over the tower and faces the camera.
    auto* gauge = GameObject::Create("Gauge", root);
    auto* canvas = gauge->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->faceCamera = true;
    canvas->pixelsPerUnit = 100;
    // 110 pixels at 100 per unit make the gauge 1.1 units across.
    RectTransform::AddAt(gauge, {0.5f, 0.5f}, {110, 110}, {0, 0});
    // After the layout, which puts the canvas at its anchored position.
    gauge->transform()->SetLocalPosition(Vector3(0, 3.1f, 0));
    auto* back = GameObject::Create("Back", gauge);
    RectTransform::AddStretch(back);
    back->AddComponent<Image>()->sprite = uikit::Pic("gauge_back");
    auto* fill = GameObject::Create("Fill", gauge);
    RectTransform::AddStretch(fill);
    auto* img = fill->AddComponent<Image>();
    img->sprite = uikit::Pic("gauge_ring");
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    // The ring starts empty. Tower is handed this image below, so the cooldown can be shown by
    // changing the fill amount alone, without touching the disc behind it.
    img->SetFillAmount(0);
    tower->_cdImage = img;
    return tower;
}

// Builds everything of the field that stays put: one floor collider with a striped mesh, three
// painted lines and two rails. The towers and the centre wall are built separately.
void BuildField() {
    auto* floor = GameObject::Create("Ground");
    floor->SetTag(kTagGround);
    // Lowering the floor by half its thickness puts its top at y = 0. The lines, rails, wall and
    // towers all take their heights from that level.
    floor->transform()->SetPosition(Vector3(0, -kFloorThickness / 2, 0));
    auto* box = floor->AddComponent<BoxCollider>();
    box->SetSize(Vector3(kFieldHalfWidth * 2, kFloorThickness, kFieldHalfLength * 2));
    box->SetFriction(kFloorFriction);
    // Stripes across the field, so movement reads at a glance; end lines in side colours.
    auto mesh = std::make_shared<Mesh>();
    const int stripes = 10;
    for (int i = 0; i < stripes; ++i) {
        // `z0` is the near edge of the stripe. With 10 stripes on a length of 20 each is 2 deep,
        // so the first starts at -10 with its centre at -9, and the last starts at 8 with its
        // centre at 9. The depth follows from the count, so another count still covers the field
        // exactly.
        const float z0 = -kFieldHalfLength + i * (2 * kFieldHalfLength / stripes);
        auto stripe = Mesh::Box(Vector3(kFieldHalfWidth * 2, kFloorThickness, 2 * kFieldHalfLength / stripes));
        mesh->Append(*stripe, glm::translate(glm::mat4(1), Vector3(0, 0, z0 + kFieldHalfLength / stripes)),
                     i % 2 ? kGrassLight : kGrassDark);
    }
    // The bounds are worked out after the last stripe is appended, so that they enclose the whole
    // floor and not just part of it.
    mesh->RecalculateBounds();
    // The stripe colours are stored in the mesh by Append, so a single white material serves the
    // whole floor and leaves the two greens as they are.
    auto* r = MeshRenderer::Add(floor, mesh, Material::Create("Grass", Color::White()));
    r->castShadows = false;
    // The lines are 0.02 thick and centred at 0.011, so they reach from 0.001 to 0.021 above the
    // floor. The small gap keeps their undersides from flickering against the grass. The end lines
    // lie one unit inside the field, at z -9 and 9.
    auto lineMesh = Mesh::Box(Vector3(kFieldHalfWidth * 2, 0.02f, 0.12f));
    auto* lines = GameObject::Create("Lines");
    // Painted on the grass: they take shadows and throw none.
    GameObject* painted[] = {
        MeshObject("EndLineMy", lineMesh, Material::Create("LineMy", kEndLineMy), lines,
                   Vector3(0, 0.011f, -(kFieldHalfLength - 1))),
        MeshObject("EndLineThen", lineMesh, Material::Create("LineThen", kEndLineThen), lines,
                   Vector3(0, 0.011f, kFieldHalfLength - 1)),
        MeshObject("MidLine", Mesh::Box(Vector3(kFieldHalfWidth * 2, 0.02f, 0.06f)),
                   Material::Create("LineMid", Color(1, 1, 1, 0.6f)), lines, Vector3(0, 0.011f, 0)),
    };
    for (GameObject* g : painted) g->GetComponent<MeshRenderer>()->castShadows = false;

    // Side rails that hold crowds on the field; units only.
    for (int s : {-1, 1}) {
        auto* rail = GameObject::Create(s < 0 ? "RailLeft" : "RailRight");
        // The rail is 0.2 thick and its centre lies 0.1 outside the field, so its inner face is
        // exactly at x = -5 or 5 and takes no room from the units.
        rail->transform()->SetPosition(Vector3(s * (kFieldHalfWidth + 0.1f), kRailHeight / 2, 0));
        auto* c = rail->AddComponent<BoxCollider>();
        c->SetSize(Vector3(0.2f, kRailHeight, kFieldHalfLength * 2));
        c->SetFriction(kRailFriction);
        // The rail's own group comes first, then the groups it meets. Bullet by default lets two
        // bodies touch only if each accepts the other's group, so units must also list the rail
        // group on their side.
        c->SetCollisionFilter(kGroupRail, kGroupUnit);
        MeshRenderer::Add(rail, Mesh::Box(Vector3(0.2f, kRailHeight, kFieldHalfLength * 2)),
                          Material::Create("Rail", Color(0.95f, 0.95f, 0.95f, 1)));
    }
}

// Dust kicked up at the wall's foot, on both faces, while it slides.
GameObject* BuildWallMoveEffect(GameObject* wall) {
    // Ten puffs in five pairs, from x -4.4 to 4.4. They are children of the wall, so the dust
    // travels with it.
    auto* fx = GameObject::Create("EffectMove", wall);
    for (int i = -2; i <= 2; ++i) {
        for (int s : {-1, 1}) {
            auto* puff = GameObject::Create("Dust", fx);
            // Positions are relative to the wall's centre, which is 0.35 above the floor. The
            // height of -0.3 is thus 0.05 above the ground, and z of -0.5 or 0.5 is 0.1 in front
            // of a face.
            puff->transform()->SetLocalPosition(Vector3(i * 2.2f, -kWallHeight / 2 + 0.05f, s * (kWallThickness / 2 + 0.1f)));
            ParticleBurst::Add(puff, {.color = Color(0.86f, 0.80f, 0.64f, 0.8f),
                                      .endColor = Color(0.9f, 0.86f, 0.75f, 0),
                                      .count = 6,
                                      .speed = 0.8f,
                                      .lifetime = 0.7f,
                                      .size = 0.14f,
                                      .gravity = -0.5f,  // dust drifts up
                                      .upward = 0.8f,
                                      .loop = true,
                                      .unlit = true});
        }
    }
    // The puffs loop, so the group as a whole is the switch: it starts hidden, and CenterWall
    // holds it to show or hide all the dust at once.
    fx->SetActive(false);
    return fx;
}

// Confetti over the wall when the player wins.
GameObject* BuildWallSuccessEffect(GameObject* wall) {
    auto* fx = GameObject::Create("EffectSuccess", wall);
    const Color colours[] = {{1, 0.85f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.45f, 0.6f, 1}, {0.5f, 1, 0.5f, 1}};
    for (int i = 0; i < 4; ++i) {
        auto* shot = GameObject::Create("Confetti", fx);
        // The four shots stand at x -3.75, -1.25, 1.25 and 3.75, the middle of each quarter of the
        // wall. They start 0.6 above its centre, which is 0.25 above its top.
        shot->transform()->SetLocalPosition(Vector3(-3.75f + i * 2.5f, 0.6f, 0));
        // The end colour is the same colour with zero alpha, so each piece fades out without
        // changing its hue.
        ParticleBurst::Add(shot, {.color = colours[i],
                                  .endColor = Color(colours[i].r, colours[i].g, colours[i].b, 0),
                                  .count = 40,
                                  .speed = 7,
                                  .lifetime = 1.8f,
                                  .size = 0.16f,
                                  .gravity = 5,
                                  .upward = 0.85f,
                                  .unlit = true});
    }
    fx->SetActive(false);
    return fx;
}

// Builds the wall across the middle of the field, with its foot on the floor and its two effects
// as hidden children.
CenterWall* BuildWall() {
    auto* wall = GameObject::Create("CenterWall");
    wall->SetTag(kTagWall);
    wall->transform()->SetPosition(Vector3(0, kWallHeight / 2, 0));
    auto* body = wall->AddComponent<Rigidbody>();
    // A kinematic body is moved by code and not by the forces of a collision, so dice and crowds
    // cannot shove the wall out of place.
    body->SetKinematic(true);
    auto* c = wall->AddComponent<BoxCollider>();
    c->SetSize(Vector3(kFieldHalfWidth * 2, kWallHeight, kWallThickness));
    c->SetFriction(kWallFriction);
    MeshRenderer::Add(wall, Mesh::Box(Vector3(kFieldHalfWidth * 2, kWallHeight, kWallThickness)), Material::Create("Wall", kWallColor));
    auto* cw = wall->AddComponent<CenterWall>();
    cw->_effectMove = BuildWallMoveEffect(wall);
    cw->_effectSuccess = BuildWallSuccessEffect(wall);
    return cw;
}

// The short-video wrapper reaches the toast and the record button through these, from
// before any object of a scene wakes.
void ConnectWrapperScreens() {
    TooltipUI::ConnectToWrapper();
    VideoRecordBtn::ConnectToWrapper();
}

}  // namespace

void BuildQuillmarScene() {
    // A decided match drew on a branch of the sequence from its end line on: this match
    // goes on from where the last one was decided.
    Random::Rejoin();
    ConnectWrapperScreens();
    // The match manager comes first: its Awake loads the data every other object reads.
    auto* gmObj = GameObject::Create("GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->isChinese = Language::chinese();

    auto* rosterObj = GameObject::Create("EnemyManager");
    auto* roster = rosterObj->AddComponent<EnemyManager>();
    roster->_enemySprits = BuildSkinTable();
    roster->speedMax = kSpeedMax;

    auto* audioObj = GameObject::Create("AudioManager");
    auto* audio = audioObj->AddComponent<AudioManager>();
    audio->MusicPlayer = audioObj->AddComponent<AudioSource>();
    audio->MusicPlayer->isMusic = true;
    audio->MusicPlayer->loop = true;
    audio->SoundPlayer = audioObj->AddComponent<AudioSource>();
    GameObject::Create("JniAndroid")->AddComponent<JniAndroid>();

    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Euler(55, -35, 0));
    // Shadows lie on the painted lines too, which stand 0.021 proud of the grass.
    sun->AddComponent<Light>()->shadowFloorHeight = 0.022f;

    BuildField();
    BuildWall();
    Tower* myTower = BuildTower(true, kMyTowerPosition);
    Tower* thenTower = BuildTower(false, kThenTowerPosition);

    auto* gameCam = GameObject::Create("GameCamera");
    gameCam->transform()->SetPosition(kGameCameraPosition);
    gameCam->transform()->SetRotation(Euler(kGameCameraEuler));
    auto* camGame = gameCam->AddComponent<Camera>();
    camGame->fieldOfView = kGameCameraFov;
    camGame->background = kSky;

    // The menu's stage: a little floor under the preview army, the menu camera and die.
    auto* anchor = GameObject::Create("StarLand");
    anchor->transform()->SetPosition(kPreviewAnchor);
    auto* stage = GameObject::Create("StarLandFloor");
    stage->SetTag(kTagGround);
    // The preview army stands one above its anchor, where deploying it onto the field
    // (one lower, at the field's height) expects it.
    stage->transform()->SetPosition(kPreviewAnchor + Vector3(0, kPreviewFloorHeight - 0.5f, 0));
    stage->AddComponent<BoxCollider>()->SetSize(Vector3(60, 1, 60));
    // Mown stripes, as on the field.
    auto stageMesh = std::make_shared<Mesh>();
    for (int i = 0; i < 20; ++i) {
        auto stripe = Mesh::Box(Vector3(60, 1, 3));
        stageMesh->Append(*stripe, glm::translate(glm::mat4(1), Vector3(0, 0, -30 + 1.5f + i * 3.0f)),
                          i % 2 ? kGrassLight : kGrassDark);
    }
    stageMesh->RecalculateBounds();
    MeshRenderer::Add(stage, stageMesh, Material::Create("Stage", Color::White()))->castShadows = false;
    auto* menuCam = GameObject::Create("MenuCamera");
    menuCam->transform()->SetPosition(kPreviewAnchor + kMenuCameraOffset);
    menuCam->transform()->SetRotation(Euler(kMenuCameraEuler));
    auto* camUI = menuCam->AddComponent<Camera>();
    camUI->background = kSky;
    GameObject* menuDice = BuildDicePrefab()->Instantiate(kPreviewAnchor + Vector3(-4.5f, kPreviewFloorHeight + 0.6f, -6), Euler(20, 30, 0));
    if (auto* body = menuDice->GetComponent<Rigidbody>()) body->SetKinematic(true);
    if (auto* b = menuDice->GetComponent<Behaviour>()) b->SetEnabled(false);
    menuDice->SetName("MenuDice");

    // The obstacle group; the stage's obstacles are laid out when it is activated.
    auto* obstacles = GameObject::Create("ObstacManager");
    auto* obstacManager = obstacles->AddComponent<ObstacManager>();
    obstacManager->glassPrefab = BuildGlassPrefab();
    obstacManager->woodPrefab = BuildWoodPrefab();
    obstacManager->EffectFargPrefab = BuildEffectFargPrefab();
    // The layouts live as long as the scene that points at them; every load refills them.
    static std::vector<ObstacSprit> obstacLayouts;
    obstacLayouts = ObstacLayouts();

    GameObject::Create("DJManager")->AddComponent<DJManager>()->DJPrefab = BuildDJPrefab();
    GameObject::Create("RobotPlayer")->AddComponent<RobotPlayer>()->DiffAIList = kDiffAIList;
    GameObject::Create("HelpPlayer")->AddComponent<HelpPlayer>();

    // The touch surface covers the screen under every panel.
    auto* ui = GameObject::Create("TouchCanvas");
    ui->AddComponent<Canvas>()->sortingOrder = 0;
    RectTransform::AddStretch(ui);
    auto* surface = GameObject::Create("TouchSurface", ui);
    RectTransform::AddStretch(surface);
    surface->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    surface->AddComponent<onTouch>();


    gm->cameraUI = camUI;
    gm->cameraGame = camGame;
    gm->DicePlayerPrefab = BuildDicePrefab();
    gm->EffectScorePrefab = BuildEffectScorePrefab();
    gm->enemyPrefab = BuildEnemyPrefab();
    gm->p1Trans = myTower;
    gm->p2Trans = thenTower;
    gm->starLandTrans = anchor->transform();
    gm->_HelpMaterial = Material::Create("Help", Color(1, 1, 1, 0.4f));
    gm->ObstacObj = obstacles;
    gm->_ObstacSprits = &obstacLayouts;
    gm->_MenuDiceObj = menuDice;
    gm->MAP_WIDE = kFieldHalfWidth;
    gm->MAP_HIGHT = kFieldHalfLength;

    // The screen switcher comes last: when it is first enabled it opens the main menu,
    // which needs every other object of the scene in place.
    auto* switcher = GameObject::Create("UIManager")->AddComponent<UIManager>();
    BuildScreens(switcher);
    // The shop and the settings panel, shown over the main menu by its buttons.
    BuildShopPanel(switcher->menuShop, gm->isChinese);
    BuildSettingPanel(switcher->menuSetting, gm->isChinese);
}

void BuildStartupScene() {
    ConnectWrapperScreens();
    auto* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>()->background = kSky;
    auto* ui = GameObject::Create("Canvas");
    ui->AddComponent<Canvas>();
    RectTransform::AddStretch(ui);
    auto* title = GameObject::Create("Title", ui);
    RectTransform::AddAt(title, {0.5f, 0.6f}, {900, 220}, {0, 0});
    auto* t = title->AddComponent<Text>();
    t->text = "Quillmar";
    t->fontSize = 150;
    t->bold = true;
    t->alignment = Text::Alignment::MiddleCenter;
    t->color = Color(1, 1, 1, 1);
    t->outlineColor = Color(0.15f, 0.25f, 0.45f, 1);
    t->outlineWidth = 6;
    auto* hint = GameObject::Create("Hint", ui);
    RectTransform::AddAt(hint, {0.5f, 0.4f}, {900, 100}, {0, 0});
    auto* h = hint->AddComponent<Text>();
    h->text = Language::chinese() ? "加载中..." : "Loading...";
    h->fontSize = 60;
    h->alignment = Text::Alignment::MiddleCenter;
    GameObject::Create("Loading")->AddComponent<Loading>();
}

// Only hands over the builder functions; nothing is built here. A builder runs again on each load
// of its scene, so any static inside it must be refilled, like the obstacle layouts, or never
// change, like the firing clip.
void RegisterScenes() {
    SceneManager::Register(kStartupScene, BuildStartupScene);
    SceneManager::Register(kGameScene, BuildQuillmarScene);
}

}  // namespace game
