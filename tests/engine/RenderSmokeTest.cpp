// Draws a small scene in a real window (Xvfb in CI) and reads the picture back: the
// field, two coloured boxes with their shadows, a line, a particle burst, an overlay
// panel with a text and a world-space text. Skipped when there is no display.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

// GCC 12 warns falsely about std::string assignments inlined here (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "EngineFixture.h"
#include "TestFolders.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/desktop/gl/FontAtlas.h"
#include "engine/desktop/gl/GlRenderer.h"
#include "engine/desktop/gl/GlTextureCache.h"
#include "engine/desktop/gl/GlUiPass.h"
#include "engine/ui/Image.h"
#include "engine/platform/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/io/PngFile.h"
#include "engine/ui/RectTransform.h"
#include "TestWindow.h"
#include "engine/desktop/sdl/SdlPlatform.h"
#include "engine/ui/Text.h"
#include "engine/core/Transform.h"

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

using namespace engine;

namespace {

// The system's GL driver keeps a few allocations for the life of the process and is
// unloaded before the leak checker reports, which then cannot name it (and so cannot
// apply the suppressions for it). Pinning the driver's libraries in memory once the
// window is open lets the reports name them.
void PinGlDriver() {
#ifdef __SANITIZE_ADDRESS__
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libLLVM") ||
                         std::strstr(name, "libgallium") || std::strstr(name, "libglapi")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

struct Rgb {
    int r, g, b;
};

class RenderSmokeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        platform_ = testing_support::OpenTestWindow(&why);
        PinGlDriver();
        if (!platform_) GTEST_SKIP() << why;
        FrameLoop::SetPlatform(platform_.get());
    }
    void TearDown() override {
        FrameLoop::SetPlatform(nullptr);
        EngineTest::TearDown();  // the scene goes before the window and its GL context
        platform_.reset();
    }

    // The pixel at a point of the reference screen (origin bottom-left).
    Rgb At(const Vector2& ref) const {
        const int x = std::clamp(static_cast<int>(ref.x / Input::kReferenceWidth * img_.width), 0, img_.width - 1);
        const int y = std::clamp(static_cast<int>((1 - ref.y / Input::kReferenceHeight) * img_.height), 0,
                                 img_.height - 1);
        const unsigned char* p = &img_.rgba[(static_cast<size_t>(y) * img_.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    int Count(bool (*pred)(const Rgb&)) const {
        int n = 0;
        for (size_t i = 0; i < img_.rgba.size(); i += 4)
            n += pred(Rgb{img_.rgba[i], img_.rgba[i + 1], img_.rgba[i + 2]});
        return n;
    }
    void Grab() {
        ASSERT_TRUE(platform_->ReadPixels(&img_));
        if (const char* shot = std::getenv("QUILLMAR_SMOKE_SHOT")) PngFile::Write(shot, img_, nullptr);
    }

    std::unique_ptr<SdlPlatform> platform_;
    Image8 img_;
};

GameObject* Box(const char* name, const Vector3& pos, const Vector3& size, Color c) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    auto* mr = g->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Box(size);
    mr->sharedMaterial = Material::Create(name, c);
    return g;
}

// The field's camera looking down the field from behind the player's end, and its light.
Camera* FieldCameraAndLight() {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    camObj->transform()->SetPosition({0, 13, -13});
    camObj->transform()->LookAt({0, 0, 1});
    GameObject* lightObj = GameObject::Create("Light");
    lightObj->AddComponent<Light>();
    lightObj->transform()->SetEulerAngles({55, -35, 0});
    return cam;
}

// A flat floor of `size` on the ground plane.
MeshRenderer* Ground(const Vector2& size, Color c) {
    auto* fr = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
    fr->mesh = Mesh::Quad(size);
    fr->sharedMaterial = Material::Create("Ground", c);
    return fr;
}

bool IsRed(const Rgb& p) { return p.r > 150 && p.g < 90 && p.b < 90; }
bool IsBlue(const Rgb& p) { return p.b > 150 && p.r < 90 && p.g < 120; }
bool IsYellow(const Rgb& p) { return p.r > 200 && p.g > 180 && p.b < 80; }
int Luma(const Rgb& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }

}  // namespace

TEST_F(RenderSmokeTest, DrawsTheFieldBothSidesShadowsAndTheUi) {
    Camera* cam = FieldCameraAndLight();
    Ground({10, 20}, Color(0.55f, 0.75f, 0.45f, 1));
    const Vector3 redPos(-2.5f, 0.75f, 0), bluePos(2.5f, 0.75f, 0);
    Box("Red", redPos, {1.5f, 1.5f, 1.5f}, Color(0.9f, 0.1f, 0.1f, 1));
    Box("Blue", bluePos, {1.5f, 1.5f, 1.5f}, Color(0.1f, 0.2f, 0.95f, 1));

    GameObject* lineObj = GameObject::Create("Aim");
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0.1f, -6}, {0, 2, -3}, {0, 0.1f, 0}});
    line->startColor = Color(1, 1, 1, 1);
    line->endColor = Color(1, 1, 1, 0.3f);

    GameObject* blobObj = GameObject::Create("Blob");
    blobObj->transform()->SetPosition({2, 0.5f, -5});
    blobObj->AddComponent<BlobShadow>()->opacity = 0.6f;

    GameObject* fx = GameObject::Create("Burst");
    fx->transform()->SetPosition({0, 1, 5});
    fx->AddComponent<ParticleBurst>()->lifetime = 5;

    // An overlay panel across the top with a text on it.
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvasObj);
    RectTransform::AddAt(panel, {0.5f, 1}, {900, 220}, {0, -160});
    panel->AddComponent<Image>()->color = Color(1, 0.85f, 0.1f, 1);
    GameObject* label = GameObject::Create("Label", panel);
    RectTransform::AddStretch(label);
    auto* text = label->AddComponent<Text>();
    text->text = "Quillmar 骰子";
    text->fontSize = 110;
    text->alignment = Text::Alignment::MiddleCenter;
    text->color = Color(0.1f, 0.1f, 0.1f, 1);

    // A floating text in the field.
    GameObject* worldCanvas = GameObject::Create("Score");
    auto* wc = worldCanvas->AddComponent<Canvas>();
    wc->renderMode = Canvas::RenderMode::WorldSpace;
    wc->faceCamera = true;
    RectTransform::Of(worldCanvas)->SetSizeDelta({400, 150});
    worldCanvas->transform()->SetPosition({0, 3, 3});
    GameObject* score = GameObject::Create("Text", worldCanvas);
    RectTransform::AddStretch(score);
    auto* st = score->AddComponent<Text>();
    st->text = "+6";
    st->fontSize = 120;
    st->alignment = Text::Alignment::MiddleCenter;
    st->color = Color(0.1f, 1, 0.2f, 1);

    for (int i = 0; i < 3; ++i) Frame(0.02f);
    Grab();

    // The picture keeps the portrait shape of the reference layout.
    EXPECT_NEAR(static_cast<float>(img_.width) / img_.height, 1080.0f / 1920.0f, 0.01f);
    // Both sides' colours, where the camera says the boxes are.
    const Vector2 redAt = cam->WorldToScreen(redPos, 1080, 1920), blueAt = cam->WorldToScreen(bluePos, 1080, 1920);
    EXPECT_TRUE(IsRed(At(redAt)));
    EXPECT_TRUE(IsBlue(At(blueAt)));
    EXPECT_GT(Count(IsRed), 500);
    EXPECT_GT(Count(IsBlue), 500);
    // The red box is on the left, as the player sees the field.
    EXPECT_LT(redAt.x, blueAt.x);

    // A box's shadow darkens the ground beside it, away from the light: the light comes
    // from the right, so the shadow of the blue box's left top edge lies left of it.
    const Vector3 dir = glm::normalize(Engine::Get().FindObjectOfType<Light>()->transform()->forward());
    ASSERT_LT(dir.x, 0);
    const Vector3 leftTopEdge = bluePos + Vector3(-0.75f, 0.75f, 0);
    const Vector3 shadowSpot = leftTopEdge + dir * (1.5f / -dir.y) + Vector3(0.2f, 0, 0);
    const Rgb shaded = At(cam->WorldToScreen({shadowSpot.x, 0, shadowSpot.z}, 1080, 1920));
    const Rgb open = At(cam->WorldToScreen({0, 0, -7}, 1080, 1920));
    EXPECT_LT(Luma(shaded) + 25, Luma(open)) << "shadow " << Luma(shaded) << " open ground " << Luma(open);
    // It is the ground's own colour, shaded, and it stays by its caster: open ground
    // far apart is equally lit.
    EXPECT_GT(shaded.g, shaded.r);
    EXPECT_GT(Luma(shaded), Luma(open) * 0.4f);
    const Rgb farOpen = At(cam->WorldToScreen({-4, 0, 8}, 1080, 1920));
    EXPECT_NEAR(Luma(farOpen), Luma(open), 15) << "far " << Luma(farOpen) << " near " << Luma(open);
    // So does a blob shadow under the thing that has one.
    const Rgb blob = At(cam->WorldToScreen({2, 0, -5}, 1080, 1920));
    EXPECT_LT(Luma(blob) + 25, Luma(open)) << "blob " << Luma(blob) << " open ground " << Luma(open);

    // The overlay panel and the dark letters on it.
    EXPECT_TRUE(IsYellow(At({1080 / 2 - 430, 1920 - 160})));
    int letters = 0;
    for (float x = 100; x < 980; x += 4)
        for (float y = 1920 - 250; y < 1920 - 70; y += 4) letters += Luma(At({x, y})) < 80;
    EXPECT_GT(letters, 100);

    // The floating text is drawn green in the field.
    const Vector2 scoreAt = cam->WorldToScreen({0, 3, 3}, 1080, 1920);
    int green = 0;
    for (float x = scoreAt.x - 150; x < scoreAt.x + 150; x += 3)
        for (float y = scoreAt.y - 80; y < scoreAt.y + 80; y += 3) {
            const Rgb p = At({x, y});
            green += p.g > 180 && p.r < 120 && p.b < 120;
        }
    EXPECT_GT(green, 20);

    // Counters that change every frame reuse the glyphs already made.
    Frame(0.02f);
    const int pages = platform_->renderer().fonts().pageCount();
    for (int i = 0; i < 30; ++i) {
        st->text = "+";
        st->text += std::to_string(i % 10);
        Frame(0.02f);
    }
    EXPECT_EQ(platform_->renderer().fonts().pageCount(), pages);
}

// The gauges: a filled image shows exactly the part Image::IsFilledAt describes.
TEST_F(RenderSmokeTest, FilledImagesShowTheirFilledPart) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {Image::FillMethod::Radial360, Image::kRadialTop, true, 0.3f},
        {Image::FillMethod::Radial360, Image::kRadialBottom, false, 0.62f},
        {Image::FillMethod::Radial360, Image::kRadialLeft, true, 0.9f},
        {Image::FillMethod::Horizontal, Image::kOriginRight, true, 0.4f},
        {Image::FillMethod::Vertical, Image::kOriginBottom, true, 0.75f},
    };
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* back = GameObject::Create("Back", canvasObj);
    RectTransform::AddStretch(back);
    back->AddComponent<Image>()->color = Color(0, 0, 0, 1);
    GameObject* gauge = GameObject::Create("Gauge", canvasObj);
    const Rect rect(140, 560, 800, 800);
    RectTransform::AddAt(gauge, {0, 0}, rect.size(), rect.center());
    auto* img = gauge->AddComponent<Image>();
    img->color = Color(1, 0, 1, 1);
    img->type = Image::Type::Filled;

    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        Frame(0.02f);
        Grab();
        int wrong = 0, checked = 0;
        for (float u = 0.03f; u < 1; u += 0.047f)
            for (float v = 0.03f; v < 1; v += 0.047f) {
                // Points right at a boundary may fall either way by a pixel.
                bool nearEdge = false;
                for (float du : {-0.012f, 0.012f})
                    for (float dv : {-0.012f, 0.012f})
                        nearEdge |= img->IsFilledAt({u + du, v + dv}) != img->IsFilledAt({u, v});
                if (nearEdge) continue;
                const Rgb p = At({rect.x + u * rect.width, rect.y + v * rect.height});
                const bool drawn = p.r > 200 && p.g < 60 && p.b > 200;
                ++checked;
                wrong += drawn != img->IsFilledAt({u, v});
            }
        EXPECT_GT(checked, 300);
        EXPECT_EQ(wrong, 0) << "fill method " << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                            << c.amount;
    }
}

// Pictures load and glyphs are rasterised in the middle of the UI pass, while quads of
// other textures wait to be drawn; each graphic still shows its own texels, an opaque
// picture covering what is behind and a translucent one blended over it.
TEST_F(RenderSmokeTest, PicturesLoadedMidFrameShowTheirOwnTexels) {
    testing_support::TempFolder temp{"quillmar-pictures"};
    testing_support::AssetRootScope assets(temp / "assets");
    auto picture = [&](const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        Image8 img;
        img.width = img.height = 16;
        for (int i = 0; i < 16 * 16; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, a});
        std::filesystem::create_directories(temp / "assets/Quillmar/Image");
        ASSERT_TRUE(PngFile::Write(temp / "assets/Quillmar/Image" / (std::string(name) + ".png"), img, nullptr));
    };
    picture("green", 0, 255, 0, 255);        // opaque: drawn without blending
    picture("half_blue", 0, 0, 255, 128);    // translucent: blended over the back
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* back = GameObject::Create("Back", canvasObj);
    RectTransform::AddStretch(back);
    back->AddComponent<Image>()->color = Color(1, 1, 1, 1);
    auto add = [&](const char* name, const Vector2& centre) {
        GameObject* go = GameObject::Create(name, canvasObj);
        RectTransform::AddAt(go, {0, 0}, {300, 300}, centre);
        return go;
    };
    add("Green", {250, 1500})->AddComponent<Image>()->sprite = "Quillmar/Image/green";
    add("Blue", {830, 1500})->AddComponent<Image>()->sprite = "Quillmar/Image/half_blue";
    auto* label = add("Label", {540, 960})->AddComponent<Text>();
    label->text = "骰子 Quillmar";
    label->fontSize = 90;
    label->color = Color(0, 0, 0, 1);
    add("Green2", {250, 400})->AddComponent<Image>()->sprite = "Quillmar/Image/green";

    Frame(0.02f);
    // A text growing by a tween meets new raster sizes on later frames too.
    label->fontSize = 97;
    Frame(0.02f);
    Grab();
    const Rgb g = At({250, 1500}), g2 = At({250, 400}), b = At({830, 1500});
    EXPECT_TRUE(g.g > 230 && g.r < 25 && g.b < 25) << g.r << " " << g.g << " " << g.b;
    EXPECT_TRUE(g2.g > 230 && g2.r < 25 && g2.b < 25) << g2.r << " " << g2.g << " " << g2.b;
    // Half blue over white.
    EXPECT_NEAR(b.r, 127, 12);
    EXPECT_NEAR(b.g, 127, 12);
    EXPECT_GT(b.b, 240);
    int dark = 0;  // the label's glyphs
    for (float x = 390; x < 690; x += 4)
        for (float y = 810; y < 1110; y += 4) dark += Luma(At({x, y})) < 80;
    EXPECT_GT(dark, 400) << "dark samples in the label: " << dark;
}

TEST_F(RenderSmokeTest, ScreenshotIsAPngOfTheLastFrame) {
    GameObject* camObj = GameObject::Create("Cam");
    auto* cam = camObj->AddComponent<Camera>();
    cam->background = Color(0.2f, 0.4f, 0.8f, 1);
    Frame(0.02f);
    // A folder of its own: the gles. run of this test may run beside this one.
    testing_support::TempFolder folder("quillmar-shot");
    const std::string path = (folder.path() / "shot.png").string();
    ASSERT_TRUE(platform_->SaveScreenshot(path));
    Image8 back;
    std::string error;
    ASSERT_TRUE(PngFile::Read(path, &back, &error)) << error;
    EXPECT_GT(back.width, 0);
    const unsigned char* p = &back.rgba[(static_cast<size_t>(back.height / 2) * back.width + back.width / 2) * 4];
    EXPECT_NEAR(p[0], 51, 3);
    EXPECT_NEAR(p[1], 102, 3);
    EXPECT_NEAR(p[2], 204, 3);
    EXPECT_FALSE(platform_->SaveScreenshot("/nonexistent-folder/x.png"));
}

namespace {

// The font's ellipsis is the Chinese one, centred at mid-height. Latin text sets its
// ellipsis on the baseline: three full stops, measured and drawn alike.
TEST_F(RenderSmokeTest, AnEllipsisInLatinTextSitsOnTheBaseline) {
    std::string why;
    std::unique_ptr<FontAtlas> atlas = FontAtlas::Create(&why);
    ASSERT_TRUE(atlas) << why;
    GameObject* holder = GameObject::Create("Label");
    auto* text = holder->AddComponent<Text>();
    text->fontSize = 58;
    const Rect rect(0, 0, 900, 90);
    auto layOut = [&](const std::string& s) {
        text->text = s;
        std::vector<FontAtlas::Quad> quads;
        atlas->LayOut(*text, rect, 58, 0, quads);
        return quads;
    };
    auto same = [](const std::vector<FontAtlas::Quad>& a, const std::vector<FontAtlas::Quad>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].rect.x != b[i].rect.x || a[i].rect.y != b[i].rect.y || a[i].u0 != b[i].u0 || a[i].v0 != b[i].v0)
                return false;
        return true;
    };
    const auto latin = layOut("Finding an opponent\u2026");
    EXPECT_TRUE(same(latin, layOut("Finding an opponent...")));
    // The dots' bottoms lie on the baseline with the letters' ("n" has no descender).
    ASSERT_GE(latin.size(), 4u);
    const float letterBottom = latin[latin.size() - 4].rect.y;
    for (size_t i = latin.size() - 3; i < latin.size(); ++i) EXPECT_NEAR(latin[i].rect.y, letterBottom, 2.0f);
    text->text = "Finding an opponent\u2026";
    const Vector2 measured = atlas->Measure(*text);
    text->text = "Finding an opponent...";
    EXPECT_EQ(measured.x, atlas->Measure(*text).x);

    // Chinese text keeps its centred ellipsis, a double one too.
    EXPECT_FALSE(same(layOut("正在匹配对手\u2026"), layOut("正在匹配对手...")));
    EXPECT_EQ(layOut("正在匹配对手\u2026\u2026").size(), layOut("正在匹配对手").size() + 2);
}

}  // namespace

// A plain translucent colour over the whole screen is not drawn as a layer of its own but
// turns everything under it as it is drawn (the background, the lit and shadowed field,
// a translucent box, a line, the UI below it, two such veils one over the other). The
// picture must be the one the layers would have given: the same veils made a pixel
// narrower than the screen are drawn as layers, and away from that edge the two pictures
// agree within rounding.
TEST_F(RenderSmokeTest, VeilsOverTheWholeScreenLookAsIfDrawnAsLayers) {
    Camera* cam = FieldCameraAndLight();
    cam->background = Color(0.3f, 0.6f, 0.9f, 1);
    Ground({8, 14}, Color(0.55f, 0.75f, 0.45f, 1));
    // Lit brighter than white on its top, which the framebuffer clamps before the veils.
    Box("Bright", {-2.5f, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Color(1.6f, 1.5f, 1.2f, 1));
    Box("Glass", {2.5f, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Color(0.1f, 0.2f, 0.95f, 0.5f));
    auto* line = GameObject::Create("Aim")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0.1f, -6}, {0, 2, -3}, {0, 0.1f, 0}});
    line->startColor = Color(1, 1, 1, 1);
    line->endColor = Color(1, 1, 1, 0.3f);

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* under = GameObject::Create("Under", canvasObj);
    RectTransform::AddAt(under, {0.5f, 1}, {900, 220}, {0, -160});
    under->AddComponent<Image>()->color = Color(1, 0.85f, 0.1f, 0.7f);
    auto veil = [&](const char* name, const Color& c) {
        GameObject* g = GameObject::Create(name, canvasObj);
        RectTransform::AddStretch(g);
        g->AddComponent<Image>()->color = c;
        return RectTransform::Of(g);
    };
    RectTransform* low = veil("Dim", Color(0.05f, 0.06f, 0.15f, 0.62f));
    RectTransform* high = veil("Tint", Color(0.9f, 0.3f, 0.2f, 0.25f));
    GameObject* over = GameObject::Create("Over", canvasObj);
    RectTransform::AddAt(over, {0.5f, 0}, {700, 200}, {0, 300});
    over->AddComponent<Image>()->color = Color(0.2f, 0.9f, 0.4f, 0.8f);

    Frame(0.02f);
    Grab();
    const Image8 folded = img_;
    const int foldedQuads = platform_->renderer().stats().uiQuads;
    // Two reference pixels short of the left edge: no longer over the whole screen.
    for (RectTransform* rt : {low, high}) {
        rt->SetSizeDelta({-2, 0});
        rt->SetAnchoredPosition({1, 0});
    }
    Frame(0.02f);
    Grab();
    EXPECT_EQ(platform_->renderer().stats().uiQuads, foldedQuads + 2) << "the veils were drawn as layers";

    ASSERT_EQ(folded.width, img_.width);
    ASSERT_EQ(folded.height, img_.height);
    int worst = 0, over2 = 0;
    for (int y = 0; y < img_.height; ++y)
        for (int x = 4; x < img_.width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const size_t i = (static_cast<size_t>(y) * img_.width + x) * 4 + ch;
                const int d = std::abs(folded.rgba[i] - img_.rgba[i]);
                worst = std::max(worst, d);
                over2 += d > 2;
            }
    EXPECT_LE(worst, 3);
    EXPECT_EQ(over2, 0);
}

// What lies wholly beyond the camera's far plane is left out of the frame, unless its
// shadow reaches into view: a tower past the far plane, lit from behind, still throws its
// long shadow across the visible floor.
TEST_F(RenderSmokeTest, ATowerPastTheFarPlaneStillThrowsItsShadowIntoView) {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->farClip = 12;
    camObj->transform()->SetPosition({0, 5, -10});
    camObj->transform()->LookAt({0, 0, 0});
    GameObject* lightObj = GameObject::Create("Light");
    lightObj->AddComponent<Light>();
    lightObj->transform()->LookAt(Vector3(0, -0.5f, -1));
    Ground({10, 30}, Color(0.8f, 0.8f, 0.8f, 1));
    // 14 along the view from the camera, 3 across: past the far plane, and its shadow
    // falls 12 towards the camera.
    Box("Tower", {0, 3, 8}, {1, 6, 1}, Color(0.9f, 0.1f, 0.1f, 1));

    Frame(0.02f);
    Grab();
    const glm::mat4 vp = cam->ViewProjection(static_cast<float>(img_.width) / static_cast<float>(img_.height));
    auto onScreen = [&](const Vector3& world) {
        const glm::vec4 c = vp * glm::vec4(world, 1);
        return Vector2((c.x / c.w + 1) * 0.5f * Input::kReferenceWidth, (c.y / c.w + 1) * 0.5f * Input::kReferenceHeight);
    };
    const Rgb tower = At(onScreen({0, 5, 8}));
    EXPECT_LT(tower.r, tower.g + 30) << "the tower itself is past the far plane";
    const int inShadow = Luma(At(onScreen({0, 0, -3}))), beside = Luma(At(onScreen({2.5f, 0, -3})));
    EXPECT_LT(inShadow, beside * 0.8) << "in the shadow " << inShadow << ", beside it " << beside;
}

// A picture with transparent corners is drawn as the octagon around its visible texels:
// every texel that shows keeps the margin a bilinear sample of the picture or its next
// level reaches, and the empty corners are left out.
TEST_F(RenderSmokeTest, APictureOutlineHoldsEveryVisibleTexelWithItsMargin) {
    testing_support::TempFolder temp{"quillmar-outline"};
    testing_support::AssetRootScope assets(temp / "assets");
    constexpr int kSize = 128;
    Image8 img;
    img.width = img.height = kSize;
    img.rgba.assign(kSize * kSize * 4, 0);
    auto set = [&](int x, int y) {  // picture rows, top first
        unsigned char* p = &img.rgba[(static_cast<size_t>(y) * kSize + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = 40;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (std::hypot(x + 0.5f - 70, y + 0.5f - 60) < 40) set(x, y);
    set(6, 120);  // a lone visible texel towards the foot's left corner
    std::filesystem::create_directories(temp / "assets/Quillmar/Image");
    ASSERT_TRUE(PngFile::Write(temp / "assets/Quillmar/Image/disc.png", img, nullptr));

    const auto& t = platform_->renderer().textures().Get("Quillmar/Image/disc");
    ASSERT_NE(t.id, 0u);
    ASSERT_GE(t.visible.size(), 5u);
    std::vector<Vector2> poly;
    for (const Vector2& p : t.visible) poly.push_back(p * static_cast<float>(kSize));
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2 &a = poly[i], &b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    EXPECT_GT(area, 0) << "counter-clockwise";
    EXPECT_LT(area * 0.5f, 0.8f * kSize * kSize) << "the empty corners are left out";
    auto inside = [&](const Vector2& q) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vector2 &a = poly[i], &b = poly[(i + 1) % poly.size()];
            if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < -1e-3f) return false;
        }
        return true;
    };
    int outside = 0;
    const float m = GlTextureCache::kVisibleMargin;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (img.rgba[(static_cast<size_t>(y) * kSize + x) * 4 + 3] == 0) continue;
            // GL's rows: the foot first.
            const Vector2 c(static_cast<float>(x) + 0.5f, static_cast<float>(kSize - 1 - y) + 0.5f);
            for (float dx : {-m, m})
                for (float dy : {-m, m}) outside += !inside(Vector2(std::clamp(c.x + dx, 0.0f, 128.0f), std::clamp(c.y + dy, 0.0f, 128.0f)));
        }
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(inside({kSize - 2.0f, kSize - 2.0f})) << "the empty upper-right corner";
}

TEST_F(RenderSmokeTest, APictureHasEveryLevelTheDriverMakesAndTheFramebufferIsLeftAsItWas) {
    testing_support::TempFolder temp{"quillmar-levels"};
    testing_support::AssetRootScope assets(temp / "assets");
    // Odd sizes, so the smaller levels are not plain averages of four texels.
    constexpr int kW = 37, kH = 22;
    Image8 img;
    img.width = kW;
    img.height = kH;
    unsigned seed = 12345;
    for (int i = 0; i < kW * kH * 4; ++i) {
        seed = seed * 1103515245u + 12345u;
        img.rgba.push_back(static_cast<unsigned char>(seed >> 16));
    }
    std::filesystem::create_directories(temp / "assets/Quillmar/Image");
    ASSERT_TRUE(PngFile::Write(temp / "assets/Quillmar/Image/noise.png", img, nullptr));

    // Loaded while another framebuffer is bound, as a picture first met mid-frame is.
    GLuint fbos[2] = {0, 0};
    glGenFramebuffers(2, fbos);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos[0]);
    const auto& t = platform_->renderer().textures().Get("Quillmar/Image/noise");
    ASSERT_NE(t.id, 0u);
    EXPECT_TRUE(t.mipmapped);
    GLint draw = -1, read = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    EXPECT_EQ(draw, static_cast<GLint>(fbos[0]));
    EXPECT_EQ(read, static_cast<GLint>(fbos[0]));

    // What the driver's own mipmaps of the same texels (GL's rows, the foot first) hold.
    std::vector<unsigned char> rows(img.rgba.size());
    const size_t row = kW * 4;
    for (int y = 0; y < kH; ++y)
        std::copy_n(img.rgba.begin() + static_cast<std::ptrdiff_t>((kH - 1 - y) * row), row,
                    rows.begin() + static_cast<std::ptrdiff_t>(y * row));
    GLuint reference = 0;
    glGenTextures(1, &reference);
    glBindTexture(GL_TEXTURE_2D, reference);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glGenerateMipmap(GL_TEXTURE_2D);

    glBindFramebuffer(GL_FRAMEBUFFER, fbos[1]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    auto level = [&](GLuint tex, int l, int w, int h, std::vector<unsigned char>* out) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, l);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        out->assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out->data());
        return true;
    };
    int levels = 0;
    for (int l = 0, w = kW, h = kH;; ++l, w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
        std::vector<unsigned char> ours, drivers;
        ASSERT_TRUE(level(t.id, l, w, h, &ours)) << "level " << l << " (" << w << " x " << h << ") is missing";
        ASSERT_TRUE(level(reference, l, w, h, &drivers));
        EXPECT_EQ(ours, drivers) << "level " << l;
        ++levels;
        if (w == 1 && h == 1) break;
    }
    EXPECT_EQ(levels, 6);  // 37 x 22 down to 1 x 1
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(1, &reference);
}

// A picture is sampled from one fixed level only where every pixel would pick that level
// itself: the level nearest to its texels a pixel (GL's nearest-level rule), and never
// close to a ratio where a rounding of that estimate tips the choice over, nor past the
// picture's smallest level.
TEST(UiPassLevels, AFixedLevelIsTheOneEveryPixelWouldPick) {
    int fixed = 0;
    for (float texels = 0.25f; texels < 300; texels *= 1.013f) {
        const int k = GlUiPass::SampledLevel(texels, 512, 256);
        if (k == GlUiPass::kAnyLevel) continue;
        ++fixed;
        const float levels = std::log2(texels);
        const int nearest = levels <= 0.5f ? 0 : static_cast<int>(std::ceil(levels + 0.5f)) - 1;
        EXPECT_EQ(k, nearest) << texels << " texels a pixel";
        const float edge = std::abs(levels - (std::round(levels - 0.5f) + 0.5f));
        EXPECT_TRUE(levels < 0.4f || edge > 0.1f) << texels << " texels a pixel is too near an edge";
        EXPECT_LE(k, 9) << "a 512 x 256 picture has ten levels";
    }
    EXPECT_GT(fixed, 300) << "most sizes are fixed";
    struct Case {
        float texels;
        int w, h, level;
    };
    for (const Case& c : {Case{1, 64, 64, 0}, Case{0.3f, 64, 64, 0}, Case{2, 860, 300, 1}, Case{1.9f, 900, 360, 1},
                          Case{1.41f, 64, 64, GlUiPass::kAnyLevel}, Case{2.9f, 64, 64, GlUiPass::kAnyLevel},
                          Case{4, 64, 64, 2}, Case{8, 4, 4, GlUiPass::kAnyLevel}, Case{4, 4, 4, 2}})
        EXPECT_EQ(GlUiPass::SampledLevel(c.texels, c.w, c.h), c.level) << c.texels << " texels a pixel, " << c.w << " x " << c.h;
}

// Where the opaque parts of the UI cover a good share of the screen, the scene is kept
// from drawing under them, and the picture is the one drawing it everywhere gives: a panel
// whose soft, half-transparent rim lets the field show through right up to its opaque
// inside, and a plain button, both drawn once opaque (marked) and once a thousandth short
// of it (not marked).
TEST_F(RenderSmokeTest, TheSceneLeftUndrawnUnderOpaqueUiLooksAsIfDrawn) {
    testing_support::TempFolder temp{"quillmar-covered"};
    testing_support::AssetRootScope assets(temp / "assets");
    constexpr int kW = 400, kH = 200, kRim = 12;
    Image8 img;
    img.width = kW;
    img.height = kH;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int edge = std::min({x, y, kW - 1 - x, kH - 1 - y});
            // Clear outside, a rim rising to half, then opaque.
            const auto a = static_cast<std::uint8_t>(edge < 4 ? 0 : edge < kRim ? 128 : 255);
            img.rgba.insert(img.rgba.end(), {240, 240, 250, a});
        }
    std::filesystem::create_directories(temp / "assets/Quillmar/Image");
    ASSERT_TRUE(PngFile::Write(temp / "assets/Quillmar/Image/panel.png", img, nullptr));
    const auto& t = platform_->renderer().textures().Get("Quillmar/Image/panel");
    ASSERT_LT(t.opaqueInside.x, t.opaqueInside.z) << "the panel has an opaque inside";
    EXPECT_GE(t.opaqueInside.x * kW, kRim + GlTextureCache::kVisibleMargin - 0.5f) << "kept clear of the rim";

    Camera* cam = FieldCameraAndLight();
    cam->background = Color(0.3f, 0.6f, 0.9f, 1);
    Ground({8, 14}, Color(0.55f, 0.75f, 0.45f, 1));
    Box("Red", {-1.5f, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Color(0.9f, 0.1f, 0.1f, 1));
    Box("Blue", {1.5f, 0.75f, 1}, {1.5f, 1.5f, 1.5f}, Color(0.1f, 0.2f, 0.9f, 1));
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* panelObj = GameObject::Create("Panel", canvasObj);
    // Over the boxes, at 1.25 texels a pixel on a 540 x 960 window.
    RectTransform::AddAt(panelObj, {0.5f, 0.5f}, {640, 320}, {0, -100});
    auto* panel = panelObj->AddComponent<Image>();
    panel->sprite = "Quillmar/Image/panel";
    GameObject* buttonObj = GameObject::Create("Button", canvasObj);
    RectTransform::AddAt(buttonObj, {0.5f, 0.5f}, {500, 140}, {0, -420});
    auto* button = buttonObj->AddComponent<Image>();
    button->color = Color(0.2f, 0.8f, 0.3f, 1);

    Frame(0.02f);
    Grab();
    EXPECT_EQ(platform_->renderer().stats().coveredMarks, 2);
    const Image8 marked = img_;
    panel->color = Color(1, 1, 1, 0.999f);
    button->color = Color(0.2f, 0.8f, 0.3f, 0.999f);
    Frame(0.02f);
    Grab();
    EXPECT_EQ(platform_->renderer().stats().coveredMarks, 0);
    ASSERT_EQ(marked.rgba.size(), img_.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < img_.rgba.size(); ++i) worst = std::max(worst, std::abs(marked.rgba[i] - img_.rgba[i]));
    EXPECT_LE(worst, 1);
}
