/*
 * Plays the shared button click, or nothing without an AudioManager.
 */
#include "game/ui/PanelChildren.h"

#include "game/platform/AudioManager.h"

namespace game {

void PlayButtonSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Button");
}

}  // namespace game
