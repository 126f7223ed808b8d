/*
 * Runs the main menu between the saved record and the coming match. The first enabling fills the
 * panel from the record, and FixedUpdate keeps the gold and trophy texts current. The upgrade
 * buttons go through a video to AddLevel, which takes the price and raises the level, and then to
 * SetButtonData, which hands the new numbers to GameManager and rebuilds the army. GetTrophyLv and
 * SetTrophyData are static because the result screen fills its own trophy panel with them.
 */
#include "game/ui/UIGameStart.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/platform/ByteManager.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/ui/PanelChildren.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Stored levels come from a file: keep them inside the upgrade table.
int ClampLevel(int level, size_t rows) {
    // An empty table would make the upper bound -1, below the lower one, which std::clamp does not
    // allow. With ten rows, a stored 14 becomes 9 and -2 becomes 0.
    if (rows == 0) return 0;
    return std::clamp(level, 0, static_cast<int>(rows) - 1);
}

// The default text form of a double: whole counts as plain digits.
std::string DoubleText(double v) {
    char buf[32];
    // Fifteen digits hide binary rounding noise, so 0.1 + 0.2 prints as 0.3, and 12.0 prints as
    // 12.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

UIGameStart* UIGameStart::Instance = nullptr;

void UIGameStart::Awake() {
    Instance = this;
    if (_ButtonEnemyNum) _ButtonEnemyNum->onClick.AddListener([this] { SetAddPlayerNum(); });
    if (_ButtonEnemyPower) _ButtonEnemyPower->onClick.AddListener([this] { SetAddLiLiang(); });
    if (_ButtonShop) _ButtonShop->onClick.AddListener([this] { ShopClick(); });
    if (_ButtonBigEnemy) _ButtonBigEnemy->onClick.AddListener([this] { SetBianDa(); });
    if (_ButtonStart) _ButtonStart->onClick.AddListener([this] { StarClick(); });
    if (_ButtonSetting) _ButtonSetting->onClick.AddListener([this] { SetSettingClick(); });
    if (_ButtonMore) _ButtonMore->onClick.AddListener([this] { SetHuiTui(); });
    if (_inputName) _inputName->onEndEdit.AddListener([this](const std::string& s) { End_Value(s); });
}

void UIGameStart::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIGameStart::OnEnable() {
    // Enabling the panel again changes nothing; later changes reach it through FixedUpdate and the
    // button handlers.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    // The field shows the stored name, so focusing it and leaving keeps that name.
    if (_inputName) _inputName->SetTextWithoutNotify(OnceData::Instance()->_SaveData.myPlayerName);
    SetTrophyData(_TrophyTrans);
    SetButtonData();
    SetColor();
    TorvelAdsManager::ShowBanner(0);
}

void UIGameStart::FixedUpdate() {
    // Read afresh on every step, so code that spends or earns gold need not refresh these texts.
    const ReqData& save = OnceData::Instance()->_SaveData;
    if (goleText) goleText->text = std::to_string(save.mGold);
    if (trophyText) trophyText->text = DoubleText(save.mTrophy);
}

bool UIGameStart::IsShowing() const {
    // The shop and the settings opened from this menu leave mMenuIndex at Start, so a reward
    // arriving while one of them is open still counts. Without a UIManager the active state alone
    // decides.
    return gameObject()->activeInHierarchy() &&
           (!UIManager::Instance || UIManager::Instance->mMenuIndex == UIManager::EnumMenu::Start);
}

int UIGameStart::GetTrophyLv() {
    OnceData* data = OnceData::Instance();
    const auto& stages = data->_StageDates;
    const double trophy = data->_SaveData.mTrophy;
    const int n = static_cast<int>(stages.size());
    // Searches from the top, so the thresholds have to rise from row to row. With thresholds 0, 50
    // and 100, 60 trophies give row 1, and 120 reach row 2 but also give row 1. A table of one row
    // can give -1, which SetTrophyData rejects.
    for (int i = n - 1; i >= 0; --i) {
        if (trophy >= static_cast<double>(stages[static_cast<size_t>(i)].number)) return i == n - 1 ? i - 1 : i;
    }
    return 0;
}

void UIGameStart::SetTrophyData(Transform* _trans) {
    if (!_trans) return;
    OnceData* data = OnceData::Instance();
    const auto& stages = data->_StageDates;
    const int lv = GetTrophyLv();
    // Also covers an empty table, or one with a single row, where there is no next rank to show.
    if (lv < 0 || lv + 1 >= static_cast<int>(stages.size())) return;
    auto* slider = ChildComponent<Slider>(_trans, {0});
    // The slider only displays progress; the player must not be able to drag it.
    if (slider) slider->interactable = false;
    for (int k = 0; k < 2; ++k) {
        const StageDate& row = stages[static_cast<size_t>(lv + k)];
        if (auto* t = ChildComponent<Text>(_trans, {1 + k, 0})) t->text = std::to_string(row.number);
        if (auto* img = ChildComponent<Image>(_trans, {1 + k, 1}))
            img->sprite = "Quillmar/ScenesUI/UI/picture/" + row.picture;
        if (auto* t = ChildComponent<Text>(_trans, {1 + k, 3})) t->text = row.name;
    }
    const double from = stages[static_cast<size_t>(lv)].number, to = stages[static_cast<size_t>(lv + 1)].number;
    // The share of the way from this threshold to the next: between 50 and 100, 60 trophies give
    // 10 / 50 = 0.2.
    if (slider) slider->SetValue(static_cast<float>(data->_SaveData.mTrophy - from) / static_cast<float>(to - from));
}

void UIGameStart::SetButtonData() {
    GameManager* gm = GameManager::Instance;
    OnceData* data = OnceData::Instance();
    ReqData& save = data->_SaveData;
    const auto& rows = data->_enemyUpdates;
    // Leaves before anything is written, so a missing table cannot change the stored levels.
    if (!gm || rows.empty()) return;
    // The clamped levels go back into the record, so the row lookups below stay in range and the
    // next save stores usable values.
    save.myStarNumLv = ClampLevel(save.myStarNumLv, rows.size());
    save.myStarPowerLv = ClampLevel(save.myStarPowerLv, rows.size());
    const EnemyUpdate& numRow = rows[static_cast<size_t>(save.myStarNumLv)];
    const EnemyUpdate& powRow = rows[static_cast<size_t>(save.myStarPowerLv)];
    gm->P_My.mNumber = numRow.Number;
    gm->P_My.mPower = powRow.Power;
    // While mPowerWave is above 0 the opponent fights with the power one row below the player's.
    // At level 5 it gets row 4, and once the result screens have counted the wave down to 0 it
    // gets row 5 as well. At level 0 there is no lower row, so row 0 serves both.
    gm->P_Then.mPower = save.mPowerWave <= 0 ? gm->P_My.mPower
                                             : rows[static_cast<size_t>(std::max(save.myStarPowerLv - 1, 0))].Power;
    // Comes after both sides have their new numbers, because the army is rebuilt for them.
    gm->StartEnemy(true);
    RefreshUpgrade(_ButtonEnemyNum, save.myStarNumLv, numRow.Nmoney);
    RefreshUpgrade(_ButtonEnemyPower, save.myStarPowerLv, powRow.Pmoney);
}

void UIGameStart::RefreshUpgrade(Button* button, int level, int price) {
    if (!button) return;
    Transform* t = button->gameObject()->transform();
    const int last = static_cast<int>(OnceData::Instance()->_enemyUpdates.size()) - 1;
    // Children 1 and 2 exclude each other: the first shows when the step costs no gold, the second
    // carries the price.
    SetChildActive(t, 1, price <= 0);
    SetChildActive(t, 2, price > 0);
    if (auto* priceText = ChildComponent<Text>(t, {2, 0})) priceText->text = std::to_string(price);
    auto* label = ChildComponent<Text>(t, {0});
    // Levels count from 0, so the last row is the table size less one. There nothing is left to
    // buy, and both children are hidden whatever the row's price says.
    if (level < last) {
        if (label) label->text = "LVL " + std::to_string(level);
    } else {
        if (label) label->text = "LVL MAX";
        SetChildActive(t, 1, false);
        SetChildActive(t, 2, false);
    }
}

void UIGameStart::SetColor() {
    if (myIcon && GameManager::Instance) myIcon->color = GameManager::Instance->GetPlayerColor(true);
}

void UIGameStart::SetAddPlayerNum() { TorvelAdsManager::ShowVideo(this, [this] { AddEnemyNumClick(); }); }
void UIGameStart::SetAddLiLiang() { TorvelAdsManager::ShowVideo(this, [this] { AddEnemyPowerClick(); }); }
void UIGameStart::SetBianDa() { TorvelAdsManager::ShowVideo(this, [this] { BigEnemyClick(); }); }

// Raises one stored level by a row and takes its gold. The price is that of the row being left: at
// level 3 with a price of 200, 250 gold becomes 50 and the level 4. False means that no gold was
// spent and no step gained, either at the last row or for lack of gold.
bool UIGameStart::AddLevel(int* level, bool power) {
    OnceData* data = OnceData::Instance();
    ReqData& save = data->_SaveData;
    const auto& rows = data->_enemyUpdates;
    if (rows.empty()) return false;
    *level = ClampLevel(*level, rows.size());
    if (*level >= static_cast<int>(rows.size()) - 1) return false;
    const EnemyUpdate& row = rows[static_cast<size_t>(*level)];
    const int price = power ? row.Pmoney : row.Nmoney;
    // A price of zero or less costs no gold; the video alone pays for the step.
    if (price > 0) {
        if (save.mGold < price) {
            ByteManager::Instance()->ShowTip("金币不足");
            return false;
        }
        save.mGold -= price;
    }
    *level += 1;
    return true;
}

void UIGameStart::AddEnemyNumClick() {
    if (!IsShowing()) return;
    PlayButtonSound();
    // A refused purchase skips the refresh, so the army is not rebuilt for nothing.
    if (AddLevel(&OnceData::Instance()->_SaveData.myStarNumLv, false)) SetButtonData();
}

void UIGameStart::AddEnemyPowerClick() {
    if (!IsShowing()) return;
    PlayButtonSound();
    ReqData& save = OnceData::Instance()->_SaveData;
    if (!AddLevel(&save.myStarPowerLv, true)) return;
    // Gives the player the stronger units for two results before the opponent catches up; further
    // upgrades add to the wave. It has to precede SetButtonData, which reads it to set the
    // opponent's power.
    save.mPowerWave += 2;
    SetButtonData();
}

void UIGameStart::BigEnemyClick() {
    if (!IsShowing()) return;
    PlayButtonSound();
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Set before the rebuild, so that the flag is already up when the army is made anew.
    gm->Ad_BigEnemy = true;
    gm->StartEnemy(true);
    if (_ButtonBigEnemy) _ButtonBigEnemy->interactable = false;
}

void UIGameStart::StarClick() {
    PlayButtonSound();
    // The switch hides this panel and moves mMenuIndex on, after which IsShowing turns away late
    // video rewards.
    if (UIManager::Instance) UIManager::Instance->SetMenuIndex(UIManager::EnumMenu::Ready);
}

void UIGameStart::ShopClick() {
    PlayButtonSound();
    // Shown directly and not through SetMenuIndex, which would hide the menu underneath.
    if (UIManager::Instance && UIManager::Instance->menuShop) UIManager::Instance->menuShop->SetActive(true);
}

void UIGameStart::SetSettingClick() {
    PlayButtonSound();
    if (UIManager::Instance && UIManager::Instance->menuSetting) UIManager::Instance->menuSetting->SetActive(true);
}

void UIGameStart::SetHuiTui() { TorvelAdsManager::OppoMoreGame(); }

void UIGameStart::End_Value(const std::string& text) {
    OnceData* data = OnceData::Instance();
    // An emptied field falls back to a fixed name, so the record does not hold an empty one from
    // here.
    data->_SaveData.myPlayerName = text.empty() ? "Player" : text;
    data->Save();
}

}  // namespace game
