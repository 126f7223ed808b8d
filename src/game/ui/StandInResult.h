#pragma once
// A stand-in for the result screen until it is built: it says who won, counts the match
// in the save record (the tutorial and the opponent's strength follow that count) and
// reloads the game scene when its continue button is pressed. Trophies and gold do not
// move yet; the panel says so.
#include "game/Engine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class StandInResult : public Behaviour {
public:
    Text* titleText = nullptr;
    Button* BtnContinue = nullptr;

    void Awake() override;
    void OnEnable() override;
    // Fills the panel for the switcher's current screen (Win or Failed).
    void ToLayer();
    void ContinueClick();
};

}  // namespace game
