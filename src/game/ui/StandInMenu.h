#pragma once
// A stand-in for the main menu until it is built: it does what the menu does when first
// enabled (applies the upgrade levels to the sides, builds the preview army, shows the
// banner) and offers one button, which starts a match. It says on screen that it is a
// stand-in.
#include "game/Engine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class StandInMenu : public Behaviour {
public:
    Button* startButton = nullptr;
    Text* infoText = nullptr;

    void Awake() override;
    void OnEnable() override;
    // The start button.
    void StarClick();

private:
    bool firstEnabled_ = false;
};

}  // namespace game
