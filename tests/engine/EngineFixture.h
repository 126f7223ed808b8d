#pragma once
// Each engine test starts from an empty world with the clock at 0.
#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FrameLoop::Reset(); }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearRegistry();
    }
    static void Frame(float dt = 0.02f) { engine::FrameLoop::Frame(dt); }
};
