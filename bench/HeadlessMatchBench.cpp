// How much faster than real time a headless match runs: autoplayed matches past the
// tutorial, at the lowest rank (a new player: 0 trophies, no upgrades) and at the highest
// one a player reaches (1,800 trophies, both upgrades at level 8, so both armies are at
// their largest), each in a freshly loaded game scene as `quillmar --headless --autoplay`
// plays them, eight matches of each of sixteen seeds.
//
//   ./quillmar_bench --benchmark_filter=HeadlessMatch
//
// x_real_time is the seconds of play (from the end of the pairing to the wall's result)
// per second of wall time spent in those frames; x_real_time_cycle is the same seconds of
// play per second of the whole process as a player's evening runs it: the start-up scene,
// the menus, the search, the result screens and every scene load included, so what the
// frames outside play cost shows as the gap between the two (outside_share: their part of
// the wall time). Also reports the matches, their mean length, the wins, what a frame
// outside play costs (outside_us_per_frame) and a scene load (load_ms, the frame of it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "HeadlessSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/driver/AutoPilot.h"
#include "game/core/GameManager.h"
#include "game/data/ReqData.h"

using namespace engine;

namespace {

void HeadlessMatch(benchmark::State& state) {
    const int trophies = static_cast<int>(state.range(0));
    const int levels = static_cast<int>(state.range(1));
    // One seed's matches differ a lot in how many units they field and for how long, and
    // the figure with them: at the highest rank one seed's eight matches run anywhere from
    // 190x to 270x. Sixteen seeds' matches together give a figure that holds.
    constexpr unsigned long long kSeeds[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
    constexpr int kMatchesPerSeed = 8;
    game::ReqData record;
    record.mTrophy = trophies;
    record.myStarNumLv = levels;
    record.myStarPowerLv = levels;
    record.Level = 3;  // past the three lessons
    record.mGold = 0;  // nothing to buy: the rank stays where it was set
    const std::string saved = record.ToJson();
    for (auto _ : state) {
        double playWall = 0, wholeWall = 0, loadWall = 0;
        long long playFrames = 0, loads = 0;
        double outsideWall = 0;
        long long outsideFrames = 0;
        long long bodySum = 0;
        int bodyMost = 0;
        double seconds = 0;
        int matches = 0;
        int wins = 0;
        for (unsigned long long seed : kSeeds) {
            const auto started = std::chrono::steady_clock::now();
            HeadlessSession session("quillmar-speed", seed, kMatchesPerSeed, saved);
            wholeWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            game::AutoPilot* pilot = &session.pilot();
            pilot->SetResultListener([&](const game::AutoPilot::Result& r) {
                seconds += r.seconds;
                wins += r.outcome > 0;
                ++matches;
            });
            while (!pilot->finished()) {
                const bool playing = pilot->playing();
                const auto* sceneBefore = game::GameManager::Instance;
                const auto t0 = std::chrono::steady_clock::now();
                session.Frame();
                const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                wholeWall += wall;
                if (game::GameManager::Instance != sceneBefore) {
                    loadWall += wall;
                    ++loads;
                } else if (!playing) {
                    outsideWall += wall;
                    ++outsideFrames;
                }
                if (playing) {
                    playWall += wall;
                    ++playFrames;
                    const int bodies = Engine::Get().physics().bodyCount();
                    bodySum += bodies;
                    bodyMost = std::max(bodyMost, bodies);
                }
            }
            // The process ends only once its saves are on the disk.
            const auto flushStart = std::chrono::steady_clock::now();
            session.FlushSaves();
            wholeWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - flushStart).count();
        }
        const double played = static_cast<double>(playFrames) * Time::kFixedDeltaTime;
        state.counters["x_real_time"] = playWall > 0 ? played / playWall : 0;
        state.counters["x_real_time_cycle"] = wholeWall > 0 ? played / wholeWall : 0;
        state.counters["outside_us_per_frame"] =
            outsideFrames > 0 ? outsideWall * 1e6 / static_cast<double>(outsideFrames) : 0;
        state.counters["outside_share"] = wholeWall > 0 ? (wholeWall - playWall) / wholeWall : 0;
        state.counters["load_ms"] = loads > 0 ? loadWall * 1000.0 / static_cast<double>(loads) : 0;
        state.counters["matches"] = matches;
        state.counters["mean_match_s"] = matches > 0 ? seconds / matches : 0;
        state.counters["wins"] = wins;
        state.counters["bodies_mean"] = playFrames > 0 ? static_cast<double>(bodySum) / static_cast<double>(playFrames) : 0;
        state.counters["bodies_most"] = bodyMost;
        state.counters["ms_per_frame"] = playFrames > 0 ? playWall * 1000.0 / static_cast<double>(playFrames) : 0;
    }
}
BENCHMARK(HeadlessMatch)
    ->ArgNames({"trophies", "levels"})
    ->Args({0, 0})
    ->Args({1800, 8})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
