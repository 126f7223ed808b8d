#include "engine/desktop/HostOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Above every canvas of the game's.
constexpr int kOverlayOrder = 1000;
// Used for the pill's size and its place: its centre sits at 150 + 34 + 4 = 188, so it spans 154
// to 222 and clears the 150 high banner by 4.
constexpr float kNoteHeight = 68;

const Color kInk{0.13f, 0.15f, 0.2f, 1};
const Color kMuted{0.42f, 0.45f, 0.52f, 1};
const Color kAccent{0.98f, 0.74f, 0.18f, 1};

// Equal anchors give a box of exactly `size`; anchors that differ, as {0, 0} and {1, 1}, stretch
// it with the parent, and `size` is then added to that span, so {0, 0} fills it.
Image* Box(GameObject* parent, const char* name, const Vector2& anchorMin, const Vector2& anchorMax,
           const Vector2& size, const Vector2& at, const Color& color) {
    auto* g = GameObject::Create(name, parent);
    RectTransform::Add(g, anchorMin, anchorMax, size, at);
    auto* img = g->AddComponent<Image>();
    img->color = color;
    return img;
}

// Labels never take presses, so a press on a button's caption reaches the button beneath it.
Text* Label(GameObject* parent, const char* name, const Vector2& anchor, const Vector2& size, const Vector2& at,
            const std::string& text, int fontSize, const Color& color, bool bold = false) {
    auto* g = GameObject::Create(name, parent);
    RectTransform::AddAt(g, anchor, size, at);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->alignment = Text::Alignment::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

// `label` must not be null: the caption's Text is written through it so that its caller can change
// the words later.
Button* LabelledButton(GameObject* parent, const char* name, const Vector2& anchor, const Vector2& size,
                       const Vector2& at, const std::string& text, Text** label) {
    Image* img = Box(parent, name, anchor, anchor, size, at, Color(0.2f, 0.22f, 0.28f, 1));
    auto* b = img->gameObject()->AddComponent<Button>();
    *label = Label(img->gameObject(), "Label", {0.5f, 0.5f}, size, {0, 0}, text, 46, Color::White(), true);
    return b;
}

// The "AD" badge that advertisements carry.
Text* Badge(GameObject* parent, const Vector2& anchor, const Vector2& at) {
    Image* b = Box(parent, "Badge", anchor, anchor, {110, 56}, at, kAccent);
    b->raycastTarget = false;
    return Label(b->gameObject(), "Text", {0.5f, 0.5f}, {110, 56}, {0, 0}, "AD", 36, kInk, true);
}

}  // namespace

// Build has to run before the overlay is handed out, since the other methods use the panels and
// texts it creates without creating them on demand. Surviving scene loads keeps an open
// advertisement and its pending callback alive across one.
HostOverlay* HostOverlay::Create() {
    auto* g = GameObject::Create("HostOverlay");
    g->DontDestroyOnLoad();
    auto* overlay = g->AddComponent<HostOverlay>();
    overlay->Build();
    return overlay;
}

// Each panel is finished first and then switched off, so a new overlay shows nothing. Most
// captions start empty and are filled by ApplyLanguage and Refresh.
void HostOverlay::Build() {
    GameObject* root = gameObject();
    root->AddComponent<Canvas>()->sortingOrder = kOverlayOrder;
    RectTransform::AddStretch(root);

    // Banner: a strip along the bottom edge.
    Image* strip = Box(root, "Banner", {0, 0}, {1, 0}, {0, 150}, {0, 75}, Color(0.16f, 0.17f, 0.22f, 0.96f));
    banner_ = strip->gameObject();
    badges_.push_back(Badge(banner_, {0, 0.5f}, {80, 0}));
    bannerText_ = Label(banner_, "Text", {0.5f, 0.5f}, {820, 120}, {40, 0}, "", 34, Color(0.92f, 0.93f, 0.96f, 1));
    banner_->SetActive(false);

    // Interstitial: the whole window, opaque, as a phone's host covers the game with its
    // own screen (and nothing of the game's is drawn behind it).
    Image* veil = Box(root, "Interstitial", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color(0.04f, 0.05f, 0.08f, 1));
    interstitial_ = veil->gameObject();
    Image* card = Box(interstitial_, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 1200}, {0, -20}, Color(0.97f, 0.97f, 0.98f, 1));
    badges_.push_back(Badge(card->gameObject(), {0, 1}, {90, -60}));
    interstitialTitle_ = Label(card->gameObject(), "Title", {0.5f, 0.5f}, {840, 200}, {0, 240}, "", 84, kInk, true);
    Image* art = Box(card->gameObject(), "Art", {0.5f, 0.5f}, {0.5f, 0.5f}, {780, 300}, {0, -60},
                     Color(0.86f, 0.91f, 0.98f, 1));
    art->raycastTarget = false;
    interstitialArt_ = Label(art->gameObject(), "Text", {0.5f, 0.5f}, {760, 280}, {0, 0}, "", 40, kMuted);
    interstitialClose_ = LabelledButton(card->gameObject(), "Close", {0.5f, 0}, {460, 130}, {0, 130}, "",
                                        &interstitialCloseText_);
    // Capturing `this` works here because the button sits below the overlay's own object and goes
    // with it.
    interstitialClose_->onClick.AddListener([this] { CloseInterstitial(); });
    interstitial_->SetActive(false);

    // Rewarded video: the whole window (opaque, as the interstitial), a countdown, and the
    // skip button in the screen's top corner, where no button that opens a video lies
    // underneath (they all sit in the lower half of their screens).
    Image* vveil = Box(root, "RewardedVideo", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color(0.02f, 0.02f, 0.04f, 1));
    video_ = vveil->gameObject();
    Image* screen = Box(video_, "Screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 1300}, {0, 40}, Color(0.12f, 0.14f, 0.22f, 1));
    badges_.push_back(Badge(screen->gameObject(), {0, 1}, {90, -60}));
    videoTitle_ = Label(screen->gameObject(), "Title", {0.5f, 0.5f}, {900, 200}, {0, 360}, "", 80, Color::White(), true);
    videoCount_ = Label(screen->gameObject(), "Count", {0.5f, 0.5f}, {400, 300}, {0, 60}, "5", 260, kAccent, true);
    videoStatus_ = Label(screen->gameObject(), "Status", {0.5f, 0.5f}, {880, 200}, {0, -200}, "", 42,
                         Color(0.82f, 0.85f, 0.92f, 1));
    Box(screen->gameObject(), "Track", {0.5f, 0}, {0.5f, 0}, {800, 24}, {0, 220}, Color(1, 1, 1, 0.18f))->raycastTarget = false;
    // The bar has the same place and size as the track and is created after it, so it is drawn on
    // top and the unfilled part lets the track show.
    videoBar_ = Box(screen->gameObject(), "Bar", {0.5f, 0}, {0.5f, 0}, {800, 24}, {0, 220}, kAccent);
    videoBar_->type = Image::Type::Filled;
    videoBar_->fillMethod = Image::FillMethod::Horizontal;
    videoBar_->raycastTarget = false;
    // Anchored to the card's top right corner: the centre is 230 in and the button is 400 wide,
    // which leaves 30 to the side; 75 down and 110 high leaves 20 above.
    videoSkip_ = LabelledButton(screen->gameObject(), "Skip", {1, 1}, {400, 110}, {-230, -75}, "", &videoSkipText_);
    videoSkipText_->fontSize = 40;
    videoSkip_->onClick.AddListener([this] { SkipVideo(); });
    video_->SetActive(false);

    // The quit prompt: a card in the middle, as a phone's dialog.
    Image* qveil = Box(root, "QuitPrompt", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color(0.02f, 0.02f, 0.04f, 0.7f));
    quit_ = qveil->gameObject();
    Image* dialog = Box(quit_, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 460}, {0, 0}, Color(0.97f, 0.97f, 0.98f, 1));
    quitTitle_ = Label(dialog->gameObject(), "Title", {0.5f, 0.5f}, {780, 140}, {0, 110}, "", 68, kInk, true);
    Button* yes = LabelledButton(dialog->gameObject(), "Quit", {0.5f, 0}, {340, 130}, {-190, 110}, "", &quitYesText_);
    // LabelledButton paints its box dark grey; this recolours the same Image.
    yes->gameObject()->GetComponent<Image>()->color = Color(0.78f, 0.24f, 0.22f, 1);
    yes->onClick.AddListener([this] { ConfirmQuit(); });
    Button* no = LabelledButton(dialog->gameObject(), "Cancel", {0.5f, 0}, {340, 130}, {190, 110}, "", &quitNoText_);
    no->onClick.AddListener([this] { CancelQuit(); });
    quit_->SetActive(false);

    // Note: a small pill right on top of the banner strip's place, where a phone shows its
    // toasts: it leaves the scores and plates along the top in view, and the captions of
    // the buttons along the bottom.
    Image* pill = Box(root, "Note", {0.5f, 0}, {0.5f, 0}, {600, kNoteHeight}, {0, 150 + kNoteHeight / 2 + 4},
                      Color(0.1f, 0.11f, 0.15f, 0.88f));
    pill->raycastTarget = false;
    note_ = pill->gameObject();
    noteText_ = Label(note_, "Text", {0.5f, 0.5f}, {1000, kNoteHeight}, {0, 0}, "", 34, Color::White());
    // Without wrapping, PreferredSize measures the text as unwrapped lines, which is the width
    // ShowNote fits the pill to.
    noteText_->wrap = false;
    note_->SetActive(false);

    // SetChinese returns early when the language stays the same, so without this call the captions
    // would stay empty in the starting language. It must come last, as it writes to texts of
    // nearly all the panels above.
    ApplyLanguage();
}

void HostOverlay::SetChinese(bool chinese) {
    if (chinese == chinese_) return;
    chinese_ = chinese;
    ApplyLanguage();
}

// Sets the captions that depend on the language alone. Those that also depend on a countdown are
// left to Refresh, called at the end so that an open panel changes language at once.
void HostOverlay::ApplyLanguage() {
    for (Text* t : badges_) t->text = Say("AD", "广告");
    bannerText_->text = Say("Banner advertisement stand-in\nthe phone shows an advertisement here",
                            "横幅广告占位\n手机在这里显示广告");
    interstitialTitle_->text = Say("Interstitial\nadvertisement", "插屏广告");
    interstitialArt_->text = Say("A stand-in: on a phone the host shows\na full-screen advertisement here.",
                                 "占位画面：手机在这里\n显示全屏广告。");
    videoTitle_->text = Say("Rewarded video\nadvertisement", "激励视频广告");
    quitTitle_->text = Say("Quit the game?", "退出游戏？");
    quitYesText_->text = Say("Quit", "退出");
    quitNoText_->text = Say("Cancel", "取消");
    if (noteShown()) noteText_->text = chinese_ ? noteChinese_ : noteEnglish_;
    Refresh();
}

// Only kind 100 makes a difference, adding a note; the strip itself looks the same for any kind.
void HostOverlay::ShowBanner(int kind) {
    banner_->SetActive(true);
    // The privacy page is the phone's own page over the settings; the banner keeps its
    // caption, so nothing of the page stays once the settings close.
    if (kind == 100) ShowNote("On a phone this opens the privacy policy", "手机在这里打开隐私政策");
}

void HostOverlay::HideBanner() { banner_->SetActive(false); }

// Calling this while the panel is open starts the lock again from its full length. Refresh runs
// here so the panel does not appear with captions left from its last showing.
void HostOverlay::ShowInterstitial() {
    interstitialLeft_ = kInterstitialLock;
    interstitial_->SetActive(true);
    Refresh();
}

// Two clocks run for a video: videoLeft_ counts down to the reward, videoOpenFor_ counts up to the
// moment the skip button starts to work. A call while a video is open restarts both and replaces
// the earlier callback, which then never runs.
void HostOverlay::ShowVideo(std::function<void()> onReward) {
    onReward_ = std::move(onReward);
    videoLeft_ = kVideoLength;
    videoOpenFor_ = 0;
    video_->SetActive(true);
    Refresh();
}

void HostOverlay::HideNote() {
    if (note_) note_->SetActive(false);
    noteLeft_ = 0;
}

// Both texts are kept so ApplyLanguage can swap them while the note is up. A new note replaces the
// one shown and gets the full time.
void HostOverlay::ShowNote(const std::string& english, const std::string& chinese) {
    noteEnglish_ = english;
    noteChinese_ = chinese;
    noteText_->text = chinese_ ? chinese : english;
    // The pill hugs its text.
    const Vector2 size = noteText_->PreferredSize();
    // The text must be set before it is measured. A text 500 wide gives a pill of 564, 32 to each
    // side; from 976 on the width stays at 1040.
    RectTransform::Of(note_)->SetSizeDelta({std::min(1040.0f, size.x + 64), kNoteHeight});
    noteLeft_ = kNoteTime;
    note_->SetActive(true);
}

void HostOverlay::ShowQuitPrompt(std::function<void()> onQuit) {
    onQuit_ = std::move(onQuit);
    quit_->SetActive(true);
}

// Refuses while the lock runs, even if the button's state has not been refreshed yet. Back does
// not come through here, so it closes the panel during the lock too.
void HostOverlay::CloseInterstitial() {
    if (interstitialLeft_ > 0) return;
    interstitial_->SetActive(false);
}

// A press in the first moments is ignored, so the tap that opened the video cannot also close it.
// After that it always closes, but pays only once the countdown has reached 0.
void HostOverlay::SkipVideo() {
    if (!videoShown() || videoOpenFor_ < kVideoInputLock) return;
    CloseVideo(videoLeft_ <= 0);
}

// Common end of a video for the skip button, Back and the automatic close; the caller decides
// whether it pays.
void HostOverlay::CloseVideo(bool pay) {
    if (!pay) LogInfo("host: the rewarded video was closed early; no reward");
    // The callback is taken out and the member cleared before it runs, so it can pay only once. A
    // reward that opens another video stores a new callback, and nothing after the call overwrites
    // it.
    std::function<void()> reward = pay ? std::move(onReward_) : nullptr;
    onReward_ = nullptr;
    videoLeft_ = 0;
    video_->SetActive(false);
    // The video is gone before the game hears of the reward, as on a phone.
    if (reward) reward();
}

void HostOverlay::ConfirmQuit() {
    quit_->SetActive(false);
    // The prompt is already hidden when the callback runs. A moved-from std::function has no
    // specified value, hence the explicit clearing below.
    if (auto quit = std::move(onQuit_)) quit();
    onQuit_ = nullptr;
}

void HostOverlay::CancelQuit() {
    quit_->SetActive(false);
    onQuit_ = nullptr;
}

// Closes at most one panel per call, the quit prompt before the video and the video before the
// interstitial. False means none of them was up, which the host takes as the cue to ask about
// quitting; the banner and the note do not count.
bool HostOverlay::Back() {
    if (quitPromptShown()) {
        CancelQuit();
        return true;
    }
    if (videoShown()) {
        // The skip button's input lock does not apply here, but the rule for the reward is the
        // same: leaving with time still on the countdown pays nothing.
        CloseVideo(videoLeft_ <= 0);
        return true;
    }
    if (interstitialShown()) {
        interstitial_->SetActive(false);
        return true;
    }
    return false;
}

// The pointer tests let these be asked before Build has made the panels; the answer is then false.
bool HostOverlay::bannerShown() const { return banner_ && banner_->activeSelf(); }
bool HostOverlay::interstitialShown() const { return interstitial_ && interstitial_->activeSelf(); }
bool HostOverlay::videoShown() const { return video_ && video_->activeSelf(); }
bool HostOverlay::noteShown() const { return note_ && note_->activeSelf(); }
bool HostOverlay::quitPromptShown() const { return quit_ && quit_->activeSelf(); }
std::string HostOverlay::noteText() const { return noteShown() ? noteText_->text : std::string(); }

// Only panels that are shown lose time, so a hidden one keeps its old value until its Show call
// sets it anew. Refresh comes last so that the texts match this frame's countdowns.
void HostOverlay::Update() {
    const float dt = Time::unscaledDeltaTime();
    if (interstitialShown()) {
        interstitialLeft_ = std::max(0.0f, interstitialLeft_ - dt);
        if (autoClose && interstitialLeft_ <= 0) CloseInterstitial();
    }
    if (videoShown()) {
        videoOpenFor_ += dt;
        // Testing for time left first means the automatic close happens in the one frame where the
        // countdown reaches 0. Without autoClose the video then waits at 0 for the player.
        if (videoLeft_ > 0) {
            videoLeft_ = std::max(0.0f, videoLeft_ - dt);
            // Nobody is there to close it: it closes itself and pays.
            if (videoLeft_ <= 0 && autoClose) CloseVideo(true);
        }
    }
    if (noteShown()) {
        noteLeft_ -= dt;
        if (noteLeft_ <= 0) note_->SetActive(false);
    }
    Refresh();
}

void HostOverlay::Refresh() {
    if (interstitialShown()) {
        const bool locked = interstitialLeft_ > 0;
        interstitialClose_->interactable = !locked;
        // Rounding up keeps the number honest: 2.3 seconds left reads 3, and 1 stays until the
        // lock really ends, so 0 is never shown on a locked button.
        const int left = static_cast<int>(std::ceil(interstitialLeft_));
        interstitialCloseText_->text =
            !locked ? Say("Close", "关闭")
                    : (chinese_ ? std::to_string(left) + " 秒后可关闭" : "Close in " + std::to_string(left));
    }
    if (videoShown()) {
        videoSkip_->interactable = videoOpenFor_ >= kVideoInputLock;
        videoCount_->text = std::to_string(static_cast<int>(std::ceil(videoLeft_)));
        // The bar grows as time runs out: empty at the full length, 0.5 at half of it, full when
        // the reward is earned.
        videoBar_->SetFillAmount(1 - videoLeft_ / kVideoLength);
        // This is the same test SkipVideo and Back use to decide on paying, so the caption "Skip
        // (no reward)" changes to "Close" exactly when closing starts to pay.
        const bool done = videoLeft_ <= 0;
        videoStatus_->text = done ? Say("Reward earned.\nClose the video to collect it.", "已获得奖励。\n关闭视频即可领取。")
                                  : Say("A stand-in for the phone's video.\nWatch to the end for the reward.",
                                        "手机视频广告的占位画面。\n看完即可获得奖励。");
        videoSkipText_->text = done ? Say("Close", "关闭") : Say("Skip (no reward)", "跳过（无奖励）");
    }
}

}  // namespace engine
