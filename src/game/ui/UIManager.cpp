#include "game/ui/UIManager.h"

#include "engine/platform/Input.h"
#include "game/platform/TorvelAdsManager.h"

namespace game {

UIManager* UIManager::Instance = nullptr;

void UIManager::Awake() { Instance = this; }

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIManager::Update() {
    // Quitting needs nothing from the game first: no pause, no save.
    if (Input::GetKeyDown(KeyCode::Escape)) SetTuichu();
}

void UIManager::SetTuichu() { TorvelAdsManager::Instance()->Quit(); }

}  // namespace game
