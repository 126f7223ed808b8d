#pragma once
// The screen-record button: a start picture while not recording, a stop picture while
// recording. Preparing a match starts it, the result screen stops it, and the player may
// tap it. A stop within 3 s of the start says so in a toast. Nothing records on this
// host: the platform's recording step is empty, so only the button and the toast react.
#include <string>

#include "game/Engine.h"

namespace engine {
class Button;
}

namespace game {

class VideoRecordBtn : public Behaviour, public SceneInstance<VideoRecordBtn> {
public:
    // Hands the short-video wrapper (ByteManager) its screen-record steps: start and end
    // drive the button of the loaded scene, share does nothing.
    static void ConnectToWrapper();

    std::string StarImage;  // picture shown while not recording
    std::string StopImage;  // picture shown while recording
    bool IsStarRecord = false;
    float _starTime = 0;
    Button* _button = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void onClick();
    void StarRecord();
    // Measures from the last start whether or not a recording runs.
    void StopRecord();

private:
    void ShowPicture(const std::string& sprite);
};

}  // namespace game
