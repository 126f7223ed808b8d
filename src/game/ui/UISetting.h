#pragma once
// The settings panel over the main menu: the sound and vibration switches (their "on"
// marks show the switches' state), close, and a few buttons that only click or pass a
// request to the host. The switches live in OnceData for the application run only, so
// every start begins with both on.
#include "game/Engine.h"

namespace engine {
class Button;
}

namespace game {

class UISetting : public Behaviour {
public:
    GameObject* _soundObj = nullptr;          // shown while sound is on
    GameObject* _shockObj = nullptr;          // shown while vibration is on
    engine::Button* _SoundButton = nullptr;
    engine::Button* _ShockButton = nullptr;
    engine::Button* _MoreGameButton = nullptr;
    engine::Button* _AppraiseButton = nullptr;

    // The Chinese buttons' pictures.
    static constexpr const char* kSoundSpriteZh = "Quillmar/Image/34_zh";
    static constexpr const char* kShockSpriteZh = "Quillmar/Image/105_zh";

    // First opening: in Chinese the more-games and rating buttons go and the switches
    // take their Chinese pictures.
    void Start() override;
    // Every opening shows the switches as they are.
    void OnEnable() override;
    // The panel is one screen: what the host showed for its buttons goes with it.
    void OnDisable() override;

    void CloseClick();
    void SoundClick();
    void ShockClick();
    void MoreGameClick();
    void FeedBackClick();
    void AppraiseClick();
    // The privacy button: asks the host for its banner (100); no sound.
    void SetYinSi();

private:
    void Refresh();
    static void PlayButton();
};

}  // namespace game
