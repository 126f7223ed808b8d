#pragma once
// The result screen. It shows the win or loss banner, counts the trophy change on screen
// while moving trophies between the player and the opponent, offers the gold with three
// buttons (continue; triple gold after a rewarded video; share), flies ten coins into
// the gold counter, and then saves and reloads the game scene (back to the main menu).
// It also counts the finished match in the save's Level, which drives the tutorial.
//
// Payment: the ledger stores the base gold with the trophy count, and a triple-gold
// extra when its coins land (or as the screen goes away). The coins in flight show what
// is still owed: each arriving coin shows its share of the rest (the last one all of
// it), so a triple-gold reward that arrives while coins fly changes the amount, never
// the sum. The screen reloads exactly once, when nothing is owed any more; coins
// arriving after that show nothing. The buttons only act once the trophy count has been
// saved.
#include <string>

#include "game/Engine.h"
#include "game/data/ResultLedger.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIGameOver : public Behaviour {
public:
    static UIGameOver* Instance;

    GameObject* gWin = nullptr;
    GameObject* gLose = nullptr;
    Transform* uiSlider = nullptr;
    Transform* uiTrophy = nullptr;
    Transform* _TrophyPoint = nullptr;
    Transform* _GoldObj = nullptr;
    Text* _RewardText = nullptr;
    Text* _GoldText = nullptr;
    Button* BtnContinue = nullptr;
    Button* BtnContinueX3 = nullptr;
    Button* BtnFx = nullptr;
    const Prefab* EffectGoldPrefab = nullptr;  // "Quillmar/Prefab/EffectGold"
    // English pictures are the scene's; these replace them in the Chinese game.
    std::string continueZh = "Quillmar/Image/49_zh";
    std::string tripleZh = "Quillmar/Image/46_zh";
    std::string winZh = "Quillmar/Image/8_zh";
    std::string loseZh = "Quillmar/Image/29_zh";

    int mGoldReward = 0;      // gold the coins have still to show
    int mGoldRewardVar = 0;   // what the next arriving coin pays
    float mTrophyReward = 0;  // trophy change still to count, signed
    int mPan = 0;             // 1 counting up, -1 down, 0 not counting
    float _latsTime = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Fills the panel for UIManager::mMenuIndex (Win or Failed) and starts the count.
    void ToLayer();
    void SetTrophyAction();
    void ContinueClick();
    void SetAdsShiping();
    void ContinueX3Click();
    void FxClick();
    // Flies ten coins from the pressed button into the gold counter.
    void EffectGold(Transform* start);

    // The trophy count has been saved: the buttons act from now on.
    bool countSaved() const { return countSaved_; }
    // The reload back to the menu has been asked for.
    bool reloadRequested() const { return reloadRequested_; }
    int coinsInFlight() const { return coinsInFlight_; }
    // Stores a triple-gold extra whose coins have not all landed (the player watched the
    // video); nothing when none is owed. Runs as the screen goes away, and when a run is
    // stopped on this screen, before anything reports the save.
    void StoreOwedGold();
    // Results saved and sent back to the menu since the program started (the reload
    // happens at the end of that frame, so watchers count rather than look).
    static int resultsDone() { return resultsDone_; }

private:
    void CoinArrived(const Ref<GameObject>& coin);
    void SettleCount();
    void SetButtonsReady(bool ready);
    void ShowGold();
    static int resultsDone_;
    ResultLedger ledger_;
    int shownGold_ = 0;  // the gold counter: the record's gold less what no coin showed yet
    int coinsInFlight_ = 0;
    bool countSaved_ = false;
    bool reloadRequested_ = false;
    bool filled_ = false;
    int rewardShown_ = 0;  // the gold the caption promises
};

}  // namespace game
