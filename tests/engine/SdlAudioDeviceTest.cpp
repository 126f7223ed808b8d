// The SDL2_mixer device, opened on SDL's silent "dummy" output so the real mixing path
// runs on machines without a sound card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl/SdlAudioDevice.h"

using namespace engine;

namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

}  // namespace

TEST_F(SdlAudioDeviceTest, OneShotsOverlapAndMusicLoopsOnItsOwnChannel) {
    SdlAudioDevice device;
    if (!device.isOpen()) GTEST_SKIP() << "SDL has no dummy audio output here";
    auto fire = AudioClip::Load("Quillmar/sound/DiceFire");
    auto knock = AudioClip::Load("Quillmar/sound/DiceMove");
    auto fanfare = AudioClip::Load("Quillmar/sound/GameSuccess");
    ASSERT_TRUE(fire && knock && fanfare) << "the sound clips are missing from assets/Quillmar/sound";

    device.PlayOneShot(*fire, 1);
    device.PlayOneShot(*fire, 1);  // the same clip twice: both sound
    device.PlayOneShot(*knock, 0.5f);
    EXPECT_EQ(device.playingChannels(), 3);

    device.PlayMusic(*fanfare, 0.7f);
    EXPECT_TRUE(device.musicPlaying());
    EXPECT_EQ(device.playingChannels(), 4);
    device.StopMusic();
    EXPECT_FALSE(device.musicPlaying());

    // More effects than channels: the newest still sounds, the oldest gives way.
    for (int i = 0; i < SdlAudioDevice::kChannels + 4; ++i) device.PlayOneShot(*fire, 1);
    EXPECT_EQ(device.playingChannels(), SdlAudioDevice::kChannels - 1);
    EXPECT_EQ(device.played().back(), "Quillmar/sound/DiceFire");
}

TEST_F(SdlAudioDeviceTest, ABrokenClipPlaysNothingAndDoesNotStopTheOthers) {
    SdlAudioDevice device;
    if (!device.isOpen()) GTEST_SKIP() << "SDL has no dummy audio output here";
    const std::string bad = ::testing::TempDir() + "quillmar_broken.wav";
    {
        FILE* f = std::fopen(bad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a wave file", f);
        std::fclose(f);
    }
    AudioClip broken("Broken", bad);
    device.PlayOneShot(broken, 1);
    EXPECT_EQ(device.playingChannels(), 0);
    auto click = AudioClip::Load("Quillmar/sound/Button");
    ASSERT_TRUE(click);
    device.PlayOneShot(*click, 1);
    EXPECT_EQ(device.playingChannels(), 1);
}
