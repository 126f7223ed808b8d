#pragma once
// Where the tutorial's hint layer puts its parts on the reference screen (1080 x 1920,
// centred, y up), worked out from the match camera so that it fits the field as drawn:
// the mask lights the player's half of the field from the wall back to behind the tower
// (and any pad on it), and the lesson text, its close button and the waiting bubble
// stand over the opponent's half, between its tower and the units at the wall, so they
// cover no unit, wall or pad the lesson is about.
#include <vector>

#include "engine/ui/Rect.h"
#include "game/Engine.h"

namespace game {

class HelpFrame {
public:
    Rect lit;           // the lit window
    Vector2 textAt;     // centre of the lesson text
    Vector2 buttonAt;   // centre of the close button
    Vector2 waitingAt;  // centre of the waiting bubble

    static constexpr float kTextHeight = 130;
    static constexpr float kButtonHeight = 150;
    static constexpr float kWaitingHeight = 220;

    // `pads`: where pads lie on the field; the ones in the player's half are lit too.
    static HelpFrame Compute(const Camera& camera, float mapWide, float mapHigh, float wallZ,
                             const std::vector<Vector3>& pads);
    // The screen point of a field point, on the reference screen, centred.
    static Vector2 OnScreen(const Camera& camera, const Vector3& world);
};

}  // namespace game
