#pragma once
// A headless game as `quillmar --headless --autoplay` runs it, for the benchmarks that
// play whole match cycles: a save folder of its own (with a given record, or empty for a
// first start), a seeded random source, the headless platform and host, the game's
// scenes from the start-up scene on, and the autoplay pilot, whose lines are swallowed.
// One frame is one fixed step of the simulated clock. Everything is undone on destruction.
#include <iostream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/driver/AutoPilot.h"
#include "game/data/OnceData.h"
#include "game/scenes/Scenes.h"
#include "TestFolders.h"

class HeadlessSession {
public:
    HeadlessSession(const char* folderName, unsigned long long seed, int matches,
                    const std::optional<std::string>& record = std::nullopt)
        : folder_(folderName), store_(std::make_shared<engine::KeyValueStore>(folder_.path())) {
        store_->Open();
        store_->StartWriter();  // as the program writes its saves
        if (record) store_->Set("QuillmarSave", *record);
        game::OnceData::SetStore(store_);
        engine::SetLogQuiet(true);
        engine::Random::Seed(seed);
        engine::HostActivity::SetCurrent(&host_);
        engine::FrameLoop::Reset();
        engine::FrameLoop::SetPlatform(&platform_);
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kStartupScene);
        out_ = std::cout.rdbuf(&discard_);
        pilot_ = game::AutoPilot::Install(matches, false);
    }
    ~HeadlessSession() {
        std::cout.rdbuf(out_);
        engine::FrameLoop::Reset();
        engine::FrameLoop::SetPlatform(nullptr);
        engine::HostActivity::SetCurrent(nullptr);
        game::OnceData::SetStore(nullptr);
    }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    game::AutoPilot& pilot() { return *pilot_; }
    // Waits until every save handed to the store is on the disk.
    void FlushSaves() { store_->Flush(); }
    void Frame() {
        platform_.PollEvents();
        platform_.Advance(engine::Time::kFixedDeltaTime);
        engine::FrameLoop::Frame(engine::Time::kFixedDeltaTime);
    }

private:
    // Swallows the pilot's lines without keeping them.
    class NullBuffer : public std::streambuf {
    protected:
        int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    };

    testing_support::TempFolder folder_;
    std::shared_ptr<engine::KeyValueStore> store_;
    engine::HeadlessPlatform platform_;
    engine::HeadlessHost host_;
    NullBuffer discard_;
    std::streambuf* out_ = nullptr;
    game::AutoPilot* pilot_ = nullptr;
};
