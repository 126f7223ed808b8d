// Frame time of a match-sized scene in a real 540 x 960 window: the field, the wall, two
// towers, 200 low-poly units of three parts each (body, head, hat; about 190 triangles)
// running about, an aim line, a
// few bursts, floating texts and the match display with a counter that changes every
// frame. Needs a display; under Xvfb with Mesa's software renderer:
//
//   LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24"
//     ./quillmar_bench --benchmark_filter=Render
//
// Each benchmark reports the median and 99th percentile of single frames (median_ms,
// p99_ms). RenderMatchFrame is the whole frame, RenderSceneOnly leaves the UI out and
// RenderUiOnly draws only the UI, so the cost of the UI and text drawing shows on its own;
// RenderMatchNoShadows is the whole frame without the floor shadows. The units show blob
// shadows (BlobShadow) and cast none, as the game's units do; RenderMatchUnitsCastShadows
// makes their 600 parts casters instead.
// QUILLMAR_BENCH_SHOT=file.png saves the last whole frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/desktop/gl/GlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/RectTransform.h"
#include "engine/desktop/sdl/SdlPlatform.h"
#include "engine/ui/Text.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

struct BenchScene {
    std::unique_ptr<SdlPlatform> platform;
    std::vector<GameObject*> units;
    Text* counter = nullptr;
    std::string error;
};

GameObject* Part(const char* name, GameObject* parent, const MeshPtr& mesh, const MaterialPtr& mat,
                 const Vector3& localPos) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(localPos);
    MeshRenderer::Add(g, mesh, mat);
    return g;
}

GameObject* UiImage(GameObject* parent, const Vector2& anchor, const Vector2& size, const Vector2& pos, Color c) {
    GameObject* g = GameObject::Create("Image", parent);
    RectTransform::AddAt(g, anchor, size, pos);
    g->AddComponent<Image>()->color = c;
    return g;
}

Text* UiText(GameObject* parent, const std::string& s, int size) {
    GameObject* g = GameObject::Create("Text", parent);
    RectTransform::AddStretch(g);
    auto* t = g->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = Text::Alignment::MiddleCenter;
    t->outlineWidth = 3;
    return t;
}

BenchScene& Scene() {
    static BenchScene s = [] {
        BenchScene b;
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            b.error = "no display";
            return b;
        }
        b.platform = SdlPlatform::Create(BenchWindow(), &b.error);
        if (!b.platform) return b;
        FrameLoop::SetPlatform(b.platform.get());

        GameObject* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 17, -15});
        cam->transform()->LookAt({0, 0, 1});
        GameObject* light = GameObject::Create("Light");
        light->AddComponent<Light>();
        light->transform()->SetEulerAngles({55, -35, 0});

        auto ground = Material::Create("Ground", Color(0.5f, 0.75f, 0.45f, 1));
        // The ground shadows nothing (see GlRenderer.h).
        Part("Ground", nullptr, Mesh::Box({10, 0.4f, 20}), ground, {0, -0.2f, 0})
            ->GetComponent<MeshRenderer>()
            ->castShadows = false;
        Part("Wall", nullptr, Mesh::Box({10, 1.2f, 0.6f}), Material::Create("Wall", Color(0.95f, 0.8f, 0.3f, 1)),
             {0, 0.6f, 0});
        for (float z : {-9.5f, 9.5f}) {
            GameObject* tower = Part("Tower", nullptr, Mesh::Cylinder(0.8f, 2.5f), ground, {0, 1.25f, z});
            Part("Top", tower, Mesh::Cone(1, 1), Material::Create("Top", Color(0.9f, 0.9f, 0.95f, 1)), {0, 1.6f, 0});
        }

        // 200 units, half each side, in rows on their own half.
        auto body = Mesh::Capsule(0.22f, 0.7f, 8);
        auto head = Mesh::Sphere(0.2f, 8, 6);
        auto hat = Mesh::Cone(0.18f, 0.25f, 8);
        const MaterialPtr side[2] = {Material::Create("My", Color(0.2f, 0.45f, 1, 1)),
                                     Material::Create("Then", Color(1, 0.3f, 0.25f, 1))};
        auto hatMat = Material::Create("Hat", Color(0.25f, 0.2f, 0.15f, 1));
        for (int i = 0; i < 200; ++i) {
            const int s = i % 2;
            const int k = i / 2;
            GameObject* u = GameObject::Create("Enemy");
            u->transform()->SetPosition(
                {-4.2f + static_cast<float>(k % 10) * 0.93f, 0.35f, (s ? 1.5f : -1.5f) + (s ? 1 : -1) * (k / 10) * 0.75f});
            Part("Body", u, body, side[s], {0, 0, 0});
            Part("Head", u, head, side[s], {0, 0.5f, 0});
            Part("Hat", u, hat, hatMat, {0, 0.75f, 0});
            u->AddComponent<BlobShadow>()->radius = 0.35f;
            b.units.push_back(u);
        }

        GameObject* aim = GameObject::Create("Aim");
        auto* line = aim->AddComponent<LineRenderer>();
        std::vector<Vector3> arc;
        for (int i = 0; i <= 20; ++i) {
            const float t = static_cast<float>(i) / 20;
            arc.push_back({1.5f * t, 4 * t * (1 - t) * 3, -8 + 6 * t});
        }
        line->SetPositions(arc);
        for (int i = 0; i < 4; ++i) {
            GameObject* fx = GameObject::Create("Burst");
            fx->transform()->SetPosition({-3.0f + 2 * static_cast<float>(i), 0.5f, 0});
            auto* pb = fx->AddComponent<ParticleBurst>();
            pb->loop = true;
            pb->count = 16;
        }

        // Floating texts.
        for (int i = 0; i < 5; ++i) {
            GameObject* wc = GameObject::Create("EffectScore");
            auto* c = wc->AddComponent<Canvas>();
            c->renderMode = Canvas::RenderMode::WorldSpace;
            c->faceCamera = true;
            RectTransform::Of(wc)->SetSizeDelta({300, 120});
            wc->transform()->SetPosition({-3.0f + 1.5f * static_cast<float>(i), 2, -3.0f + static_cast<float>(i)});
            UiText(wc, i % 2 ? "-1" : "+6 units!", 60)->color = Color(1, 0.9f, 0.2f, 1);
        }

        // The match display: a top bar with names, trophies and a gauge, two tower gauges.
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* bar = UiImage(canvas, {0.5f, 1}, {1080, 200}, {0, -100}, Color(0.1f, 0.12f, 0.2f, 0.8f));
        GameObject* left = UiImage(bar, {0, 0.5f}, {420, 120}, {240, 0}, Color(0.2f, 0.45f, 1, 1));
        UiText(left, "玩家 Player", 48);
        GameObject* right = UiImage(bar, {1, 0.5f}, {420, 120}, {-240, 0}, Color(1, 0.3f, 0.25f, 1));
        UiText(right, "对手 Rival", 48);
        GameObject* mid = UiImage(bar, {0.5f, 0.5f}, {160, 120}, {0, 0}, Color(0, 0, 0, 0.4f));
        b.counter = UiText(mid, "0", 64);
        for (float x : {200.0f, 880.0f}) {
            GameObject* g = UiImage(canvas, {0, 0}, {160, 160}, {x, 180}, Color(1, 1, 1, 0.9f));
            auto* img = g->GetComponent<Image>();
            img->type = Image::Type::Filled;
            img->SetFillAmount(0.6f);
        }
        UiText(UiImage(canvas, {0.5f, 0}, {700, 110}, {0, 330}, Color(1, 1, 1, 0.85f)), "拖动瞄准，松开发射", 52)->color =
            Color(0.1f, 0.1f, 0.1f, 1);
        return b;
    }();
    return s;
}

// Units either cast floor shadows like everything else, or (as the game does with its
// many small units) show a blob shadow and cast none.
void SetUnitShadows(BenchScene& b, bool blob) {
    for (GameObject* u : b.units) {
        u->GetComponent<BlobShadow>()->enabled = blob;
        for (int i = 0; i < u->transform()->childCount(); ++i)
            u->transform()->GetChild(i)->gameObject()->GetComponent<MeshRenderer>()->castShadows = !blob;
    }
}

void RunFrames(benchmark::State& state, bool scene, bool ui, bool shadows = true, bool blobUnits = true) {
    BenchScene& b = Scene();
    if (!b.platform) {
        state.SkipWithError(("needs a display: " + b.error).c_str());
        return;
    }
    SetUnitShadows(b, blobUnits);
    GlRenderer& r = b.platform->renderer();
    r.options.scene = scene;
    r.options.ui = ui;
    r.options.shadows = shadows;
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        // The units run about and the counter changes, as in a match.
        for (size_t i = 0; i < b.units.size(); ++i) {
            Transform* t = b.units[i]->transform();
            Vector3 p = t->position();
            p.x += std::sin(static_cast<float>(frame) * 0.1f + static_cast<float>(i)) * 0.01f;
            t->SetPosition(p);
            t->SetEulerAngles({0, static_cast<float>((frame * 3 + static_cast<int>(i) * 17) % 360), 0});
        }
        b.counter->text = std::to_string(frame % 1000);
        const auto t0 = std::chrono::steady_clock::now();
        FrameLoop::Frame(1.0f / 60);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ++frame;
    }
    // QUILLMAR_BENCH_SHOT=file.png keeps a picture of the last frame, to see what was timed.
    if (const char* shot = std::getenv("QUILLMAR_BENCH_SHOT"); shot && scene && ui && shadows && blobUnits)
        b.platform->SaveScreenshot(shot);
    r.options = GlRenderer::Options{};
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draw_calls"] = r.stats().drawCalls;
}

void RenderMatchFrame(benchmark::State& state) { RunFrames(state, true, true); }
void RenderSceneOnly(benchmark::State& state) { RunFrames(state, true, false); }
void RenderUiOnly(benchmark::State& state) { RunFrames(state, false, true); }
void RenderMatchNoShadows(benchmark::State& state) { RunFrames(state, true, true, false); }
void RenderMatchUnitsCastShadows(benchmark::State& state) { RunFrames(state, true, true, true, false); }


}  // namespace

BENCHMARK(RenderMatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(RenderSceneOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(RenderUiOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(RenderMatchNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(RenderMatchUnitsCastShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
