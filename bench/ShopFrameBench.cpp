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

#include "WindowSession.h"
#include "engine/core/GameObject.h"
#include "engine/desktop/gl/GlRenderer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShop.h"

using namespace engine;

namespace {

void ShopOpenFrame(benchmark::State& state) {
    // A save well into the game: every kind of cell on the first page.
    game::ReqData record;
    record.mTrophy = 60;
    record.mGold = 900;
    record.Level = 3;
    for (int i : {1, 2, 4}) record.ArrShopEnemy[static_cast<size_t>(i)] = 2;
    record.ArrShopEnemy[3] = 3;
    WindowSession session(record, 5, false);
    if (!session.ok()) {
        state.SkipWithError(("no display: " + session.why()).c_str());
        return;
    }
    session.Run(10);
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
        session.Run(3);
    }
    session.Run(30);

    for (auto _ : state) session.TimedFrame();
    state.counters["draw_calls"] = session.platform().renderer().stats().drawCalls;
    state.counters["ui_quads"] = session.platform().renderer().stats().uiQuads;
    session.Report(state);
}

}  // namespace

BENCHMARK(ShopOpenFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
