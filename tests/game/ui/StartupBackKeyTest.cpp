// The Back key (Escape on a desktop) quits from the start-up screen as from every other.
#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/scenes/Scenes.h"

namespace {

// Drives the frame loop by hand with a fixed 0.02 s step and reads the outcome from the headless
// host's call log.
TEST(StartupBackKeyTest, EscapeOnTheStartUpScreenAsksTheHostToQuit) {
    engine::FrameLoop::Reset();
    engine::HeadlessPlatform platform;
    engine::FrameLoop::SetPlatform(&platform);
    engine::HeadlessHost host;
    engine::HostActivity::SetCurrent(&host);
    game::RegisterScenes();
    engine::SceneManager::LoadSceneNow(game::kStartupScene);

    // One frame without a key first: the log is still empty, so the later call can only follow
    // from the key.
    engine::FrameLoop::Frame(0.02f);
    EXPECT_TRUE(host.calls().empty());
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    engine::FrameLoop::Frame(0.02f);
    // The release gets its own frame, so the count of one also shows that letting go asks for
    // nothing more.
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    engine::FrameLoop::Frame(0.02f);

    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].first, "OutGame");
    // The host and platform are locals here, so pointers left set would dangle in later tests.
    engine::HostActivity::SetCurrent(nullptr);
    engine::FrameLoop::Reset();
    engine::FrameLoop::SetPlatform(nullptr);
    engine::SceneManager::ClearRegistry();
}

}  // namespace
