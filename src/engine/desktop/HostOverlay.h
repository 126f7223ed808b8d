#pragma once
// What the desktop host shows in the window where a phone's host would show its
// advertisements, drawn with the engine's own UI over everything of the game's: a
// banner strip along the bottom, an interstitial over the whole window that can be
// closed after 2 s, a rewarded video that counts 5 s down and can be skipped (the reward
// only when the countdown ran out), and a short note for requests that have nothing to
// show here (more games, vibration). Each says plainly that it stands in for the phone's.
//
// The overlay lives on its own object that survives scene loads; it presses nothing of
// the game's, and while the interstitial or the video is up it takes every press.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class Button;
class Image;
class Text;

class HostOverlay : public Behaviour {
public:
    static constexpr float kInterstitialLock = 2.0f;  // seconds before it can be closed
    static constexpr float kVideoLength = 5.0f;
    static constexpr float kNoteTime = 1.4f;

    // Creates the overlay on a new object that survives scene loads.
    static HostOverlay* Create();

    void ShowBanner(int kind);
    void HideBanner();
    void ShowInterstitial();
    // `onReward` runs once, when the countdown has run out; never after a skip.
    void ShowVideo(std::function<void()> onReward);
    void ShowNote(const std::string& text);

    // The buttons' actions, for the player and for tests.
    void CloseInterstitial();  // refused while locked
    void SkipVideo();          // before the end: closes, no reward; after: closes

    // Closes the interstitial as soon as it may be closed and the video once its reward
    // is sent, for runs with nobody at the window (autoplay).
    bool autoClose = false;

    bool bannerShown() const;
    bool interstitialShown() const;
    bool videoShown() const;
    bool noteShown() const;
    float videoRemaining() const { return videoLeft_; }

    void Update() override;

private:
    void Build();
    // Brings the texts and the bar in line with the timers.
    void Refresh();

    GameObject* banner_ = nullptr;
    Text* bannerText_ = nullptr;
    GameObject* interstitial_ = nullptr;
    Button* interstitialClose_ = nullptr;
    Text* interstitialCloseText_ = nullptr;
    GameObject* video_ = nullptr;
    Text* videoCount_ = nullptr;
    Text* videoStatus_ = nullptr;
    Image* videoBar_ = nullptr;
    Text* videoSkipText_ = nullptr;
    GameObject* note_ = nullptr;
    Text* noteText_ = nullptr;

    float interstitialLeft_ = 0;
    float videoLeft_ = 0;
    float noteLeft_ = 0;
    std::function<void()> onReward_;
};

}  // namespace engine
