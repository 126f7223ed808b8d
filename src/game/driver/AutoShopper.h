#pragma once
// The autoplay's visit to the skin shop, so long runs exercise it. Policy, once per
// main menu (every scene load): when the gold covers the price of a skin the trophies
// have unlocked and the player does not own yet, open the shop, turn to the page of the
// cheapest such skin (the lowest skin id among equal prices, which the shop's order
// makes the next one), tap its cell (buying it puts it in use), then close the shop.
// The shop is opened with the menu's shop button.
// Otherwise the shop stays shut. Every tap is a pointer press on the control, the way a
// finger would, so the shop's own buttons and handlers do the work.
#include <vector>

#include "game/Engine.h"

namespace game {

class UIShop;

class AutoShopper {
public:
    // One fixed step of the visit; true while it is under way (the pilot waits for it).
    bool Step();
    // A new main menu: the next Step may visit the shop again.
    void NewMenu();

    // The skin the policy buys with this save and these tables; -1: none.
    static int NextPurchase();
    // Gold spent in the shop on this menu, so far while the visit is under way.
    int spent() const;

private:
    enum class Phase { Idle, Opening, Paging, Buying, Closing, Done };
    void Tap(GameObject* control);
    bool Pressing();

    Phase phase_ = Phase::Idle;
    int target_ = -1;
    float waitUntil_ = 0;
    float openedAt_ = 0;
    int goldBefore_ = 0;
    int spent_ = 0;
    std::vector<Vector2> taps_;  // pointer down, then up
    size_t tapStep_ = 0;
};

}  // namespace game
