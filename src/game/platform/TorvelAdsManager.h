#pragma once
// The bridge to the phone host: the game calls the host's methods by name through it,
// and the host's callbacks arrive on its object "TorvelAdsManager". It lives for the whole
// run. For now it carries the quit request (the Back key); the advertisement calls come
// with the screens that use them.
#include <functional>
#include <string>
#include <vector>

#include "game/Engine.h"

namespace game {

class TorvelAdsManager : public Behaviour {
public:
    // The bridge, found among the loaded objects or created on first use on an object
    // named "TorvelAdsManager" that survives scene loads.
    static TorvelAdsManager* Instance();

    // Asks the host to end the application ("OutGame" with 1). Nothing is saved first.
    void Quit();

    // Result screens since the last interstitial; counted by the screen switcher.
    static int num;
    static void ShowBanner(int num);
    static void CloseBanner(int num);
    static void ShowChaPing();
    static void OppoMoreGame();
    // Asks for a rewarded video; `callback` runs once when the host reports the reward,
    // and only while `owner` is alive (a reward after a scene reload does nothing). A new
    // request replaces a pending one without running it.
    static void ShowVideo(Behaviour* owner, std::function<void()> callback);
    // The host's answer: runs the pending reward, if any, and forgets it.
    static void VideoRewardCallBack(const std::string& param);
    static bool HasPendingVideo();
    // The one way to the host: a public method of the host activity, int arguments only.
    static void CallAndroid(const std::string& method, const std::vector<int>& param);

private:
    static Ref<TorvelAdsManager> instance_;
    static Ref<Behaviour> videoOwner_;
    static std::function<void()> VideoCallBack;
};

}  // namespace game
