#include "game/core/PlayerManager.h"

#include "game/core/Tower.h"
#include "game/dice/DicePlayer.h"

namespace game {

void PlayerManager::OnUpDate() {
    // The die itself frees the slot 1 s after it was fired.
    if (_Dice) return;
    if (_DiceList.empty()) return;
    _Dice = _DiceList.front();
    _Dice->gameObject()->SetActive(true);
    _DiceList.erase(_DiceList.begin());
    if (_Tower) _Tower->SetFire(false);
}

}  // namespace game
