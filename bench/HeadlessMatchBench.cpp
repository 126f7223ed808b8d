// How much faster than real time a headless match runs: autoplayed matches past the
// tutorial, at the lowest rank (a new player: 0 trophies, no upgrades) and at the highest
// one a player reaches (1,800 trophies, both upgrades at level 8, so both armies are at
// their largest), each in a freshly loaded game scene as `quillmar --headless --autoplay`
// plays them, eight matches of each of sixteen seeds.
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
#include <string>

#include "HeadlessSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/driver/AutoPilot.h"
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
        double playWall = 0;
        long long playFrames = 0;
        long long bodySum = 0;
        int bodyMost = 0;
        double seconds = 0;
        int matches = 0;
        int wins = 0;
        for (unsigned long long seed : kSeeds) {
            HeadlessSession session("quillmar-speed", seed, kMatchesPerSeed, saved);
            game::AutoPilot* pilot = &session.pilot();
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
            for (const auto& r : pilot->results()) {
                seconds += r.seconds;
                wins += r.outcome > 0;
                ++matches;
            }
        }
        const double played = static_cast<double>(playFrames) * Time::kFixedDeltaTime;
        state.counters["x_real_time"] = playWall > 0 ? played / playWall : 0;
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
