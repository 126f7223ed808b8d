#pragma once
// The host of a run in a window. It answers like a phone's host, with stand-ins in the
// window (HostOverlay): "ShowBanner" / "VisableBanner" show and hide a banner strip,
// "ShowChaPing" an interstitial, "ShowVideo" a rewarded video whose reward is sent as
// "VideoRewardCallBack" when the player closes it after its countdown ran out ("none":
// no video and no answer at all; "late": the reward waits for the next scene load),
// "OppoMoreGame" and the stand-ins a short note, "createVibrator" a rumble where the
// machine has a haptic device (the log otherwise). "OutGame" is the phone's Back: it
// closes an advertisement that is up, else asks "Quit the game?" and ends the run on
// Quit. With nobody at the window (autoClose) it ends the run at once.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/platform/HostActivity.h"

namespace engine {

class HostOverlay;

class DesktopHost : public HostActivity {
public:
    // Set once the run is to end; the app's loop reads it and stops.
    bool quitRequested() const { return quitRequested_; }
    // Plays a rumble of that many milliseconds and says whether a device played it; the
    // app sets it from the window.
    std::function<bool(int milliseconds)> rumble;
    // Nobody at the window (autoplay): the overlays close themselves as soon as they may.
    bool autoClose = false;
    // The language of the stand-ins' texts.
    bool chinese = false;

    // The overlay in the window, created on first use (again after a reset of the world).
    HostOverlay* overlay();

protected:
    void Handle(const std::string& method, const std::vector<int>& args) override;
    void HandleStandIn(StandIn what) override;
    void HandleCloseStandIns() override;

private:
    bool quitRequested_ = false;
    Ref<HostOverlay> overlay_;
};

}  // namespace engine
