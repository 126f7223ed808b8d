// The window on a phone's terms, in a real SDL window (Xvfb in CI): OpenGL ES beside
// desktop GL, high-density screens with the pixel ratio faked through the platform, the
// app going to the background and coming back, low memory, and the safe area.
#include <SDL.h>
#include <gtest/gtest.h>

// GCC 12 warns falsely about std::string assignments inlined here (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <chrono>
#include <cstdlib>
#include <string>

#include "EngineFixture.h"
#include "TestFolders.h"
#include "TestWindow.h"
#include "engine/audio/AudioClip.h"
#include "engine/desktop/sdl/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PngFile.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/desktop/gl/FontAtlas.h"
#include "engine/desktop/gl/GlRenderer.h"
#include "engine/desktop/gl/GlTextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using GlApi = SdlPlatform::GlApi;

// What the phone-like tests draw: the field with a box and its shadow, a picture, a
// panel with a Chinese and Latin text.
struct Scene {
    Image* picture = nullptr;
    Image* spare = nullptr;
    Button* button = nullptr;
};

Scene BuildScene() {
    Scene s;
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->AddComponent<Camera>();
    camObj->transform()->SetPosition({0, 13, -13});
    camObj->transform()->LookAt({0, 0, 1});
    GameObject* lightObj = GameObject::Create("Light");
    lightObj->AddComponent<Light>();
    lightObj->transform()->SetEulerAngles({55, -35, 0});
    GameObject* floor = GameObject::Create("Ground");
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->mesh = Mesh::Quad({10, 20});
    fr->sharedMaterial = Material::Create("Ground", Color(0.55f, 0.75f, 0.45f, 1));
    fr->castShadows = false;
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({1, 0.75f, 0});
    box->transform()->SetEulerAngles({0, 30, 0});
    auto* br = box->AddComponent<MeshRenderer>();
    br->mesh = Mesh::Box({1.5f, 1.5f, 1.5f});
    br->sharedMaterial = Material::Create("Box", Color(0.9f, 0.2f, 0.1f, 1));

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* pic = GameObject::Create("Picture", canvasObj);
    RectTransform::AddAt(pic, {0.25f, 0.3f}, {300, 300}, {0, 0});
    s.picture = pic->AddComponent<Image>();
    s.picture->sprite = "Quillmar/Image/avatar";
    GameObject* spare = GameObject::Create("Spare", canvasObj);
    RectTransform::AddAt(spare, {0.75f, 0.3f}, {300, 120}, {0, 0});
    s.spare = spare->AddComponent<Image>();
    s.spare->sprite = "Quillmar/Image/btn_blue";
    GameObject* panel = GameObject::Create("Panel", canvasObj);
    RectTransform::AddAt(panel, {0.5f, 0.5f}, {800, 200}, {0, 500});
    panel->AddComponent<Image>()->color = Color(1, 0.85f, 0.1f, 1);
    s.button = panel->AddComponent<Button>();
    GameObject* label = GameObject::Create("Label", panel);
    RectTransform::AddStretch(label);
    auto* text = label->AddComponent<Text>();
    text->text = "Quillmar 骰子";
    text->fontSize = 100;
    text->alignment = Text::Alignment::MiddleCenter;
    text->color = Color(0.1f, 0.1f, 0.1f, 1);
    return s;
}

class PhoneWindowTest : public EngineTest {
protected:
    void TearDown() override {
        FrameLoop::SetPlatform(nullptr);
        EngineTest::TearDown();  // the scene goes before the window and its GL context
        window_.reset();
    }
    // Opens the window (skipping the test when there is none) and sets it as the platform.
    bool Open(const SdlPlatform::Options& o) {
        FrameLoop::SetPlatform(nullptr);
        window_.reset();
        std::string why;
        window_ = testing_support::OpenTestWindow(&why, o);
        if (!window_) {
            skipWhy_ = why;
            return false;
        }
        FrameLoop::SetPlatform(window_.get());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return true;
    }
    void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(window_->window());
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Click(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window_->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::unique_ptr<SdlPlatform> window_;
    std::string skipWhy_;
};

#define OPEN_OR_SKIP(options)                    \
    do {                                         \
        if (!Open(options)) GTEST_SKIP() << skipWhy_; \
    } while (0)

// ---------------------------------------------------------------------------------------
// OpenGL ES 3.0 and desktop 3.3 core draw the same picture.

// A channel may differ by this much (of 255): the two contexts round blending and
// interpolation alike on one driver, yet a phone's GPU may not, and no player sees 4/255.
constexpr int kChannelTolerance = 4;
// Pixels that may exceed it, as a share: edges where the two compilers order one
// multiply-add differently and a triangle's coverage flips.
constexpr double kOutlierShare = 0.002;

class GlApisInAWindow : public PhoneWindowTest {};

TEST_F(GlApisInAWindow, CoreAndEsDrawTheSamePicture) {
    Image8 pictures[2];
    const GlApi apis[] = {GlApi::Core, GlApi::Es};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "core" : "es");
        FrameLoop::Reset();
        auto o = testing_support::TestWindowOptions();
        o.gl = apis[i];
        OPEN_OR_SKIP(o);
        EXPECT_EQ(window_->glApi(), apis[i]);
        BuildScene();
        for (int f = 0; f < 3; ++f) Frame();
        ASSERT_TRUE(window_->ReadPixels(&pictures[i]));
        if (const char* dir = std::getenv("QUILLMAR_SHOT_DIR"))
            PngFile::Write(std::string(dir) + (i == 0 ? "/both-core.png" : "/both-es.png"), pictures[i], nullptr);
        FrameLoop::SetPlatform(nullptr);
        FrameLoop::Reset();
    }
    ASSERT_EQ(pictures[0].width, pictures[1].width);
    ASSERT_EQ(pictures[0].height, pictures[1].height);
    size_t outliers = 0;
    int worst = 0;
    for (size_t p = 0; p < pictures[0].rgba.size(); p += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pictures[0].rgba[p + c] - pictures[1].rgba[p + c]));
        worst = std::max(worst, d);
        outliers += d > kChannelTolerance ? 1 : 0;
    }
    const size_t pixels = pictures[0].rgba.size() / 4;
    RecordProperty("worst_channel_difference", worst);
    RecordProperty("pixels_over_tolerance", static_cast<int>(outliers));
    EXPECT_LE(static_cast<double>(outliers), kOutlierShare * static_cast<double>(pixels))
        << outliers << " of " << pixels << " pixels differ by more than " << kChannelTolerance << ", worst " << worst;
}

// ---------------------------------------------------------------------------------------
// High-density screens: the ratio faked through the platform.

class HighDensityInAWindow : public PhoneWindowTest, public ::testing::WithParamInterface<float> {};

TEST_P(HighDensityInAWindow, DrawsAtTheDrawablesPixelsAndHitsWhereItDraws) {
    const float ratio = GetParam();
    auto o = testing_support::TestWindowOptions();
    o.pixelRatio = ratio;
    OPEN_OR_SKIP(o);
    int w, h, dw, dh;
    window_->WindowPoints(&w, &h);
    window_->DrawablePixels(&dw, &dh);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_EQ(dw, static_cast<int>(540 * ratio));
    EXPECT_EQ(dh, static_cast<int>(960 * ratio));
    EXPECT_FLOAT_EQ(window_->pixelRatio(), ratio);

    Scene s = BuildScene();
    int clicks = 0;
    s.button->onClick.AddListener([&clicks] { ++clicks; });
    Frame();
    // The frame covers every pixel of the drawable, and so does a screenshot.
    EXPECT_EQ(window_->renderer().frameWidth(), dw);
    EXPECT_EQ(window_->renderer().frameHeight(), dh);
    Image8 shot;
    ASSERT_TRUE(window_->ReadPixels(&shot));
    EXPECT_EQ(shot.width, dw);
    if (const char* dir = std::getenv("QUILLMAR_SHOT_DIR"))
        PngFile::Write(std::string(dir) + "/density-" + std::to_string(static_cast<int>(ratio)) + "x.png", shot, nullptr);
    // The 100-pixel text appears at 50 screen pixels per 100 at 1x, 100 at 2x: its glyphs
    // are rasterised at that size, not scaled up.
    const std::vector<int> sizes = window_->renderer().fonts().faceSizes();
    ASSERT_FALSE(sizes.empty());
    EXPECT_NEAR(sizes.back(), 50 * ratio, 50 * ratio * 0.1f);

    // The panel spans x 140..940, y 1360..1560 of the reference screen; in points that
    // is x 70..470, y 180..280 from the top, at either ratio.
    struct Case {
        float x, y;
        bool hits;
    };
    const Case cases[] = {{270, 230, true}, {75, 185, true}, {465, 275, true}, {65, 230, false}, {270, 290, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const int before = clicks;
        Click(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        Click(SDL_MOUSEBUTTONUP, c.x, c.y);
        ASSERT_TRUE(window_->PollEvents());
        Frame();
        EXPECT_EQ(clicks - before, c.hits ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, HighDensityInAWindow, ::testing::Values(1.0f, 2.0f));

// ---------------------------------------------------------------------------------------
// The app's lifecycle.

class LifecycleInAWindow : public PhoneWindowTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The mixer on SDL's silent output: real channels to hold and let go.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        PhoneWindowTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(LifecycleInAWindow, AwayHoldsStepsSoundAndClockAndBackResumesAsItWas) {
    struct Case {
        const char* name;
        std::vector<Uint32> away;  // app events (0: the window is minimised)
        std::vector<Uint32> back;  // (0: restored)
    };
    const Case cases[] = {
        {"phone", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND},
         {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}},
        {"minimised", {0}, {0}},
    };
    auto o = testing_support::TestWindowOptions();
    o.audio = true;
    OPEN_OR_SKIP(o);
    auto& audio = static_cast<SdlAudioDevice&>(window_->audio());
    const auto clip = AudioClip::Load("Quillmar/sound/Button");
    ASSERT_TRUE(clip);
    audio.PlayMusic(*clip, 1);
    const int sounding = audio.playingChannels();
    // Each way, twice over: the second time away is like the first.
    for (const Case& c : {cases[0], cases[1], cases[0], cases[1]}) {
        SCOPED_TRACE(c.name);
        // A finger is down when the call comes.
        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        finger.tfinger.fingerId = 1;
        finger.tfinger.x = 0.5f;
        finger.tfinger.y = 0.5f;
        ASSERT_EQ(SDL_PushEvent(&finger), 1);
        ASSERT_TRUE(window_->PollEvents());
        Frame();
        ASSERT_TRUE(Input::pointerDown());
        const unsigned long long framesBefore = Time::frameCount();

        for (Uint32 t : c.away) t ? Push(t) : PushWindow(SDL_WINDOWEVENT_MINIMIZED);
        const double clockBefore = window_->Now();
        const auto wallBefore = std::chrono::steady_clock::now();
        int turns = 0;
        bool backSent = false;
        bool heldWhileAway = true;
        window_->whileAway = [&] {
            heldWhileAway = heldWhileAway && window_->away() && audio.paused();
            // Drawing while away draws nothing and costs nothing.
            window_->Render();
            // Back after half a second away (other windows' events may wake the wait
            // sooner than its 250 ms).
            const auto away = std::chrono::steady_clock::now() - wallBefore;
            if (++turns > 0 && !backSent && away >= std::chrono::milliseconds(500)) {
                backSent = true;
                for (Uint32 t : c.back) t ? Push(t) : PushWindow(SDL_WINDOWEVENT_RESTORED);
            }
        };
        ASSERT_TRUE(window_->PollEvents());  // returns once the app is back
        window_->whileAway = nullptr;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        EXPECT_GE(turns, 2);
        EXPECT_TRUE(heldWhileAway);
        EXPECT_FALSE(window_->away());
        // Half a second went by; the clock saw none of it.
        EXPECT_GE(wall, 0.5);
        EXPECT_LT(window_->Now() - clockBefore, 0.1);
        // The sound goes on as it was.
        EXPECT_FALSE(audio.paused());
        EXPECT_TRUE(audio.musicPlaying());
        EXPECT_EQ(audio.playingChannels(), sounding);
        // The touch ended where it was when the app went away, and no frame ran meanwhile.
        EXPECT_EQ(Time::frameCount(), framesBefore);
        Frame();
        EXPECT_FALSE(Input::pointerDown());
    }
}

TEST_F(LifecycleInAWindow, NothingIsPendingWhileAway) {
    // The save is written whole at every change: a process killed while away (a phone
    // may do that without a word) leaves the last change on disk.
    testing_support::TempFolder folder("quillmar-away-save");
    KeyValueStore store(folder.path());
    store.Open();
    OPEN_OR_SKIP(testing_support::TestWindowOptions());
    store.Set("QuillmarSave", R"({"gold":120})");
    Push(SDL_APP_DIDENTERBACKGROUND);
    std::string seenFromOutside;
    window_->whileAway = [&] {
        KeyValueStore successor(folder.path());
        successor.Open();
        seenFromOutside = successor.Get("QuillmarSave").value_or("");
        Push(SDL_APP_DIDENTERFOREGROUND);
    };
    ASSERT_TRUE(window_->PollEvents());
    EXPECT_EQ(seenFromOutside, R"({"gold":120})");
}

TEST_F(LifecycleInAWindow, LowMemoryDropsGlyphPagesAndPicturesNotInUse) {
    OPEN_OR_SKIP(testing_support::TestWindowOptions());
    Scene s = BuildScene();
    Frame();
    Image8 before;
    s.spare->gameObject()->SetActive(false);
    Frame();
    ASSERT_TRUE(window_->ReadPixels(&before));
    GlRenderer& r = window_->renderer();
    ASSERT_GT(r.fonts().pageCount(), 0);
    ASSERT_EQ(r.textures().loadedCount(), 2);

    Push(SDL_APP_LOWMEMORY);
    ASSERT_TRUE(window_->PollEvents());
    EXPECT_EQ(r.fonts().pageCount(), 0);
    EXPECT_EQ(r.fonts().faceCount(), 0);
    // The picture on screen stays; the one not drawn in the last frame goes.
    EXPECT_EQ(r.textures().loadedCount(), 1);

    // Everything comes back as it was when it is drawn again.
    Frame();
    Image8 after;
    ASSERT_TRUE(window_->ReadPixels(&after));
    EXPECT_GT(r.fonts().pageCount(), 0);
    EXPECT_EQ(after.rgba, before.rgba);
    s.spare->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(r.textures().loadedCount(), 2);
}

// ---------------------------------------------------------------------------------------
// Safe areas: the UI's top and bottom anchors keep clear of the inset.

class SafeAreaInAWindow : public PhoneWindowTest {};

TEST_F(SafeAreaInAWindow, TopAndBottomAnchorsKeepClearOfTheInset) {
    struct Case {
        int top, bottom;  // drawable pixels of the 540 x 960 window: 2 reference pixels each
    };
    for (const Case& c : {Case{0, 0}, Case{60, 30}}) {
        SCOPED_TRACE(std::to_string(c.top) + "," + std::to_string(c.bottom));
        FrameLoop::Reset();
        auto o = testing_support::TestWindowOptions();
        o.safeTop = c.top;
        o.safeBottom = c.bottom;
        OPEN_OR_SKIP(o);
        EXPECT_FLOAT_EQ(Canvas::safeTop(), 2.0f * c.top);
        EXPECT_FLOAT_EQ(Canvas::safeBottom(), 2.0f * c.bottom);

        GameObject* canvasObj = GameObject::Create("Canvas");
        canvasObj->AddComponent<Canvas>();
        auto place = [](GameObject* parent, const char* name, Vector2 aMin, Vector2 aMax, Vector2 size, Vector2 pos) {
            GameObject* g = GameObject::Create(name, parent);
            return RectTransform::Add(g, aMin, aMax, size, pos, {0.5f, 0.5f});
        };
        RectTransform* top = place(canvasObj, "Gold", {0.5f, 1}, {0.5f, 1}, {400, 100}, {0, -60});
        RectTransform* bottom = place(canvasObj, "Start", {0.5f, 0}, {0.5f, 0}, {400, 100}, {0, 60});
        RectTransform* middle = place(canvasObj, "Army", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {0, 0});
        RectTransform* back = place(canvasObj, "Back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // A screen: a panel over the whole screen with the gold pinned to its top.
        RectTransform* nested = place(back->gameObject(), "Trophies", {0.5f, 1}, {0.5f, 1}, {400, 100}, {0, -60});
        // Pinned inside a box that is itself off the edge: its own place, no inset.
        RectTransform* box = place(canvasObj, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 600}, {0, 0});
        RectTransform* inBox = place(box->gameObject(), "Label", {0.5f, 1}, {0.5f, 1}, {200, 50}, {0, -25});

        const float t = 2.0f * c.top, b = 2.0f * c.bottom;
        EXPECT_FLOAT_EQ(top->ScreenRect().yMax(), 1920 - 10 - t);
        EXPECT_FLOAT_EQ(nested->ScreenRect().yMax(), 1920 - 10 - t);
        EXPECT_FLOAT_EQ(bottom->ScreenRect().yMin(), 10 + b);
        EXPECT_FLOAT_EQ(middle->ScreenRect().center().y, 960);
        EXPECT_FLOAT_EQ(back->ScreenRect().yMax(), 1920);
        EXPECT_FLOAT_EQ(back->ScreenRect().yMin(), 0);
        EXPECT_FLOAT_EQ(inBox->ScreenRect().yMax(), 1260);
        Frame();
        FrameLoop::SetPlatform(nullptr);
        window_.reset();
        // The inset goes with the window.
        EXPECT_EQ(Canvas::safeTop(), 0);
    }
}

}  // namespace
