// How much faster than real time a headless match runs: autoplayed matches past the
// tutorial, at the lowest rank (a new player: 0 trophies, no upgrades) and at the highest
// one a player reaches (1,800 trophies, both upgrades at level 8, so both armies are at
// their largest), each in a freshly loaded game scene as `quillmar --headless --autoplay`
// plays them.
//
//   ./quillmar_bench --benchmark_filter=HeadlessMatch
//
// Only the frames of play count (from the end of the pairing to the wall's result): the
// menus and the pairing are cheap and would flatter the figure. Reports the factor
// (simulated seconds of play per second of wall time), the matches, their mean length and
// the wins.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "HeadlessSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/AutoPilot.h"
#include "game/data/ReqData.h"

using namespace engine;

namespace {

void HeadlessMatch(benchmark::State& state) {
    const int trophies = static_cast<int>(state.range(0));
    const int levels = static_cast<int>(state.range(1));
    constexpr int kMatches = 8;
    for (auto _ : state) {
        game::ReqData record;
        record.mTrophy = trophies;
        record.myStarNumLv = levels;
        record.myStarPowerLv = levels;
        record.Level = 3;  // past the three lessons
        record.mGold = 0;  // nothing to buy: the rank stays where it was set
        HeadlessSession session("quillmar-speed", 21, kMatches, record.ToJson());
        game::AutoPilot* pilot = &session.pilot();
        double playWall = 0;
        long long playFrames = 0;
        long long bodySum = 0;
        int bodyMost = 0;
        while (!pilot->finished()) {
            const bool playing = pilot->playing();
            const auto t0 = std::chrono::steady_clock::now();
            session.Frame();
            if (playing) {
                playWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                ++playFrames;
                const int bodies = Engine::Get().physics().bodyCount();
                bodySum += bodies;
                bodyMost = std::max(bodyMost, bodies);
            }
        }
        double seconds = 0;
        int wins = 0;
        for (const auto& r : pilot->results()) {
            seconds += r.seconds;
            wins += r.outcome > 0;
        }
        const double played = static_cast<double>(playFrames) * Time::kFixedDeltaTime;
        state.counters["x_real_time"] = playWall > 0 ? played / playWall : 0;
        state.counters["matches"] = static_cast<double>(pilot->results().size());
        state.counters["mean_match_s"] = pilot->results().empty() ? 0 : seconds / pilot->results().size();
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
