#pragma once
// The wall in the middle of the field that both armies push. Its speed is the balance
// of the powers of the pushing units; the match ends when it reaches an end line.
#include <functional>

#include "game/Engine.h"

namespace game {

class CenterWall : public Behaviour, public SceneInstance<CenterWall> {
public:
    float moveSpeed = 0;
    GameObject* _effectMove = nullptr;
    GameObject* _effectSuccess = nullptr;

    // Who shows the result, told at its moment (true: won). The screen switcher, a room
    // above the field, sets it as it wakes; with none set the result shows nowhere.
    static std::function<void(bool won)> OnResult;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void SetMoveSpeed();
    float GetLongProp() const;
    void OnSuccess();
    void OnFailed();

    // How the match ended: 0 still running, 1 won, -1 lost (the headless runner reads it).
    int outcome() const { return outcome_; }
    // The result screen's moment (2 s after the end line) has come.
    bool resultShown() const { return resultShown_; }

private:
    // What follows the end line (the units that stand, celebrate or fall, the result
    // screen) must not decide the next match: its draws of chance go to a branch of their
    // own, and the field's physics lets what rests sleep.
    void Decide(int outcome);
    void ShowingResult();

    int outcome_ = 0;
    bool resultShown_ = false;
};

}  // namespace game
