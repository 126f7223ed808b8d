#pragma once
// The wrapper of the short-video platform. What it does in this game: the toast
// (ShowTip), the screen-record steps that drive the record button, the vibration
// pattern, and closing the toast once at start-up. The platform's own advertisement,
// recording and event operations are empty.
#include <array>
#include <functional>
#include <string>

#include "game/Engine.h"

namespace game {

class TooltipUI;

class ByteManager : public Behaviour {
public:
    // Screen-record step.
    enum class SCLCategory { 开始 = 0, 结束 = 1, 分享 = 2 };

    // The wrapper: the one already known, else any among the loaded objects, else one on
    // the object "ByteManager" (created when missing), which survives scene loads.
    static ByteManager* Instance();

    // The toast panel last looked up.
    Ref<TooltipUI> TipUI;

    // What the wrapper drives in the screens above it. The screens hand these over
    // (the scene builders connect them before a scene's objects wake); until then there
    // is no toast to show and no record button to drive.
    struct Screens {
        std::function<void(Ref<TooltipUI>&)> lookUpTip;            // points it at the loaded scene's toast
        std::function<void(TooltipUI&, const std::string&)> showTip;
        std::function<void(TooltipUI&)> closeTip;
        std::function<void(SCLCategory)> record;                   // start or stop the record button
    };
    static Screens& screens();

    // Looks the scene's toast up and closes it; does nothing when there is none yet.
    void Init();
    // Shows `text` on the toast for 2 s. The toast is looked up anew on every call (a
    // scene load replaces it); before the game scene has one, nothing happens.
    void ShowTip(const std::string& text);
    // Start and end drive the record button; share does nothing.
    void ShowRecord(SCLCategory category);
    // Forms the pattern (pause, buzz, pause, pause) and hands the buzz to the host.
    void Vibrate(int times);

    void ScreenRecordingLogic(SCLCategory category, std::function<void()> action);
    void showBanner(int num);
    void changeStyle(int style);
    void bannerVisible(bool visible);
    void showChaping();
    void showVideo(std::function<void()> action);
    void ShowFollow(std::function<void()> action);
    void RecordEvents(const std::string& a, const std::string& b, const std::string& c);

    // Vibrations formed so far, and the last pattern.
    int vibrations() const { return vibrations_; }
    const std::array<int, 4>& lastPattern() const { return lastPattern_; }

private:
    static Ref<ByteManager> instance;
    // Points TipUI at the toast of the loaded scene; null when there is none.
    void FindTip();
    int vibrations_ = 0;
    std::array<int, 4> lastPattern_{0, 0, 0, 0};
};

}  // namespace game
