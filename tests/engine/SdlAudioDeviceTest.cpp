// The SDL2_mixer device, opened on SDL's silent "dummy" output so the real mixing path
// runs on machines without a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>
#include <cstring>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/desktop/sdl/SdlAudioDevice.h"

using namespace engine;

namespace {

// Chooses the silent output before the test body builds its device, because SDL reads the variable
// when audio is opened.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // The environment belongs to the whole process, so the setting must not carry over to tests
    // that pick another output.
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
    // Counted straight after starting, while the three clips are still sounding.
    EXPECT_EQ(device.playingChannels(), 3);

    device.PlayMusic(*fanfare, 0.7f);
    EXPECT_TRUE(device.musicPlaying());
    // Music takes a channel of its own beside the three effects.
    EXPECT_EQ(device.playingChannels(), 4);
    device.StopMusic();
    EXPECT_FALSE(device.musicPlaying());

    // More effects than channels: the newest still sounds, the oldest gives way.
    for (int i = 0; i < SdlAudioDevice::kChannels + 4; ++i) device.PlayOneShot(*fire, 1);
    // One channel stays reserved for music even while none plays, so effects can fill only
    // kChannels - 1.
    EXPECT_EQ(device.playingChannels(), SdlAudioDevice::kChannels - 1);
    EXPECT_EQ(device.played().back(), "Quillmar/sound/DiceFire");
}

// A clip that cannot be decoded must neither occupy a channel nor disturb the device: the count
// stays 0 after the broken clip and becomes 1 after the good one.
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

TEST(SdlAudioDeviceMixTest, OverlappingEffectsStayBelowTheRail) {
    // SDL's "disk" output writes the final mix to a file: what a speaker would get.
    // Named after the process: another test run on the same machine mixes into its own file.
    const std::string out = ::testing::TempDir() + "quillmar_mix_" + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        SdlAudioDevice device;
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        if (!device.isOpen()) GTEST_SKIP() << "SDL has no disk audio output here";
        auto fanfare = AudioClip::Load("Quillmar/sound/GameOver");
        auto fire = AudioClip::Load("Quillmar/sound/DiceFire");
        ASSERT_TRUE(fanfare && fire);
        // A loud moment: four effects at full volume, started together, in phase.
        device.PlayOneShot(*fanfare, 1);
        device.PlayOneShot(*fanfare, 1);
        device.PlayOneShot(*fire, 1);
        device.PlayOneShot(*fire, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    std::ifstream in(out, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    ASSERT_GT(bytes.size(), 8000u);
    int peak = 0, atRail = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, bytes.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        atRail += v >= 32767 || v <= -32767;
    }
    EXPECT_EQ(atRail, 0);
    EXPECT_LE(peak, static_cast<int>(SdlAudioDevice::kCeiling * 32768) + 1);
    EXPECT_GT(peak, 16000);  // loud, just not clipped
}

TEST(NullAudioDeviceTest, KeepsTheRecentClipsNotEveryOneEver) {
    NullAudioDevice device;
    AudioClip old("old", "old.wav"), recent("recent", "recent.wav");
    for (int i = 0; i < 10000; ++i) device.PlayOneShot(old, 1);
    for (size_t i = 0; i < AudioDevice::kPlayedKept; ++i) device.PlayOneShot(recent, 1);
    // The history may grow to twice kPlayedKept, so the device is free to trim in batches instead
    // of on each play.
    EXPECT_LE(device.played().size(), 2 * AudioDevice::kPlayedKept);
    // Must stop the test on failure, since the unsigned subtraction in the loop below would wrap
    // around if fewer were kept.
    ASSERT_GE(device.played().size(), AudioDevice::kPlayedKept);
    // The last kPlayedKept are all there, in order.
    for (size_t i = device.played().size() - AudioDevice::kPlayedKept; i < device.played().size(); ++i)
        EXPECT_EQ(device.played()[i], "recent");
}
