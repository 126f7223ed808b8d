#pragma once
// The finger both computer players throw with: wait in Sleep, take the die, drag a touch
// point from it toward a target at AimSpeed, snap on within 0.4, hold in MouseUp, let go
// and sleep again. The opponent AI and the tutorial's assist player differ only in their
// timings (the data below) and in what they do at each turn (the player's hooks).
//
// A player P has the fields mState (an EnumState with Sleep, MouseDrag and MouseUp),
// seleep_lastTime, movePosition, endPosition, _robotPlayer, AimTime and AimSpeed, and
// the hooks:
//   DicePlayer* TakeDie(GameManager&)  the die to throw now, or nullptr to wait again;
//   void Took(GameManager&)            the drag starts (choose the target);
//   void BeforeDrag()                  each drag step, before the distance is measured;
//   void Dragging(float distance)      each drag step, the point's distance to the target;
//   void Released()                    the die was let go.
#include "game/Engine.h"
#include "game/core/GameManager.h"
#include "game/dice/DicePlayer.h"

namespace game {

class DragThrow {
public:
    struct Timings {
        float waitTimes;    // Sleep lasts more than waitTimes * AimTime
        float holdDivisor;  // MouseUp holds AimTime / holdDivisor
    };

    template <class P>
    static void Step(P& p, GameManager& gm, const Timings& t) {
        using State = typename P::EnumState;
        const float now = Time::time();
        switch (p.mState) {
            case State::Sleep: {
                if (now - p.seleep_lastTime <= t.waitTimes * p.AimTime) return;
                DicePlayer* die = p.TakeDie(gm);
                p._robotPlayer = die;
                if (!die) {
                    p.seleep_lastTime = now;
                    return;
                }
                p.movePosition = die->transform()->position();
                p.mState = State::MouseDrag;
                p.Took(gm);
                return;
            }
            case State::MouseDrag: {
                p.BeforeDrag();
                const float d = Distance(p.endPosition, p.movePosition);
                p.Dragging(d);
                if (d < 0.4f) {
                    p.movePosition = p.endPosition;
                    p.mState = State::MouseUp;
                    p.seleep_lastTime = now;
                }
                p.movePosition = MoveTowards(p.movePosition, p.endPosition, p.AimSpeed * Time::deltaTime());
                if (DicePlayer* die = p._robotPlayer.get()) die->SetKeyDown(p.movePosition);
                return;
            }
            case State::MouseUp: {
                if (now - p.seleep_lastTime < p.AimTime / t.holdDivisor) return;
                if (DicePlayer* die = p._robotPlayer.get()) die->SetMove();
                p.mState = State::Sleep;
                p.seleep_lastTime = now;
                p.Released();
                return;
            }
            default:
                return;
        }
    }
};

}  // namespace game
