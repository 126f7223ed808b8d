#include "engine/desktop/DesktopHost.h"

#include "engine/desktop/HostOverlay.h"

namespace engine {

HostOverlay* DesktopHost::overlay() {
    if (!overlay_) overlay_ = HostOverlay::Create();
    overlay_->autoClose = autoClose;
    return overlay_.get();
}

void DesktopHost::Handle(const std::string& method, const std::vector<int>& args) {
    const int arg = args.empty() ? 0 : args[0];
    if (method == "OutGame") {
        quitRequested_ = true;
    } else if (method == "ShowBanner") {
        overlay()->ShowBanner(arg);
    } else if (method == "VisableBanner") {
        overlay()->HideBanner();
    } else if (method == "ShowChaPing") {
        overlay()->ShowInterstitial();
    } else if (method == "ShowVideo") {
        switch (videoAnswer()) {
            case VideoAnswer::None: break;  // the phone that never answers
            case VideoAnswer::Reward:
                overlay()->ShowVideo([] { SendCallback("VideoRewardCallBack", ""); });
                break;
            case VideoAnswer::Late:
                overlay()->ShowVideo([] { SendCallbackAfterLoad("VideoRewardCallBack", ""); });
                break;
        }
    } else if (method == "OppoMoreGame") {
        overlay()->ShowNote("More games: the phone opens its store page here");
    } else if (method == "createVibrator") {
        overlay()->ShowNote("Vibration " + std::to_string(arg) + " ms");
        if (rumble) rumble(arg);
    }
}

}  // namespace engine
