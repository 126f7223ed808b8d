#pragma once
// Stand-ins for the main menu, the matching screen and the result screen, put into the
// switcher's panels until those screens are built. Each is honest about being one.
namespace game {

class UIManager;

void BuildStandInPanels(UIManager* switcher);

}  // namespace game
