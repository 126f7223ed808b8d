// A long headless run: 1,000 autoplayed matches in one process, each in a freshly loaded
// game scene, as a player's evening would go. Memory must stay flat: the resident size
// after 1,000 matches should match the one after 10. Takes a few minutes; run it alone:
//
//   ./quillmar_bench --benchmark_filter=Soak
//
// Reports the resident, peak and heap-in-use memory (MB) after 10, 100, 500 and 1,000
// matches, and the resident growth from 10 to 1,000.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/ai/AutoPilot.h"
#include "game/data/OnceData.h"
#include "game/scenes/Scenes.h"
#include "TestFolders.h"

using namespace engine;

namespace {

// Swallows the pilot's lines without keeping them.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Resident ("VmRSS") or peak resident ("VmHWM") memory of this process, in MB.
double MemoryMb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            std::istringstream in(line.substr(line.find(':') + 1));
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
    }
    return 0;
}

void BM_SoakThousandMatches(benchmark::State& state) {
    for (auto _ : state) {
        testing_support::TempFolder folder("quillmar-soak");
        auto store = std::make_shared<KeyValueStore>(folder.path());
        store->Open();
        game::OnceData::SetStore(store);
        SetLogQuiet(true);
        Random::Seed(11);
        HeadlessPlatform platform;
        HeadlessHost host;
        HostActivity::SetCurrent(&host);
        Engine::Reset();
        Engine::Get().SetPlatform(&platform);
        game::RegisterScenes();
        SceneManager::LoadSceneNow(game::kStartupScene);

        // The pilot prints a line per match; the soak keeps them out of the report.
        NullBuffer discard;
        std::streambuf* out = std::cout.rdbuf(&discard);
        game::AutoPilot* pilot = game::AutoPilot::Install(1000, false);
        size_t next = 0;
        const size_t marks[] = {10, 100, 500, 1000};
        constexpr size_t kMarks = sizeof marks / sizeof marks[0];
        while (!pilot->finished()) {
            platform.PollEvents();
            platform.Advance(Time::kFixedDeltaTime);
            Engine::Get().Frame(Time::kFixedDeltaTime);
            if (next < kMarks && pilot->results().size() >= marks[next]) {
                const std::string n = std::to_string(marks[next]);
                state.counters["rss_mb_" + n] = MemoryMb("VmRSS");
                state.counters["peak_mb_" + n] = MemoryMb("VmHWM");
                // Bytes the game holds on the heap: growth here is the game's, growth
                // of the resident size alone is the allocator's.
                state.counters["heap_mb_" + n] = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
                ++next;
            }
        }
        std::cout.rdbuf(out);
        state.counters["growth_mb_10_to_1000"] = state.counters["rss_mb_1000"] - state.counters["rss_mb_10"];
        Engine::Reset();
        Engine::Get().SetPlatform(nullptr);
        HostActivity::SetCurrent(nullptr);
        game::OnceData::SetStore(nullptr);
    }
}
BENCHMARK(BM_SoakThousandMatches)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
