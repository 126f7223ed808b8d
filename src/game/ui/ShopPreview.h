#pragma once
// The shop's preview stage: the turntable with the preview unit and the camera that
// draws it into the shop's round window. The stage is on only while the shop shows it,
// so a closed shop costs no drawing; the turntable turns slowly, showing the skin's
// extra part from every side. While the shop covers the screen the menu's camera rests:
// nothing of its view would show, and drawing it would cost a phone most of a frame.
#include "game/Engine.h"

namespace game {

class ShopPreview : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 40;

    GameObject* stage = nullptr;       // camera, light-catching pedestal and unit (scene)
    Transform* turntable = nullptr;    // parent of the preview unit (scene)

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<GameObject> restedCamera_;  // the menu camera switched off while the shop shows
};

}  // namespace game
