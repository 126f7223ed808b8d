#include "game/ui/ShopPreview.h"

namespace game {

void ShopPreview::OnEnable() {
    if (stage) stage->SetActive(true);
}

void ShopPreview::OnDisable() {
    if (stage) stage->SetActive(false);
}

void ShopPreview::Update() {
    if (!turntable) return;
    turntable->SetLocalRotation(turntable->localRotation() * Euler(0, kDegreesPerSecond * Time::deltaTime(), 0));
}

}  // namespace game
