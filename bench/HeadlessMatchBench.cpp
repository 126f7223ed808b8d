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
#include <iostream>
#include <memory>
#include <streambuf>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/KeyValueStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/ai/AutoPilot.h"
#include "game/data/OnceData.h"
#include "game/data/ReqData.h"
#include "game/scenes/Scenes.h"
#include "TestFolders.h"

using namespace engine;

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void HeadlessMatch(benchmark::State& state) {
    const int trophies = static_cast<int>(state.range(0));
    const int levels = static_cast<int>(state.range(1));
    constexpr int kMatches = 8;
    for (auto _ : state) {
        testing_support::TempFolder folder("quillmar-speed");
        auto store = std::make_shared<KeyValueStore>(folder.path());
        store->Open();
        game::ReqData record;
        record.mTrophy = trophies;
        record.myStarNumLv = levels;
        record.myStarPowerLv = levels;
        record.Level = 3;  // past the three lessons
        record.mGold = 0;  // nothing to buy: the rank stays where it was set
        store->Set("QuillmarSave", record.ToJson());
        game::OnceData::SetStore(store);
        SetLogQuiet(true);
        Random::Seed(21);
        HeadlessPlatform platform;
        HeadlessHost host;
        HostActivity::SetCurrent(&host);
        Engine::Reset();
        Engine::Get().SetPlatform(&platform);
        game::RegisterScenes();
        SceneManager::LoadSceneNow(game::kStartupScene);

        NullBuffer discard;
        std::streambuf* out = std::cout.rdbuf(&discard);
        game::AutoPilot* pilot = game::AutoPilot::Install(kMatches, false);
        double playWall = 0;
        long long playFrames = 0;
        long long bodySum = 0;
        int bodyMost = 0;
        while (!pilot->finished()) {
            const bool playing = pilot->playing();
            const auto t0 = std::chrono::steady_clock::now();
            platform.PollEvents();
            platform.Advance(Time::kFixedDeltaTime);
            Engine::Get().Frame(Time::kFixedDeltaTime);
            if (playing) {
                playWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                ++playFrames;
                const int bodies = Engine::Get().physics().bodyCount();
                bodySum += bodies;
                bodyMost = std::max(bodyMost, bodies);
            }
        }
        std::cout.rdbuf(out);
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
        Engine::Reset();
        Engine::Get().SetPlatform(nullptr);
        HostActivity::SetCurrent(nullptr);
        game::OnceData::SetStore(nullptr);
    }
}
BENCHMARK(HeadlessMatch)
    ->ArgNames({"trophies", "levels"})
    ->Args({0, 0})
    ->Args({1800, 8})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
