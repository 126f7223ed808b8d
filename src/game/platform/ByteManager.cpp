#include "game/platform/ByteManager.h"

#include "game/platform/FindOrCreate.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/ui/TooltipUI.h"
#include "game/ui/VideoRecordBtn.h"

namespace game {

Ref<ByteManager> ByteManager::instance;

ByteManager* ByteManager::Instance() { return FindOrCreate(instance, "ByteManager"); }

TooltipUI* ByteManager::FindTip() { return Engine::Get().FindObjectOfType<TooltipUI>(); }

void ByteManager::Init() {
    TipUI = FindTip();
    if (TooltipUI* tip = TipUI.get()) tip->Close();
}

void ByteManager::ShowTip(const std::string& text) {
    TipUI = FindTip();
    if (TooltipUI* tip = TipUI.get()) tip->Show(text);
}

void ByteManager::ShowRecord(SCLCategory category) {
    VideoRecordBtn* button = VideoRecordBtn::Instance;
    if (!button) return;
    if (category == SCLCategory::开始) button->StarRecord();
    if (category == SCLCategory::结束) button->StopRecord();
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
