// What a window costs while it is away (minimised on the desktop, in the background on
// a phone): the real game's match scene is running, the window is minimised, and the
// time until it is restored is measured against the CPU the whole process spent in it
// (every thread: the game's, the GL driver's, SDL's). `cpu_share` is CPU seconds per
// second away; a window drawing its 60 frames takes about one core.
//
//     ./quillmar_bench --benchmark_filter=WindowAway
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "WindowSession.h"
#include "engine/loop/FrameLoop.h"
#include "game/data/ReqData.h"

namespace {

void PushWindowEvent(SDL_Window* window, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
}

void WindowAway(benchmark::State& state) {
    game::ReqData record;
    record.Level = 3;
    WindowSession session(record, 5, true);
    if (!session.ok()) {
        state.SkipWithError(session.why().c_str());
        return;
    }
    session.Run(120);  // the match is under way
    engine::SdlPlatform& window = session.platform();
    constexpr double kAway = 2.0;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        PushWindowEvent(window.window(), SDL_WINDOWEVENT_MINIMIZED);
        const auto start = std::chrono::steady_clock::now();
        window.whileAway = [&] {
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= kAway)
                PushWindowEvent(window.window(), SDL_WINDOWEVENT_RESTORED);
        };
        const double cpu0 = WindowSession::ProcessCpuSeconds();
        window.PollEvents();
        cpu += WindowSession::ProcessCpuSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        window.whileAway = nullptr;
        engine::FrameLoop::Frame(1.0f / 60);
    }
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
    // The same window drawing the match, for comparison.
    const double cpu0 = WindowSession::ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < 1.0) {
        window.PollEvents();
        engine::FrameLoop::Frame(1.0f / 60);
        ++frames;
    }
    const double drawingWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["drawing_cpu_share"] = (WindowSession::ProcessCpuSeconds() - cpu0) / drawingWall;
    state.counters["drawing_fps"] = frames / drawingWall;
}

}  // namespace

BENCHMARK(WindowAway)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
