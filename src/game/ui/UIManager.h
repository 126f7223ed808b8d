#pragma once
// The game scene's screen switcher. For now it turns the Back key (Escape on a desktop)
// into a request to quit, on every screen and during a match too; the screens it
// switches between come with the menus.
#include "game/Engine.h"

namespace game {

class UIManager : public Behaviour {
public:
    static UIManager* Instance;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Asks the host to quit the application.
    void SetTuichu();
};

}  // namespace game
