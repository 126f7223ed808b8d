/*
 * Exposes OnInit by name so that the delayed Invoke can reach it; the closing tap is hooked up
 * only when that call comes.
 */
#include "game/ui/AboutCo.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/platform/TorvelAdsManager.h"

namespace game {

void AboutCo::Awake() { Expose("OnInit", [this] { OnInit(); }); }

void AboutCo::Start() {
    // The string must match the name exposed in Awake.
    Invoke("OnInit", 1.0f);
    if (_verText) _verText->text = TorvelAdsManager::Instance()->sdkVer;
}

void AboutCo::OnInit() {
    if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.AddListener([this] { onClickBtn(); });
}

void AboutCo::onClickBtn() { GameObject::Destroy(gameObject()); }

}  // namespace game
