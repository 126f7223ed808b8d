/*
 * Switches the button between recording and not recording, and times the span between. Taps reach
 * StarRecord and StopRecord through onClick, while ByteManager's record hook calls the same two
 * methods on the current Instance; both set the picture and pass the step to ByteManager.
 */
#include "game/ui/VideoRecordBtn.h"

#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/platform/ByteManager.h"

namespace game {

void VideoRecordBtn::ConnectToWrapper() {
    ByteManager::screens().record = [](ByteManager::SCLCategory category) {
        // Instance is looked up on each call, not captured, so the hook follows the button of the
        // loaded scene and does nothing without one.
        VideoRecordBtn* button = Instance;
        if (!button) return;
        if (category == ByteManager::SCLCategory::开始) button->StarRecord();
        if (category == ByteManager::SCLCategory::结束) button->StopRecord();
    };
}

void VideoRecordBtn::Awake() {
    ConnectToWrapper();
    ClaimInstance();
    _button = gameObject()->GetComponent<Button>();
    ShowPicture(StarImage);
    if (_button) _button->onClick.AddListener([this] { onClick(); });
    IsStarRecord = false;
}

void VideoRecordBtn::OnDestroy() {
    ReleaseInstance();
}

void VideoRecordBtn::ShowPicture(const std::string& sprite) {
    if (auto* img = gameObject()->GetComponent<Image>()) img->sprite = sprite;
}

void VideoRecordBtn::onClick() {
    // The flag also changes when the hook starts or stops recording, so a tap reverses the latest
    // state whoever set it.
    if (IsStarRecord)
        StopRecord();
    else
        StarRecord();
}

void VideoRecordBtn::StarRecord() {
    ShowPicture(StopImage);
    ByteManager::Instance()->ScreenRecordingLogic(ByteManager::SCLCategory::开始, nullptr);
    IsStarRecord = true;
    _starTime = Time::time();
}

void VideoRecordBtn::StopRecord() {
    ShowPicture(StarImage);
    ByteManager::Instance()->ScreenRecordingLogic(ByteManager::SCLCategory::结束, nullptr);
    IsStarRecord = false;
    // A start at 10.0 and a stop at 12.5 give 2.5, which brings the toast; a stop at 14.0 gives
    // 4.0 and only the log line.
    const float elapsed = Time::time() - _starTime;
    char line[64];
    std::snprintf(line, sizeof line, "录屏时间%.2f", elapsed);
    LogInfo(line);
    // "Exactly 3 s" by the game clock: its float steps may land a hair past 3.
    if (elapsed <= 3.0f + 1e-4f) {
        const bool zh = !GameManager::Instance || GameManager::Instance->isChinese;
        ByteManager::Instance()->ShowTip(zh ? "录屏失败：录制时间低于3秒" : "Recording failed: it was under 3 seconds");
    }
}

}  // namespace game
