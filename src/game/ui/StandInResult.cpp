/*
 * Closes out a match: ToLayer shows the outcome and updates the save record in memory, and
 * ContinueClick writes it out and reloads the scene.
 */
#include "game/ui/StandInResult.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/OnceData.h"
#include "game/platform/AudioManager.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/scenes/Scenes.h"
#include "game/ui/UIManager.h"

namespace game {

void StandInResult::Awake() {
    if (BtnContinue) BtnContinue->onClick.AddListener([this] { ContinueClick(); });
}

void StandInResult::OnEnable() { TorvelAdsManager::CloseBanner(0); }

// Call it once per match, after mMenuIndex is set: each call counts another match.
void StandInResult::ToLayer() {
    const bool won = UIManager::Instance && UIManager::Instance->mMenuIndex == UIManager::EnumMenu::Win;
    if (titleText) titleText->text = won ? "You won!" : "You lost";
    ReqData& save = OnceData::Instance()->_SaveData;
    // Counts down by one a match and stops at 0: 2, 1, 0, 0.
    save.mPowerWave = std::max(0, save.mPowerWave - 1);
    save.Level += 1;
    if (BtnContinue) BtnContinue->interactable = true;
}

void StandInResult::ContinueClick() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Button");
    // Keeps a second press from saving and reloading again.
    if (BtnContinue) BtnContinue->interactable = false;
    OnceData::Instance()->Save();
    SceneManager::LoadScene(kGameScene);
}

}  // namespace game
