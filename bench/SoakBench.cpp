// A long headless run: 5,000 autoplayed matches in one process, each in a freshly loaded
// game scene, as a player's many evenings would go. Memory must stay flat: nothing the
// game keeps may grow with the matches played. Takes a few minutes; run it alone:
//
//   ./quillmar_bench --benchmark_filter=Soak
//
// Reports the resident, peak and heap-in-use memory (MB) after 10, 100, 500, 1,000 and
// 5,000 matches, the resident growth from 10 to 5,000 and the heap's growth from 100 to
// 5,000 in per cent (the first hundred matches fill the caches and pools a run keeps).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

#include "HeadlessSession.h"
#include "game/driver/AutoPilot.h"

using namespace engine;

namespace {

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

void BM_SoakFiveThousandMatches(benchmark::State& state) {
    constexpr int kMatches = 5000;
    for (auto _ : state) {
        HeadlessSession session("quillmar-soak", 11, kMatches);
        game::AutoPilot* pilot = &session.pilot();
        size_t next = 0;
        const int marks[] = {10, 100, 500, 1000, kMatches};
        constexpr size_t kMarks = sizeof marks / sizeof marks[0];
        while (!pilot->finished()) {
            session.Frame();
            if (next < kMarks && pilot->reported() >= marks[next]) {
                const std::string n = std::to_string(marks[next]);
                state.counters["rss_mb_" + n] = MemoryMb("VmRSS");
                state.counters["peak_mb_" + n] = MemoryMb("VmHWM");
                // Bytes the game holds on the heap: growth here is the game's, growth
                // of the resident size alone is the allocator's.
                state.counters["heap_mb_" + n] = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
                ++next;
            }
        }
        state.counters["growth_mb_10_to_5000"] = state.counters["rss_mb_5000"] - state.counters["rss_mb_10"];
        state.counters["heap_growth_pct_100_to_5000"] =
            (state.counters["heap_mb_5000"] / state.counters["heap_mb_100"] - 1.0) * 100.0;
    }
}
BENCHMARK(BM_SoakFiveThousandMatches)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
