#pragma once
// The real game in the benchmarks' window (BenchWindow.h: 540 x 960 unless the command
// line says otherwise), for the frame-time benchmarks: a save folder of
// its own holding the given record, a seeded random source, the SDL platform without
// vsync or sound, optionally the window's host (its banner strip and stand-ins), and the
// game scene loaded. Everything is undone on destruction. Frames() keeps single frame
// times and reports their median and 99th percentile.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/KeyValueStore.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/platform/HostActivity.h"
#include "engine/desktop/sdl/SdlPlatform.h"
#include "game/data/OnceData.h"
#include "game/data/ReqData.h"
#include "game/scenes/Scenes.h"
#include "BenchWindow.h"
#include "TestFolders.h"

class WindowSession {
public:
    WindowSession(const game::ReqData& record, unsigned long long seed, bool withHost, int width = 0,
                  int height = 0)
        : folder_("quillmar-bench") {
        // Every run opens and closes its own window. Holding SDL's video for the whole
        // bench keeps the display connection open in between: an X server (Xvfb) resets
        // when its last client leaves, and the next run would find no display.
        static const bool holdDisplay = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        (void)holdDisplay;
        // A size of its own (width and height above 0) overrides the command line's.
        engine::SdlPlatform::Options opt = BenchWindow();
        if (width > 0 && height > 0) {
            opt.width = width;
            opt.height = height;
        }
        platform_ = engine::SdlPlatform::Create(opt, &why_);
        if (!platform_) return;
        engine::SetLogQuiet(true);
        auto store = std::make_shared<engine::KeyValueStore>(folder_.path());
        store->Set("QuillmarSave", record.ToJson());
        game::OnceData::SetStore(store);
        engine::Random::Seed(seed);
        engine::FrameLoop::Reset();
        engine::FrameLoop::SetPlatform(platform_.get());
        if (withHost) engine::HostActivity::SetCurrent(&host_);
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kGameScene);
    }
    ~WindowSession() {
        if (!platform_) return;
        engine::FrameLoop::Reset();
        engine::FrameLoop::SetPlatform(nullptr);
        engine::HostActivity::SetCurrent(nullptr);
        game::OnceData::SetStore(nullptr);
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // False, with the reason, when no window could be opened.
    bool ok() const { return platform_ != nullptr; }
    const std::string& why() const { return why_; }
    engine::SdlPlatform& platform() { return *platform_; }
    engine::DesktopHost& host() { return host_; }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::FrameLoop::Frame(1.0f / 60);
    }
    // The processor time the whole process has spent so far, every thread's (the GL
    // driver's and SDL's too), in seconds.
    static double ProcessCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    // One timed frame.
    void TimedFrame() {
        const double cpu0 = ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        engine::FrameLoop::Frame(1.0f / 60);
        ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpuMs_ += (ProcessCpuSeconds() - cpu0) * 1e3;
    }
    // The median and the 99th percentile of the timed frames (median_ms, p99_ms), the
    // processor time of a frame over all the process's threads, the software renderer's
    // own included (cpu_ms: the work a frame takes, which waiting for a busy machine's
    // cores leaves out), and a screenshot of the last one when QUILLMAR_BENCH_SHOT names a
    // file.
    void Report(benchmark::State& state) {
        if (const char* shot = std::getenv("QUILLMAR_BENCH_SHOT"); shot && !std::getenv("QUILLMAR_BENCH_SHOT_AT"))
            platform_->SaveScreenshot(shot);
        if (ms_.empty()) return;
        std::sort(ms_.begin(), ms_.end());
        state.counters["median_ms"] = ms_[ms_.size() / 2];
        state.counters["p99_ms"] = ms_[std::min(ms_.size() - 1, ms_.size() * 99 / 100)];
        state.counters["cpu_ms"] = cpuMs_ / static_cast<double>(ms_.size());
    }

private:
    testing_support::TempFolder folder_;
    std::string why_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    engine::DesktopHost host_;
    std::vector<double> ms_;
    double cpuMs_ = 0;
};
