#include "game/ui/UIGameOver.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/StoreError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/GameManager.h"
#include "game/core/SceneNames.h"
#include "game/data/OnceData.h"
#include "game/platform/AdManager.h"
#include "game/platform/TorvelAdsManager.h"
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
std::string Whole(double v) { return std::to_string(SaturatingRound(v)); }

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

// A triple-gold extra whose coins have not all landed is stored as the screen goes
// (Back, a reload): the player watched the video.
void UIGameOver::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    StoreOwedGold();
}

void UIGameOver::StoreOwedGold() {
    if (ledger_.extraOwed() <= 0) return;
    try {
        ledger_.StoreExtra(*OnceData::Instance());
        // Stored now, while its failure is still this screen's to report.
        OnceData::Store().Flush();
    } catch (const StoreError& e) {
        LogError(std::string("the triple gold could not be saved: ") + e.what());
    }
}

void UIGameOver::ToLayer() {
    if (filled_) return;  // one result per match
    filled_ = true;
    OnceData* data = OnceData::Instance();
    GameManager* gm = GameManager::Instance;
    mPan = 0;
    shownGold_ = data->_SaveData.mGold;
    ShowGold();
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
    if (uiSlider && banner) uiSlider->SetParent(banner->transform(), true);
    if (gWin) gWin->SetActive(win);
    if (gLose) gLose->SetActive(!win);
    // Without a match manager the opponent counts as a full 7.
    ledger_.Open(*data, win, gm ? gm->P_Then.mTrophy : 7.0f);
    mGoldReward = ledger_.baseGold();
    mTrophyReward = ledger_.trophyReward();
    mGoldRewardVar = mGoldReward / kCoins;
    rewardShown_ = mGoldReward;
    if (_RewardText) _RewardText->text = std::to_string(rewardShown_) + " won!";
    if (uiSlider) uiSlider->SetLocalPosition(Vector3(0, -170, 0));
    UIGameStart::SetTrophyData(uiTrophy);
    // The count starts with the result, so it has always finished (and been saved)
    // before a button can pay out the gold.
    SetButtonsReady(false);
    SetTrophyAction();
}

void UIGameOver::SetButtonsReady(bool ready) {
    for (Button* b : {BtnContinue, BtnContinueX3})
        if (b) b->interactable = ready;
}

void UIGameOver::ShowGold() {
    if (_GoldText) _GoldText->text = std::to_string(shownGold_);
}

void UIGameOver::SetTrophyAction() {
    mPan = mTrophyReward < 0 ? -1 : mTrophyReward > 0 ? 1 : 0;
    _latsTime = Time::time();
    // The player's change text and the opponent's mirror of it float away.
    const std::string amount = Whole(std::fabs(mTrophyReward));
    Text* texts[2] = {uiSlider ? ChildComponent<Text>(uiSlider, {1, 2}) : nullptr,
                      uiSlider ? ChildComponent<Text>(uiSlider, {2, 2}) : nullptr};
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
    // Nothing to count: the ledger stored the result as it opened.
    if (ledger_.countStored()) {
        mPan = 0;
        countSaved_ = true;
        SetButtonsReady(true);
    }
}

void UIGameOver::FixedUpdate() {
    if (mPan == 0 || Time::time() - _latsTime <= 0.01f) return;
    _latsTime = Time::time();
    OnceData* data = OnceData::Instance();
    GameManager* gm = GameManager::Instance;
    const float tick = static_cast<float>(mPan) * 0.1f;
    const bool done = ledger_.CountTick(*data, tick);
    if (gm) gm->P_Then.mTrophy -= tick;
    mTrophyReward = ledger_.trophyReward();
    UIGameStart::SetTrophyData(uiTrophy);
    if (auto* t = uiSlider ? ChildComponent<Text>(uiSlider, {3, 0}) : nullptr) t->text = Whole(data->_SaveData.mTrophy);
    if (auto* t = uiSlider ? ChildComponent<Text>(uiSlider, {4, 0}) : nullptr) t->text = Whole(gm ? gm->P_Then.mTrophy : 0);
    if (done) {
        mPan = 0;
        countSaved_ = true;
        SetButtonsReady(true);
    }
}

// Whatever the count has not reached yet is added at once and saved.
void UIGameOver::SettleCount() {
    if (mPan == 0) return;
    if (GameManager* gm = GameManager::Instance) gm->P_Then.mTrophy -= mTrophyReward;
    ledger_.SettleCount(*OnceData::Instance());
    mTrophyReward = 0;
    mPan = 0;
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
    if (reloadRequested_) return;
    PlayButtonSound();
    const int tripled = SaturatingMul(mGoldReward, 3);
    ledger_.AddExtra(tripled - mGoldReward);
    // The caption shows the match's whole reward once tripled: what the coins already
    // paid and three times what was still owed.
    rewardShown_ = SaturatingAdd(rewardShown_, tripled - mGoldReward);
    if (_RewardText) _RewardText->text = std::to_string(rewardShown_) + " won!";
    mGoldReward = tripled;
    mGoldRewardVar = mGoldReward / kCoins;
    if (BtnContinueX3) BtnContinueX3->interactable = false;
    EffectGold(BtnContinueX3 ? BtnContinueX3->gameObject()->transform() : nullptr);
}

void UIGameOver::FxClick() {
    // The share bonus is paid once a host reports the recording shared; this game's
    // short-video wrapper never does, so the button stays as it is.
    AdManager::Instance()->ShowLuFengxiang([self = Ref<UIGameOver>(this)] {
        UIGameOver* over = self.get();
        if (!over) return;
        OnceData* data = OnceData::Instance();
        data->AddGold(100);
        over->shownGold_ = SaturatingAdd(over->shownGold_, 100);
        over->ShowGold();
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

void UIGameOver::CoinArrived(const Ref<GameObject>& coin) {
    if (GameObject* g = coin.get()) GameObject::Destroy(g);
    if (coinsInFlight_ > 0) --coinsInFlight_;
    if (reloadRequested_) return;
    OnceData* data = OnceData::Instance();
    // This coin's share of what is still to show; the last coin in flight shows the rest.
    // The base gold is already stored with the trophies; the extra is stored below.
    const int pay = coinsInFlight_ == 0 ? mGoldReward : mGoldReward / (coinsInFlight_ + 1);
    shownGold_ = SaturatingAdd(shownGold_, pay);
    mGoldReward -= pay;
    mGoldRewardVar = coinsInFlight_ > 0 ? mGoldReward / coinsInFlight_ : 0;
    ShowGold();
    if (mGoldReward > 0 && coinsInFlight_ > 0) return;
    SettleCount();
    ledger_.StoreExtra(*data);
    data->Save();
    reloadRequested_ = true;
    ++resultsDone_;
    SceneManager::LoadScene(kGameScene);
}

}  // namespace game
