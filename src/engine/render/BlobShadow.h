#pragma once
// A soft round shadow on the ground under an object: the cheap shadow of the many small
// things (units), whose parts then set MeshRenderer::castShadows to false so that only
// the big ones (the wall, towers, dice, obstacles) throw the light's floor shadows.
//
//   unit->AddComponent<BlobShadow>()->radius = 0.35f;
//
// The disc lies flat at `groundHeight` below the object's position, darkest in the middle,
// and fades out as the object rises `fadeHeight` above the ground (a flying die's blob
// thins away). It is drawn while the object is active and `enabled` is set.
#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public Component {
public:
    float radius = 0.4f;        // world units
    float opacity = 0.45f;      // darkness in the middle, 0..1
    float groundHeight = 0;     // world y of the ground the disc lies on
    float fadeHeight = 3;       // above the ground by this much the disc is gone
    bool enabled = true;

    // The disc's darkness now (0 when the object is too high, or below the ground).
    float CurrentOpacity() const;
};

}  // namespace engine
