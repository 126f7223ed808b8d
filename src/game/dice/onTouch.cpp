#include "game/dice/onTouch.h"

#include "game/core/GameManager.h"
#include "game/dice/DicePlayer.h"

namespace game {

void onTouch::OnPointerDown(const engine::PointerEventData& eventData) {
    GameManager* gm = GameManager::Instance;
    // During the tutorial the assist player throws the player's dice.
    if (!gm || gm->isPause || gm->mHelp > 0) return;
    // With no active die (the second after a throw) the press goes to the die held last.
    if (gm->P_My._Dice) myPlayer = gm->P_My._Dice;
    if (!myPlayer) return;
    _firstTouch = eventData.position;
    _secondTouch = eventData.position;
    _starPosition = myPlayer->transform()->position();
    isKeyDown = true;
}

Vector3 onTouch::AimPoint(const Vector2& position) const {
    return Vector3(_starPosition.x - (_firstTouch.x - position.x) / kPixelsPerUnit, 0,
                   _starPosition.z - (_firstTouch.y - position.y) / kPixelsPerUnit);
}

void onTouch::OnDrag(const engine::PointerEventData& eventData) {
    if (!isKeyDown) return;
    _secondTouch = eventData.position;
    const Vector3 aim = AimPoint(_secondTouch);
    if (GameManager* gm = GameManager::Instance) gm->P_My.mAimVector = aim;
    if (myPlayer) myPlayer->SetKeyDown(aim);
}

void onTouch::OnPointerUp(const engine::PointerEventData&) {
    if (!isKeyDown) return;
    if (myPlayer) myPlayer->SetMove();
    isKeyDown = false;
}

}  // namespace game
