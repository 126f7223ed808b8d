/*
 * Fades the shadow linearly with height: opacity 0.45 and fadeHeight 3 give 0.225 at 1.5 up.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

float BlobShadow::CurrentOpacity() const {
    const float above = transform()->position().y - groundHeight;
    // A fadeHeight of zero turns fading off.
    if (above < -0.05f || !(fadeHeight > 0)) return above < -0.05f ? 0.0f : opacity;
    return std::clamp(opacity * (1 - above / fadeHeight), 0.0f, 1.0f);
}

}  // namespace engine
