#pragma once
// The screens of the game scene: the five full-screen panels of the screen switcher
// (empty and hidden until their screens fill them), the toast and the record button.
namespace game {

class UIManager;

void BuildScreens(UIManager* switcher);

}  // namespace game
