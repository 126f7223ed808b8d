#include "game/platform/ByteManager.h"

#include "game/platform/FindOrCreate.h"
#include "game/platform/TorvelAdsManager.h"

namespace game {

Ref<ByteManager> ByteManager::instance;

ByteManager* ByteManager::Instance() { return FindOrCreate(instance, "ByteManager"); }

ByteManager::Screens& ByteManager::screens() {
    static Screens s;
    return s;
}

void ByteManager::FindTip() {
    if (screens().lookUpTip) screens().lookUpTip(TipUI);
    else TipUI = nullptr;
}

void ByteManager::Init() {
    FindTip();
    if (TooltipUI* tip = TipUI.get(); tip && screens().closeTip) screens().closeTip(*tip);
}

void ByteManager::ShowTip(const std::string& text) {
    FindTip();
    if (TooltipUI* tip = TipUI.get(); tip && screens().showTip) screens().showTip(*tip, text);
}

void ByteManager::ShowRecord(SCLCategory category) {
    if (screens().record) screens().record(category);
}

void ByteManager::Vibrate(int times) {
    ++vibrations_;
    lastPattern_ = {0, times, 0, 0};
    // A phone's motor plays the buzz; the host decides what that means on this machine.
    TorvelAdsManager::Instance()->CreateVibrator(times);
}

// The short-video platform is not on this host: these have nothing to reach.
void ByteManager::ScreenRecordingLogic(SCLCategory, std::function<void()>) {}
void ByteManager::showBanner(int) {}
void ByteManager::changeStyle(int) {}
void ByteManager::bannerVisible(bool) {}
void ByteManager::showChaping() {}
void ByteManager::showVideo(std::function<void()>) {}
void ByteManager::ShowFollow(std::function<void()>) {}
void ByteManager::RecordEvents(const std::string&, const std::string&, const std::string&) {}

}  // namespace game
