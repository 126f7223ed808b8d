#pragma once
// What the desktop host shows in the window where a phone's host would show its
// advertisements, drawn with the engine's own UI over everything of the game's: a
// banner strip along the bottom, an interstitial over the whole window that can be
// closed after 2 s, a rewarded video that counts 5 s down (its reward goes to the game
// when the player closes the finished video, so the reward plays in view), the phone's
// "Quit the game?" prompt, and a short note for requests that open something of the
// phone's (the store, the privacy page, sharing). Each says plainly that it stands in
// for the phone's, in the language the host was given.
//
// The overlay lives on its own object that survives scene loads; it presses nothing of
// the game's, and while the interstitial, the video or the prompt is up it takes every
// press.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Button;
class Image;
class Text;

class HostOverlay : public Behaviour {
public:
    static constexpr float kInterstitialLock = 2.0f;  // seconds before it can be closed
    static constexpr float kVideoLength = 5.0f;
    // A video takes no tap this long after it opened: the second tap of a double tap on
    // the button that opened it must not skip it.
    static constexpr float kVideoInputLock = 0.5f;
    static constexpr float kNoteTime = 1.6f;

    // Creates the overlay on a new object that survives scene loads.
    static HostOverlay* Create();

    // The language of the overlay's own texts; they change at once.
    void SetChinese(bool chinese);
    bool chinese() const { return chinese_; }

    // 100 is the privacy page's request: the banner as usual, and a note for the page.
    void ShowBanner(int kind);
    void HideBanner();
    void ShowInterstitial();
    // `onReward` runs once, when the player closes the video after its countdown ran
    // out (at once with autoClose); never after a skip.
    void ShowVideo(std::function<void()> onReward);
    // A note in the chosen language: `english` or `chinese`.
    void ShowNote(const std::string& english, const std::string& chinese);
    void HideNote();
    // "Quit the game?" with Quit (runs `onQuit`) and Cancel.
    void ShowQuitPrompt(std::function<void()> onQuit);

    // The buttons' actions, for the player and for tests.
    void CloseInterstitial();  // refused while locked
    void SkipVideo();          // before the end: closes, no reward; after: closes and pays
    void ConfirmQuit();
    void CancelQuit();
    // The phone's Back key: closes what is up (the video or the interstitial, early or
    // not; the prompt as Cancel). False when nothing was up to close.
    bool Back();

    // Closes the interstitial as soon as it may be closed and the video once its
    // countdown ran out, for runs with nobody at the window (autoplay).
    bool autoClose = false;

    bool bannerShown() const;
    bool interstitialShown() const;
    bool videoShown() const;
    bool noteShown() const;
    bool quitPromptShown() const;
    float videoRemaining() const { return videoLeft_; }
    // What the note says now (empty when none is up).
    std::string noteText() const;

    void Update() override;

private:
    void Build();
    void ApplyLanguage();
    const char* Say(const char* english, const char* chinese) const { return chinese_ ? chinese : english; }
    // Brings the texts and the bar in line with the timers.
    void Refresh();
    void CloseVideo(bool pay);

    bool chinese_ = false;
    std::vector<Text*> badges_;
    GameObject* banner_ = nullptr;
    Text* bannerText_ = nullptr;
    GameObject* interstitial_ = nullptr;
    Button* interstitialClose_ = nullptr;
    Text* interstitialCloseText_ = nullptr;
    Text* interstitialTitle_ = nullptr;
    Text* interstitialArt_ = nullptr;
    GameObject* video_ = nullptr;
    Button* videoSkip_ = nullptr;
    Text* videoTitle_ = nullptr;
    Text* videoCount_ = nullptr;
    Text* videoStatus_ = nullptr;
    Image* videoBar_ = nullptr;
    Text* videoSkipText_ = nullptr;
    GameObject* quit_ = nullptr;
    Text* quitTitle_ = nullptr;
    Text* quitYesText_ = nullptr;
    Text* quitNoText_ = nullptr;
    GameObject* note_ = nullptr;
    Text* noteText_ = nullptr;
    std::string noteEnglish_, noteChinese_;

    float interstitialLeft_ = 0;
    float videoLeft_ = 0;
    float videoOpenFor_ = 0;
    float noteLeft_ = 0;
    std::function<void()> onReward_;
    std::function<void()> onQuit_;
};

}  // namespace engine
