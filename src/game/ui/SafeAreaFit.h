#pragma once
// Keeps a screen's controls in the part of the screen a phone leaves clear: below the
// notch and above the gesture bar (the safe area the platform reports; none on the
// desktop). The element it sits on fills its screen; with an inset it is scaled down
// and moved so that its top edge meets the safe area's top and its bottom strip of
// `keepBottom` reference pixels, left free for the banner strip (which itself rises
// with the inset), sits on the safe area's bottom. Everything on it keeps its place
// relative to everything else, so controls that were clear of one another stay clear.
// With no inset it leaves the element exactly as laid out. Backdrops that must fill the
// whole screen belong next to it, not on it.
#include "game/Engine.h"

namespace game {

class SafeAreaFit : public Behaviour {
public:
    float keepBottom = 0;

    // The content's scale for an inset of `top` and `bottom` reference pixels.
    static float ScaleFor(float top, float bottom, float keepBottom);

    void OnEnable() override;
    void Update() override;
    // Follows the platform's inset now (a screen laid out while hidden calls it).
    void Fit();

private:
    float top_ = 0, bottom_ = 0;
};

}  // namespace game
