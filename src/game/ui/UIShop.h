#pragma once
// The skin shop, a panel over the main menu: the 27 unit skins on three pages of nine
// cells. A skin is locked until the trophies reach its row's Trophy, is then for sale
// for StoreMoney gold (a price below 1: owned from the start), and once owned can be put
// in use; exactly one skin is in use, and the player's units and the preview unit beside
// the cells wear it. A rewarded video grants 50 gold.
//
// Skin states live in the save record (ReqData::ArrShopEnemy): 0 locked, 1 for sale,
// 2 owned, 3 in use. A cell's children, by index: 0 the icon (RawImage), 1 the lock tag
// (its child 0 the trophies needed), 3 the in-use mark, 4 the price tag (its child 0 the
// price). A page's child 0 is its title.
#include <string>
#include <vector>

#include "game/Engine.h"

namespace engine {
class Text;
}

namespace game {

class Enemy;

class UIShop : public Behaviour {
public:
    static constexpr const char* kIconPath = "Quillmar/RenderTexture/enemyIcon_";

    Enemy* _Enemy = nullptr;                 // the preview unit (scene)
    engine::Text* EffectPrefab = nullptr;    // the floating label over a tapped cell (scene)
    std::vector<GameObject*> pageObject;     // page p holds cells 9p .. 9p + 8 (scene)
    std::vector<GameObject*> cellObject;     // 27 cells in skin-id order, each with a button (scene)
    int mPageIndex = 0;                      // the page shown

    void Awake() override;
    // Every opening: unlocks what the trophies reach, makes free skins owned, shows the
    // page of the skin in use and taps it (which saves and rebuilds the preview army).
    void OnEnable() override;

    // Steps the page by `_arround` (+1 / -1 from the arrows, 0 to refresh), wrapping
    // around at both ends.
    void SetPage(int _arround);
    // A tap on a cell: the label, a purchase when the skin is for sale and affordable, and
    // an owned skin goes into use.
    void CellClick(int id);
    void CloseClick();
    // Asks for a rewarded video whose reward is SetAddCion.
    void SetAds();
    // The second video-gold button: its request goes to the advertisement facade, which
    // shows nothing, so it only clicks.
    void BuyVideoGold();

    void SetCell(GameObject* _cell, int _state, int i);
    void SetEffect(Transform* _trans, int _id);
    void SetEnemyMater(int _enemyID);

    // The reward of the shop's video: a click, 50 gold, saved. It needs nothing of the
    // shop, so a reward that arrives after the scene was reloaded (the shop destroyed)
    // still lands in the save record.
    static void SetAddCion();

    // The floating label's texts, in the game's language.
    static std::string LockedText();
    static std::string NoGoldText();
    static std::string SelectedText();

private:
    void PlayButton() const;
    const std::vector<int>& States() const;
};

}  // namespace game
