#pragma once
// The host of a run in a window. It answers like a phone's host, with stand-ins in the
// window (HostOverlay): "ShowBanner" / "VisableBanner" show and hide a banner strip,
// "ShowChaPing" an interstitial, "ShowVideo" a rewarded video whose reward is sent as
// "VideoRewardCallBack" only when its countdown ran out ("none": no video and no answer
// at all; "late": the reward waits for the next scene load), "OppoMoreGame" and
// "createVibrator" a short note (and a rumble where the machine has a haptic device),
// and "OutGame" ends the run.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/platform/HostActivity.h"

namespace engine {

class HostOverlay;

class DesktopHost : public HostActivity {
public:
    // Set once the game asked to quit ("OutGame"); the app's loop reads it and stops.
    bool quitRequested() const { return quitRequested_; }
    // Plays a rumble of that many milliseconds; the app sets it from the window.
    std::function<void(int milliseconds)> rumble;
    // Nobody at the window (autoplay): the overlays close themselves as soon as they may.
    bool autoClose = false;

    // The overlay in the window, created on first use (again after a reset of the world).
    HostOverlay* overlay();

protected:
    void Handle(const std::string& method, const std::vector<int>& args) override;

private:
    bool quitRequested_ = false;
    Ref<HostOverlay> overlay_;
};

}  // namespace engine
