#include "game/ui/UIManager.h"

#include "engine/platform/HostActivity.h"
#include "engine/platform/Input.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/ui/UIGameOver.h"

namespace game {

void UIManager::Awake() {
    ClaimInstance();
    // The wall tells the end of the match; the switcher opens its screen.
    CenterWall::OnResult = [](bool won) {
        if (Instance) Instance->SetMenuIndex(won ? EnumMenu::Win : EnumMenu::Failed);
    };
}

void UIManager::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    SetMenuIndex(EnumMenu::Start);
}

void UIManager::OnDestroy() {
    // The host's overlay outlives the scene; a note for one of its screens must not.
    HostActivity::Current()->CloseStandIns();
    ReleaseInstance();
}

void UIManager::Update() {
    // Quitting needs nothing from the game first: no pause, no save.
    if (Input::GetKeyDown(KeyCode::Escape)) SetTuichu();
}

void UIManager::SetTuichu() { TorvelAdsManager::Instance()->Quit(); }

void UIManager::SetMenuIndex(EnumMenu requested) {
    if (requested == mMenuIndex) return;
    mMenuIndex = requested;
    // A host's note ("On a phone this opens ...") answered the screen that is going.
    HostActivity::Current()->CloseStandIns();
    GameManager* gm = GameManager::Instance;
    if (gm) gm->isPause = true;
    for (GameObject* panel : {menuStar, menuShop, menuResult, menuSetting, menuReady})
        if (panel) panel->SetActive(false);

    switch (requested) {
        case EnumMenu::Start:
            if (menuStar) menuStar->SetActive(true);
            if (gm) gm->OnGameCamera(false);
            break;
        case EnumMenu::Ready:
            if (menuReady) menuReady->SetActive(true);
            if (gm) gm->OnGameCamera(true);
            break;
        case EnumMenu::Shop:
            if (menuShop) menuShop->SetActive(true);
            break;
        case EnumMenu::Win:
        case EnumMenu::Failed:
            // Showing the result panel closes the banner once; the switcher closes it
            // again, and on every third result screen since start-up asks for an
            // interstitial and closes the banner a third time.
            if (menuResult) menuResult->SetActive(true);
            HidePads();
            FillResult();
            TorvelAdsManager::num += 1;
            TorvelAdsManager::CloseBanner(0);
            if (TorvelAdsManager::num >= 3) {
                TorvelAdsManager::num = 0;
                TorvelAdsManager::ShowChaPing();
                TorvelAdsManager::CloseBanner(0);
            }
            break;
        case EnumMenu::Empty:
        case EnumMenu::Setting:
            break;
    }
}

// The match is over: the pads' bright faces would show through the dimmed field between
// the result's panels. Only their looks go; the scene reloads after the result anyway.
void UIManager::HidePads() {
    if (!DJManager::Instance) return;
    for (DJ* pad : DJManager::Instance->DJList)
        if (Transform* face = pad->transform()->childCount() > 0 ? pad->transform()->GetChild(0) : nullptr)
            face->gameObject()->SetActive(false);
}

// The result panel fills itself for mMenuIndex.
void UIManager::FillResult() {
    if (!menuResult) return;
    if (auto* result = menuResult->GetComponent<UIGameOver>()) result->ToLayer();
}

}  // namespace game
