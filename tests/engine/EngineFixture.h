#pragma once
// Each engine test starts from an empty world with the clock at 0.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override {
        engine::Engine::Reset();
        engine::SceneManager::ClearRegistry();
    }
    static void Frame(float dt = 0.02f) { engine::Engine::Get().Frame(dt); }
};
