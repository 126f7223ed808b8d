/*
 * Boots the game scene without a window and drives it frame by frame. LoadScene writes a save
 * record, hands its store to OnceData and only then loads the scene, which reads it. StartMatch
 * turns the loaded scene into a running match, and Step advances it by fixed ticks, so tests
 * measure time in steps.
 */
#pragma once
// The real game scene, loaded headless from a prepared save record in a temp folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/io/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/scenes/Scenes.h"
#include "game/units/EnemyManager.h"
#include "TestFolders.h"

namespace game::testing {

class SceneFixture : public ::testing::Test {
protected:
    // A record past the tutorial unless a test says otherwise.
    void LoadScene(int level = 3, double trophies = 0, unsigned long long seed = 1) {
        // A test may load several times, so the previous loop is reset before the folder and store
        // are replaced.
        engine::FrameLoop::Reset();
        engine::FrameLoop::SetPlatform(&platform);
        engine::SetLogQuiet(true);
        engine::Random::Seed(seed);
        folder = std::make_unique<testing_support::TempFolder>("quillmar-scene");
        base = folder->path();
        store = std::make_shared<engine::KeyValueStore>(base);
        ReqData r;
        r.ArrShopEnemy[0] = 3;
        r.myPlayerName = "Player";
        r.Level = level;
        r.mTrophy = trophies;
        store->Set("QuillmarSave", r.ToJson());
        OnceData::SetStore(store);
        RegisterScenes();
        engine::SceneManager::LoadSceneNow(kGameScene);
        gm = GameManager::Instance;
        ASSERT_NE(gm, nullptr);
    }
    void TearDown() override {
        // Detaches the loop and OnceData before the folder goes. Tests also call this by hand
        // before gtest does, so it must work twice in a row.
        engine::FrameLoop::Reset();
        engine::FrameLoop::SetPlatform(nullptr);
        OnceData::SetStore(nullptr);
        engine::SetLogQuiet(false);
        folder.reset();
    }
    // What the main menu and the matching screen do before a match.
    void StartMatch(int number = 5) {
        // StartEnemy builds the army from this number, so it is set first.
        gm->P_My.mNumber = number;
        gm->StartEnemy(true);
        gm->OnGameCamera(true);
        gm->isPause = false;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(engine::Time::kFixedDeltaTime);
    }
    const std::vector<std::string>& Played() { return platform.nullAudio().played(); }

    // The loop gets a plain pointer to this, hence the detaching in TearDown.
    engine::HeadlessPlatform platform;
    std::unique_ptr<testing_support::TempFolder> folder;  // one per LoadScene
    std::filesystem::path base;
    std::shared_ptr<engine::KeyValueStore> store;
    // Not owned; refreshed only by LoadScene.
    GameManager* gm = nullptr;
};

}  // namespace game::testing
