#pragma once
// The bridge to the phone host: the game calls the host's methods by name through it,
// and the host's callbacks arrive on its object "TorvelAdsManager". It lives for the whole
// run. For now it carries the quit request (the Back key); the advertisement calls come
// with the screens that use them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/Engine.h"

namespace game {

class TorvelAdsManager : public Behaviour {
public:
    // The bridge, found among the loaded objects or created on first use on an object
    // named "TorvelAdsManager" that survives scene loads.
    static TorvelAdsManager* Instance();

    // The reward of the rewarded video asked for last, and the object that asked: it
    // runs only while that object lives.
    struct VideoReward {
        Ref<GameObject> owner;
        std::function<void()> action;
    };
    static std::optional<VideoReward> VideoCallBack;
    std::string sdkVer = "v1.2.1";

    void Awake() override;
    static void ShowBanner(int num);
    // Asks the host for a rewarded video; `callback` runs once when the host reports the
    // reward, and only while `owner`'s object lives.
    static void ShowVideo(const Component* owner, std::function<void()> callback);
    // The host's answer: runs the pending reward, if any, once.
    void VideoRewardCallBack(const std::string& param);

    // Asks the host to end the application ("OutGame" with 1). Nothing is saved first.
    void Quit();
    // The one way to the host: a public method of the host activity, int arguments only.
    static void CallAndroid(const std::string& method, const std::vector<int>& param);

private:
    static Ref<TorvelAdsManager> instance_;
};

}  // namespace game
