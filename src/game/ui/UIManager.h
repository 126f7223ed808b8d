#pragma once
// The game scene's screen switcher: shows one of the full-screen panels at a time,
// picks the menu or the match camera, pauses the match on every switch, counts result
// screens to ask for an interstitial on every third one, and turns the Back key
// (Escape on a desktop) into a request to quit, on every screen, during a match too.
//
// The scene loads with every panel hidden and both cameras off; when the switcher is
// first enabled it opens the main menu.
#include "game/Engine.h"

namespace game {

class UIManager : public Behaviour, public SceneInstance<UIManager> {
public:
    enum class EnumMenu { Empty = 0, Start = 1, Ready = 2, Shop = 3, Win = 4, Failed = 5, Setting = 6 };

    GameObject* menuStar = nullptr;     // main menu
    GameObject* menuShop = nullptr;     // skin shop (an overlay of the main menu)
    GameObject* menuResult = nullptr;   // result screen
    GameObject* menuSetting = nullptr;  // settings (an overlay of the main menu)
    GameObject* menuReady = nullptr;    // matching screen, then the match display
    // The screen last asked for; Empty until the first request.
    EnumMenu mMenuIndex = EnumMenu::Empty;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    // The one way to change screens. Asking for the screen already current changes
    // nothing at all: no pause, no panel, no count.
    void SetMenuIndex(EnumMenu requested);
    // Asks the host to quit the application. Nothing is paused or saved first.
    void SetTuichu();

private:
    void FillResult();
    void HidePads();
    bool firstEnabled_ = false;
};

}  // namespace game
