// A finger on a phone, through the window's own event path: SDL's finger and mouse
// events pushed into SDL's queue, read by the SDL platform, routed by the UI to the
// field's touch surface, which aims and throws the player's die.
#include <SDL.h>
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/dice/DiceFixture.h"
#include "game/dice/onTouch.h"

namespace game::testing {
namespace {

using State = DicePlayer::EnumDiceState;

class TouchInAWindow : public DiceFixture {
protected:
    void SetUp() override {
        DiceFixture::SetUp();
        std::string why;
        window_ = testing_support::OpenTestWindow(&why);
        if (!window_) GTEST_SKIP() << why;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The game scene's touch surface: the whole screen, under every panel.
        auto* ui = GameObject::Create("TouchCanvas");
        ui->AddComponent<Canvas>();
        engine::RectTransform::AddStretch(ui);
        auto* surface = GameObject::Create("TouchSurface", ui);
        engine::RectTransform::AddStretch(surface);
        surface->AddComponent<engine::Image>()->color = Color(1, 1, 1, 0);
        touch = surface->AddComponent<onTouch>();
        die = ActiveDie();
    }
    void TearDown() override {
        DiceFixture::TearDown();
        window_.reset();
    }

    // A finger event at a fraction of the window, as SDL reports a touch screen's.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = SDL_GetWindowID(window_->window());
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // A mouse event at window points; `which` SDL_TOUCH_MOUSEID is one SDL made up from a
    // touch.
    void Mouse(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window_->window());
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The platform reads what was pushed; the next frame routes it to the touch surface.
    void Deliver() {
        ASSERT_TRUE(window_->PollEvents());
        Step();
    }
    // Let go: the die leaves the tower (Fire) and flies on (Move) within the step.
    bool Thrown() const { return die->mState == State::Fire || die->mState == State::Move; }
    // Where a fraction of the 540 x 960 test window lands on the reference screen.
    static Vector2 Reference(float x, float y) { return {x * 1080, (1 - y) * 1920}; }

    std::unique_ptr<engine::SdlPlatform> window_;
    onTouch* touch = nullptr;
    DicePlayer* die = nullptr;
};

TEST_F(TouchInAWindow, TheFirstFingerAimsAndThrows) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.7f);
    Deliver();
    EXPECT_TRUE(touch->isKeyDown);
    EXPECT_EQ(touch->_firstTouch, Reference(0.5f, 0.7f));
    Finger(SDL_FINGERMOTION, 7, 0.55f, 0.45f);
    Deliver();
    EXPECT_EQ(die->mState, State::Aim);
    EXPECT_EQ(touch->_secondTouch, Reference(0.55f, 0.45f));
    Finger(SDL_FINGERUP, 7, 0.55f, 0.45f);
    Deliver();
    EXPECT_FALSE(touch->isKeyDown);
    EXPECT_TRUE(Thrown());
    EXPECT_EQ(Sounded("DiceFire"), 1);
}

TEST_F(TouchInAWindow, ASecondFingerWhileTheFirstIsDownIsIgnored) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.7f);
    Finger(SDL_FINGERMOTION, 1, 0.55f, 0.45f);
    Deliver();
    ASSERT_EQ(die->mState, State::Aim);
    const Vector3 aim = die->endTrans->position();
    // The second finger comes, moves far and goes: no jump of the aim, no throw.
    Finger(SDL_FINGERDOWN, 2, 0.1f, 0.9f);
    Finger(SDL_FINGERMOTION, 2, 0.9f, 0.1f);
    Deliver();
    EXPECT_EQ(touch->_secondTouch, Reference(0.55f, 0.45f));
    EXPECT_EQ(die->endTrans->position(), aim);
    Finger(SDL_FINGERUP, 2, 0.9f, 0.1f);
    Deliver();
    EXPECT_TRUE(touch->isKeyDown);
    EXPECT_EQ(die->mState, State::Aim);
    EXPECT_EQ(Sounded("DiceFire"), 0);
    // The first finger still aims and throws.
    Finger(SDL_FINGERMOTION, 1, 0.6f, 0.4f);
    Finger(SDL_FINGERUP, 1, 0.6f, 0.4f);
    Deliver();
    EXPECT_EQ(touch->_secondTouch, Reference(0.6f, 0.4f));
    EXPECT_TRUE(Thrown());
    EXPECT_EQ(Sounded("DiceFire"), 1);
}

TEST_F(TouchInAWindow, AFingerLiftedOutsideTheWindowStillThrows) {
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.7f);
    Finger(SDL_FINGERMOTION, 3, 0.6f, 0.3f);
    Deliver();
    ASSERT_EQ(die->mState, State::Aim);
    // Slid off the top right of the screen and lifted there.
    Finger(SDL_FINGERUP, 3, 1.3f, -0.2f);
    Deliver();
    EXPECT_FALSE(touch->isKeyDown);
    EXPECT_TRUE(Thrown());
    EXPECT_EQ(Sounded("DiceFire"), 1);
}

TEST_F(TouchInAWindow, MouseEventsMadeUpFromATouchAreNotTakenAgain) {
    // What SDL sends for one finger where it makes mouse events from touches: each step
    // twice, once as the finger and once as a mouse marked SDL_TOUCH_MOUSEID.
    Finger(SDL_FINGERDOWN, 4, 0.5f, 0.7f);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 270, 672);
    Finger(SDL_FINGERMOTION, 4, 0.55f, 0.45f);
    Mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, 20, 20);
    Deliver();
    EXPECT_EQ(touch->_secondTouch, Reference(0.55f, 0.45f));
    Finger(SDL_FINGERUP, 4, 0.55f, 0.45f);
    Deliver();
    ASSERT_TRUE(Thrown());
    // The made-up release comes after the finger's own: it must not press or throw.
    Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 297, 432);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 297, 432);
    Deliver();
    EXPECT_FALSE(touch->isKeyDown);
    EXPECT_EQ(Sounded("DiceFire"), 1);
    // A real mouse still works once the finger is up.
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 270, 672);
    Deliver();
    EXPECT_TRUE(touch->isKeyDown);
    EXPECT_EQ(touch->_firstTouch, Reference(0.5f, 0.7f));
}

}  // namespace
}  // namespace game::testing
