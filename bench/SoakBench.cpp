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

void BM_SoakThousandMatches(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessSession session("quillmar-soak", 11, 1000);
        game::AutoPilot* pilot = &session.pilot();
        size_t next = 0;
        const size_t marks[] = {10, 100, 500, 1000};
        constexpr size_t kMarks = sizeof marks / sizeof marks[0];
        while (!pilot->finished()) {
            session.Frame();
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
        state.counters["growth_mb_10_to_1000"] = state.counters["rss_mb_1000"] - state.counters["rss_mb_10"];
    }
}
BENCHMARK(BM_SoakThousandMatches)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
