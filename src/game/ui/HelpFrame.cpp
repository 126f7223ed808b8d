#include "game/ui/HelpFrame.h"

#include <algorithm>

#include "engine/platform/Input.h"

namespace game {

namespace {

constexpr float kW = Input::kReferenceWidth, kH = Input::kReferenceHeight;
constexpr float kMargin = 24;  // pixels of field round what is lit

// The bounding box of the points, as a rectangle.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(const Vector2& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
};

}  // namespace

Vector2 HelpFrame::OnScreen(const Camera& camera, const Vector3& world) {
    const Vector2 p = camera.WorldToScreen(world, kW, kH);
    return {p.x - kW / 2, p.y - kH / 2};
}

HelpFrame HelpFrame::Compute(const Camera& camera, float mapWide, float mapHigh, float wallZ,
                             const std::vector<Vector3>& pads) {
    HelpFrame f;
    // The player's half: its corners on the grass, from just past the wall back to the
    // end line, and the tower behind it up to its top.
    Box lit;
    for (const float x : {-mapWide, mapWide})
        for (const float z : {-mapHigh, wallZ + 0.3f}) lit.Add(OnScreen(camera, Vector3(x, 0, z)));
    lit.Add(OnScreen(camera, Vector3(0, 2.2f, -mapHigh - 0.5f)));
    lit.Add(OnScreen(camera, Vector3(0, 0, -mapHigh - 0.8f)));  // the tower's foot
    for (const Vector3& pad : pads)
        if (pad.z < wallZ)
            for (const float d : {-0.7f, 0.7f}) lit.Add(OnScreen(camera, pad + Vector3(d, 0, d)));
    lit.x0 = std::max(lit.x0 - kMargin, -kW / 2), lit.x1 = std::min(lit.x1 + kMargin, kW / 2);
    // Below the end line the tower's foot is the last thing lit: no sky under the field.
    lit.y0 = std::max(lit.y0 - kMargin / 3, -kH / 2), lit.y1 = std::min(lit.y1 + kMargin, kH / 2);
    f.lit = Rect::MinMax(lit.x0, lit.y0, lit.x1, lit.y1);

    // Over the opponent's half: from above the heads of the units at the wall up to
    // where the opponent's tower stands, the button lowest, the text above it.
    const float units = OnScreen(camera, Vector3(0, 1.6f, wallZ + 0.9f)).y;
    f.buttonAt = {0, units + 20 + kButtonHeight / 2};
    f.textAt = {0, f.buttonAt.y + kButtonHeight / 2 + 10 + kTextHeight / 2};
    f.waitingAt = {0, units + 20 + kWaitingHeight / 2};
    return f;
}

}  // namespace game
