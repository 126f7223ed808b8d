/*
 * Prepares the menu the first time it is enabled: save levels pick rows of the upgrade table,
 * those rows set the two sides, and then the army is built from GameManager. The start button only
 * moves the switcher to the Ready screen.
 */
#include "game/ui/StandInMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/platform/AudioManager.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/ui/UIManager.h"

namespace game {

void StandInMenu::Awake() {
    if (startButton) startButton->onClick.AddListener([this] { StarClick(); });
}

void StandInMenu::OnEnable() {
    // Showing the panel again must not apply the levels or build the army a second time.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    GameManager* gm = GameManager::Instance;
    OnceData* data = OnceData::Instance();
    const ReqData& save = data->_SaveData;
    const auto& rows = data->_enemyUpdates;
    if (gm && !rows.empty()) {
        // The upgrade levels set the sides' army size and power; the opponent is a level
        // weaker for a while after a loss.
        const int last = static_cast<int>(rows.size()) - 1;
        // Clamping keeps a level outside the table usable: with 10 rows, level 12 reads row 9.
        const int numLv = std::clamp(save.myStarNumLv, 0, last);
        const int powLv = std::clamp(save.myStarPowerLv, 0, last);
        gm->P_My.mNumber = rows[static_cast<size_t>(numLv)].Number;
        gm->P_My.mPower = rows[static_cast<size_t>(powLv)].Power;
        // While mPowerWave is above 0 the opponent reads one row lower: level 3 gives row 2, and
        // level 0 stays at row 0.
        gm->P_Then.mPower = save.mPowerWave <= 0 ? gm->P_My.mPower
                                                 : rows[static_cast<size_t>(std::max(powLv - 1, 0))].Power;
    }
    // Comes after the sides are set, and runs even when the upgrade table is empty.
    if (gm) gm->StartEnemy(true);
    if (infoText) {
        infoText->text = "Gold " + std::to_string(save.mGold) + "    Trophies " +
                         std::to_string(static_cast<long long>(std::llround(save.mTrophy)));
    }
    TorvelAdsManager::ShowBanner(0);
}

void StandInMenu::StarClick() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Button");
    if (UIManager::Instance) UIManager::Instance->SetMenuIndex(UIManager::EnumMenu::Ready);
}

}  // namespace game
