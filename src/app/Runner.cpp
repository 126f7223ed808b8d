#include "app/Runner.h"

#include "app/GameRecorder.h"
#include "app/GameReplayer.h"
#include "app/ReplaySession.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <iostream>
#include <memory>
#include <random>

#include "app/SaveFailureScreen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/StoreError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/desktop/sdl/SdlPlatform.h"
#include "engine/core/Time.h"
#include "game/driver/AutoPilot.h"
#include "game/data/ConfigError.h"
#include "game/data/OnceData.h"
#include "game/scenes/Language.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/scenes/Scenes.h"

namespace app {

namespace {

// The window when a display takes one; else the null platform, with the display's answer
// in `noDisplay`.
std::unique_ptr<engine::Platform> MakePlatform(const RunOptions& opt, std::string* noDisplay) {
    if (!opt.headless) {
        engine::SdlPlatform::Options window;
        if (opt.fps) window.fps = *opt.fps;
        if (opt.windowWidth) window.width = *opt.windowWidth;
        if (opt.windowHeight) window.height = *opt.windowHeight;
        window.icon = engine::Resources::FindFile("Quillmar/Image/app_icon", {".png"}).value_or(std::filesystem::path());
        window.gl = opt.glEs ? engine::SdlPlatform::GlApi::Es : engine::SdlPlatform::GlApi::Core;
        window.safeTop = opt.safeTop;
        window.safeBottom = opt.safeBottom;
        if (auto sdl = engine::SdlPlatform::Create(window, noDisplay)) return sdl;
    }
    return std::make_unique<engine::HeadlessPlatform>();
}

// A headless menu that no one can press would wait forever: without a display, and with
// --headless that nothing stops, the pilot plays three matches in the player's place.
constexpr int kDemoMatches = 3;
constexpr const char* kDemoAs = "as --headless --autoplay --matches 3";

// In a window the player reads why the save folder cannot be used before the game ends;
// the screenshot, when asked for, shows that screen.
void ShowSaveFailure(engine::Platform& platform, const RunOptions& opt, const std::exception& e) {
    const auto* store = dynamic_cast<const engine::StoreError*>(&e);
    SaveFailureScreen::Show(platform,
                            SaveFailureScreen::For(e.what(), store ? store->code() : 0, game::Language::chinese()),
                            opt.autoplay);
    if (!opt.screenshot.empty() && !platform.SaveScreenshot(opt.screenshot))
        std::cerr << "quillmar: could not write the screenshot " << opt.screenshot << "\n";
}

}  // namespace

int Run(const RunOptions& options) {
    RunOptions opt = options;
    std::optional<ReplayTape> tape;
    std::unique_ptr<GameReplayer> replayer;
    if (!opt.replay.empty()) {
        // A replay plays what its recording says, and nothing else.
        if (const int code = ReplaySession::Prepare(opt, tape)) return code;
        replayer = std::make_unique<GameReplayer>(std::move(*tape));
    } else if (opt.headless && !opt.autoplay && !opt.frames && !opt.seconds) {
        std::cerr << "quillmar: --headless without --autoplay, --frames or --seconds: playing " << kDemoMatches
                  << " matches with the autoplay pilot (" << kDemoAs << ")\n";
        opt.autoplay = true;
        opt.matches = kDemoMatches;
    }
    engine::SetLogQuiet(opt.quiet);
    if (!opt.assetDir.empty()) engine::Resources::SetRoot(opt.assetDir);
    engine::LogInfo("assets from " + engine::Resources::root().string());

    // Without --seed the source seeds itself from the machine; the log names the seed so
    // any run can be replayed.
    if (opt.seed) engine::Random::Seed(*opt.seed);
    engine::LogInfo("seed " + std::to_string(engine::Random::seed()));

    // The language goes to the game scene's match manager when the scene is built.
    std::optional<bool> chinese = game::Language::ParseOption(opt.lang);
    if (!chinese)
        chinese = game::Language::ChineseFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    game::Language::SetChinese(chinese.value_or(true));

    // The save folder is proven usable before anything else runs: a folder the game
    // cannot write is the player's to mend, and says so with its own exit code.
    std::shared_ptr<engine::KeyValueStore> store;
    try {
        store = std::make_shared<engine::KeyValueStore>(opt.saveDir.empty() ? engine::KeyValueStore::DefaultFolder()
                                                                            : std::filesystem::path(opt.saveDir));
        if (const int stale = store->Open())
            engine::LogInfo("save folder: removed " + std::to_string(stale) + " temp file(s) of interrupted writes");
    } catch (const std::exception& e) {
        std::cerr << "quillmar: cannot use the save folder: " << e.what() << "\n";
        // A player who started the game from a desktop sees a window say so; without a
        // display the line above is all.
        if (!opt.headless) {
            std::string noDisplay;
            std::unique_ptr<engine::Platform> window = MakePlatform(opt, &noDisplay);
            if (!window->headless()) {
                engine::FrameLoop::SetPlatform(window.get());
                ShowSaveFailure(*window, opt, e);
                engine::FrameLoop::Reset();
                engine::FrameLoop::SetPlatform(nullptr);
            }
        }
        return 4;
    }
    // Saves are written, flushed and renamed off the frame: a frame need not wait on the
    // disk. Each frame asks whether one failed, so a failure ends the game as soon as it
    // happens, as a save that fails in the frame does.
    store->StartWriter();
    game::OnceData::SetStore(store);

    std::string noDisplay;
    std::unique_ptr<engine::Platform> platform = MakePlatform(opt, &noDisplay);
    const bool headless = platform->headless();
    if (headless && !opt.headless) {
        if (opt.autoplay) {
            std::cerr << "quillmar: no display to open (" << noDisplay << "); running headless\n";
        } else {
            std::cerr << "quillmar: no display to open (" << noDisplay << "); playing " << kDemoMatches
                      << " matches headless with the autoplay pilot (" << kDemoAs << ")\n";
            opt.autoplay = true;
            opt.matches = kDemoMatches;
        }
    }
    engine::HeadlessHost headlessHost;
    engine::DesktopHost desktopHost;
    // A replay plays with the host it was recorded with: the window's host puts its
    // stand-ins among the game's objects, headless or not.
    const bool desktop = replayer ? replayer->tape().header.desktopHost : !headless;
    engine::HostActivity* host = desktop ? static_cast<engine::HostActivity*>(&desktopHost) : &headlessHost;
    host->SetVideoAnswer(engine::HostActivity::ParseVideoAnswer(opt.hostVideo).value_or(engine::HostActivity::VideoAnswer::Reward));
    engine::HostActivity::SetCurrent(host);
    desktopHost.autoClose = opt.autoplay;
    if (auto* sdl = dynamic_cast<engine::SdlPlatform*>(platform.get()))
        desktopHost.rumble = [sdl](int ms) { return sdl->Rumble(ms); };
    engine::FrameLoop::SetPlatform(platform.get());

    // The stand-ins speak the language the game's texts were given.
    desktopHost.chinese = game::Language::chinese();
    engine::LogInfo(std::string("texts in ") + (game::Language::chinese() ? "Chinese" : "English"));

    std::unique_ptr<GameRecorder> recorder;
    if (!opt.record.empty()) {
        try {
            recorder = std::make_unique<GameRecorder>(
                opt.record, ReplaySession::HeaderFor(opt, engine::Random::seed(), game::Language::chinese(), desktop),
                ReplaySession::SaveFiles(store->folder()));
        } catch (const std::exception& e) {
            std::cerr << "quillmar: --record: " << e.what() << "\n";
            engine::FrameLoop::SetPlatform(nullptr);
            return 2;
        }
    }

    game::RegisterScenes();
    game::AutoPilot* pilot = nullptr;
    int exitCode = 0;
    try {
        engine::SceneManager::LoadSceneNow(game::kStartupScene);
        if (!opt.hostChannel.empty()) {
            // The bridge is there from start-up on, so the host's report has an addressee.
            game::TorvelAdsManager::Instance();
            host->SendCallback("SendChannelInfo", opt.hostChannel);
        }
        // A person plays through the screens; autoplay presses their buttons. With a host
        // that rewards videos, autoplay takes triple gold after every win.
        if (opt.autoplay) {
            pilot = game::AutoPilot::Install(opt.matches.value_or(1), opt.matches.has_value());
            pilot->SetTripleGold(opt.hostVideo == "reward");
        }

        auto* headlessPlatform = dynamic_cast<engine::HeadlessPlatform*>(platform.get());
        double last = platform->Now();
        long long frames = 0;
        while (true) {
            const bool open = recorder   ? recorder->Poll(*platform)
                              : replayer ? replayer->Poll(*platform)
                                         : platform->PollEvents();
            if (!open) break;
            float dt;
            if (replayer) {
                // The recorded frame's time step, input and answers.
                if (!replayer->BeginFrame(&dt)) break;
                if (headlessPlatform) headlessPlatform->Advance(dt);
            } else if (headlessPlatform) {
                // The simulated clock: one fixed step per frame, as fast as the machine allows.
                dt = engine::Time::kFixedDeltaTime;
                headlessPlatform->Advance(dt);
            } else {
                const double now = platform->Now();
                dt = static_cast<float>(now - last);
                last = now;
            }
            if (recorder) recorder->BeginFrame(dt);
            engine::FrameLoop::Frame(dt);
            store->ThrowIfWriteFailed();
            if (recorder) recorder->EndFrame();
            if (replayer && !replayer->EndFrame()) break;
            ++frames;
            if (opt.frames && frames >= *opt.frames) break;
            if (opt.seconds && engine::Time::timeAsDouble() >= *opt.seconds - 1e-6) break;
            if (desktopHost.quitRequested()) break;
            if (pilot && pilot->finished()) break;
        }
        if (opt.autoplay && !pilot->finished() && !(replayer && replayer->diverged())) pilot->ReportUnfinished();
        // Everything the run saved is on the disk before it ends.
        store->Flush();
    } catch (const game::ConfigError& e) {
        std::cerr << "quillmar: cannot start: " << e.what() << "\n";
        exitCode = 3;
    } catch (const engine::StoreError& e) {
        // The disk filled up or the folder changed under the game: the record in memory
        // is lost with the process, the one on disk is whole (old or new, never torn).
        std::cerr << "quillmar: cannot use the save folder: " << e.what() << "\n";
        if (!headless) ShowSaveFailure(*platform, opt, e);
        exitCode = 4;
    } catch (const std::exception& e) {
        // Anything else that escapes a frame (a save store that cannot be written, ...):
        // a clear line and a failing exit code, never an abort.
        std::cerr << "quillmar: error: " << e.what() << "\n";
        exitCode = 1;
    }
    if (recorder) {
        // Whatever ended the run, the frames it ran are whole.
        try {
            recorder->Finish();
        } catch (const std::exception& e) {
            std::cerr << "quillmar: " << e.what() << "\n";
        }
    }
    if (replayer) {
        std::cerr << replayer->Summary(opt.replay) << "; its save is in " << opt.saveDir << "\n";
        if (replayer->diverged() && exitCode == 0) exitCode = 6;
    }
    if (exitCode != 0) {
        engine::FrameLoop::Reset();
        engine::FrameLoop::SetPlatform(nullptr);
        return exitCode;
    }

    if (!opt.screenshot.empty()) {
        if (!platform->SaveScreenshot(opt.screenshot)) {
            std::cerr << "quillmar: could not write the screenshot " << opt.screenshot << "\n";
            exitCode = 5;
        }
    }
    engine::FrameLoop::Reset();
    engine::FrameLoop::SetPlatform(nullptr);
    return exitCode;
}

}  // namespace app
