/*
 * Visits the skin shop from the main menu and tries to buy one skin, working the shop's controls
 * through queued pointer taps. The pilot calls Step once per fixed step: true means the visit
 * still needs the menu, false lets the pilot press start. The phases run from choosing a target
 * through opening, paging and buying to closing, and Done lasts until NewMenu. What was spent is
 * measured as a drop in the save's gold.
 */
#include "game/driver/AutoShopper.h"

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/OnceData.h"
#include "game/ui/UIGameStart.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShop.h"

namespace game {

namespace {
// A person looks before tapping on.
constexpr float kLook = 0.3f;

GameObject* Named(GameObject* g, const char* name) {
    if (!g) return nullptr;
    if (g->name() == name) return g;
    for (int i = 0; i < g->transform()->childCount(); ++i)
        if (GameObject* found = Named(g->transform()->GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}
}  // namespace

// The cheapest affordable skin, or -1. State 1 is for sale whatever the trophies, state 0 once
// they reach the row's figure. On equal prices the lower index wins: with 500 gold and prices 300,
// 200, 200 it picks index 1.
int AutoShopper::NextPurchase() {
    const OnceData* data = OnceData::Instance();
    const ReqData& save = data->_SaveData;
    int best = -1;
    for (size_t i = 0; i < data->_shopDate.size() && i < save.ArrShopEnemy.size(); ++i) {
        const ShopDate& row = data->_shopDate[i];
        const int state = save.ArrShopEnemy[i];
        const bool forSale = state == 1 || (state == 0 && save.mTrophy >= static_cast<double>(row.Trophy));
        if (!forSale || row.StoreMoney < 1 || row.StoreMoney > save.mGold) continue;
        if (best < 0 || row.StoreMoney < data->_shopDate[static_cast<size_t>(best)].StoreMoney) best = static_cast<int>(i);
    }
    return best;
}

void AutoShopper::NewMenu() {
    phase_ = Phase::Idle;
    spent_ = 0;
    taps_.clear();
    tapStep_ = 0;
}

int AutoShopper::spent() const {
    // A run may stop with the shop still open, after the purchase.
    if (phase_ == Phase::Idle || phase_ == Phase::Done) return spent_;
    return goldBefore_ - OnceData::Instance()->_SaveData.mGold;
}

// Sends the press now and leaves the release for the next Step, which empties taps_ before it
// looks at the phase. A null control, as Named may return, taps nothing.
void AutoShopper::Tap(GameObject* control) {
    if (!control) return;
    const Vector2 at = RectTransform::Of(control)->ScreenRect().center();
    taps_ = {at, at};
    tapStep_ = 0;
    Pressing();
}

bool AutoShopper::Pressing() {
    if (tapStep_ >= taps_.size()) return false;
    PointerEvent e;
    e.position = taps_[tapStep_];
    e.type = tapStep_ == 0 ? PointerEvent::Type::Down : PointerEvent::Type::Up;
    Input::QueuePointer(e);
    ++tapStep_;
    return true;
}

bool AutoShopper::Step() {
    if (phase_ == Phase::Done) return false;
    if (Pressing()) return true;
    UIManager* ui = UIManager::Instance;
    GameObject* panel = ui ? ui->menuShop : nullptr;
    UIShop* shop = panel ? panel->GetComponent<UIShop>() : nullptr;
    if (!shop) {
        phase_ = Phase::Done;
        return false;
    }
    const float now = Time::time();
    if (now < waitUntil_) return true;
    // Set before the switch so that Buying can replace it with a longer wait.
    waitUntil_ = now + kLook;
    switch (phase_) {
        case Phase::Idle:
            target_ = NextPurchase();
            openedAt_ = now;
            // Must be read before the purchase: spent() and Closing subtract the current gold from
            // it.
            goldBefore_ = OnceData::Instance()->_SaveData.mGold;
            if (target_ < 0) {
                phase_ = Phase::Done;
                return false;
            }
            if (UIGameStart* menu = UIGameStart::Instance; menu && menu->_ButtonShop)
                Tap(menu->_ButtonShop->gameObject());
            else
                panel->SetActive(true);  // what the menu's shop button does
            phase_ = Phase::Opening;
            return true;
        case Phase::Opening:
            if (!panel->activeInHierarchy()) {
                // The press did not take (the menu was still coming in): the pilot goes on.
                if (now > openedAt_ + 3.0f) phase_ = Phase::Done;
                return phase_ != Phase::Done;
            }
            phase_ = Phase::Paging;
            return true;
        case Phase::Paging:
            // Nine skins to a page, counted from 0: target 20 needs page 2 (20 / 9). The index is
            // read again before each further tap.
            if (shop->mPageIndex != target_ / 9) {
                Tap(Named(panel, "PageRight"));
                return true;
            }
            phase_ = Phase::Buying;
            return true;
        case Phase::Buying:
            // Cells are indexed by skin across all pages, not within the page.
            if (target_ < static_cast<int>(shop->cellObject.size())) Tap(shop->cellObject[static_cast<size_t>(target_)]);
            phase_ = Phase::Closing;
            waitUntil_ = now + 0.8f;  // the label floats up
            return true;
        case Phase::Closing:
            // Close is tapped again after each wait until the panel is gone; a purchase that
            // failed simply leaves a difference of 0.
            if (!panel->activeInHierarchy()) {
                spent_ = goldBefore_ - OnceData::Instance()->_SaveData.mGold;
                phase_ = Phase::Done;
                return false;
            }
            Tap(Named(panel, "Close"));
            return true;
        case Phase::Done:
            break;
    }
    return false;
}

}  // namespace game
