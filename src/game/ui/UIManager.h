#pragma once
// The game scene's screen switcher: shows one full-screen panel at a time, chooses the
// menu or the match camera, pauses the match on every switch, counts result screens for
// the interstitial, and turns the Back key (Escape on a desktop) into a request to quit.
#include "game/Engine.h"

namespace game {

class UIManager : public Behaviour {
public:
    enum class EnumMenu { Empty = 0, Start = 1, Ready = 2, Shop = 3, Win = 4, Failed = 5, Setting = 6 };

    static UIManager* Instance;

    GameObject* menuStar = nullptr;
    GameObject* menuShop = nullptr;
    GameObject* menuResult = nullptr;
    GameObject* menuSetting = nullptr;
    GameObject* menuReady = nullptr;
    EnumMenu mMenuIndex = EnumMenu::Empty;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // The one way to change screens; a request for the screen already shown does nothing.
    void SetMenuIndex(EnumMenu requested);
    // Asks the host to quit the application.
    void SetTuichu();
};

}  // namespace game
