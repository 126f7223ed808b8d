/*
 * Turns host requests that arrive as method names into calls on the window's overlay, or ends the
 * run. Handle matches the name and passes plain functions down, which the overlay calls back when
 * the player quits or has earned a reward. The overlay is held by a Ref, so code that needs it
 * goes through overlay(), which makes a new one when the old one is gone.
 */
#include "engine/desktop/DesktopHost.h"

#include "engine/core/Log.h"
#include "engine/desktop/HostOverlay.h"

namespace engine {

// Both settings are copied on each call, so a change to autoClose or chinese reaches an existing
// overlay only the next time something asks for it.
HostOverlay* DesktopHost::overlay() {
    if (!overlay_) overlay_ = HostOverlay::Create();
    overlay_->autoClose = autoClose;
    overlay_->SetChinese(chinese);
    return overlay_.get();
}

// An empty argument list reads as 0, and a name that matches no branch does nothing.
void DesktopHost::Handle(const std::string& method, const std::vector<int>& args) {
    const int arg = args.empty() ? 0 : args[0];
    if (method == "OutGame") {
        // This branch sets the flag without calling overlay(), so ending an unattended run creates
        // no overlay.
        if (autoClose) {
            quitRequested_ = true;
        } else if (!overlay()->Back()) {
            overlay()->ShowQuitPrompt([this] { quitRequested_ = true; });
        }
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
        HandleStandIn(StandIn::MoreGames);
    } else if (method == "createVibrator") {
        // A buzz is felt, never shown.
        if (!rumble || !rumble(arg)) LogInfo("vibration " + std::to_string(arg) + " ms (no rumble device here)");
    }
}

void DesktopHost::HandleCloseStandIns() {
    // No overlay yet means nothing is shown: closing must not make one.
    if (overlay_) overlay_->HideNote();
}

// Both languages are handed over because the overlay may switch language while the note is still
// up.
void DesktopHost::HandleStandIn(StandIn what) {
    HostOverlay* o = overlay();
    switch (what) {
        case StandIn::MoreGames:
            o->ShowNote("On a phone this opens the store's page of more games", "手机在这里打开应用商店的更多游戏");
            break;
        case StandIn::Feedback:
            o->ShowNote("On a phone this opens the feedback form", "手机在这里打开意见反馈");
            break;
        case StandIn::RateUs:
            o->ShowNote("On a phone this opens the store's rating page", "手机在这里打开应用商店的评分页");
            break;
        case StandIn::Share:
            o->ShowNote("On a phone this shares your screen recording", "手机在这里分享你的录屏");
            break;
        case StandIn::PlatformVideo:
            o->ShowNote("On a phone the video platform plays a video here", "手机在这里播放视频平台的视频");
            break;
    }
}

}  // namespace engine
