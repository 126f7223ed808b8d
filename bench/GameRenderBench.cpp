// Frame time of the real game scene in a 540 x 960 window during a match with 200 units
// (100 a side) running and pushing: everything a player's frame holds, the game's own
// logic, the screens and the host's banner strip included. Units lost in fights are replaced between timed frames, so every
// timed frame has the full 200. Needs a display; under Xvfb with Mesa's software renderer:
//
//   LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24"
//     ./quillmar_bench --benchmark_filter=GameMatchFrame
//
// GameMenuFrame times the main menu instead: every menu control, the banner strip and the
// largest preview army (the top unit-count level) standing behind them.
//
// Reports the median and 99th percentile of single frames (median_ms, p99_ms). With
// QUILLMAR_BENCH_SCENE naming a file, GameMatchFrame writes what its last frame drew
// there (SceneDump.h), for bench/godot/.
#include <benchmark/benchmark.h>

#include "SceneDump.h"
#include "WindowSession.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/desktop/HostOverlay.h"
#include "engine/desktop/gl/GlRenderer.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

using namespace engine;

namespace {

void RunGameFrames(benchmark::State& state, bool shadows, bool ui, bool menu = false) {
    game::ReqData record;
    record.ArrShopEnemy[0] = 3;
    record.Level = 3;
    record.myStarNumLv = menu ? 1000 : 0;  // the menu keeps it inside the table: its top level
    // The window's host: the main menu's banner strip stays up through the match, as on
    // a phone.
    WindowSession session(record, 5, true);
    if (!session.ok()) {
        state.SkipWithError(("no display: " + session.why()).c_str());
        return;
    }
    game::GameManager* gm = game::GameManager::Instance;
    if (!menu) {
        gm->P_My.mNumber = 0;
        gm->StartEnemy(true);
        // Into the match the way the start button goes, through the screen switcher; the
        // pairing runs its 3 s and starts the match, so the timed frames show the match
        // display (the lead bar and both plates), not the search.
        game::UIManager::Instance->SetMenuIndex(game::UIManager::EnumMenu::Ready);
        session.Run(190);
        gm->isPause = false;
    }
    // Rows of units behind each side's half of the wall, facing it.
    game::EnemyManager* roster = game::EnemyManager::Instance;
    auto topUp = [&](bool mine) {
        if (menu) return;
        for (int i = static_cast<int>(roster->List(mine).size()); i < 100; ++i) {
            const float x = static_cast<float>(i % 18) * 0.5f - 4.25f;
            const float z = (mine ? -1.5f : 1.5f) + (mine ? -1.0f : 1.0f) * static_cast<float>(i / 18) * 0.9f;
            auto* e = ObjectPool::Current().Spawn<game::Enemy>(gm->enemyPrefab, Vector3(x, 0, z), IdentityRotation());
            e->SetIsMy(mine, false, -1);
        }
    };
    topUp(true);
    topUp(false);
    // Settle into running and pushing before timing.
    session.Run(30);

    SdlPlatform& platform = session.platform();
    platform.renderer().options.shadows = shadows;
    platform.renderer().options.ui = ui;
    // QUILLMAR_BENCH_SHOT_AT=N takes the screenshot after the N-th timed frame instead of
    // the last: the frames step a fixed time each, so two builds show the same moment
    // and their pictures can be compared pixel by pixel.
    const char* shotAt = std::getenv("QUILLMAR_BENCH_SHOT_AT");
    const char* shot = std::getenv("QUILLMAR_BENCH_SHOT");
    long frames = 0;
    for (auto _ : state) {
        session.TimedFrame();
        if (shot && shotAt && ++frames == std::atol(shotAt)) platform.SaveScreenshot(shot);
        topUp(true);
        topUp(false);
    }
    state.counters["units"] = static_cast<double>(roster->MyEnemyList.size() + roster->ThenEnemyList.size());
    state.counters["draw_calls"] = platform.renderer().stats().drawCalls;
    state.counters["triangles"] = platform.renderer().stats().triangles;
    state.counters["banner"] = session.host().overlay()->bannerShown();
    // The rebuild of this scene in another engine (bench/godot/) reads what it draws.
    if (const char* dump = std::getenv("QUILLMAR_BENCH_SCENE"); dump && !menu && shadows && ui)
        scene_dump::Write(dump, platform.renderer().frameHeight());
    session.Report(state);
}

void GameMatchFrame(benchmark::State& state) { RunGameFrames(state, true, true); }
void GameMatchFrameNoShadows(benchmark::State& state) { RunGameFrames(state, false, true); }
void GameMatchFrameNoUi(benchmark::State& state) { RunGameFrames(state, true, false); }
void GameMenuFrame(benchmark::State& state) { RunGameFrames(state, true, true, true); }
void GameMenuFrameNoUi(benchmark::State& state) { RunGameFrames(state, true, false, true); }

}  // namespace

BENCHMARK(GameMatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(GameMatchFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(GameMatchFrameNoUi)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(GameMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(GameMenuFrameNoUi)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
