/*
 * Keeps the fill fraction within 0..1 and answers, point by point, which part of a partly filled
 * picture shows.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

// NaN is tested first because std::clamp cannot bring it into range.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

bool Image::IsFilledAt(const Vector2& uv) const {
    if (type != Type::Filled) return true;
    if (fillAmount_ >= 1) return true;
    if (fillAmount_ <= 0) return false;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == kOriginRight ? uv.x >= 1 - fillAmount_ : uv.x <= fillAmount_;
        case FillMethod::Vertical:
            return fillOrigin == kOriginTop ? uv.y >= 1 - fillAmount_ : uv.y <= fillAmount_;
        case FillMethod::Radial360: {
            const Vector2 d = uv - Vector2(0.5f, 0.5f);
            // The exact centre has no direction, so it shows in a partial fill.
            if (d.x == 0 && d.y == 0) return true;
            const float start = RadialStartDegrees(fillOrigin);
            float a = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;  // counter-clockwise from +x
            float sweep = fillClockwise ? start - a : a - start;
            // Starting at the top (90) and turning clockwise, a point on the left (180) gives -90,
            // wrapped to 270.
            sweep = std::fmod(sweep, 360.0f);
            if (sweep < 0) sweep += 360.0f;
            return sweep <= fillAmount_ * 360.0f;
        }
    }
    return true;
}

}  // namespace engine
