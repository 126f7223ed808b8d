#pragma once
// A fresh world, a save store in a temp folder and a copy of the shipped tables that a
// test may break, for the data object's tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/io/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/data/OnceData.h"
#include "TestFolders.h"

namespace game::testing {

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        base = temp.path();
        shippedRoot = assets.saved();
        store = std::make_shared<engine::KeyValueStore>(base / "save");
        OnceData::SetStore(store);
        engine::SetLogSink([this](int level, const std::string& m) {
            if (level == engine::kLogWarning) warnings.push_back(m);
        });
    }
    void TearDown() override {
        engine::SetLogSink(nullptr);
        OnceData::SetStore(nullptr);
        engine::FrameLoop::Reset();
    }

    // Switches the asset root to a copy of the shipped tables; returns its Config folder.
    std::filesystem::path UseTableCopy() {
        const auto config = base / "assets/Quillmar/Config";
        std::filesystem::create_directories(config);
        std::filesystem::copy(shippedRoot / "Quillmar/Config", config);
        assets.Set(base / "assets");
        return config;
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    testing_support::TempFolder temp{"quillmar-data"};
    testing_support::AssetRootScope assets;
    std::filesystem::path base, shippedRoot;
    std::shared_ptr<engine::KeyValueStore> store;
    std::vector<std::string> warnings;
};

}  // namespace game::testing
