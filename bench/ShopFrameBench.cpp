// Frame time of the real game scene with the skin shop open over the main menu in a
// 540 x 960 window: the shop's 27 icons (nine on the page shown), its pictures and the
// turning preview unit drawn into the round window, the menu's army behind, and the
// game's own logic. Needs a display; under Xvfb with Mesa's software renderer:
//
//   LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24"
//     ./quillmar_bench --benchmark_filter=ShopOpenFrame
//
// Reports the median and 99th percentile of single frames (median_ms, p99_ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/scenes/Scenes.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShop.h"

using namespace engine;

namespace {

void ShopOpenFrame(benchmark::State& state) {
    SdlPlatform::Options opt;
    opt.vsync = false;
    opt.audio = false;
    std::string why;
    auto platform = SdlPlatform::Create(opt, &why);
    if (!platform) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    SetLogQuiet(true);
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillmar-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    const std::filesystem::path dir = tmpl;
    auto store = std::make_shared<KeyValueStore>(dir);
    // A save well into the game: every kind of cell on the first page.
    game::ReqData record;
    record.mTrophy = 60;
    record.mGold = 900;
    record.Level = 3;
    for (int i : {1, 2, 4}) record.ArrShopEnemy[static_cast<size_t>(i)] = 2;
    record.ArrShopEnemy[3] = 3;
    store->Set("QuillmarSave", record.ToJson());
    game::OnceData::SetStore(store);
    Random::Seed(5);
    Engine::Reset();
    Engine::Get().SetPlatform(platform.get());
    game::RegisterScenes();
    SceneManager::LoadSceneNow(game::kGameScene);
    for (int i = 0; i < 10; ++i) Engine::Get().Frame(1.0f / 60);
    GameObject* shop = game::UIManager::Instance ? game::UIManager::Instance->menuShop : nullptr;
    if (!shop) {
        state.SkipWithError("no shop panel");
        return;
    }
    shop->SetActive(true);
    // Every icon once, so the textures are loaded before timing.
    auto* ui = shop->GetComponent<game::UIShop>();
    for (int p = 0; p < 3; ++p) {
        ui->SetPage(1);
        for (int i = 0; i < 3; ++i) Engine::Get().Frame(1.0f / 60);
    }
    for (int i = 0; i < 30; ++i) Engine::Get().Frame(1.0f / 60);

    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Engine::Get().Frame(1.0f / 60);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    state.counters["draw_calls"] = platform->renderer().stats().drawCalls;
    state.counters["ui_quads"] = platform->renderer().stats().uiQuads;
    if (const char* shot = std::getenv("QUILLMAR_BENCH_SHOT")) platform->SaveScreenshot(shot);
    Engine::Reset();
    Engine::Get().SetPlatform(nullptr);
    game::OnceData::SetStore(nullptr);
    std::filesystem::remove_all(dir);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

}  // namespace

BENCHMARK(ShopOpenFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
