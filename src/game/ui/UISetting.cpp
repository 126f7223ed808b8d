/*
 * Flips the sound and vibration flags in OnceData and passes the other buttons' requests to the
 * host or the ads manager. The panel keeps no copy of the flags: both toggles change the data and
 * then call Refresh, which sets the two marks from it, as does every enable. Start fits the
 * buttons to the language.
 */
#include "game/ui/UISetting.h"

#include "engine/platform/HostActivity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/platform/AudioManager.h"
#include "game/platform/TorvelAdsManager.h"

namespace game {

void UISetting::PlayButton() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Button");
}

// English keeps the scene's own buttons and pictures, so it returns at once. Chinese hides two
// buttons and swaps the pictures of two others; with no GameManager the Chinese form is used.
void UISetting::Start() {
    if (GameManager::Instance && !GameManager::Instance->isChinese) return;
    if (_MoreGameButton) _MoreGameButton->gameObject()->SetActive(false);
    if (_AppraiseButton) _AppraiseButton->gameObject()->SetActive(false);
    if (_SoundButton)
        if (auto* img = _SoundButton->gameObject()->GetComponent<Image>()) img->sprite = kSoundSpriteZh;
    if (_ShockButton)
        if (auto* img = _ShockButton->gameObject()->GetComponent<Image>()) img->sprite = kShockSpriteZh;
}

void UISetting::OnEnable() { Refresh(); }

void UISetting::OnDisable() { HostActivity::Current()->CloseStandIns(); }

void UISetting::Refresh() {
    const OnceData* data = OnceData::Instance();
    if (_soundObj) _soundObj->SetActive(data->bIsSound);
    if (_shockObj) _shockObj->SetActive(data->bIsVibrator);
}

void UISetting::CloseClick() {
    PlayButton();
    gameObject()->SetActive(false);
}

// The click goes first: switching sound off still clicks, switching it on does not.
void UISetting::SoundClick() {
    PlayButton();
    OnceData* data = OnceData::Instance();
    data->bIsSound = !data->bIsSound;
    Refresh();
}

void UISetting::ShockClick() {
    PlayButton();
    OnceData* data = OnceData::Instance();
    data->bIsVibrator = !data->bIsVibrator;
    Refresh();
}

// These open pages of the phone's own; the host shows for a moment what they would open.
void UISetting::MoreGameClick() {
    PlayButton();
    HostActivity::Current()->ShowStandIn(HostActivity::StandIn::MoreGames);
}

void UISetting::FeedBackClick() {
    PlayButton();
    HostActivity::Current()->ShowStandIn(HostActivity::StandIn::Feedback);
}

void UISetting::AppraiseClick() {
    PlayButton();
    HostActivity::Current()->ShowStandIn(HostActivity::StandIn::RateUs);
}

void UISetting::SetYinSi() { TorvelAdsManager::ShowBanner(100); }

}  // namespace game
