/*
 * Sends made-up pointer events to a touch surface and checks what reaches the die: a press picks
 * the die, a drag turns pixels into an aim point on the ground, and a lift throws the die or
 * leaves it waiting. The surface remembers the die and the press between events, so a lift counts
 * only after an accepted press. A test that builds another field also makes a new surface for it.
 */
#include "game/dice/onTouch.h"

#include <gtest/gtest.h>

#include "game/dice/DiceFixture.h"

namespace game::testing {
namespace {

using State = DicePlayer::EnumDiceState;

engine::PointerEventData At(float x, float y) {
    engine::PointerEventData e;
    e.position = Vector2(x, y);
    return e;
}

class onTouchTest : public DiceFixture {
protected:
    void SetUp() override {
        DiceFixture::SetUp();
        touch = GameObject::Create("TouchSurface")->AddComponent<onTouch>();
    }
    // Press, drag to `to`, and (optionally) lift there.
    void Drag(const Vector2& from, const Vector2& to, bool lift) {
        touch->OnPointerDown(At(from.x, from.y));
        touch->OnDrag(At(to.x, to.y));
        if (lift) touch->OnPointerUp(At(to.x, to.y));
    }
    onTouch* touch = nullptr;
};

TEST_F(onTouchTest, DragMovesTheAimTwentyFivePixelsToAUnit) {
    struct Case {
        Vector2 from, to;
        Vector3 aim;
        State afterLift;
    };
    // The aim is the start (0, 0, -9) plus the drag divided by 25: (50, 200) px is (2, 8) units,
    // so z = -9 + 8 = -1, and (-100, 250) px is (-4, 10), so z = 1.
    const Case cases[] = {
        // Right and up: toward +x and toward the opponent.
        {{500, 500}, {550, 700}, {2, 0, -1}, State::Fire},
        {{540, 900}, {440, 1150}, {-4, 0, 1}, State::Fire},
        // 50 px right only: 2 across, 1 below the die's centre, within reach: no aim.
        {{300, 300}, {350, 300}, {2, 0, -9}, State::Wait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aim.x);
        BuildField(1);
        touch = GameObject::Create("TouchSurface")->AddComponent<onTouch>();
        DicePlayer* die = ActiveDie();
        // The lift is held back so that the aim can be read in mid-drag; it follows at the end of
        // the case.
        Drag(c.from, c.to, false);
        EXPECT_TRUE(touch->isKeyDown);
        EXPECT_EQ(touch->myPlayer.get(), die);
        EXPECT_EQ(touch->_starPosition, kMyTower);
        EXPECT_EQ(touch->_secondTouch, c.to);
        const Vector3 aim = touch->AimPoint(c.to);
        EXPECT_NEAR(aim.x, c.aim.x, 1e-5f);
        EXPECT_EQ(aim.y, 0);
        EXPECT_NEAR(aim.z, c.aim.z, 1e-5f);
        if (c.afterLift != State::Wait) {
            EXPECT_EQ(die->mState, State::Aim);
            EXPECT_NEAR(glm::length(die->endTrans->position() - c.aim), 0, 1e-5f);
        }
        touch->OnPointerUp(At(c.to.x, c.to.y));
        EXPECT_FALSE(touch->isKeyDown);
        EXPECT_EQ(die->mState, c.afterLift);
    }
}

TEST_F(onTouchTest, TouchesDuringAPauseOrTheTutorialAreIgnored) {
    struct Case {
        bool isPause;
        int mHelp;
    };
    // Each case blocks the touch by one condition alone. The drag of (50, 400) px is longer than
    // those that fire above, so a die still in Wait means the press was refused, not that the aim
    // was too short.
    for (const Case& c : {Case{true, 0}, Case{false, 1}, Case{false, 21}}) {
        BuildField(1);
        touch = GameObject::Create("TouchSurface")->AddComponent<onTouch>();
        DicePlayer* die = ActiveDie();
        gm->isPause = c.isPause;
        gm->mHelp = c.mHelp;
        Drag({500, 500}, {550, 900}, true);
        EXPECT_FALSE(touch->isKeyDown);
        EXPECT_EQ(die->mState, State::Wait);
        EXPECT_FALSE(Shown(die->endTrans));
    }
}

TEST_F(onTouchTest, ReleaseWithoutAPressDoesNothing) {
    DicePlayer* die = ActiveDie();
    // Puts the die in Aim without the surface, which has therefore seen no press of its own.
    die->SetKeyDown(Vector3(0, 0, 2));  // aimed by someone else, ready to go
    touch->OnPointerUp(At(500, 500));
    EXPECT_EQ(die->mState, State::Aim);
    EXPECT_EQ(Sounded("DiceFire"), 0);
}

TEST_F(onTouchTest, PressWithoutAnActiveDieAddressesTheLastOne) {
    DicePlayer* die = ActiveDie();
    Drag({500, 500}, {500, 800}, true);
    Step();
    ASSERT_EQ(die->mState, State::Move);
    gm->P_My._Dice = nullptr;  // the second after a throw
    const Vector3 marker = die->endTrans->position();
    Drag({500, 500}, {600, 700}, true);
    EXPECT_EQ(touch->myPlayer.get(), die);
    EXPECT_EQ(die->mState, State::Move);  // a flying die takes no aim
    EXPECT_EQ(die->endTrans->position(), marker);

    // With no die held at all, the press is refused.
    BuildField(1);
    // A new surface has handled no press, so it has no earlier die to fall back on.
    touch = GameObject::Create("TouchSurface")->AddComponent<onTouch>();
    touch->OnPointerDown(At(500, 500));
    EXPECT_FALSE(touch->isKeyDown);
}

}  // namespace
}  // namespace game::testing
