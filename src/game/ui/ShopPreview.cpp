/*
 * Swaps two views as the shop opens and closes: the stage goes on while the menu camera goes off,
 * and back.
 */
#include "game/ui/ShopPreview.h"

#include "game/core/GameManager.h"

namespace game {

void ShopPreview::OnEnable() {
    if (stage) stage->SetActive(true);
    GameManager* gm = GameManager::Instance;
    // Only a camera that was on is remembered, so OnDisable does not wake one that was already
    // off.
    if (gm && gm->cameraUI && gm->cameraUI->gameObject()->activeSelf()) {
        restedCamera_ = gm->cameraUI->gameObject();
        restedCamera_->SetActive(false);
    }
}

void ShopPreview::OnDisable() {
    if (stage) stage->SetActive(false);
    if (GameObject* cam = restedCamera_.get()) cam->SetActive(true);
    restedCamera_ = nullptr;
}

void ShopPreview::Update() {
    if (!turntable) return;
    // Scaled by frame time: 40 degrees a second makes a full turn in 9 seconds.
    turntable->SetLocalRotation(turntable->localRotation() * Euler(0, kDegreesPerSecond * Time::deltaTime(), 0));
}

}  // namespace game
