/*
 * Runs a staged opponent search on a timer, turns it into the match display and then mirrors the
 * state of the match. OnEnable fills the player's plate and starts the timer; Pairing counts its
 * ticks in mLoadingIndex and by that count redraws the rival, plays the change and lifts the
 * pause. FixedUpdate separately copies the wall's position to the bar. The hint layer is driven
 * from outside: Awake hooks HelpPlayer and DicePlayer up to SetHelpState, and CloseHelpClick ends
 * the tutorial by clearing GameManager::mHelp. Awake has to come first, as it finds the child
 * widgets the other methods use.
 */
#include "game/ui/UIReady.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/ai/HelpPlayer.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/data/RankRule.h"
#include "game/dice/DicePlayer.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/ui/HelpFrame.h"
#include "game/ui/PanelChildren.h"

namespace game {

namespace {

void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// std::to_string on the double itself would print six decimals, 12 as 12.000000.
std::string TrophyText(double v) { return std::to_string(SaturatingRound(v)); }

}  // namespace

UIReady* UIReady::Instance = nullptr;

// The name given here must match the string in InvokeRepeating and CancelInvoke, which reach the
// method by that name.
UIReady::UIReady() { Expose("Pairing", [this] { Pairing(); }); }

void UIReady::Awake() {
    Instance = this;
    // The hand follows the assist player's finger and the lesson's die.
    HelpPlayer::OnHand = [](HelpPlayer::HandMove move, float moveLong) {
        // Neither hook captures the panel; both look Instance up when called, so a call after
        // OnDestroy does nothing.
        if (!Instance) return;
        const EnumHelpState state = move == HelpPlayer::HandMove::Down   ? EnumHelpState::TochDown
                                    : move == HelpPlayer::HandMove::Move ? EnumHelpState::TouchMove
                                                                         : EnumHelpState::TouchUp;
        Instance->SetHelpState(state, moveLong);
    };
    DicePlayer::OnLessonMoment = [](DicePlayer::LessonMoment moment) {
        if (!Instance) return;
        Instance->SetHelpState(moment == DicePlayer::LessonMoment::Landed ? EnumHelpState::HideHead : EnumHelpState::OverOnce, 0);
    };
    // The hint parts are found by child index: 0 hand, 1 waiting hint, 2 mask. Inside the mask, 0
    // to 3 are the dark pieces FrameHelp sizes, 4 the text and 5 the close button. Reordering the
    // children in the scene breaks these lookups.
    if (_HelpLayer) {
        _HelpHand = ChildComponent<Image>(_HelpLayer, {0});
        _HelpWaiting = ChildObject(_HelpLayer, 1);
        _HelpMask = ChildComponent<CanvasGroup>(_HelpLayer, {2});
        if (_HelpHand) {
            _HelpHand->gameObject()->SetActive(false);
            // The rest position is read before any drag, because TouchMove measures its offsets
            // from it.
            _HelpHandDefaultVec = _HelpHand->gameObject()->transform()->localPosition();
        }
        Show(_HelpWaiting, false);
        if (_HelpMask) {
            Transform* mask = _HelpMask->gameObject()->transform();
            _HelpText = ChildComponent<Text>(mask, {4});
            _HelpCloseButton = ChildComponent<Button>(mask, {5});
            _HelpMask->gameObject()->SetActive(false);
        }
        if (_HelpCloseButton) {
            _HelpCloseButton->onClick.AddListener([this] { CloseHelpClick(); });
            _HelpCloseButton->gameObject()->SetActive(false);
        }
    }
    if (_SliderTransform) {
        _slider = ChildComponent<Slider>(_SliderTransform, {0});
        if (Transform* bar = _SliderTransform->GetChild(0)) {
            thenLoading = ChildComponent<Image>(bar, {0});
            myLoading = ChildComponent<Image>(bar, {1, 0});
        }
        _SliderTransform->gameObject()->SetActive(false);
    }
}

void UIReady::OnDestroy() {
    // A newer panel may already have taken Instance; only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void UIReady::OnEnable() {
    // A second run would start another repeating Pairing on the same tick counter.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    GameManager* gm = GameManager::Instance;
    const ReqData& save = OnceData::Instance()->_SaveData;
    if (gm) {
        const Color mine = gm->GetPlayerColor(true), theirs = gm->GetPlayerColor(false);
        if (auto* plate = ChildComponent<Image>(myName, {0})) plate->color = mine;
        if (auto* plate = ChildComponent<Image>(thenName, {0})) plate->color = theirs;
        if (myImage) myImage->color = mine;
        if (_PairingMyPortrait) _PairingMyPortrait->color = mine;
        if (_PairingThenPortrait) _PairingThenPortrait->color = theirs;
        if (thenImage) thenImage->color = theirs;
        if (myLoading) myLoading->color = mine;
        if (thenLoading) thenLoading->color = theirs;
    }
    if (auto* t = ChildComponent<Text>(myName, {0, 0})) t->text = save.myPlayerName;
    if (auto* t = ChildComponent<Text>(myName, {1, 0})) t->text = TrophyText(save.mTrophy);
    if (myImage) Show(ChildObject(myImage->gameObject()->transform(), 1), false);
    if (thenImage) Show(ChildObject(thenImage->gameObject()->transform(), 1), false);
    // The bar only displays: FixedUpdate sets its value, so the player must not drag it.
    if (_slider) _slider->interactable = false;
    InvokeRepeating("Pairing", 1.0f, 0.2f);
}

// Tick n comes at 1.0 + 0.2 * (n - 1) seconds. Ticks 1 to 7 redraw the rival, and the draw of tick
// 7 (2.2 s) stays. Tick 8 (2.4 s) starts the change to the match display. Ticks 9 and 10 do
// nothing, which leaves its 0.5 s tweens time to end at about 2.9 s, before tick 11 (3.0 s) moves
// the trophy plates and starts the match.
void UIReady::Pairing() {
    const int n = ++mLoadingIndex;
    GameManager* gm = GameManager::Instance;
    if (n <= 7) {
        if (auto* t = ChildComponent<Text>(thenName, {0, 0})) t->text = GetChinessName();
        const RankRule::Range range = RankRule::OpponentTrophies(OnceData::Instance()->_SaveData.mTrophy);
        const int trophies = Random::RangeInclusive(range.lo, range.hi);
        // The number shown is also stored as the rival's trophies, so plate and match data agree.
        if (gm) gm->P_Then.mTrophy = static_cast<float>(trophies);
        if (auto* text = ChildComponent<Text>(thenName, {1, 0})) text->text = std::to_string(trophies);
    } else if (n == 8) {
        if (animator) animator->SetBool("isStar", true);
        PlayStarAnimation();
    } else if (n == 11) {
        // The trophy plates join the bar: the result screen counts on them there.
        for (Transform* plate : {myName ? myName->GetChild(1) : nullptr, thenName ? thenName->GetChild(1) : nullptr})
            if (plate && _SliderTransform) plate->SetParent(_SliderTransform, true);
        if (gm) gm->isPause = false;
        CancelInvoke("Pairing");
        SetHelpState(EnumHelpState::Waiting, 0);
    }
}

// The search gives way to the match display: the backdrop fades, the plates slide to the
// top of the screen and the bar springs into view, all within 0.5 s.
void UIReady::PlayStarAnimation() {
    if (_PairingGroup) {
        // The completion holds a Ref and tests it, since the backdrop may be destroyed before the
        // fade ends.
        DOFade(_PairingGroup, 0, 0.45f)->OnComplete([g = Ref<GameObject>(_PairingGroup->gameObject())] {
            if (g) g->SetActive(false);
        });
    }
    // The plates go up into the match display's layer, which keeps clear of a phone's
    // notch (scaled to fit it); they take its scale on the way.
    for (Transform* plate : {myName, thenName})
        if (plate && _HudLayer && plate->parent() != _HudLayer) {
            plate->SetParent(_HudLayer, true);
            DOScale(plate, Vector3(1), 0.5f);
        }
    // The targets are places in _HudLayer, so the moves must come after the plates have joined it.
    if (myName) DOLocalMove(myName, Vector3(_MyPlateMatchAt, 0), 0.5f);
    if (thenName) DOLocalMove(thenName, Vector3(_ThenPlateMatchAt, 0), 0.5f);
    if (_SliderTransform) {
        _SliderTransform->gameObject()->SetActive(true);
        // The bar starts at 60% size and grows to full; without a CanvasGroup it does so with no
        // fade.
        _SliderTransform->SetLocalScale(Vector3(0.6f));
        DOScale(_SliderTransform, Vector3(1), 0.45f);
        if (auto* group = _SliderTransform->gameObject()->GetComponent<CanvasGroup>()) {
            group->alpha = 0;
            DOFade(group, 1, 0.4f);
        }
    }
}

std::string UIReady::GetChinessName() {
    const auto& names = OnceData::Instance()->_NameInfo;
    // An empty table has no valid index to draw, so the name stays blank.
    if (names.empty()) return "";
    const NameInfo& row = names[static_cast<size_t>(Random::RangeExclusive(0, static_cast<int>(names.size())))];
    const GameManager* gm = GameManager::Instance;
    // Without a GameManager the Chinese name is used, the same default as in LessonText.
    return (!gm || gm->isChinese) ? row.chinese : row.english;
}

void UIReady::FixedUpdate() {
    // Maps the wall's -1..1 to the slider's 0..1: 0.2 gives 0.6, and a missing wall gives the
    // middle, 0.5. At exactly 0.5 neither side's leading mark shows.
    const float x = (CenterWall::Instance ? CenterWall::Instance->GetLongProp() : 0.0f) * 0.5f + 0.5f;
    if (_slider) _slider->SetValue(x);
    if (myImage) Show(ChildObject(myImage->gameObject()->transform(), 0), x > 0.5f);
    if (thenImage) Show(ChildObject(thenImage->gameObject()->transform(), 0), x < 0.5f);
    // Nothing here hides the losing mark again: once the wall has reached an end, it stays on.
    if (x >= 1 && thenImage) Show(ChildObject(thenImage->gameObject()->transform(), 1), true);
    if (x <= 0 && myImage) Show(ChildObject(myImage->gameObject()->transform(), 1), true);
}

std::string UIReady::LessonText(int step) {
    const GameManager* gm = GameManager::Instance;
    const bool zh = !gm || gm->isChinese;
    switch (step) {
        case 1: return zh ? "请掷骰子" : "Please roll the dice";
        case 2: return zh ? "瞄准敌人" : "Aim at the enemy";
        case 3: return zh ? "借助道具" : "Use buff";
        default: return "";
    }
}

void UIReady::SetHelpState(EnumHelpState state, float moveLong) {
    GameManager* gm = GameManager::Instance;
    // Once OnHelpClosed has set mHelp to 0, late calls from the hooks stop here.
    if (!gm || gm->mHelp < 1) return;
    const int s = static_cast<int>(state);
    if (s < 0 || s > 5) return;
    switch (state) {
        case EnumHelpState::Waiting:
            FrameHelp();
            Show(_HelpWaiting, true);
            break;
        case EnumHelpState::TochDown: {
            if (_HelpHand) {
                _HelpHand->sprite = "Quillmar/Image/im_hand";
                _HelpHand->gameObject()->SetActive(true);
            }
            // The waiting hint doubles as a latch: only the first touch after Waiting sets the
            // lesson and opens the mask. Later touches find it hidden and just show the hand.
            if (!_HelpWaiting || !_HelpWaiting->activeSelf()) break;
            const std::string lesson = LessonText(gm->GetHelpID());
            if (_HelpText && !lesson.empty()) _HelpText->text = lesson;
            _HelpWaiting->SetActive(false);
            FrameHelp();
            if (_HelpMask) {
                _HelpMask->gameObject()->SetActive(true);
                DOFade(_HelpMask, 1, 0.5f);
            }
            break;
        }
        case EnumHelpState::TouchMove:
            if (_HelpHand)
                _HelpHand->gameObject()->transform()->SetLocalPosition(
                    Vector3(_HelpHandDefaultVec.x, _HelpHandDefaultVec.y - moveLong, _HelpHandDefaultVec.z));
            break;
        case EnumHelpState::TouchUp:
            if (_HelpHand) _HelpHand->sprite = "Quillmar/Image/im_hand_up";
            break;
        case EnumHelpState::HideHead:
            if (_HelpHand) _HelpHand->gameObject()->SetActive(false);
            break;
        case EnumHelpState::OverOnce: {
            // Lesson 1 gives 2, lesson 2 gives 12 and lesson 3 gives 22, all still past the gate
            // at the top.
            gm->mHelp = gm->GetHelpID() * 10 - 8;
            // A button already showing is left alone, so a later die does not restart its fade.
            if (!_HelpCloseButton || _HelpCloseButton->gameObject()->activeSelf()) break;
            _HelpCloseButton->gameObject()->SetActive(true);
            if (auto* img = _HelpCloseButton->gameObject()->GetComponent<Image>()) {
                img->color = Color(1, 1, 1, 0);
                DOFade(img, 1, 0.5f);
            }
            break;
        }
    }
}

void UIReady::FrameHelp() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->cameraGame) return;
    std::vector<Vector3> pads;
    if (DJManager::Instance)
        for (const DJ* pad : DJManager::Instance->DJList) pads.push_back(pad->transform()->position());
    const float wallZ = CenterWall::Instance ? CenterWall::Instance->transform()->position().z : 0.0f;
    const HelpFrame f = HelpFrame::Compute(*gm->cameraGame, gm->MAP_WIDE, gm->MAP_HIGHT, wallZ, pads);
    if (_HelpWaiting) RectTransform::Of(_HelpWaiting)->SetAnchoredPosition(f.waitingAt);
    if (!_HelpMask) return;
    // The four dark pieces round the lit window: above, below, left and right of it.
    Transform* mask = _HelpMask->gameObject()->transform();
    // Half the width and height of the hint layer, whose origin is its centre. With a lit window
    // of x -200..200 and y -300..400, the upper piece is 1080 by 560 centred at (0, 680), and the
    // left one 340 by 700 at (-370, 50).
    const float w = 540, h = 960;
    const Rect& lit = f.lit;
    const Rect pieces[] = {Rect::MinMax(-w, lit.yMax(), w, h), Rect::MinMax(-w, -h, w, lit.yMin()),
                           Rect::MinMax(-w, lit.yMin(), lit.xMin(), lit.yMax()),
                           Rect::MinMax(lit.xMax(), lit.yMin(), w, lit.yMax())};
    for (int i = 0; i < 4; ++i) {
        Transform* piece = mask->GetChild(i);
        if (!piece) continue;
        RectTransform* rt = RectTransform::Of(piece->gameObject());
        // A window reaching past the layer's edge would give a negative size: xMax 600 makes the
        // right piece -60 wide, which becomes 0.
        rt->SetSizeDelta({std::max(0.0f, pieces[i].width), std::max(0.0f, pieces[i].height)});
        rt->SetAnchoredPosition(pieces[i].center());
    }
    if (_HelpText) RectTransform::Of(_HelpText->gameObject())->SetAnchoredPosition(f.textAt);
    if (_HelpCloseButton) RectTransform::Of(_HelpCloseButton->gameObject())->SetAnchoredPosition(f.buttonAt);
}

void UIReady::CloseHelpClick() {
    PlayButtonSound();
    // Blocks a second click while the mask takes 0.5 s to fade; the tutorial ends only when the
    // fade completes.
    if (_HelpCloseButton) _HelpCloseButton->interactable = false;
    if (!_HelpMask) {
        OnHelpClosed();
        return;
    }
    DOFade(_HelpMask, 0, 0.5f)->OnComplete([self = Ref<UIReady>(this)] {
        if (self) self->OnHelpClosed();
    });
}

void UIReady::OnHelpClosed() {
    GameManager* gm = GameManager::Instance;
    // Makes closing a one-time step: a repeated call finds mHelp at 0 and leaves.
    if (!gm || gm->mHelp <= 0) return;
    gm->mHelp = 0;
    if (DicePlayer* die = gm->P_My._Dice) die->SetMaterial();
    LogInfo("the guided tutorial is closed; a regular match starts");
    if (_HelpLayer) _HelpLayer->gameObject()->SetActive(false);
}

}  // namespace game
