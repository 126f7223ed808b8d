#pragma once
// The bridge to the phone host: the game calls the host's methods by name through it
// (banner, interstitial, rewarded video, more games, quit, vibration), and the host's
// callbacks arrive on its object, which must be named exactly "TorvelAdsManager". The
// object is created on first use and survives every scene load; the static fields live
// for the whole run and are never saved.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/Engine.h"

namespace game {

class TorvelAdsManager : public Behaviour {
public:
    // The name the host addresses its callbacks to.
    static constexpr const char* kObjectName = "TorvelAdsManager";

    // The reward of the rewarded video asked for last, and the object that asked. The
    // action runs only while that object lives: a scene reloaded in the meantime took
    // the screen that asked with it, and its reward is dropped.
    struct VideoReward {
        Ref<GameObject> owner;
        std::function<void()> action;
    };

    // The game's version, which the about panel shows and `quillmar --version` prints;
    // the build sets it from the project's version, which the package carries too.
    static constexpr const char* kVersion = "v" QUILLMAR_VERSION;
    std::string sdkVer = kVersion;
    // Result screens since the last interstitial; the screen switcher alone reads and
    // writes it.
    static int num;
    // The pending reward; empty when no video waits for its answer.
    static std::optional<VideoReward> VideoCallBack;
    // The distribution channel the host reported; nothing in the game reads it.
    static std::string ChannelName;

    // The bridge: the one already known, else any bridge among the loaded objects, else
    // a new one on a new object named "TorvelAdsManager" that survives scene loads.
    static TorvelAdsManager* Instance();

    void Awake() override;

    static void ShowBanner(int num);
    static void CloseBanner(int num);
    // Interstitial advertisement.
    static void ShowChaPing();
    // Asks the host for a rewarded video. `callback` becomes the pending reward, run once
    // when the host reports the reward and only while `owner`'s object lives; a reward
    // still pending from an earlier request is dropped unrun. Without an owner the
    // reward is never run.
    static void ShowVideo(const Component* owner, std::function<void()> callback);
    static void OppoMoreGame();
    // Asks the host to end the application ("OutGame" with 1). Nothing is saved first,
    // and the game goes on until the host ends it.
    void Quit();
    // Asks the host to vibrate for `times` milliseconds.
    void CreateVibrator(int times);

    // Host callbacks, also reachable as messages to the object "TorvelAdsManager".
    // Runs the pending reward, if any, exactly once; `param` is ignored.
    void VideoRewardCallBack(const std::string& param);
    void SendChannelInfo(const std::string& channel);

    // The one way to the host: a public method of the host activity, int arguments only.
    // Makes sure the bridge exists first, so the host's answer has somewhere to go.
    static void CallAndroid(const std::string& method, const std::vector<int>& param);

private:
    static Ref<TorvelAdsManager> _instance;
};

}  // namespace game
