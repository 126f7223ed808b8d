#pragma once
// A side's launch tower: fills its cooldown gauge for createTimeMax seconds, then queues
// a die for its side; shows its firing pose while the side's die is in the air.
#include "game/Engine.h"

namespace engine {
class Image;
}

namespace game {

class Tower : public Behaviour {
public:
    Animator* animator = nullptr;  // "Fire" plays the firing pose
    engine::Image* _cdImage = nullptr;
    Transform* towerTran = nullptr;
    MeshRenderer* _renderer = nullptr;
    bool isMy = true;
    float _cdTime = 0;

    void OnEnable() override;
    void FixedUpdate() override;

    void SetFire(bool _isFire);
    void SetColor();
    void AddPlayer(bool _isMy);

private:
    bool enabledOnce_ = false;
};

}  // namespace game
