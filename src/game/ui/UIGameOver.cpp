/*
 * Runs the end of a match, from filling the panel to asking for the scene reload. ToLayer picks
 * the rewards and starts the trophy count, FixedUpdate moves the trophies in tenths, and the end
 * of that count saves the record and enables the gold buttons. A button then sends coins through
 * EffectGold, and CoinArrived pays the gold as they land. mPan says whether a count is running,
 * while mGoldReward and coinsInFlight_ together decide what a landing coin is worth. ToLayer has
 * to run after UIManager has set mMenuIndex, because the outcome is read from there.
 */
#include "game/ui/UIGameOver.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/platform/AdManager.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/scenes/Scenes.h"
#include "game/ui/PanelChildren.h"
#include "game/ui/UIGameStart.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr int kCoins = 10;

// Objects left unset in the scene, or without an Image, are passed over, so callers need no checks
// of their own.
void SetSprite(GameObject* g, const std::string& sprite) {
    if (!g) return;
    if (auto* img = g->GetComponent<Image>()) img->sprite = sprite;
}

// Whole counts, halves to even, as the save stores them.
std::string Whole(double v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }

}  // namespace

UIGameOver* UIGameOver::Instance = nullptr;
// Static, so the number survives the scene reload that destroys this panel.
int UIGameOver::resultsDone_ = 0;

void UIGameOver::Awake() {
    Instance = this;
    if (_GoldObj) _GoldText = ChildComponent<Text>(_GoldObj, {0});
    if (BtnContinue) BtnContinue->onClick.AddListener([this] { ContinueClick(); });
    if (BtnContinueX3) BtnContinueX3->onClick.AddListener([this] { SetAdsShiping(); });
    if (BtnFx) BtnFx->onClick.AddListener([this] { FxClick(); });
    // Without a GameManager the pictures set in the scene stay.
    const GameManager* gm = GameManager::Instance;
    if (gm && gm->isChinese) {
        if (BtnContinue) SetSprite(BtnContinue->gameObject(), continueZh);
        if (BtnContinueX3) SetSprite(BtnContinueX3->gameObject(), tripleZh);
        SetSprite(gWin, winZh);
        SetSprite(gLose, loseZh);
    }
}

void UIGameOver::OnEnable() { TorvelAdsManager::CloseBanner(0); }

void UIGameOver::OnDestroy() {
    // A panel from a newly loaded scene may already have registered itself; clearing without this
    // test would wipe its pointer.
    if (Instance == this) Instance = nullptr;
}

void UIGameOver::ToLayer() {
    if (filled_) return;  // one result per match
    filled_ = true;
    OnceData* data = OnceData::Instance();
    ReqData& save = data->_SaveData;
    GameManager* gm = GameManager::Instance;
    // Keeps FixedUpdate idle until SetTrophyAction has set the direction of the count.
    mPan = 0;
    if (_GoldText) _GoldText->text = std::to_string(save.mGold);
    if (uiSlider) {
        uiSlider->gameObject()->SetActive(true);
        if (auto* r = uiSlider->gameObject()->GetComponent<RectTransform>()) r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    }
    if (uiTrophy) {
        if (auto* r = uiTrophy->gameObject()->GetComponent<RectTransform>()) r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        if (_TrophyPoint) {
            uiTrophy->SetParent(_TrophyPoint, false);
            uiTrophy->SetLocalPosition(Vector3(0));
        }
    }
    const bool win = UIManager::Instance && UIManager::Instance->mMenuIndex == UIManager::EnumMenu::Win;
    // The screen recording of the match ends with it.
    AdManager::Instance()->ShowLuEnd();
    GameObject* banner = win ? gWin : gLose;
    // Moving the bar under the banner keeps its place in the world, so its local position has to
    // be set again afterwards, further down.
    if (uiSlider && banner) uiSlider->SetParent(banner->transform(), true);
    if (gWin) gWin->SetActive(win);
    if (gLose) gLose->SetActive(!win);
    if (win) {
        mGoldReward = 30;
        // The winner takes at most what the opponent has: 4 trophies give 4, 12 give 7. Without a
        // GameManager the full 7 is used.
        const float theirs = gm ? gm->P_Then.mTrophy : 7.0f;
        mTrophyReward = theirs < 7 ? theirs : 7.0f;
    } else {
        mGoldReward = 10;
        // A loss is capped in the same way by the player's own trophies: with 3 the change is -3,
        // with 20 it is -7, and with none it is zero, which SetTrophyAction finishes at once.
        mTrophyReward = save.mTrophy < 7 ? -static_cast<float>(save.mTrophy) : -7.0f;
    }
    // Never below 0, and a stored value at the int floor cannot wrap round.
    save.mPowerWave = save.mPowerWave > 0 ? save.mPowerWave - 1 : 0;
    mGoldRewardVar = mGoldReward / kCoins;
    if (_RewardText) _RewardText->text = std::to_string(mGoldReward) + " won!";
    if (uiSlider) uiSlider->SetLocalPosition(Vector3(0, -170, 0));
    UIGameStart::SetTrophyData(uiTrophy);
    // The count starts with the result, so it has always finished (and been saved)
    // before a button can pay out the gold.
    SetButtonsReady(false);
    // Has to come last: a change of zero makes this call enable the buttons at once, and disabling
    // them afterwards would leave them dead.
    SetTrophyAction();
}

void UIGameOver::SetButtonsReady(bool ready) {
    for (Button* b : {BtnContinue, BtnContinueX3})
        if (b) b->interactable = ready;
}

void UIGameOver::SetTrophyAction() {
    // The sign of the change becomes the direction. Zero means that FixedUpdate has nothing to
    // count, so this method has to do the final save itself.
    mPan = mTrophyReward < 0 ? -1 : mTrophyReward > 0 ? 1 : 0;
    _latsTime = Time::time();
    // The player's change text and the opponent's mirror of it float away.
    const std::string amount = Whole(std::fabs(mTrophyReward));
    // The two texts are found by child position under the bar, so the order of its children in the
    // scene must not change.
    Text* texts[2] = {uiSlider ? ChildComponent<Text>(uiSlider, {1, 2}) : nullptr,
                      uiSlider ? ChildComponent<Text>(uiSlider, {2, 2}) : nullptr};
    // The sign is written separately because the amount is absolute: a win of 7 reads "+7" for the
    // player and "-7" for the opponent.
    if (texts[0]) texts[0]->text = (mPan > 0 ? "+" : mPan < 0 ? "-" : "") + amount;
    if (texts[1]) texts[1]->text = (mPan > 0 ? "-" : "+") + amount;
    for (Text* t : texts) {
        if (!t) continue;
        GameObject* g = t->gameObject();
        g->SetActive(true);
        Transform* tr = g->transform();
        DOLocalMove(tr, tr->localPosition() + Vector3(0, 50, 0), 2.2f);
        DOScale(tr, Vector3(1.4f), 2.2f);
        DOFade(t, 0, 2.2f);
    }
    // Counters stop at the int limits rather than wrap round on a record of years.
    OnceData::Instance()->_SaveData.Level = SaturatingAdd(OnceData::Instance()->_SaveData.Level, 1);
    if (mPan == 0) {
        OnceData::Instance()->Save();
        countSaved_ = true;
        SetButtonsReady(true);
    }
}

void UIGameOver::FixedUpdate() {
    // At most one tick per call, and only when more than 0.01 s have passed since the last. A
    // change of 7 takes about 70 ticks, so the count lasts at least about 0.7 s.
    if (mPan == 0 || Time::time() - _latsTime <= 0.01f) return;
    _latsTime = Time::time();
    OnceData* data = OnceData::Instance();
    ReqData& save = data->_SaveData;
    GameManager* gm = GameManager::Instance;
    // One signed tick is added to the player, taken from the opponent and taken from the rest, so
    // trophies move between the sides and the rest approaches zero from either direction.
    const float tick = static_cast<float>(mPan) * 0.1f;
    save.mTrophy += tick;
    if (gm) gm->P_Then.mTrophy -= tick;
    mTrophyReward -= tick;
    UIGameStart::SetTrophyData(uiTrophy);
    // Children 3 and 4 are the trophy plates that UIReady::Pairing hangs on the bar, the player's
    // first. Changing the order there would swap the two numbers here.
    if (auto* t = uiSlider ? ChildComponent<Text>(uiSlider, {3, 0}) : nullptr) t->text = Whole(save.mTrophy);
    if (auto* t = uiSlider ? ChildComponent<Text>(uiSlider, {4, 0}) : nullptr) t->text = Whole(gm ? gm->P_Then.mTrophy : 0);
    // The rest is tested by its sign, not for equality: 0.1 has no exact binary form, so the rest
    // can step past zero without hitting it.
    if ((mTrophyReward <= 0 && mPan > 0) || (mTrophyReward >= 0 && mPan < 0)) {
        data->Save();
        mPan = 0;
        countSaved_ = true;
        SetButtonsReady(true);
    }
}

// Whatever the count has not reached yet is added at once and saved.
void UIGameOver::SettleCount() {
    // After a finished count mPan is 0, and this returns without saving.
    if (mPan == 0) return;
    OnceData* data = OnceData::Instance();
    data->_SaveData.mTrophy += mTrophyReward;
    if (GameManager* gm = GameManager::Instance) gm->P_Then.mTrophy -= mTrophyReward;
    mTrophyReward = 0;
    mPan = 0;
    data->Save();
    countSaved_ = true;
}

void UIGameOver::ContinueClick() {
    if (!countSaved_ || reloadRequested_) return;
    PlayButtonSound();
    // One press sends one set of coins. The triple button stays usable, so its reward can still
    // arrive while these coins fly.
    if (BtnContinue) BtnContinue->interactable = false;
    EffectGold(BtnContinue ? BtnContinue->gameObject()->transform() : nullptr);
}

void UIGameOver::SetAdsShiping() {
    if (!countSaved_ || reloadRequested_) return;
    TorvelAdsManager::ShowVideo(this, [this] { ContinueX3Click(); });
}

void UIGameOver::ContinueX3Click() {
    // Checked again although the button was checked before the video: coins from the continue
    // button may have landed and asked for the reload in the meantime.
    if (reloadRequested_) return;
    PlayButtonSound();
    // Triples what is still owed, not the first reward. If four of ten coins have paid 12 of 30,
    // the remaining 18 become 54, and the sixteen coins then in flight bring the total to 66.
    mGoldReward = SaturatingMul(mGoldReward, 3);
    mGoldRewardVar = mGoldReward / kCoins;
    if (BtnContinueX3) BtnContinueX3->interactable = false;
    EffectGold(BtnContinueX3 ? BtnContinueX3->gameObject()->transform() : nullptr);
}

void UIGameOver::FxClick() {
    // The share bonus is paid once a host reports the recording shared; this game's
    // short-video wrapper never does, so the button stays as it is.
    AdManager::Instance()->ShowLuFengxiang([self = Ref<UIGameOver>(this)] {
        // The answer may come after the panel is gone; the Ref then yields null and nothing is
        // paid.
        UIGameOver* over = self.get();
        if (!over) return;
        OnceData* data = OnceData::Instance();
        data->_SaveData.mGold = SaturatingAdd(data->_SaveData.mGold, 100);
        if (over->_GoldText) over->_GoldText->text = std::to_string(data->_SaveData.mGold);
        data->Save();
        if (over->BtnFx) over->BtnFx->interactable = false;
    });
}

void UIGameOver::EffectGold(Transform* start) {
    if (!_GoldObj) return;
    const Vector3 from = start ? start->position() : _GoldObj->position();
    for (int i = 0; i < kCoins; ++i) {
        GameObject* coin = EffectGoldPrefab ? EffectGoldPrefab->Instantiate(from, IdentityRotation())
                                            : GameObject::Create("EffectGold");
        coin->transform()->SetParent(_GoldObj, true);
        // Set after the parent, so that the local positions below are measured from the counter
        // and local zero is the place where the coin lands.
        coin->transform()->SetPosition(from);
        // Rolls 0 to 4 give -1 and 5 to 9 give 1, so both directions are equally likely. With 25
        // to 109 units on each axis, no coin bursts straight along an axis.
        const int s1 = Random::RangeInclusive(0, 9) < 5 ? -1 : 1;
        const int s2 = Random::RangeInclusive(0, 9) < 5 ? -1 : 1;
        const int d1 = Random::RangeInclusive(25, 109);
        const int d2 = Random::RangeInclusive(25, 109);
        const float spread = Random::Range(0.3f, 0.7f);
        Transform* t = coin->transform();
        const Vector3 burst = t->localPosition() + Vector3(static_cast<float>(s1 * d1), static_cast<float>(s2 * d2), 0);
        // Coins need at least 1.3 s to land, so all ten are counted before the first one takes its
        // share.
        ++coinsInFlight_;
        Ref<GameObject> ref(coin);
        auto seq = DOSequence();
        seq->Append(DOLocalMove(t, burst, spread));
        seq->Append(DOLocalMove(t, Vector3(0), 1.0f));
        seq->AppendCallback([self = Ref<UIGameOver>(this), ref] {
            if (self) self->CoinArrived(ref);
        });
    }
}

// The arriving coin is taken off the count first, hence the + 1 in the division. With 30 owed and
// ten coins in flight, the first leaves nine and pays 30 / 10 = 3. The last pays the whole rest,
// so gold lost to integer division is made up there.
void UIGameOver::CoinArrived(const Ref<GameObject>& coin) {
    if (GameObject* g = coin.get()) GameObject::Destroy(g);
    if (coinsInFlight_ > 0) --coinsInFlight_;
    if (reloadRequested_) return;
    OnceData* data = OnceData::Instance();
    // This coin's share of what is still owed; the last coin in flight pays the rest.
    const int pay = coinsInFlight_ == 0 ? mGoldReward : mGoldReward / (coinsInFlight_ + 1);
    data->_SaveData.mGold = SaturatingAdd(data->_SaveData.mGold, pay);
    mGoldReward -= pay;
    mGoldRewardVar = coinsInFlight_ > 0 ? mGoldReward / coinsInFlight_ : 0;
    if (_GoldText) _GoldText->text = std::to_string(data->_SaveData.mGold);
    if (mGoldReward > 0 && coinsInFlight_ > 0) return;
    SettleCount();
    // SettleCount returns without saving when the count is already over, so the gold needs this
    // save of its own.
    data->Save();
    // Set before the load is asked for; from here on, late coins, clicks and video rewards end at
    // their own checks of this flag.
    reloadRequested_ = true;
    ++resultsDone_;
    SceneManager::LoadScene(kGameScene);
}

}  // namespace game
