#pragma once
// A picture from the resources, stretched over the rectangle and tinted by `color`.
//
// Filled images show only part of the picture, from `fillOrigin` up to `fillAmount`
// (0..1), for gauges and progress bars:
//   Horizontal: origin 0 left, 1 right.      Vertical: origin 0 bottom, 1 top.
//   Radial360: a sweep about the centre starting at origin 0 bottom, 1 right, 2 top,
//   3 left, turning clockwise (or counter-clockwise without fillClockwise).
// IsFilledAt states exactly which part is shown; the renderer draws that part.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    static constexpr int kOriginLeft = 0, kOriginRight = 1;                             // Horizontal
    static constexpr int kOriginBottom = 0, kOriginTop = 1;                             // Vertical
    static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;  // Radial360
    // Where a radial fill starts, in degrees counter-clockwise from +x (origins out of
    // range count as the nearest one).
    static constexpr float RadialStartDegrees(int origin) {
        constexpr float kStart[4] = {-90, 0, 90, 180};
        return kStart[origin < 0 ? 0 : origin > 3 ? 3 : origin];
    }

    std::string sprite;  // picture resource name, e.g. "Quillmar/Image/im_hand"; empty: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // draw the picture uncropped at its own aspect, centred

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (a gauge asked for 1.3 shows full; NaN shows empty).
    void SetFillAmount(float amount);

    // Whether the point (u, v) of the rectangle (0..1 each from the lower-left) is shown.
    // Always true for Simple images.
    bool IsFilledAt(const Vector2& uv) const;

private:
    float fillAmount_ = 1;
};

}  // namespace engine
