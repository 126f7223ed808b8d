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
#include "game/ui/PriceTagLook.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShop.h"

namespace game {

namespace {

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
    GameManager::OnPreviewDressed = [] {
        if (Instance) Instance->SetColor();
    };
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
    if (firstEnabled_) return;
    firstEnabled_ = true;
    // The field shows the stored name, so focusing it and leaving keeps that name, even
    // one longer than the field takes (the field shows it cut).
    if (_inputName) {
        _inputName->SetTextWithoutNotify(OnceData::Instance()->_SaveData.myPlayerName);
        shownName_ = _inputName->text();
    }
    // A big-unit bonus whose video was answered during the last match is this one's.
    if (GameManager* gm = GameManager::Instance; gm && OnceData::Instance()->TakeBigUnits()) gm->Ad_BigEnemy = true;
    SetTrophyData(_TrophyTrans);
    SetButtonData();
    SetColor();
    if (_ButtonBigEnemy && GameManager::Instance && GameManager::Instance->Ad_BigEnemy) _ButtonBigEnemy->interactable = false;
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

int UIGameStart::GetTrophyLv() { return OnceData::Instance()->TrophyLv(); }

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
    const ReqData& save = data->_SaveData;
    const auto& rows = data->_enemyUpdates;
    if (!gm || rows.empty()) return;
    data->ClampUpgradeLevels();
    const EnemyUpdate& numRow = rows[static_cast<size_t>(save.myStarNumLv)];
    const EnemyUpdate& powRow = rows[static_cast<size_t>(save.myStarPowerLv)];
    gm->P_My.mNumber = numRow.Number;
    gm->P_My.mPower = powRow.Power;
    gm->P_Then.mPower = save.mPowerWave <= 0 ? gm->P_My.mPower
                                             : rows[static_cast<size_t>(std::max(save.myStarPowerLv - 1, 0))].Power;
    gm->StartEnemy(true);
    RefreshUpgrade(_ButtonEnemyNum, save.myStarNumLv, numRow.Nmoney);
    RefreshUpgrade(_ButtonEnemyPower, save.myStarPowerLv, powRow.Pmoney);
}

void UIGameStart::RefreshUpgrade(Button* button, int level, int price) {
    if (!button) return;
    Transform* t = button->gameObject()->transform();
    const int last = static_cast<int>(OnceData::Instance()->_enemyUpdates.size()) - 1;
    SetChildActive(t, 1, price <= 0);
    SetChildActive(t, 2, price > 0);
    if (auto* priceText = ChildComponent<Text>(t, {2, 0})) priceText->text = std::to_string(price);
    auto* label = ChildComponent<Text>(t, {0});
    auto* look = button->gameObject()->GetComponent<PriceTagLook>();
    if (look) look->price = level < last ? price : 0;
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

// The rewards belong to the data object, which outlives every scene load: a video that
// the host answers after a reload still pays, exactly once, and never touches the menu
// that asked for it.
void UIGameStart::SetAddPlayerNum() { TorvelAdsManager::ShowVideo(OnceData::Instance(), &UIGameStart::AddEnemyNumClick); }
void UIGameStart::SetAddLiLiang() { TorvelAdsManager::ShowVideo(OnceData::Instance(), &UIGameStart::AddEnemyPowerClick); }
void UIGameStart::SetBianDa() { TorvelAdsManager::ShowVideo(OnceData::Instance(), &UIGameStart::BigEnemyClick); }

UIGameStart* UIGameStart::ShowingMenu() { return Instance && Instance->IsShowing() ? Instance : nullptr; }

// The level and its price go into the save at once; the menu, when it shows, puts the
// new level on the sides and its buttons. During a match the sides stay as they are: the
// next menu reads the stored level.
void UIGameStart::BuyUpgrade(bool power) {
    UIGameStart* menu = ShowingMenu();
    if (menu) PlayButtonSound();
    OnceData* data = OnceData::Instance();
    switch (data->BuyUpgrade(power)) {
        case OnceData::Upgrade::Bought:
            data->Save();
            if (menu) menu->SetButtonData();
            break;
        case OnceData::Upgrade::NoGold:
            ByteManager::Instance()->ShowTip(UIShop::NoGoldText());
            break;
        case OnceData::Upgrade::AtTop:
            break;
    }
}

void UIGameStart::AddEnemyNumClick() { BuyUpgrade(false); }

void UIGameStart::AddEnemyPowerClick() { BuyUpgrade(true); }

// Bigger units for one match: this one when the menu shows, else the next one (a match
// already under way keeps its army).
void UIGameStart::BigEnemyClick() {
    UIGameStart* menu = ShowingMenu();
    GameManager* gm = GameManager::Instance;
    if (!menu || !gm) {
        OnceData::Instance()->OweBigUnits();
        return;
    }
    PlayButtonSound();
    gm->Ad_BigEnemy = true;
    gm->StartEnemy(true);
    if (menu->_ButtonBigEnemy) menu->_ButtonBigEnemy->interactable = false;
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

// Only a name the player changed is stored: leaving the field as it was filled keeps
// the stored name whole, though the field could show only its first 12 characters.
void UIGameStart::End_Value(const std::string& text) {
    if (text == shownName_) return;
    OnceData* data = OnceData::Instance();
    data->Rename(text);
    data->Save();
    shownName_ = text;
}

}  // namespace game
